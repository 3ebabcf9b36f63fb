// Tools > Sweep… against the main window: the range starts around the case,
// a run plots one line per model with corrected points marked and missing
// points left out, bad ranges are told, and the plot and data export.
#include "ProjectTestSupport.h"
#include "UiTestSupport.h"

#include "compare/SweepWindow.h"

#include <QAccessible>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFile>
#include <QLineSeries>
#include <QListWidget>
#include <QRadioButton>
#include <QScatterSeries>
#include <QTest>

namespace kestrix::ui::test {
namespace {

class SweepWindowTest : public ScriptedWindow {
protected:
    void SetUp() override {
        ScriptedWindow::SetUp();
        window->show();
        window->mnuToolsSweep_Click();
        sweep = window->findChild<SweepWindow*>("frmSweep");
        ASSERT_NE(sweep, nullptr);
    }
    template <typename T> T* In(const char* name) const {
        T* w = sweep->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void Range(const char* start, const char* end, const char* step) {
        In<QLineEdit>("txtStart")->setText(start);
        In<QLineEdit>("txtEnd")->setText(end);
        In<QLineEdit>("txtStep")->setText(step);
    }
    // Run, and the sweep back from its thread.
    void Run() {
        QTest::mouseClick(In<QPushButton>("cmdRun"), Qt::LeftButton);
        ASSERT_TRUE(WaitUntil([this] { return !sweep->Busy(); }));
    }
    // The line series of the chart, by kind.
    template <typename T> QList<T*> SeriesOf() const {
        QList<T*> out;
        for (QAbstractSeries* s : sweep->ChartView()->chart()->series())
            if (s->type() == (std::is_same_v<T, QLineSeries> ? QAbstractSeries::SeriesTypeLine
                                                             : QAbstractSeries::SeriesTypeScatter))
                out << static_cast<T*>(s);
        return out;
    }

    SweepWindow* sweep = nullptr;
};

TEST_F(SweepWindowTest, StartsAroundTheCaseAndPlotsOneLinePerModel) {
    // Off-coil dry bulb first, around the start-up case's 50 °F.
    EXPECT_EQ(In<QComboBox>("cboInput")->currentText(), "Off-coil dry bulb (°F)");
    EXPECT_EQ(In<QLineEdit>("txtStart")->text(), "40");
    EXPECT_EQ(In<QLineEdit>("txtEnd")->text(), "60");
    EXPECT_EQ(In<QLineEdit>("txtStep")->text(), "1");

    In<QComboBox>("cboInput")->setCurrentIndex(2); // return/mixed dry bulb
    Range("70", "90", "2");
    In<QRadioButton>("optAllListed")->setChecked(true);
    Run();
    ASSERT_TRUE(sweep->Result().has_value());
    const int listed = Find<QListWidget>("lstRotor")->count();
    EXPECT_EQ(static_cast<int>(sweep->Result()->models.size()), listed);
    const QList<QLineSeries*> lines = SeriesOf<QLineSeries>();
    ASSERT_EQ(lines.size(), listed); // no gaps, nothing corrected
    EXPECT_EQ(lines[0]->count(), 11);
    EXPECT_EQ(lines[0]->at(0).x(), 70);
    // The default result is the supply moisture in gr/lb.
    EXPECT_EQ(lines[0]->at(0).y(), sweep->Result()->points[0].row.Value(Result::Wsa));

    // Another result re-plots the same sweep in the units in force.
    In<QComboBox>("cboResult")->setCurrentText("Total heat");
    EXPECT_EQ(SeriesOf<QLineSeries>()[0]->at(0).y(),
              sweep->Result()->points[0].row.Value(Result::HeatT));
}

TEST_F(SweepWindowTest, MarksCorrectedPointsAndLeavesGapsForMissingOnes) {
    // Supply volume from 0: the first point has no result. Off-coil above the
    // limit: corrected.
    In<QComboBox>("cboInput")->setCurrentIndex(4);
    Range("0", "1200", "300");
    Run();
    ASSERT_EQ(SeriesOf<QLineSeries>().size(), 1);
    EXPECT_EQ(SeriesOf<QLineSeries>()[0]->count(), 4);
    EXPECT_EQ(SeriesOf<QLineSeries>()[0]->at(0).x(), 300);
    EXPECT_TRUE(In<QLabel>("lblStatus")->text().contains("1 without a result (gaps)"));

    In<QComboBox>("cboInput")->setCurrentIndex(0);
    Range("60", "70", "5");
    Run();
    const QList<QScatterSeries*> marks = SeriesOf<QScatterSeries>();
    ASSERT_EQ(marks.size(), 1);
    EXPECT_EQ(marks[0]->name(), "Input corrected");
    EXPECT_EQ(marks[0]->count(), 2); // 65 and 70 °F are above the off-coil limit
    EXPECT_EQ(marks[0]->markerShape(), QScatterSeries::MarkerShapeRectangle);
}

// Alt and a letter reaches its one control: Alt+L chooses every listed
// model, Alt+M the model in use, Alt+O goes to the result to plot.
TEST_F(SweepWindowTest, AccessKeysChooseTheirControl) {
    sweep->activateWindow();
    QApplication::setActiveWindow(sweep);
    QApplication::processEvents();
    // A button's access key presses it as a short animated click.
    QTest::keyClick(sweep, Qt::Key_L, Qt::AltModifier);
    QTest::qWait(300);
    EXPECT_TRUE(In<QRadioButton>("optAllListed")->isChecked());
    QTest::keyClick(sweep, Qt::Key_M, Qt::AltModifier);
    QTest::qWait(300);
    EXPECT_TRUE(In<QRadioButton>("optModel")->isChecked());
    QTest::keyClick(sweep, Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), In<QComboBox>("cboResult"));
}

// A screen reader hears each box by its label, whatever it shows, and each
// range field with the unit of the input varied.
TEST_F(SweepWindowTest, ControlsAreNamedByTheirLabelsAndTheRangeByItsUnit) {
    const auto name = [](QWidget* widget) {
        return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
    };
    auto* input = In<QComboBox>("cboInput");
    const std::pair<const char*, const char*> boxes[] = {
        {"cboInput", "Vary"}, {"cboHold", "Hold"}, {"cboResult", "Plot"}};
    const auto range = [&] {
        return QStringList{name(In<QLineEdit>("txtStart")), name(In<QLineEdit>("txtEnd")),
                           name(In<QLineEdit>("txtStep"))};
    };
    for (const auto& [box, label] : boxes)
        EXPECT_EQ(name(In<QComboBox>(box)), QString(label)) << box;
    EXPECT_EQ(range(), (QStringList{"From, °F", "To, °F", "Step, °F"}));

    input->setCurrentIndex(input->findText("Supply air volume (scfm)"));
    EXPECT_EQ(range(), (QStringList{"From, scfm", "To, scfm", "Step, scfm"}));
    EXPECT_EQ(name(input), QString("Vary"));

    // In SI units the names follow.
    input->setCurrentIndex(0);
    Choose(*window, "mnuUnits");
    auto* commands = window->findChild<ProjectCommands*>("ProjectCommands");
    ASSERT_NE(commands, nullptr);
    QTest::mouseClick(commands->MainUnitsDialog().findChild<QRadioButton*>("optUnits(1)"),
                      Qt::LeftButton);
    QTest::mouseClick(commands->MainUnitsDialog().findChild<QPushButton*>("OKButton"),
                      Qt::LeftButton);
    QApplication::processEvents(); // the window hears of the new case queued
    EXPECT_EQ(input->currentText(), "Off-coil dry bulb (°C)");
    EXPECT_EQ(range(), (QStringList{"From, °C", "To, °C", "Step, °C"}));
}

// The hold is offered for the two dry bulbs only; a sweep at constant RH runs
// with the moisture of each dry bulb and says what it held.
TEST_F(SweepWindowTest, ADryBulbSweepsWithTheChosenHold) {
    auto* input = In<QComboBox>("cboInput");
    auto* hold = In<QComboBox>("cboHold");
    EXPECT_TRUE(hold->isEnabled());
    EXPECT_EQ(hold->count(), 3);
    EXPECT_EQ(hold->itemText(1), "Relative humidity");
    hold->setCurrentIndex(2);
    input->setCurrentIndex(4); // supply air volume: the rest of the case stays
    EXPECT_FALSE(hold->isEnabled());
    EXPECT_EQ(hold->currentIndex(), 0);
    input->setCurrentIndex(2); // return/mixed dry bulb
    EXPECT_TRUE(hold->isEnabled());

    hold->setCurrentText("Relative humidity");
    Range("70", "90", "10");
    Run();
    ASSERT_TRUE(sweep->Result().has_value());
    const analysis::SweepResult& result = *sweep->Result();
    EXPECT_EQ(result.range.hold, analysis::Hold::RelHumidity);
    ASSERT_EQ(result.points.size(), 3u);
    // Warmer air at the same RH carries more moisture.
    EXPECT_LT(result.points[0].moisture, result.points[1].moisture);
    EXPECT_LT(result.points[1].moisture, result.points[2].moisture);
    EXPECT_TRUE(In<QLabel>("lblStatus")->text().contains("Relative humidity held at 50.3 %."))
        << In<QLabel>("lblStatus")->text().toStdString();
}

// Tab walks the window row by row: what to vary and hold, the range, the
// result, the models, the buttons, and round again; the hold is left out
// while it does not apply.
TEST_F(SweepWindowTest, TabGoesRowByRow) {
    sweep->activateWindow();
    QApplication::setActiveWindow(sweep);
    const auto walk = [this] {
        In<QComboBox>("cboInput")->setFocus();
        QStringList names = {QApplication::focusWidget()->objectName()};
        for (int i = 0; i < 15 && (names.size() == 1 || names.back() != names.front()); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            names << QApplication::focusWidget()->objectName();
        }
        return names.join(' ');
    };
    EXPECT_EQ(walk(), "cboInput cboHold txtStart txtEnd txtStep cboResult optModel cmdRun "
                      "cmdExportPicture cmdExportCsv cboInput");
    In<QComboBox>("cboInput")->setCurrentIndex(6); // elevation
    EXPECT_EQ(walk(), "cboInput txtStart txtEnd txtStep cboResult optModel cmdRun "
                      "cmdExportPicture cmdExportCsv cboInput");
}

// Enter in a range field runs the sweep, as the Run button's default
// marking promises.
TEST_F(SweepWindowTest, EnterInTheRangeRuns) {
    for (const char* field : {"txtStart", "txtEnd", "txtStep"}) {
        SCOPED_TRACE(field);
        Range("45", "55", field == std::string("txtStep") ? "5" : "2.5");
        QTest::keyClick(In<QLineEdit>(field), Qt::Key_Return);
        ASSERT_TRUE(WaitUntil([this] { return !sweep->Busy(); }));
        ASSERT_TRUE(sweep->Result().has_value());
        EXPECT_EQ(sweep->Result()->points.size(), field == std::string("txtStep") ? 3u : 5u);
    }
}

TEST_F(SweepWindowTest, BadRangesAreToldAndNothingRuns) {
    const struct {
        const char* start;
        const char* end;
        const char* step;
        const char* message;
    } kRows[] = {
        {"40", "60", "0", "The step must be greater than zero (0)."},
        {"60", "40", "1", "The end (40) is before the start (60)."},
        {"0", "100000", "1", "The range gives more than 10000 points; use a larger step."},
        {"40", "sixty", "1", "The To value 'sixty' is not a number."},
    };
    for (const auto& row : kRows) {
        Recorder->shown.clear();
        Range(row.start, row.end, row.step);
        Run();
        ASSERT_EQ(Recorder->shown.size(), 1u) << row.message;
        EXPECT_EQ(Recorder->shown[0].text, row.message);
        EXPECT_FALSE(sweep->Result().has_value());
    }
}

TEST_F(SweepWindowTest, ExportsThePlotAsPngAndSvgAndTheDataAsCsv) {
    Range("45", "55", "5");
    Run();
    QTemporaryDir folder;
    dialogs->answers = {folder.filePath("plot"), folder.filePath("plot.svg"),
                        folder.filePath("points.csv")};
    QTest::mouseClick(In<QPushButton>("cmdExportPicture"), Qt::LeftButton);
    QTest::mouseClick(In<QPushButton>("cmdExportPicture"), Qt::LeftButton);
    QTest::mouseClick(In<QPushButton>("cmdExportCsv"), Qt::LeftButton);
    EXPECT_TRUE(Recorder->shown.empty());

    QFile png(folder.filePath("plot.png"));
    ASSERT_TRUE(png.open(QIODevice::ReadOnly));
    EXPECT_TRUE(png.read(8) == QByteArray("\x89PNG\r\n\x1a\n", 8));
    QFile svg(folder.filePath("plot.svg"));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    const QByteArray drawing = svg.readAll();
    EXPECT_TRUE(drawing.contains("<svg"));
    EXPECT_TRUE(drawing.contains("Supply moisture"));
    QFile csv(folder.filePath("points.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = csv.readAll().split('\n');
    EXPECT_TRUE(lines[0].startsWith("toa [°F],woa [gr/lb],ModelName,Depth [mm],"));
    EXPECT_TRUE(lines[1].startsWith("45,51.8,"));
    EXPECT_EQ(lines.size(), 5); // the heading, three points, the last LF
}

} // namespace
} // namespace kestrix::ui::test
