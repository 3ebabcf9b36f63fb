// The chart window beside the main window: opened from View and the toolbar,
// following every calculation, telling each state's values on hover, and
// File > Export Chart… through the dialog seam.
#include "../HeadlessQt.h"
#include "ProductInfo.h"
#include "Seams.h"
#include "frmChart.h"
#include "frmRotor.h"

#include <hygrovex/clsHygrovex.h>

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace kestrix::ui {
namespace {

// One message box as the recorder saw it.
struct Shown {
    QString title;
    QString text;
};

// Takes the place of the message seam: every message is stored instead of shown, so a test can
// require none or exactly one.
class MessageRecorder : public MessageSeam {
public:
    // The kind and the trailing arguments are ignored; only the title and text are kept.
    void Show(QWidget*, const QString& title, const QString& text, MessageKind, const QString&,
              int) override {
        shown.push_back({title, text});
    }
    std::vector<Shown> shown;
};

// Scripted dialog answers: a save dialog returns nextPath, and an empty nextPath plays a cancelled
// dialog; open always returns nothing and printing always declines.
class DialogAnswers : public DialogSeam {
public:
    QString OpenFileName(QWidget*, const QString&, const QString&) override { return {}; }
    QString SaveFileName(QWidget*, const QString& title, const QString& filter) override {
        // Stores title and filter joined by " | " so a test can check how the dialog was asked.
        asked.push_back(title + " | " + filter);
        return nextPath;
    }
    bool Print(QWidget*, QPrinter&) override { return false; }
    QString nextPath;
    std::vector<QString> asked;
};

// Set in main before ownership of the objects passes to the seams, so the tests can reach the
// recorders afterwards.
MessageRecorder* gMessages = nullptr;
DialogAnswers* gDialogs = nullptr;

class ChartWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // Records from earlier tests are cleared, because the seam objects live for the whole run.
        gMessages->shown.clear();
        gDialogs->asked.clear();
        // A fresh main window for every test, built on this fixture's engine component.
        window = std::make_unique<frmRotor>(*component);
        InstallCommands(*window);
        window->SetCatalogueDir(KESTRIX_TEST_RESOURCES);
        ASSERT_TRUE(window->SetCaption(kMainWindowTitle));
        // Cleared a second time so that anything shown while the window starts up is not counted
        // by the test.
        gMessages->shown.clear();
    }
    // The window is destroyed here, before the fixture and its component.
    void TearDown() override { window.reset(); }

    QAction* Action(const char* name) const {
        QAction* action = window->findChild<QAction*>(name);
        // EXPECT instead of ASSERT because this function returns a value; a missing action is
        // reported and null comes back.
        EXPECT_NE(action, nullptr) << name;
        return action;
    }
    frmChart* OpenChart() {
        // Opens the chart through the View menu item and returns whatever chart window the main
        // window then holds, or null.
        Action("mnuViewChart")->trigger();
        return window->ChartWindow();
    }

    struct Release {
        void operator()(hygrovex::_clsHygrovex* object) const { HygrovexReleaseObject(object); }
    };
    // One engine object per test, freed through HygrovexReleaseObject when the fixture goes.
    std::unique_ptr<hygrovex::_clsHygrovex, Release> component{
        HygrovexCreateObject(hygrovex::kClassId)};
    std::unique_ptr<frmRotor> window;
};

TEST_F(ChartWindow, OpensFromTheViewMenuAndTheToolbarWithTheCurrentCase) {
    // No chart window exists until a command opens it.
    EXPECT_EQ(window->ChartWindow(), nullptr);
    Action("tbChart")->trigger();
    frmChart* chart = window->ChartWindow();
    ASSERT_NE(chart, nullptr);
    EXPECT_TRUE(chart->isVisible());
    EXPECT_EQ(chart->windowTitle(), "Psychrometric Chart");
    const DesignCase& dc = window->Form().Case();
    const chart::ChartModel& m = chart->Model();
    EXPECT_TRUE(m.hasStates);
    // Index 1 is checked against the case's supply temperature and index 3 against its exhaust
    // moisture.
    EXPECT_EQ(m.states[1].T, dc.Tsa);
    EXPECT_EQ(m.states[3].W, dc.Wea);
    // The menu item shows the same window again rather than a second one.
    EXPECT_EQ(OpenChart(), chart);
}

