// Tools > Period Analysis… under the offscreen platform: a file opened through
// the dialog seam runs to the end in chunks, the summary shows what the
// analysis library computes, the exports write their files, the status line
// ends in the outcome, a refused file or Cancel leave no result to export,
// and flat data still plot.
#include "OutcomeTexts.h"
#include "ProjectTestSupport.h"
#include "UiTestSupport.h"

#include "Period.h"
#include "PeriodCsv.h"
#include "PeriodTexts.h"
#include "period/PeriodWindow.h"
#include "period/PeriodWindowTexts.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QBarCategoryAxis>
#include <QChartView>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineSeries>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTest>
#include <QValueAxis>

#include <cstdlib>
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

    QString Status() const { return period->findChild<QLabel*>("lblStatus")->text(); }
    bool CanExport() const {
        for (const char* b : {"cmdExportRows", "cmdExportWorkbook", "cmdExportPdf"})
            if (period->findChild<QPushButton*>(b)->isEnabled())
                return true;
        return false;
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
    if (const char* dir = std::getenv("KESTRIX_SCREENSHOT_DIR"))
        period->grab().save(QString(dir) + "/period-window.png");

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
    EXPECT_TRUE(lines[0].contains("Tsa [°F],Wsa [gr/lb]")) << lines[0].toStdString();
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
    if (const char* dir = std::getenv("KESTRIX_SCREENSHOT_DIR")) {
        QFile::remove(QString(dir) + "/period.pdf");
        QFile::copy(pdf, QString(dir) + "/period.pdf");
    }
    EXPECT_TRUE(Recorder->shown.empty());
    // Only the three files: no temporary left beside them.
    EXPECT_EQ(QDir(files.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

// A file that cannot be analysed ends in "Refused: …" with nothing shown to
// export: the earlier file's results are no longer what the window is about.
TEST_F(PeriodWindowTest, ARefusedFileSaysSoAndLeavesNothingToExport) {
    struct Row {
        const char* what;
        QString path;
        const char* told; // in the message box
    };
    const Row rows[] = {
        {"unknown column", Write("bad.csv", "toa,woa,temp\n50,51.8,75\n"),
         "Line 1: unknown column \"temp\""},
        {"no row computable", Write("none.csv", "toa,elev\n50,99999\n51,99999\n"),
         "line 2: Elevation must be"},
        {"empty file", Write("empty.csv", ""), ""},
        {"not a period file", "/etc/passwd", ""},
        {"a device", "/dev/zero", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Click("cmdOpen", week);
        WaitForRun();
        ASSERT_TRUE(CanExport());
        Recorder->shown.clear();

        Click("cmdOpen", row.path);
        WaitForRun();

        ASSERT_EQ(Recorder->shown.size(), 1u);
        EXPECT_EQ(Recorder->shown[0].title, period::kWindowTitle);
        EXPECT_TRUE(Recorder->shown[0].text.contains(row.told))
            << Recorder->shown[0].text.toStdString();
        EXPECT_TRUE(Status().startsWith(QString(period::kRefused) + QFileInfo(row.path).fileName()))
            << Status().toStdString();
        EXPECT_EQ(period->Summary(), nullptr);
        EXPECT_EQ(period->SummaryTable()->rowCount(), 0);
        EXPECT_FALSE(CanExport());
    }
}

TEST_F(PeriodWindowTest, AFailedExportSaysSo) {
    Click("cmdOpen", week);
    WaitForRun();
    // An export into a folder that does not exist says so and writes nothing.
    Recorder->shown.clear();
    const QString nowhere = files.filePath("no-such-folder/rows.csv");
    Click("cmdExportRows", nowhere);
    WaitForRun();
    ASSERT_EQ(Recorder->shown.size(), 1u);
    EXPECT_TRUE(Recorder->shown[0].text.startsWith(period::kCannotWrite));
    EXPECT_TRUE(Recorder->shown[0].text.contains("no-such-folder"));
    EXPECT_EQ(Status(), period::kCannotWrite);
    EXPECT_TRUE(CanExport()); // the result shown is still current

    // The dialog cancelled: nothing happens.
    Recorder->shown.clear();
    Click("cmdOpen");
    EXPECT_FALSE(period->Busy());
    EXPECT_TRUE(Recorder->shown.empty());
}

TEST_F(PeriodWindowTest, LargeFileShowsProgressAndCancelLeavesNothingToExport) {
    Click("cmdOpen", week);
    WaitForRun();
    EXPECT_EQ(Status(), "period-humid-week.csv – Done — 168 rows, 0 skipped, warnings on " +
                            QString::number(period->Summary()->warnedHours) + " hours");
    EXPECT_FALSE(Status().contains("…"));
    EXPECT_TRUE(CanExport());

    std::string big = "toa,woa,tra,wra\n";
    for (int i = 0; i < 200000; ++i)
        big += std::to_string(45 + i % 15) + ",45,75," + std::to_string(60 + i % 20) + "\n";
    Click("cmdOpen", Write("big.csv", big));
    ASSERT_TRUE(period->Busy());
    auto* bar = period->findChild<QProgressBar*>("barProgress");
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->accessibleName(), frame::kProgressName); // read by a screen reader
    // Some progress on the run's thread, then Cancel.
    ASSERT_TRUE(WaitUntil([bar] { return bar->value() > 0; }));
    EXPECT_TRUE(period->Busy());
    EXPECT_FALSE(CanExport()); // the earlier result is not this file's
    Click("cmdCancel");
    EXPECT_FALSE(period->Busy());
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(Status(), period::kCancelled);
    EXPECT_EQ(period->Summary(), nullptr);
    EXPECT_FALSE(CanExport());
    EXPECT_TRUE(Recorder->shown.empty());
}

// The keys stay in the window while its buttons change: from Open to Cancel
// as a run starts (Open is disabled), back to Open when it ends (Cancel is
// hidden), by Cancel or to the end.
TEST_F(PeriodWindowTest, TheFocusMovesBetweenOpenAndCancelWithTheRun) {
    std::string big = "toa,woa,tra,wra\n";
    for (int i = 0; i < 200000; ++i)
        big += std::to_string(45 + i % 15) + ",45,75,65\n";
    const QString bigFile = Write("big.csv", big);
    auto* open = period->findChild<QPushButton*>("cmdOpen");
    auto* cancel = period->findChild<QPushButton*>("cmdCancel");
    open->setFocus();
    ASSERT_EQ(period->focusWidget(), open);
    Click("cmdOpen", bigFile);
    ASSERT_TRUE(period->Busy());
    EXPECT_EQ(period->focusWidget(), cancel);
    Click("cmdCancel");
    EXPECT_EQ(period->focusWidget(), open);

    Click("cmdOpen", week);
    EXPECT_EQ(period->focusWidget(), cancel);
    WaitForRun();
    EXPECT_EQ(period->focusWidget(), open);
}

// The window says in which units it reads columns that do not name theirs,
// for the main window's units as they stand when the file is opened.
TEST_F(PeriodWindowTest, SaysWhichUnitsUndeclaredColumnsAreReadIn) {
    auto* units = period->findChild<QLabel*>("lblUnits");
    ASSERT_NE(units, nullptr);
    EXPECT_TRUE(units->isVisible());
    EXPECT_TRUE(units->text().contains("read in °F, gr/lb, scfm and ft"))
        << units->text().toStdString();
    EXPECT_TRUE(units->text().contains("\"toa [°C]\"")) << units->text().toStdString();

    auto* commands = window->findChild<ProjectCommands*>("ProjectCommands");
    ASSERT_NE(commands, nullptr);
    Choose(*window, "mnuUnits");
    QTest::mouseClick(commands->MainUnitsDialog().findChild<QAbstractButton*>("optUnits(1)"),
                      Qt::LeftButton);
    QTest::mouseClick(commands->MainUnitsDialog().findChild<QAbstractButton*>("OKButton"),
                      Qt::LeftButton);
    ASSERT_TRUE(window->Form().Case().SIUnits);
    // At once, before a file is opened.
    QCoreApplication::processEvents();
    EXPECT_TRUE(units->text().contains("read in °C, g/kg, scmh and m"))
        << units->text().toStdString();
    Click("cmdOpen", week);
    WaitForRun();
    EXPECT_TRUE(units->text().contains("read in °C, g/kg, scmh and m"))
        << units->text().toStdString();
    EXPECT_TRUE(units->text().contains("\"toa [°F]\"")) << units->text().toStdString();

    // The rows exported under SI are in SI, the unit in every heading.
    const QString rows = files.filePath("rows-si.csv");
    Click("cmdExportRows", rows);
    WaitForRun();
    QFile rowsFile(rows);
    ASSERT_TRUE(rowsFile.open(QIODevice::ReadOnly));
    const QString heading = QString::fromUtf8(rowsFile.readLine());
    for (const char* column : {"Toa [°C]", "Vsa [scmh]", "Elev [m]", "Tsa [°C]", "HeatT [W]"})
        EXPECT_TRUE(heading.contains(column)) << column << ": " << heading.toStdString();
}

// The summary is the main window's case as it stood: typing there without
// Calc, or a Calc that changes the case, marks it out of date; opening the
// file again clears the mark.
TEST_F(PeriodWindowTest, AChangedMainCaseMarksTheSummaryStale) {
    Click("cmdOpen", week);
    WaitForRun();
    auto* note = period->findChild<QLabel*>("lblStale");
    ASSERT_NE(note, nullptr);
    ASSERT_FALSE(period->Stale());
    EXPECT_TRUE(note->isHidden());

    window->Port().SetText(ctl::txtVsa, "4000");
    QCoreApplication::processEvents();
    EXPECT_TRUE(period->Stale());
    EXPECT_EQ(note->text(), QString(period::kRequiresCalc) + period::kStale);
    window->CmdCalc_Click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(period->Stale());
    EXPECT_EQ(note->text(), QString(period::kCaseChanged) + period::kStale);
    EXPECT_FALSE(note->isHidden());

    Click("cmdOpen", week);
    WaitForRun();
    EXPECT_FALSE(period->Stale());
    EXPECT_TRUE(note->isHidden());
}

// A file in the other unit system: the note above the table asks about it;
// the same rows with their units declared run without one.
TEST_F(PeriodWindowTest, ANoteAboveTheTableAsksAboutAFileInTheOtherUnits) {
    std::string celsius = "time,toa,woa,tra,wra\n";
    for (int h = 0; h < 10; ++h)
        celsius += "2026-07-06T0" + std::to_string(h) + ":00,13.0,8.8,24.5,10.0\n";
    auto* note = period->findChild<QLabel*>("lblNote");
    ASSERT_NE(note, nullptr);

    Click("cmdOpen", Write("celsius.csv", celsius));
    WaitForRun();
    ASSERT_NE(period->Summary(), nullptr);
    ASSERT_EQ(period->Summary()->notes.size(), 1u);
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->text(), QString::fromStdString(period->Summary()->notes[0]));
    EXPECT_TRUE(note->text().startsWith("10 of 10 rows were corrected by the same input limit"))
        << note->text().toStdString();
    // The run does not end in a plain "Done".
    EXPECT_TRUE(Status().endsWith(period::kSeeNote)) << Status().toStdString();
    // Above the table.
    EXPECT_LT(note->mapTo(period, QPoint(0, 0)).y(),
              period->SummaryTable()->mapTo(period, QPoint(0, 0)).y());

    std::string declared = celsius;
    declared.replace(0, declared.find('\n'), "time,toa [°C],woa [g/kg],tra [°C],wra [g/kg]");
    Click("cmdOpen", Write("declared.csv", declared));
    WaitForRun();
    ASSERT_NE(period->Summary(), nullptr);
    EXPECT_TRUE(period->Summary()->notes.empty());
    EXPECT_FALSE(note->isVisible());
    EXPECT_FALSE(Status().contains(period::kSeeNote)) << Status().toStdString();
    EXPECT_TRUE(period->Summary()->warnings.empty());
}

// The warnings and skipped rows are listed below the table, wrapped; the
// table keeps the quantities, so the values and units stay in view.
TEST_F(PeriodWindowTest, WarningsAndSkippedRowsAreListedBelowTheTable) {
    const QString path = Write("warned.csv", "time,toa,woa,tra,wra\n"
                                             "A,50,51.8,75,65\n"
                                             "B,65,60,80,70\n"
                                             "C,40,40,90,138\n"
                                             "D,x,40,90,138\n");
    Click("cmdOpen", path);
    WaitForRun();
    const analysis::PeriodSummary* s = period->Summary();
    ASSERT_NE(s, nullptr);
    ASSERT_GE(s->warnings.size(), 2u);
    auto* list = period->findChild<QLabel*>("lblWarnings");
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisibleTo(period));
    EXPECT_TRUE(list->wordWrap());
    const QString text = list->text();
    EXPECT_TRUE(text.startsWith(analysis::text::kWarningsHeading)) << text.toStdString();
    for (const auto& [warning, hours] : s->warnings) {
        const std::string message = WarningText(warning, {});
        QString m = QString::fromStdString(message).trimmed();
        EXPECT_TRUE(text.contains(m)) << message;
    }
    EXPECT_TRUE(text.contains("line 5: toa: \"x\" is not a number")) << text.toStdString();

    QTableWidget* table = period->SummaryTable();
    for (int r = 0; r < table->rowCount(); ++r) {
        EXPECT_FALSE(table->item(r, 0)->text().startsWith(analysis::text::kWarningHours));
        EXPECT_FALSE(table->item(r, 0)->text().startsWith("line "));
    }
    EXPECT_EQ(Cell("Supply air volume, from the design case", 2), "scfm");
    // Shown, the value and unit columns end inside the table's view.
    period->show();
    QCoreApplication::processEvents();
    const int right = table->columnViewportPosition(2) + table->columnWidth(2);
    EXPECT_LE(right, table->viewport()->width());
    EXPECT_GT(table->columnWidth(1), 0);
}

// Tab goes through the window as it is laid out: the file, the run, the
// summary, the plots, the exports.
TEST_F(PeriodWindowTest, TabOrderFollowsTheLayout) {
    Click("cmdOpen", week);
    WaitForRun();
    const QStringList stops = {"cmdOpen",     "cmdCancel",     "tblSummary",        "chtBars",
                               "chtDuration", "cmdExportRows", "cmdExportWorkbook", "cmdExportPdf"};
    auto* open = period->findChild<QWidget*>("cmdOpen");
    QStringList order;
    QWidget* w = open;
    do {
        if (stops.contains(w->objectName()) && (w->focusPolicy() & Qt::TabFocus))
            order << w->objectName();
        w = w->nextInFocusChain();
    } while (w != open && order.size() <= stops.size());
    EXPECT_EQ(order, stops);
}

// The PDF lists what the summary holds in full: the inputs the rows did not
// carry with their values, every warning and the skipped rows, none cut.
TEST_F(PeriodWindowTest, PdfListsTheInputsUsedEveryWarningAndTheSkippedRows) {
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed (poppler-utils)";
    std::string csv = "time,toa,woa,tra,wra,elev\nA,50,51.8,75,65,0\nB,65,60,80,70,1500\n"
                      "C,40,40,90,138,0\n";
    for (int i = 0; i < 12; ++i)
        csv += "bad,x,40,90,138,0\n";
    Click("cmdOpen", Write("listed.csv", csv));
    WaitForRun();
    ASSERT_NE(period->Summary(), nullptr);
    const QString pdf = files.filePath("listed.pdf");
    Click("cmdExportPdf", pdf);
    QProcess process;
    process.start(pdftotext, {pdf, "-"});
    ASSERT_TRUE(process.waitForFinished(30000));
    // One line per phrase: wrapped lines are joined again.
    const QString text = QString::fromUtf8(process.readAllStandardOutput()).simplified();
    QStringList want = {analysis::text::kInputsHeading,
                        "Supply air volume, from the design case",
                        "Return/mixed air volume, from the design case",
                        "Elevation, from the file",
                        analysis::text::kWarningsHeading,
                        "Skipped rows (the first 10 of 12):",
                        "line 5: toa: \"x\" is not a number",
                        "line 14: toa: \"x\" is not a number"};
    for (const auto& [warning, hours] : period->Summary()->warnings)
        want << QString::fromStdString(WarningText(warning, {})).simplified();
    // The lists run on to a second page, which says what it belongs to.
    want << QString(period::kPdfContinued).arg("listed.csv");
    for (const QString& w : want)
        EXPECT_TRUE(text.contains(w)) << w.toStdString();
    EXPECT_FALSE(text.contains("…"));
}

// The plots read at a glance and to a screen reader: each vertical axis
// titled with its unit, numbers grouped, the heat axis through zero, month
// and day labels short; a description with the largest value; the window a
// frame; and Tab leaves the summary table instead of walking its cells.
TEST_F(PeriodWindowTest, PlotsAreTitledDescribedAndTheTableLetsTabLeave) {
    std::string days = "time,toa,woa,tra,wra\n";
    for (int d = 1; d <= 3; ++d)
        for (int h = 0; h < 24; ++h)
            days += "2024-07-0" + std::to_string(d) + "T" + (h < 10 ? "0" : "") +
                    std::to_string(h) + ":00,50,51.8,75," + std::to_string(60 + d) + "\n";
    Click("cmdOpen", Write("days.csv", days));
    WaitForRun();
    auto* bars = period->findChild<QChartView*>("chtBars");
    auto* curve = period->findChild<QChartView*>("chtDuration");
    ASSERT_TRUE(bars && curve);
    QStringList titles;
    for (QChartView* view : {bars, curve}) {
        EXPECT_TRUE(view->chart()->localizeNumbers());
        EXPECT_EQ(view->chart()->locale().groupSeparator(), ",");
        for (QAbstractAxis* axis : view->chart()->axes(Qt::Vertical))
            titles << axis->titleText();
        EXPECT_TRUE(view->accessibleDescription().contains("largest"))
            << view->accessibleDescription().toStdString();
        QAccessibleInterface* plot = QAccessible::queryAccessibleInterface(view);
        ASSERT_NE(plot, nullptr);
        EXPECT_EQ(plot->role(), QAccessible::Chart);
    }
    EXPECT_EQ(titles, QStringList({"Moisture, lb", "Total heat, kBtu", "Supply moisture, gr/lb"}));
    // The total heat exchanged is below zero here; its axis still reaches zero.
    auto* heat = qobject_cast<QValueAxis*>(bars->chart()->axes(Qt::Vertical).at(1));
    ASSERT_NE(heat, nullptr);
    EXPECT_LT(heat->min(), 0);
    EXPECT_GE(heat->max(), 0);
    auto* x = qobject_cast<QBarCategoryAxis*>(bars->chart()->axes(Qt::Horizontal).at(0));
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->categories(), QStringList({"1", "2", "3"}));
    EXPECT_EQ(x->titleText(), "July 2024");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(period)->role(), QAccessible::Window);

    period->activateWindow();
    QTableWidget* table = period->SummaryTable();
    table->setFocus();
    table->setCurrentCell(0, 0);
    QTest::keyClick(table, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), bars);
    table->setFocus();
    QTest::keyClick(table, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), period->findChild<QWidget*>("cmdOpen"));
}

