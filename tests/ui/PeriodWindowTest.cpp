// Tools > Period Analysis… under the offscreen platform: a file opened through
// the dialog seam runs to the end in chunks, the summary shows what the
// analysis library computes, the exports write their files, and a bad file or
// Cancel leave the shown results as they were.
#include "ProjectTestSupport.h"
#include "UiTestSupport.h"

#include "Period.h"
#include "PeriodCsv.h"
#include "PeriodTexts.h"
#include "period/PeriodWindow.h"
#include "period/PeriodWindowTexts.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>

#include <fstream>

namespace kestrix::ui::test {
namespace {

class PeriodWindowTest : public ScriptedWindow {
protected:
    void SetUp() override {
        ASSERT_TRUE(files.isValid());
        ScriptedWindow::SetUp();
        QAction* item = window->findChild<QAction*>("mnuToolsPeriod");
        ASSERT_NE(item, nullptr);
        item->trigger();
        period = window->findChild<PeriodWindow*>("frmPeriod");
        ASSERT_NE(period, nullptr);
        ASSERT_TRUE(period->isVisible());
    }
    // Clicks a button of the period window with the next dialog answer.
    void Click(const char* button, const QString& answer = {}) {
        if (!answer.isEmpty())
            dialogs->answers.push_back(answer);
        auto* b = period->findChild<QPushButton*>(button);
        ASSERT_NE(b, nullptr) << button;
        ASSERT_TRUE(b->isEnabled()) << button;
        b->click();
    }
    // Lets the event loop run the chunks until the run ends.
    void WaitForRun() {
        QElapsedTimer t;
        t.start();
        while (period->Busy() && t.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_FALSE(period->Busy());
    }
    QString Cell(const char* label, int column = 1) const {
        QTableWidget* table = period->SummaryTable();
        for (int r = 0; r < table->rowCount(); ++r)
            if (table->item(r, 0)->text() == label)
                return table->item(r, column)->text();
        return "(no row)";
    }
    QString Write(const QString& name, const std::string& content) {
        const QString path = files.filePath(name);
        std::ofstream(path.toStdString(), std::ios::binary) << content;
        return path;
    }

    QTemporaryDir files;
    PeriodWindow* period = nullptr;
    const QString week = QStringLiteral(KESTRIX_EXAMPLES_DIR "/period-humid-week.csv");
};

TEST_F(PeriodWindowTest, OpensRunsShowsTheSummaryAndExports) {
    Click("cmdOpen", week);
    ASSERT_EQ(dialogs->asked.size(), 1u);
    EXPECT_EQ(dialogs->asked[0].kind, "open");
    WaitForRun();
    const analysis::PeriodSummary* s = period->Summary();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(Recorder->shown.empty());

    // The same analysis through the library, over the window's case and model.
    const DesignCase c = window->Form().Case();
    analysis::CaseRunner runner(c, window->Form().Component(), {".", ","});
    ASSERT_TRUE(runner.UseModel(c.ModelName));
    const auto reader = analysis::PeriodCsvReader::Open(week.toStdString(), runner.BaseInputs());
    analysis::PeriodAnalysis expected(runner, *reader);
    expected.Run();
    EXPECT_EQ(s->moistureLb, expected.Summary().moistureLb);
    EXPECT_EQ(s->rows, 168u);

    EXPECT_EQ(Cell(analysis::text::kModel), QString::fromStdString(c.ModelName));
    EXPECT_EQ(Cell(analysis::text::kHoursAnalysed), "168");
    EXPECT_EQ(Cell(analysis::text::kHoursAnalysed, 2), "h");
    for (const analysis::SummaryLine& l : analysis::SummaryLines(expected.Summary(), {}))
        EXPECT_EQ(Cell(l.label.c_str()), QString::fromStdString(l.value)) << l.label;
    EXPECT_EQ(Cell(analysis::text::kMoistureRemoved, 2), "lb");

    // The main window moves on; the exports still write the case shown.
    const double vsa = c.Vsa;
    window->Port().SetText("txtVsa", "4321");
    window->CmdCalc_Click();
    ASSERT_NE(window->Form().Case().Vsa, vsa);

    const QString rows = files.filePath("rows.csv");
    Click("cmdExportRows", rows);
    WaitForRun();
    QFile rowsFile(rows);
    ASSERT_TRUE(rowsFile.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = rowsFile.readAll().split('\n');
    ASSERT_EQ(lines.size(), 170); // the header, 168 rows, the end
    EXPECT_EQ(lines[1].split(',')[7].toDouble(), vsa) << lines[1].toStdString();

    const QString book = files.filePath("period.xlsx");
    Click("cmdExportWorkbook", book);
    WaitForRun();
    QFile bookFile(book);
    ASSERT_TRUE(bookFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(bookFile.read(2), "PK");

    const QString pdf = files.filePath("period.pdf");
    Click("cmdExportPdf", pdf);
    QFile pdfFile(pdf);
    ASSERT_TRUE(pdfFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(pdfFile.read(5), "%PDF-");
    EXPECT_GT(pdfFile.size(), 10000);
    EXPECT_TRUE(Recorder->shown.empty());
    // Only the three files: no temporary left beside them.
    EXPECT_EQ(QDir(files.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

TEST_F(PeriodWindowTest, BadFileWarnsAndKeepsTheShownSummary) {
    Click("cmdOpen", week);
    WaitForRun();
    const double before = period->Summary()->moistureLb;

    Click("cmdOpen", Write("bad.csv", "toa,woa,temp\n50,51.8,75\n"));
    WaitForRun();
    ASSERT_EQ(Recorder->shown.size(), 1u);
    EXPECT_EQ(Recorder->shown[0].title, period::kWindowTitle);
    EXPECT_TRUE(Recorder->shown[0].text.contains("Line 1: unknown column \"temp\""))
        << Recorder->shown[0].text.toStdString();
    EXPECT_EQ(period->Summary()->moistureLb, before);
    EXPECT_EQ(Cell(analysis::text::kHoursAnalysed), "168");

    // A file whose rows all fail names them.
    Recorder->shown.clear();
    Click("cmdOpen", Write("none.csv", "toa,elev\n50,99999\n51,99999\n"));
    WaitForRun();
    ASSERT_EQ(Recorder->shown.size(), 1u);
    EXPECT_TRUE(Recorder->shown[0].text.contains("line 2: Elevation must be"))
        << Recorder->shown[0].text.toStdString();
    EXPECT_EQ(period->Summary()->moistureLb, before);

    // An export into a folder that does not exist says so and writes nothing.
    Recorder->shown.clear();
    const QString nowhere = files.filePath("no-such-folder/rows.csv");
    Click("cmdExportRows", nowhere);
    WaitForRun();
    ASSERT_EQ(Recorder->shown.size(), 1u);
    EXPECT_TRUE(Recorder->shown[0].text.startsWith(period::kCannotWrite));
    EXPECT_TRUE(Recorder->shown[0].text.contains("no-such-folder"));

    // The dialog cancelled: nothing happens.
    Recorder->shown.clear();
    Click("cmdOpen");
    EXPECT_FALSE(period->Busy());
    EXPECT_TRUE(Recorder->shown.empty());
}

TEST_F(PeriodWindowTest, LargeFileShowsProgressAndCancelKeepsTheResults) {
    Click("cmdOpen", week);
    WaitForRun();
    const double before = period->Summary()->moistureLb;

    std::string big = "toa,woa,tra,wra\n";
    for (int i = 0; i < 20000; ++i)
        big += std::to_string(45 + i % 15) + ",45,75," + std::to_string(60 + i % 20) + "\n";
    Click("cmdOpen", Write("big.csv", big));
    ASSERT_TRUE(period->Busy());
    auto* bar = period->findChild<QProgressBar*>("barProgress");
    EXPECT_TRUE(bar->isVisible());
    // A few chunks, then Cancel.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    EXPECT_TRUE(period->Busy());
    EXPECT_GT(bar->value(), 0);
    Click("cmdCancel");
    EXPECT_FALSE(period->Busy());
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(period->Summary()->moistureLb, before);
    EXPECT_TRUE(Recorder->shown.empty());
}

} // namespace
} // namespace kestrix::ui::test