TEST_F(ChartWindow, OpensWhollyOnTheMainWindowsScreen) {
    // The main window at the right of the screen: no room beside it on the
    // right, so the chart goes to its left.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    window->show();
    // Leaves 20 pixels between the window's frame and the right edge of the available area, 40
    // below its top.
    window->move(screen.right() - window->frameGeometry().width() - 20, screen.top() + 40);
    frmChart* chart = OpenChart();
    ASSERT_NE(chart, nullptr);
    // The whole frame, not only its corner, must lie within the available area; the stream prints
    // its geometry on failure.
    EXPECT_TRUE(screen.contains(chart->frameGeometry()))
        << chart->frameGeometry().x() << "," << chart->frameGeometry().y() << " "
        << chart->frameGeometry().width() << "x" << chart->frameGeometry().height();
}

TEST(ChartPlacement, BesideTheMainWindowAndAlwaysOnTheScreen) {
    const QRect screen(0, 0, 1600, 1000);
    const QSize chart(900, 600);
    struct Row {
        const char* name;
        QRect main;
        QRect expected;
    };
    // The gap is 8 pixels: main right edge 619 gives chart x 628, and main left 920 gives 920 - 8
    // - 900 = 12. With no room either side the chart sits against the right edge at 1600 - 900 =
    // 700; a low main window lifts it to 1000 - 600 = 400, and a negative top clamps to 0.
    const Row rows[] = {
        {"room on the right", QRect(20, 60, 600, 470), QRect(628, 60, 900, 600)},
        {"room on the left only", QRect(920, 60, 600, 470), QRect(12, 60, 900, 600)},
        {"the report's case, room on neither side: at the screen's right edge",
         QRect(50, 60, 690, 470), QRect(700, 60, 900, 600)},
        {"main window low on the screen: the chart is lifted", QRect(20, 700, 600, 470),
         QRect(628, 400, 900, 600)},
        {"main window above the screen", QRect(20, -300, 600, 470), QRect(628, 0, 900, 600)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QRect placed = ChartPlacement(row.main, chart, screen);
        EXPECT_EQ(placed, row.expected);
        EXPECT_TRUE(screen.contains(placed));
    }
    // A screen smaller than the chart: the chart fits it.
    const QRect small(0, 0, 800, 500);
    // Any screen smaller than the chart in both directions yields exactly the screen rectangle.
    EXPECT_EQ(ChartPlacement(QRect(10, 10, 690, 470), chart, small), small);
}

// The rotor comparison goes under the main window, and stays wholly on the
// screen where there is no room below it or it is wider than the screen.
TEST(BelowPlacement, UnderTheMainWindowAndAlwaysOnTheScreen) {
    const QRect screen(0, 0, 1280, 1000);
    struct Row {
        const char* name;
        QRect main;
        QSize outer;
        QRect expected;
    };
    // The main window's bottom is 40 + 480 = 520, so y 528 keeps the same 8-pixel gap. Too tall
    // gives 1000 - 700 = 300; too wide clamps to x 0 and width 1280; near the right edge x becomes
    // 1280 - 900 = 380.
    const Row rows[] = {
        {"room below", QRect(60, 40, 660, 480), QSize(900, 400), QRect(60, 528, 900, 400)},
        {"too tall for the room below: as low as it fits", QRect(60, 40, 660, 480), QSize(900, 700),
         QRect(60, 300, 900, 700)},
        {"wider than the screen: as wide as the screen", QRect(60, 40, 660, 480), QSize(1400, 400),
         QRect(0, 528, 1280, 400)},
        {"main window near the right edge: moved left", QRect(700, 40, 660, 480), QSize(900, 400),
         QRect(380, 528, 900, 400)},
        {"taller than the screen", QRect(60, 40, 660, 480), QSize(900, 1200),
         QRect(60, 0, 900, 1000)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QRect placed = BelowPlacement(row.main, row.outer, screen);
        EXPECT_EQ(placed, row.expected);
        EXPECT_TRUE(screen.contains(placed));
    }
}

TEST_F(ChartWindow, FollowsEveryCalculation) {
    frmChart* chart = OpenChart();
    ASSERT_NE(chart, nullptr);
    auto* toa = window->findChild<QLineEdit*>("txtToa");
    ASSERT_NE(toa, nullptr);
    // The off-coil temperature is typed into the field, then Calc must reach the already open
    // chart.
    toa->setText("55");
    window->findChild<QPushButton*>("CmdCalc")->click();
    EXPECT_EQ(chart->Model().states[0].T, 55);
    // The supply state follows the newly calculated case, not the start-up one.
    EXPECT_EQ(chart->Model().states[1].T, window->Form().Case().Tsa);
}

TEST_F(ChartWindow, HoverTellsTheStateItRestsOn) {
    frmChart* chart = OpenChart();
    ASSERT_NE(chart, nullptr);
    // Resized to 900 by 600 so that the layout read next describes the size on which the hover is
    // tested.
    chart->resize(900, 600);
    const chart::ChartLayout& L = chart->Layout();
    ASSERT_EQ(L.marks.size(), 4u);
    const chart::Point at = L.marks[1].at;
    // A point 2 pixels to the right and 1 above the supply mark must still count as resting on it.
    const QString text = chart->ToolTipAt({at.x + 2, at.y - 1});
    EXPECT_TRUE(text.contains("Supply Air")) << text.toStdString();
    EXPECT_TRUE(text.contains("Wet Bulb Temp.")) << text.toStdString();
    EXPECT_TRUE(text.contains("°F")) << text.toStdString();
    // A spot in the corner of the plot, away from every mark, gives no tool tip.
    EXPECT_TRUE(chart->ToolTipAt({L.map.Plot().left + 2, L.map.Plot().bottom() - 2}).isEmpty());
}

TEST_F(ChartWindow, ExportChartWritesTheChosenFormat) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Row {
        const char* name;
        QString answer;  // the file name the dialog gives
        // The third row gets no suffix and expects .png appended; the last row's empty answer
        // stands for Cancel, with nothing written.
        QString written; // the file expected, empty for none
        bool svg;
    } rows[] = {
        {"a PNG name", dir.filePath("a.png"), dir.filePath("a.png"), false},
        {"a name without suffix gets .png", dir.filePath("b"), dir.filePath("b.png"), false},
        {"an SVG name", dir.filePath("c.svg"), dir.filePath("c.svg"), true},
        {"cancelled", QString(), QString(), false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        gDialogs->nextPath = r.answer;
        // The menu command asks the dialog seam for a name and writes the chosen format without
        // asking anything further.
        Action("mnuFileExportChart")->trigger();
        // No message for any row, the cancelled one included.
        EXPECT_TRUE(gMessages->shown.empty());
        if (r.written.isEmpty())
            continue;
        if (r.svg) {
            EXPECT_TRUE(QSvgRenderer(r.written).isValid());
        } else {
            QImage image;
            EXPECT_TRUE(image.load(r.written, "PNG"));
        }
    }
    ASSERT_FALSE(gDialogs->asked.empty());
    // Only the start of the first question is fixed: the title, then the filter text after the
    // separator.
    EXPECT_TRUE(gDialogs->asked[0].startsWith("Export Chart | "));
}

TEST_F(ChartWindow, ExportChartToAnUnwritablePlaceTellsWhy) {
    QTemporaryDir dir;
    // A file in a folder that does not exist, so writing must fail.
    const QString path = dir.filePath("missing-folder/chart.png");
    gDialogs->nextPath = path;
    Action("mnuFileExportChart")->trigger();
    // Exactly one message, so the failure is reported once, with the Export Chart title and the
    // full path.
    ASSERT_EQ(gMessages->shown.size(), 1u);
    EXPECT_EQ(gMessages->shown[0].title, "Export Chart");
    EXPECT_TRUE(gMessages->shown[0].text.contains(path)) << gMessages->shown[0].text.toStdString();
}

} // namespace
} // namespace kestrix::ui

int main(int argc, char** argv) {
    kestrix::test::PrepareHeadlessQt();
    // A QApplication rather than a QGuiApplication, because the tests build real widget windows.
    QApplication app(argc, argv);
    auto messages = std::make_unique<kestrix::ui::MessageRecorder>();
    auto dialogs = std::make_unique<kestrix::ui::DialogAnswers>();
    kestrix::ui::gMessages = messages.get();
    kestrix::ui::gDialogs = dialogs.get();
    // The raw pointers were taken before these moves and are what the fixture uses from then on.
    kestrix::ui::SetMessageSeam(std::move(messages));
    kestrix::ui::SetDialogSeam(std::move(dialogs));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
