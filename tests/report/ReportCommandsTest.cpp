// File > Print, File > Export PDF... and the clipboard copies, with the print
// dialog, the file dialog, the message boxes and the print spooler replaced by
// recorders, so nothing blocks and every job and message can be counted.
#include "report/ReportCommands.h"
#include "../HeadlessQt.h"
#include "StartupForm.h"
#include "report/CopyResults.h"
#include "report/PrinterService.h"
#include "report/Printout.h"
#include "seams/Seams.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace kestrix::report {
namespace {

// Tests PrintReport, ExportPdf and CopyToClipboard with the message, dialog and spooler seams
// replaced by recorders that share one Script, so the user's answers are scripted and each message
// and job can be counted. SetUp installs fresh recorders before every test and TearDown removes
// the spooler. RecordingSpooler hands each job an in-memory page and keeps it when the job
// finishes, so the jobs and their pixels can be compared. Tests that set the spooler to nullptr
// take the real printer path, which writes a PDF into a temporary folder named through the
// scripted print dialog. The layout tests paint into an image the size of the printable area and
// check the reported extent.
struct Message {
    QString title;
    QString text;
};

// What the user would have answered and been told, shared by the recorders.
struct Script {
    // False makes the scripted print dialog return false, which the tests treat as the user
    // cancelling.
    bool acceptPrint = true;
    // The copy count the dialog leaves on the printer; the tests expect PrintReport to turn it
    // into that many separate jobs.
    int copies = 1;
    QString printToFile; // when set, the dialog picks PDF output to this file
    // Returned by SaveFileName; an empty name stands for a cancelled save dialog, as
    // ExportPdfCancelledOrUnwritable uses it.
    QString saveName;
    // Lets ExportPdfWritesTheNamedFile prove that exporting never opens the print dialog.
    int printDialogs = 0;
    // Messages in the order they were shown; never cleared, so each test starts from the empty
    // list of its fresh fixture.
    std::vector<Message> messages;
};

class RecordingMessages : public ui::MessageSeam {
public:
    // Holds a reference to the fixture's Script; each SetUp installs a new recorder bound to that
    // test's Script.
    explicit RecordingMessages(Script& script) : script_(script) {}
    // Records only the title and text; the kind and the trailing arguments are ignored.
    void Show(QWidget*, const QString& title, const QString& text, ui::MessageKind, const QString&,
              int) override {
        script_.messages.push_back({title, text});
    }

private:
    Script& script_;
};

class ScriptedDialogs : public ui::DialogSeam {
public:
    explicit ScriptedDialogs(Script& script) : script_(script) {}
    // Returns an empty name, the answer of a cancelled open dialog.
    QString OpenFileName(QWidget*, const QString&, const QString&) override { return {}; }
    QString SaveFileName(QWidget*, const QString&, const QString&) override {
        return script_.saveName;
    }
    // Leaves the QPrinter as a real dialog would after the user's choices: the copy count and,
    // when printToFile is set, PDF output to that file.
    bool Print(QWidget*, QPrinter& printer) override {
        ++script_.printDialogs;
        if (!script_.acceptPrint)
            return false;
        printer.setCopyCount(script_.copies);
        if (!script_.printToFile.isEmpty()) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(script_.printToFile);
        }
        return true;
    }

private:
    Script& script_;
};

// Keeps the page of every job that was sent; can refuse to start a given job.
class RecordingSpooler : public PrintSpooler {
public:
    std::vector<std::unique_ptr<QImage>> pages; // the jobs sent, in order
    std::vector<int> printerCopies;             // the printer's copy count at each job
    int failJob = 0;                            // 1-based job that cannot start; 0: none

    // The copy count is pushed before the failure check, so the job number is simply the vector's
    // size: with failJob = 2, the second call sees size 2 and returns nullptr with the error,
    // while that job never reaches pages.
    QPaintDevice* StartJob(QPrinter& printer, QString& error) override {
        printerCopies.push_back(printer.copyCount());
        if (static_cast<int>(printerCopies.size()) == failJob) {
            error = QStringLiteral("the printer is out of paper");
            return nullptr;
        }
        // A Letter page at 100 dpi.
        current_ = std::make_unique<QImage>(850, 1100, QImage::Format_RGB32);
        current_->setDotsPerMeterX(3937);
        current_->setDotsPerMeterY(3937);
        current_->fill(Qt::white);
        return current_.get();
    }
    // Moves the page of the job in progress into pages, so every finished job is kept in order.
    bool FinishJob(QPrinter&, QString&) override {
        pages.push_back(std::move(current_));
        return true;
    }

private:
    // The page of the job in progress, owned here between StartJob and FinishJob.
    std::unique_ptr<QImage> current_;
};