// Rows that are all alike (a design day held constant) still plot: a flat
// duration curve and heat line on a padded axis, and no Qt warning.
TEST_F(PeriodWindowTest, FlatDataPlotAsAFlatLine) {
    std::string day = "time,toa,woa,tra,wra\n";
    for (int h = 0; h < 24; ++h)
        day += "2024-07-01T" + std::string(h < 10 ? "0" : "") + std::to_string(h) +
               ":00,50,51.8,75,65\n";
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            // The offscreen platform's own notices are no fault of the window.
            if (type != QtDebugMsg && type != QtInfoMsg &&
                !text.startsWith("This plugin does not support"))
                warnings << text;
        });
    Click("cmdOpen", Write("day.csv", day));
    WaitForRun();
    period->show();
    QCoreApplication::processEvents();
    qInstallMessageHandler(previous);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join("\n").toStdString();
    EXPECT_EQ(period->Summary()->rows, 24u);

    for (QChartView* view : period->findChildren<QChartView*>()) {
        SCOPED_TRACE(view->chart()->title().toStdString());
        const QList<QAbstractAxis*> axes = view->chart()->axes(Qt::Vertical);
        ASSERT_FALSE(axes.isEmpty());
        for (QAbstractAxis* a : axes) {
            auto* axis = qobject_cast<QValueAxis*>(a);
            ASSERT_NE(axis, nullptr);
            EXPECT_TRUE(std::isfinite(axis->min()) && std::isfinite(axis->max()));
            EXPECT_LT(axis->min(), axis->max());
            EXPECT_TRUE(axis->isVisible());
        }
        // Every line lies inside its vertical axis, off its edges.
        for (QAbstractSeries* series : view->chart()->series()) {
            auto* line = qobject_cast<QLineSeries*>(series);
            if (!line)
                continue;
            ASSERT_GT(line->count(), 0);
            auto* axis = qobject_cast<QValueAxis*>(line->attachedAxes().constLast());
            for (const QPointF& p : line->points()) {
                EXPECT_GT(p.y(), axis->min());
                EXPECT_LT(p.y(), axis->max());
            }
        }
    }
}

} // namespace
} // namespace kestrix::ui::test
