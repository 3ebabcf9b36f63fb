// The main window's start-up, change tracking, Enter as the default button,
// the status panels, the model list and the shut-down step.
#include "UiTestSupport.h"

#include "FormPort.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>

namespace kestrix::ui::test {
namespace {

using MainWindow = LoadedWindow;

TEST_F(MainWindow, StartUpShowsTheSeededInputsAndCurrentResults) {
    const std::pair<const char*, const char*> fields[] = {
        {"txtToa", "50.0"}, {"txtWoa", "51.8"}, {"txtTra", "75.0"}, {"txtWra", "65.0"},
        {"txtVsa", "600"},  {"txtVra", "600"},  {"txtElev", "0"}};
    for (const auto& [name, text] : fields)
        EXPECT_EQ(Find<QLineEdit>(name)->text(), text) << name;

    EXPECT_FALSE(Calc()->isEnabled());
    EXPECT_EQ(Panel3().toStdString(), window->Form().Case().ModelCaption);
    EXPECT_TRUE(Panel3().startsWith("Model: ")) << Panel3().toStdString();
    // A new project's name, its modified mark's place, then the caption.
    EXPECT_EQ(window->windowTitle(), "Untitled[*] - " + kMainWindowTitle);
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_TRUE(Recorder->shown.empty());
    // The logo waits for the splash; the results are already there.
    EXPECT_FALSE(window->Port().Visible("Picture1(1)"));
    EXPECT_FALSE(Find<QLabel>("lblTsa")->text().isEmpty());
    EXPECT_GT(Find<QListWidget>("lstRotor")->count(), 0);
}

TEST_F(MainWindow, OpensAtTheDesignedSizeAndPlaceAndMayBeResized) {
    window->show();
    QApplication::processEvents();
    auto* client = Find("client");
    auto* area = qobject_cast<QScrollArea*>(window->centralWidget());
    ASSERT_NE(area, nullptr);
    // The designed area, widened to hold the moisture calculator's frame.
    EXPECT_EQ(client->size(), QSize(681, 402));
    const QWidget* calculator = Find("Frame6");
    EXPECT_LE(calculator->geometry().right(), client->width() - 8);
    // On a screen that holds it (here 1x), the designed size without scroll
    // bars; on a smaller one (at twice the scale), as much as the screen holds
    // from the window's place.
    const QRect screen = window->screen()->availableGeometry();
    const QSize room(screen.right() + 1 - window->x() - 8, screen.bottom() + 1 - window->y() - 8);
    if (room.expandedTo(window->sizeHint()) == room) {
        EXPECT_EQ(area->size(), QSize(681, 402));
        EXPECT_FALSE(area->verticalScrollBar()->isVisible());
        EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
    } else {
        EXPECT_LT(window->height(), window->sizeHint().height());
        EXPECT_TRUE(area->verticalScrollBar()->isVisible());
    }
    EXPECT_NE(window->minimumSize(), window->maximumSize());

    // Larger: the controls keep their places, the room is beside them.
    const QRect calc = Calc()->geometry();
    window->resize(window->size() + QSize(300, 200));
    QApplication::processEvents();
    EXPECT_EQ(client->geometry(), QRect(0, 0, 681, 402));
    EXPECT_EQ(Calc()->geometry(), calc);
    // Smaller than the design (as on a screen too small for it): it
    // scrolls, to the bottom and right edges of the design.
    window->resize(400, 250);
    QApplication::processEvents();
    EXPECT_TRUE(area->verticalScrollBar()->isVisible());
    EXPECT_TRUE(area->horizontalScrollBar()->isVisible());
    EXPECT_EQ(area->verticalScrollBar()->maximum(), 402 - area->viewport()->height());
    EXPECT_EQ(area->horizontalScrollBar()->maximum(), 681 - area->viewport()->width());
    window->resize(window->sizeHint());
    QApplication::processEvents();
    // The window's own area 1000 twips from the left and top.
    EXPECT_EQ(window->geometry().topLeft(), QPoint(67, 67));

    // Without a settings store the load step uses the same defaults.
    frmRotor bare(*component.Object());
    InstallCommands(bare);
    bare.Cmds().ReadSettings = nullptr;
    bare.Cmds().WindowPosition = nullptr;
    bare.Cmds().WriteSettings = nullptr;
    ASSERT_TRUE(bare.SetCaption(kMainWindowTitle));
    EXPECT_EQ(bare.pos(), QPoint(67, 67));
    EXPECT_EQ(bare.Port().Text("txtToa"), "50.0");
}

// The inputs in their designed order, then the calculator top to bottom as
// laid out (Calculate above the two paste buttons, Paste Off-Coil on the
// left), then Calc and the model list.
TEST_F(MainWindow, TabGoesThroughTheInputsInTheDesignedOrder) {
    const char* order[] = {"txtToa",      "txtWoa",      "txtVra",       "txtTra",
                           "txtWra",      "txtElev",     "txtVsa",       "txtT",
                           "txtM",        "optUnits(0)", "optUnits(1)",  "optUnits(2)",
                           "optUnits(3)", "optUnits(4)", "cmdCalculate", "cmdPasteP",
                           "cmdPasteR",   "CmdCalc",     "lstRotor"};
    auto nextStop = [](QWidget* from) {
        QWidget* next = from->nextInFocusChain();
        while (next != from && !(next->focusPolicy() & Qt::TabFocus))
            next = next->nextInFocusChain();
        return next;
    };
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        EXPECT_EQ(nextStop(Find(order[i]))->objectName(), order[i + 1]) << "after " << order[i];
}

TEST_F(MainWindow, TypingIntoAnyInputMarksTheResultsStale) {
    for (const char* name :
         {"txtToa", "txtWoa", "txtTra", "txtWra", "txtVsa", "txtVra", "txtElev"}) {
        window->CmdCalc_Click();
        ASSERT_TRUE(Current()) << name;
        QTest::keyClick(Find<QLineEdit>(name), Qt::Key_1);
        EXPECT_TRUE(Calc()->isEnabled()) << name;
        EXPECT_EQ(Calc()->palette().color(QPalette::Button), QColor(255, 255, 0)) << name;
        EXPECT_EQ(Panel3(), "Requires Calculation") << name;
    }
    Recorder->shown.clear();
    window->CmdCalc_Click(); // elevation changed: its warning, then current again
    EXPECT_TRUE(Current());
    EXPECT_NE(Calc()->palette().color(QPalette::Button), QColor(255, 255, 0));
}

TEST_F(MainWindow, WritingTheTextAFieldAlreadyHoldsIsNoChange) {
    window->Port().SetText("txtToa", "50.0");
    EXPECT_TRUE(Current());
    window->Port().SetText("txtToa", "55");
    EXPECT_FALSE(Current());
}

TEST_F(MainWindow, EnterCalculatesOnlyWhileTheResultsAreStale) {
    QLineEdit* toa = Find<QLineEdit>("txtToa");
    // Current: a run would read the field back over this marker.
    window->Form().Case().Toa = 999;
    QTest::keyClick(toa, Qt::Key_Return);
    EXPECT_EQ(window->Form().Case().Toa, 999);

    toa->selectAll();
    QTest::keyClicks(toa, "55");
    ASSERT_FALSE(Current());
    QTest::keyClick(toa, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(window->Form().Case().Toa, 55);
    EXPECT_TRUE(Current());
}

TEST_F(MainWindow, AClickOnAnyStatusPanelCalculatesInAnyState) {
    for (int panel = 1; panel <= 3; ++panel) {
        ASSERT_TRUE(Current());
        window->Form().Case().Toa = 999;
        QLabel* label = Find<QLabel>(QStringLiteral("sbrStatus.Panel%1").arg(panel).toUtf8());
        QTest::mouseClick(label, Qt::LeftButton);
        EXPECT_DOUBLE_EQ(window->Form().Case().Toa, 50) << "panel " << panel;
    }
}

// At sea level with the default fit the status bar is as it always was;
// elsewhere it names the pressure the case ran at and the model that gave it.
TEST_F(MainWindow, AwayFromSeaLevelTheStatusBarNamesThePressureAndItsModel) {
    QLabel* pressure = Find<QLabel>("sbrPressure");
    EXPECT_TRUE(pressure->isHidden());

    window->Port().SetText("txtElev", "8000");
    window->CmdCalc_Click();
    EXPECT_FALSE(pressure->isHidden());
    EXPECT_EQ(pressure->text(), "Pressure at elevation: 10.47 psia, quadratic fit (default)");

    window->Form().Calculation().SetPressure(PressureModel::StandardAtmosphere);
    window->Port().SetText("txtElev", "8001");
    window->Port().SetText("txtElev", "8000");
    window->CmdCalc_Click();
    EXPECT_EQ(pressure->text(), "Pressure at elevation: 10.92 psia, ASHRAE standard atmosphere");

    window->Form().Calculation().SetPressure(PressureModel::Fit);
    window->Port().SetText("txtElev", "0");
    window->CmdCalc_Click();
    EXPECT_TRUE(pressure->isHidden());
}

TEST_F(MainWindow, DateAndTimePanelsShowTheClock) {
    EXPECT_FALSE(window->Port().Text("sbrStatus.Panel1").empty());
    EXPECT_FALSE(window->Port().Text("sbrStatus.Panel2").empty());
}

TEST_F(MainWindow, PickingAModelRunsTheListHandlerAtOnce) {
    auto* list = Find<QListWidget>("lstRotor");
    ASSERT_GE(list->count(), 2);
    window->Form().Case().SelMode = SelectionMode::SizeAutomatically;
    list->setCurrentRow(list->currentRow() == 0 ? 1 : 0);
    EXPECT_EQ(window->Form().Case().SelMode, SelectionMode::UseListSelection);
    // Emptying the list is no pick.
    window->Form().Case().SelMode = SelectionMode::SizeAutomatically;
    window->Port().ListClear("lstRotor");
    EXPECT_EQ(window->Form().Case().SelMode, SelectionMode::SizeAutomatically);
    EXPECT_EQ(window->Port().ListIndex("lstRotor"), -1);
    // Filling it selects nothing by itself; the first selection is a change.
    window->Port().ListAdd("lstRotor", "RW19-100");
    window->Port().ListAdd("lstRotor", "RW19-200");
    EXPECT_EQ(window->Port().ListIndex("lstRotor"), -1);
    window->Form().Case().ListBusy = true; // as when the engine selects
    window->Port().SetListIndex("lstRotor", 0);
    EXPECT_EQ(window->Form().Case().SelMode, SelectionMode::UseListSelection);
    EXPECT_EQ(window->Port().ListItem("lstRotor", 0), "RW19-100");
}

// Every entry of the table of controls has a widget of its kind in the
// window (or, for txtTitle, in the title dialog), and the input fields carry
// the table's tooltips.
TEST_F(MainWindow, EveryControlOfTheTableHasAWidgetOfItsKind) {
    const auto widgetNamed = [](const QString& name) -> QObject* {
        for (QWidget* widget : QApplication::allWidgets())
            if (widget->objectName() == name)
                return widget;
        return nullptr;
    };
    for (int id = 0; id < kControlCount; ++id) {
        const Control control = Control::FromId(id);
        const QString name = QString::fromStdString(control.NameString());
        SCOPED_TRACE(control.NameString());
        QObject* object = control.Kind() == ControlKind::MenuItem
                              ? static_cast<QObject*>(window->findChild<QAction*>(name))
                              : widgetNamed(name);
        ASSERT_NE(object, nullptr);
        bool rightKind = false;
        switch (control.Kind()) {
        case ControlKind::TextField:
            rightKind = qobject_cast<QLineEdit*>(object);
            break;
        case ControlKind::Label:
        case ControlKind::StatusPanel:
        case ControlKind::Picture:
            rightKind = qobject_cast<QLabel*>(object);
            break;
        case ControlKind::Frame:
            rightKind = qobject_cast<QGroupBox*>(object);
            break;
        case ControlKind::Option:
            rightKind = qobject_cast<QRadioButton*>(object);
            break;
        case ControlKind::List:
            rightKind = qobject_cast<QListWidget*>(object);
            break;
        case ControlKind::Button:
            rightKind = qobject_cast<QPushButton*>(object);
            break;
        case ControlKind::MenuItem:
            rightKind = qobject_cast<QAction*>(object);
            break;
        }
        EXPECT_TRUE(rightKind) << object->metaObject()->className();
    }
    for (const InputField& input : kInputFields) {
        auto* field =
            window->findChild<QLineEdit*>(QString::fromStdString(input.control.NameString()));
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->toolTip(), QString::fromUtf8(input.toolTip)) << input.option;
    }
}

TEST_F(MainWindow, PortFindsControlsByTheirNames) {
    EXPECT_EQ(window->Port().Text("Frame1(3)"), "Exit Air");
    EXPECT_EQ(window->Port().Text("lblscfm(0)"), "scfm");
    EXPECT_EQ(window->Port().Text("optUnits(2)"), "%RH");
    EXPECT_TRUE(window->Port().Checked("optUnits(0)"));
    EXPECT_TRUE(window->Port().Checked("mnuViewToolbar"));
    // A control of a window that is not built yet keeps its text for later
    // (the title dialog's field, taken away first).
    window->RegisterControl("txtTitle", nullptr);
    window->Port().SetText("txtTitle", "Plant 4");
    EXPECT_EQ(window->Port().Text("txtTitle"), "Plant 4");
    auto* later = new QLineEdit;
    window->RegisterControl("txtTitle", later);
    EXPECT_EQ(later->text(), "Plant 4");
    delete later;
    EXPECT_EQ(window->Port().Text("txtTitle"), ""); // gone with its window
    // A control no widget holds is answered, never a crash.
    EXPECT_FALSE(window->Port().Visible("txtTitle"));
    window->Port().SetVisible("txtTitle", true);
    window->Port().SetListIndex("lstRotor", 10000);
}

TEST_F(MainWindow, TheComponentRangeMessageReachesTheMessageBoxes) {
    hygrovex::_clsHygrovex& psych = *component.Object();
    psych.SI(false);
    psych.MoistUnitsI(hygrovex::kGrains);
    psych.MoistureI(0);
    psych.TemperatureI(95);
    psych.StandardUnitsI(true);
    psych.ElevationI(0);
    psych.Calculate();
    ASSERT_EQ(Recorder->shown.size(), 1u);
    EXPECT_EQ(Recorder->shown[0].title, "Error");
    EXPECT_EQ(Recorder->shown[0].kind, MessageKind::Warning); // exclamation icon
    EXPECT_EQ(Recorder->shown[0].helpFile, "psych.hlp");
    EXPECT_EQ(Recorder->shown[0].helpTopic, 600);
}

TEST_F(MainWindow, ShutDownWritesTheSettingsThenReleasesTheComponentOnce) {
    std::vector<std::string> steps;
    window->Cmds().WriteSettings = [&] { steps.push_back(releases == 0 ? "settings" : "late"); };
    window->show();
    window->mnuFileExit_Click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(steps, std::vector<std::string>{"settings"});
    EXPECT_EQ(releases, 1);
    window.reset();
    EXPECT_EQ(releases, 1);
}

} // namespace
} // namespace kestrix::ui::test