class ReportCommands : public ::testing::Test {
protected:
    // The raw pointer is taken before ownership moves into SetPrintSpooler, so tests can inspect
    // the recorder that PrintReport uses.
    void SetUp() override {
        ui::SetMessageSeam(std::make_unique<RecordingMessages>(script));
        ui::SetDialogSeam(std::make_unique<ScriptedDialogs>(script));
        auto recorder = std::make_unique<RecordingSpooler>();
        spooler = recorder.get();
        SetPrintSpooler(std::move(recorder));
        ASSERT_TRUE(folder.isValid());
    }
    // Clearing the spooler destroys the recorder that spooler points to.
    void TearDown() override { SetPrintSpooler(nullptr); }

    Script script;
    // Not owned; must not be used after a test replaces the spooler, as the real-printer tests do.
    RecordingSpooler* spooler = nullptr;
    testing::StartupForm startup;
    QTemporaryDir folder;
};

// Each row clears the recorder but not the messages, so the empty-messages check covers all rows
// together.
TEST_F(ReportCommands, EveryCopyIsAJobOfItsOwnAndCancelPrintsNothing) {
    struct Row {
        const char* name;
        bool accept;
        int copies;
        int jobs;
    };
    const Row rows[] = {
        {"three copies", true, 3, 3}, {"one copy", true, 1, 1}, {"cancelled", false, 3, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        spooler->pages.clear();
        spooler->printerCopies.clear();
        script.acceptPrint = row.accept;
        script.copies = row.copies;
        EXPECT_EQ(PrintReport(nullptr, startup.form), row.jobs);
        ASSERT_EQ(static_cast<int>(spooler->pages.size()), row.jobs);
        for (int copies : spooler->printerCopies)
            EXPECT_EQ(copies, 1); // the printer never multiplies a job
        for (const auto& page : spooler->pages)
            EXPECT_EQ(*page, *spooler->pages.front());
        EXPECT_TRUE(script.messages.empty());
    }
}

// Editing an input leaves the results stale, shown by the enabled CmdCalc; each print must
// calculate first, so the case reads 52 and CmdCalc is disabled again.
TEST_F(ReportCommands, EachJobCalculatesTheCurrentInputsFirst) {
    startup.port.SetText("txtToa", "52");
    ASSERT_TRUE(startup.port.Enabled("CmdCalc")); // stale
    script.copies = 2;
    EXPECT_EQ(PrintReport(nullptr, startup.form), 2);
    EXPECT_DOUBLE_EQ(startup.form.Case().Toa, 52.0);
    EXPECT_FALSE(startup.port.Enabled("CmdCalc")); // current again
}

// With failJob = 2 and three copies, the first job goes through and the second cannot start; the
// return value, the one kept page and the message all count one copy sent of three.
TEST_F(ReportCommands, AFailingPrinterSaysWhatFailedAndHowManyCopiesWent) {
    spooler->failJob = 2;
    script.copies = 3;
    EXPECT_EQ(PrintReport(nullptr, startup.form), 1);
    EXPECT_EQ(spooler->pages.size(), 1u);
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_EQ(script.messages[0].title, "Print");
    EXPECT_EQ(script.messages[0].text,
              "The report could not be printed: the printer is out of paper. 1 of 3 copies "
              "were sent.");
}

TEST_F(ReportCommands, APrinterThatCannotStartGivesAMessage) {
    // With no spooler the real QPrinter is used; PDF output into a folder that does not exist
    // cannot start.
    SetPrintSpooler(nullptr); // the real printer path
    script.printToFile = folder.filePath("no-such-folder/report.pdf");
    EXPECT_EQ(PrintReport(nullptr, startup.form), 0);
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_EQ(script.messages[0].text,
              "The report could not be printed: the printer could not be started.");
}

// The real path writes the file picked in the print dialog; its first five bytes are the PDF
// signature.
TEST_F(ReportCommands, ThePrinterPathWritesTheChosenFile) {
    SetPrintSpooler(nullptr);
    script.printToFile = folder.filePath("printed.pdf");
    EXPECT_EQ(PrintReport(nullptr, startup.form), 1);
    EXPECT_TRUE(script.messages.empty());
    QFile printed(script.printToFile);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    EXPECT_TRUE(printed.read(5) == "%PDF-");
}

TEST_F(ReportCommands, ExportPdfWritesTheNamedFile) {
    struct Row {
        const char* name;
        QString chosen;
        QString written;
    };
    // ".pdf" is added when missing, kept in any letter case when present, and a dot inside the
    // name is not taken as an extension: "site.v2" becomes "site.v2.pdf".
    const Row rows[] = {
        {"adds .pdf", folder.filePath("AHU-2"), folder.filePath("AHU-2.pdf")},
        {"keeps .PDF", folder.filePath("AHU-3.PDF"), folder.filePath("AHU-3.PDF")},
        {"name with dots", folder.filePath("site.v2"), folder.filePath("site.v2.pdf")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        script.saveName = row.chosen;
        EXPECT_TRUE(ExportPdf(nullptr, startup.form));
        QFile pdf(row.written);
        ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
        EXPECT_TRUE(pdf.read(5) == "%PDF-");
        // No ".part" file may be left beside the written PDF.
        EXPECT_FALSE(QFile::exists(row.written + ".part"));
    }
    EXPECT_TRUE(script.messages.empty());
    EXPECT_EQ(script.printDialogs, 0);
}

TEST_F(ReportCommands, ExportPdfCancelledOrUnwritable) {
    // An empty name: false, no message, and nothing written to the folder.
    script.saveName.clear();
    EXPECT_FALSE(ExportPdf(nullptr, startup.form));
    EXPECT_TRUE(script.messages.empty());
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());

    // A folder that does not exist is named in the message.
    script.saveName = folder.filePath("missing/report.pdf");
    EXPECT_FALSE(ExportPdf(nullptr, startup.form));
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_EQ(script.messages[0].title, "Export PDF");
    EXPECT_EQ(script.messages[0].text,
              QStringLiteral("The report could not be saved as PDF: the folder \"%1\" does not "
                             "exist.")
                  .arg(folder.filePath("missing")));

    // A folder named like the file: refused, the folder left as it was.
    ASSERT_TRUE(QDir(folder.path()).mkdir("plans.pdf"));
    // A directory with the chosen name is refused with a second message and stays a directory.
    script.saveName = folder.filePath("plans.pdf");
    EXPECT_FALSE(ExportPdf(nullptr, startup.form));
    EXPECT_EQ(script.messages.size(), 2u);
    EXPECT_TRUE(QFileInfo(folder.filePath("plans.pdf")).isDir());
}

// "AHU-4" becomes "AHU-4.pdf", which already exists; since the user did not name that file, it is
// left untouched and the message tells how to replace it.
TEST_F(ReportCommands, ExportPdfNeverReplacesAFileTheDialogDidNotName) {
    const QString existing = folder.filePath("AHU-4.pdf");
    {
        QFile old(existing);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the report of last week");
    }
    script.saveName = folder.filePath("AHU-4"); // ".pdf" would be added
    EXPECT_FALSE(ExportPdf(nullptr, startup.form));
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_EQ(script.messages[0].text,
              QStringLiteral("The report was not saved: \"%1\" already exists. Choose that file "
                             "by its full name to replace it.")
                  .arg(existing));
    QFile old(existing);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "the report of last week");
}

// Naming an existing file in full replaces it, and the result starts with the PDF signature rather
// than the old text.
TEST_F(ReportCommands, ExportPdfReplacesAnExistingFileWhole) {
    const QString path = folder.filePath("report.pdf");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an older report");
    }
    script.saveName = path;
    EXPECT_TRUE(ExportPdf(nullptr, startup.form));
    QFile pdf(path);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
}

// The clipboard starts with other text so the test shows it is replaced; true copies the Excel
// layout and false the Word layout, each equal to what CopyResults gives for that layout.
TEST_F(ReportCommands, CopyPutsTheLayoutOnTheClipboardReplacingTheLastCopy) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText("something else");
    EXPECT_TRUE(CopyToClipboard(nullptr, startup.form, true));
    const std::string excel = CopyResults(startup.form, kExcelLayout).value();
    EXPECT_EQ(clipboard->text().toStdString(), excel);
    EXPECT_TRUE(CopyToClipboard(nullptr, startup.form, false));
    EXPECT_EQ(clipboard->text().toStdString(), CopyResults(startup.form, kWordLayout).value());
    EXPECT_NE(clipboard->text().toStdString(), excel);
    EXPECT_TRUE(script.messages.empty());
}

// An empty supply-air field makes calculation fail: nothing is spooled, the clipboard keeps
// "kept", and the two messages come in call order, print first.
TEST_F(ReportCommands, InputsThatCannotBeCalculatedAreNeitherPrintedNorCopied) {
    startup.port.SetText("txtVsa", "");
    QGuiApplication::clipboard()->setText("kept");
    script.copies = 2;
    EXPECT_EQ(PrintReport(nullptr, startup.form), 0);
    EXPECT_TRUE(spooler->pages.empty());
    EXPECT_FALSE(CopyToClipboard(nullptr, startup.form, true));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "kept");
    ASSERT_EQ(script.messages.size(), 2u);
    EXPECT_EQ(script.messages[0].text,
              "The report could not be printed: the inputs could not be calculated.");
    EXPECT_EQ(script.messages[1].title, "Copy (Excel)");
    EXPECT_EQ(script.messages[1].text,
              "The results could not be copied: the inputs could not be calculated.");
    EXPECT_FALSE(startup.port.Messages().empty()); // the engine's warning names the field
}

// The page fits the printable area of a Letter page with quarter-inch margins
// (8 x 10.5 in), in both unit systems.
TEST(ReportLayout, TheStartUpPageFitsThePrintableArea) {
    // Both unit systems: false for IP, true for SI.
    for (bool si : {false, true}) {
        SCOPED_TRACE(si ? "SI" : "IP");
        testing::StartupForm startup(si);
        startup.form.Case().Title = "Riverside Clinic, air handling unit AHU-2";
        // 800 x 1050 pixels at 100 dpi is 8 x 10.5 in, the printable area named above.
        QImage page(800, 1050, QImage::Format_RGB32);
        page.setDotsPerMeterX(3937);
        page.setDotsPerMeterY(3937);
        page.fill(Qt::white);
        QPainter painter(&page);
        QString error;
        QSizeF extent;
        ASSERT_TRUE(PaintReportPage(
            painter, BuildReportPage(startup.form.Case(), startup.port, "Friday, 11 December 2026"),
            error, &extent))
            << error.toStdString();
        // The extent comes back in inches, so it is compared with the printable area directly.
        EXPECT_LE(extent.width(), 8.0);
        EXPECT_LE(extent.height(), 10.5);
    }
}

// A long project title is wrapped, and made smaller when it must be, so the
// page stays one page within the printable area and shows the whole title.
TEST(ReportLayout, ALongTitleFitsThePage) {
    const std::string words126 =
        "Riverside Clinic, east wing: air handling unit AHU-2 serving operating theatres 1 to 4 "
        "and the recovery ward, summer design day";
    std::string words300;
    // Repeats the phrase until the title is at least 300 characters.
    while (words300.size() < 300)
        words300 += "Wide WWW MMM words of the riverside clinic ";
    // One 130-letter word with no blank to break at.
    const std::string oneWord(130, 'W');
    struct Row {
        const char* name;
        std::string title;
        bool whole; // every character of the title is on the page
    };
    const Row rows[] = {
        {"126 characters of ordinary words", words126, true},
        {"300 characters of wide words", words300, true},
        {"one word of 130 wide letters", oneWord, true},
        {"the start-up case's short title", "Riverside Clinic AHU-2", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        testing::StartupForm startup(false);
        startup.form.Case().Title = row.title;
        const ReportPage built =
            BuildReportPage(startup.form.Case(), startup.port, "Friday, 11 December 2026");
        QImage page(800, 1050, QImage::Format_RGB32);
        page.setDotsPerMeterX(3937);
        page.setDotsPerMeterY(3937);
        page.fill(Qt::white);
        QPainter painter(&page);
        QString error;
        QSizeF extent;
        ASSERT_TRUE(PaintReportPage(painter, built, error, &extent)) << error.toStdString();
        EXPECT_LE(extent.width(), 8.0);
        EXPECT_LE(extent.height(), 10.5);
        if (row.whole) {
            // The title's lines: from "Project:" to the date.
            std::string shown;
            bool inTitle = false;
            for (const ReportStep& step : built.steps) {
                if (step.kind != ReportStep::Kind::Line || step.cells.empty())
                    continue;
                if (step.cells[0].text == "Project:")
                    inTitle = true;
                else if (step.cells[0].text.starts_with("Date:"))
                    break;
                if (inTitle) {
                    shown += step.cells.back().text;
                    EXPECT_EQ(step.cells.size(), 2u);
                }
            }
            std::string expected = row.title;
            // Blanks are removed from both sides because wrapping may drop or move them at line
            // breaks; the whole title must then appear as one run.
            std::erase(expected, ' ');
            std::erase(shown, ' ');
            EXPECT_NE(shown.find(expected), std::string::npos) << shown;
        }
    }
}

TEST(PrinterService, ColumnsLinesAndTheNextLineRule) {
    QImage page(850, 1100, QImage::Format_RGB32);
    page.setDotsPerMeterX(3937); // 100 dpi
    page.setDotsPerMeterY(3937);
    QPainter painter(&page);
    PrinterService printer(painter);
    printer.SetFontName("arial");
    printer.SetFontSize(10);
    printer.SetBold(true);
    // Liberation Sans stands in for Arial with the same advance widths, so the
    // columns fall where Arial's average width puts them: 983/2048 em bold,
    // 904/2048 em regular (10 point = 10/72 in).
    const double w = printer.AverageCharWidth();
    // 983 / 2048 em at 10 points is 983 / 2048 * 10 / 72 ≈ 0.0667 in per character.
    EXPECT_NEAR(w, 983.0 / 2048 * 10 / 72, 0.002);
    printer.SetBold(false);
    EXPECT_NEAR(printer.AverageCharWidth(), 904.0 / 2048 * 10 / 72, 0.002);
    printer.SetBold(true);
    // Font metrics on the 100 dpi image are in pixels; dividing by 100 gives inches.
    const double h = QFontMetricsF(painter.font(), &page).height() / 100.0;
    EXPECT_NEAR(printer.LineHeight(), h, 1e-12);

    printer.MoveTo(0, 2.0);
    printer.Write(18, "Project:");
    EXPECT_NEAR(printer.CurrentY(), 2.0, 1e-12);
    printer.Write(35, "AHU-2");
    // Writing at a column right of the text already written stays on the same line.
    EXPECT_NEAR(printer.CurrentY(), 2.0, 1e-12); // column 35 lies right of "Project:"
    // EndLine returns X to 0 and advances Y by one line height.
    printer.EndLine();
    EXPECT_NEAR(printer.CurrentX(), 0, 1e-12);
    EXPECT_NEAR(printer.CurrentY(), 2.0 + h, 1e-12);

    // A column the text has already passed goes to the next line.
    printer.Write(10, "A long text that runs past column twelve");
    printer.Write(12, "next");
    EXPECT_NEAR(printer.CurrentY(), 2.0 + 2 * h, 1e-12);
    EXPECT_GT(printer.CurrentX(), printer.ColumnX(12));
    // Columns count from 1 at x = 0, so column 12 lies 11 average widths in, about 0.733 in at
    // 0.0667 in each.
    EXPECT_NEAR(printer.ColumnX(12), 11 * w, 1e-12);
}

} // namespace
} // namespace kestrix::report

int main(int argc, char** argv) {
    // The headless setup runs before QApplication exists; QApplication is needed for the
    // clipboard, fonts and painting.
    kestrix::test::PrepareHeadlessQt();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
