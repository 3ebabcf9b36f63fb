// What a screen reader is told by the main window, and the keys that stand in
// for the mouse: the accessible names follow the unit system and the results
// shown, no two controls share one, the air-state popups open from the
// keyboard, and the chart and the comparison table answer their keys.
#include "HelpViewer.h"
#include "ProjectTestSupport.h"
#include "compare/CompareWindow.h"
#include "frmChart.h"

#include <QAccessible>
#include <QApplication>
#include <QListWidget>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

#include <set>

namespace kestrix::ui::test {
namespace {

using Accessibility = ProjectWindow;

QString NameOf(QWidget* widget) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(QAccessible::Name) : QString();
}

QWidget* Popup() {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == "frmOutput")
            return top;
    return nullptr;
}

bool PopupShown() {
    QWidget* popup = Popup();
    return popup && popup->isVisible();
}

TEST_F(Accessibility, EveryControlTheTabKeyReachesHasANameOfItsOwn) {
    window->show();
    std::set<QString> names;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (widget->focusPolicy() == Qt::NoFocus || !widget->isVisibleTo(window.get()))
            continue;
        const QString name = NameOf(widget);
        EXPECT_FALSE(name.trimmed().isEmpty()) << widget->objectName().toStdString();
        EXPECT_EQ(name, name.simplified()) << "blanks in the name of " << name.toStdString();
        EXPECT_TRUE(names.insert(name).second) << "two controls named " << name.toStdString()
                                               << ", one is " << widget->objectName().toStdString();
    }
    // The four pictures are in the tab order after the model list.
    QWidget* next = Find("lstRotor")->nextInFocusChain();
    while (next->focusPolicy() == Qt::NoFocus || next->parentWidget() == Find("lstRotor"))
        next = next->nextInFocusChain();
    EXPECT_EQ(next->objectName(), "imgDetails(0)");
}

// The names that carry a unit follow the unit system and the volume kind.
TEST_F(Accessibility, NamesCarryTheUnitsInForce) {
    struct Row {
        const char* label;
        bool si;
        bool actual;
        const char* supplyVolume;
        const char* offCoilDryBulb;
        const char* elevation;
        const char* calculatorDryBulb;
    };
    const Row rows[] = {
        {"inch-pound, standard volumes", false, false, "Supply air volume, scfm",
         "Off-coil dry bulb, °F", "Elevation, ft", "Calculator dry bulb, °F"},
        {"SI, standard volumes", true, false, "Supply air volume, scmh", "Off-coil dry bulb, °C",
         "Elevation, m", "Calculator dry bulb, °C"},
        {"SI, actual volumes", true, true, "Supply air volume, acmh", "Off-coil dry bulb, °C",
         "Elevation, m", "Calculator dry bulb, °C"},
        {"inch-pound, actual volumes", false, true, "Supply air volume, acfm",
         "Off-coil dry bulb, °F", "Elevation, ft", "Calculator dry bulb, °F"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        ChooseMainUnits(row.si);
        ChooseAirFlow(row.actual);
        QApplication::processEvents(); // the names follow once the step has written its texts
        EXPECT_EQ(NameOf(Find("txtVsa")), row.supplyVolume);
        EXPECT_EQ(NameOf(Find("txtToa")), row.offCoilDryBulb);
        EXPECT_EQ(NameOf(Find("txtElev")), row.elevation);
        EXPECT_EQ(NameOf(Find("txtT")), row.calculatorDryBulb);
        // The elevation's tooltip names the unit in force; the calculator's
        // dry bulb has its own.
        EXPECT_EQ(Find("txtElev")->toolTip(),
                  row.si ? "Enter Location Elevation in Metres above Sea Level"
                         : "Enter Location Elevation in Feet above Sea Level");
        EXPECT_EQ(Find("txtToa")->toolTip(), "Enter Air Temperature for Process Side");
        EXPECT_NE(Find("txtT")->toolTip(), Find("txtToa")->toolTip());
        // A result label: its caption, the value it shows and the unit.
        const QString shown = QString::fromStdString(window->Port().Text("lblTsa"));
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_EQ(NameOf(Find("lblTsa")), "Supply dry bulb " + shown + (row.si ? " °C" : " °F"));
    }
}

// The result labels' names change with the results of the Calc itself, so a
// screen reader hears of the new values with the display step.
TEST_F(Accessibility, ACalcRenamesTheResultsAtOnce) {
    Find<QLineEdit>("txtToa")->setText("70.0");
    Calc()->click();
    ASSERT_TRUE(Current());
    const QString shown = QString::fromStdString(window->Port().Text("lblHeatS"));
    EXPECT_EQ(NameOf(Find("lblHeatS")), "Sensible heat " + shown + " BTU/h");
    EXPECT_EQ(NameOf(Find("sbrStatus.Panel3")), Panel3());
}

bool HiddenFromScreenReaders(QWidget* widget) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face && face->state().invisible;
}

// The captions beside the fields and results are in their names already: a
// screen reader is told they are not shown, while they stay on the screen.
// The controls they caption are read as before, in either unit system.
TEST_F(Accessibility, CaptionsBesideNamedControlsAreNotReadTwice) {
    window->show();
    const char* captions[] = {"lblscfm(1)", "lblFDB(0)", "lblGrlb(2)", "lblFPM(1)", "lblInWC(0)",
                              "lbllbh",     "lblElev",   "Label3",     "Label4",    "Label5",
                              "Label6",     "lblTii(0)", "lblM"};
    const char* readControls[] = {"txtVra",  "txtToa",   "lblWsa", "lblVelE", "lblDPs",  "lbldWh",
                                  "txtElev", "lblHeatS", "txtT",   "txtM",    "lblTitle"};
    for (const bool si : {false, true}) {
        SCOPED_TRACE(si ? "SI" : "inch-pound");
        ChooseMainUnits(si);
        QApplication::processEvents();
        for (const char* name : captions) {
            EXPECT_TRUE(HiddenFromScreenReaders(Find(name))) << name;
            EXPECT_TRUE(Find(name)->isVisible()) << name << " left the screen";
        }
        for (const char* name : readControls)
            EXPECT_FALSE(HiddenFromScreenReaders(Find(name))) << name;
    }
}

TEST_F(Accessibility, EnterOnAnAirStatePictureShowsItsStateUntilTheNextKey) {
    window->show();
    QWidget* supply = Find("imgDetails(1)");
    supply->setFocus();
    QTest::keyClick(supply, Qt::Key_Return);
    ASSERT_TRUE(PopupShown());
    // The state is the picture's description, for a screen reader to read.
    EXPECT_FALSE(supply->accessibleDescription().isEmpty());
    QTest::keyClick(supply, Qt::Key_Escape);
    EXPECT_FALSE(PopupShown());
    EXPECT_TRUE(supply->accessibleDescription().isEmpty());

    // From the View menu, the same popup, closed by a click anywhere.
    Choose(*window, "mnuViewDetails(3)");
    EXPECT_TRUE(PopupShown());
    EXPECT_EQ(window->focusWidget(), Find("imgDetails(3)"));
    QTest::mouseClick(Find("lblTitle"), Qt::LeftButton);
    EXPECT_FALSE(PopupShown());
}

TEST_F(Accessibility, TheChartsArrowKeysSelectEachAirStateInTurn) {
    Choose(*window, "mnuViewChart");
    frmChart* chart = window->ChartWindow();
    ASSERT_NE(chart, nullptr);
    chart->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(chart));
    chart->setFocus();
    std::set<QString> heard;
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(chart, Qt::Key_Right);
        heard.insert(chart->accessibleName());
        EXPECT_FALSE(chart->accessibleDescription().isEmpty());
    }
    EXPECT_EQ(heard.size(), 4u) << "each of the four states in turn";
    QTest::keyClick(chart, Qt::Key_Right);
    EXPECT_EQ(chart->SelectedState(), 0) << "after the last, the first again";
    QTest::keyClick(chart, Qt::Key_Escape);
    EXPECT_FALSE(chart->isVisible());
}

// Escape closes every tool window, wherever the focus is inside it, as it
// cancels a dialog.
// Every window of the program is a frame or a dialog with a name, never a
// nameless "filler": the title dialog, the tool windows and the help.
TEST_F(Accessibility, EveryWindowIsAFrameOrADialog) {
    window->show();
    Choose(*window, "mnuEditTitle");
    Choose(*window, "mnuUnits");
    window->mnuViewChart_Click();
    window->mnuViewCompare_Click();
    window->mnuToolsSweep_Click();
    Choose(*window, "mnuToolsPeriod");
    Choose(*window, "mnuHelpContents");
    int seen = 0;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible() || top->windowTitle().isEmpty())
            continue;
        SCOPED_TRACE(top->objectName().toStdString());
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(top);
        ASSERT_NE(face, nullptr);
        const QAccessible::Role role = face->role();
        EXPECT_TRUE(role == QAccessible::Window || role == QAccessible::Dialog) << role;
        EXPECT_FALSE(face->text(QAccessible::Name).isEmpty());
        ++seen;
    }
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&TitleDialog())->role(), QAccessible::Dialog);
    EXPECT_GE(seen, 8);
    CloseHelp();
}

// The calculator's moisture field is described as what it takes, in the
// form the options choose, not as the temperature beside it.
TEST_F(Accessibility, TheCalculatorsMoistureFieldIsDescribedAsItsForm) {
    const auto description = [this] {
        return QAccessible::queryAccessibleInterface(Find("txtM"))->text(QAccessible::Description);
    };
    EXPECT_EQ(description(), "Enter the moisture of the air as °F Wet Bulb");
    QTest::mouseClick(Find<QRadioButton>("optUnits(2)"), Qt::LeftButton);
    QApplication::processEvents(); // the names follow once the texts are written
    EXPECT_EQ(description(), "Enter the moisture of the air as %RH");
    ChooseMainUnits(true);
    QTest::mouseClick(Find<QRadioButton>("optUnits(1)"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(description(), "Enter the moisture of the air as " +
                                 Find<QRadioButton>("optUnits(1)")->text().remove('&'));
    EXPECT_TRUE(description().contains("Dew Point"));
}

// The model list's current item is read as focused only while the list has
// the focus; elsewhere it is the selected item and no more.
TEST_F(Accessibility, TheModelListsCurrentItemIsFocusedOnlyWhileTheListIs) {
    auto* list = Find<QListWidget>("lstRotor");
    ASSERT_GE(list->count(), 2);
    window->show();
    window->activateWindow();
    QApplication::setActiveWindow(window.get());
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(list);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::List);
    ASSERT_EQ(face->childCount(), list->count());
    const int current = list->currentRow() >= 0 ? list->currentRow() : 0;
    list->setCurrentRow(current);
    const auto item = [face](int row) { return face->child(row); };
    ASSERT_NE(item(current), nullptr);
    EXPECT_EQ(item(current)->role(), QAccessible::ListItem);
    EXPECT_EQ(item(current)->text(QAccessible::Name), list->item(current)->text());
    EXPECT_EQ(item(current), face->child(current)) << "one interface an item";
    EXPECT_EQ(face->indexOfChild(item(current)), current);
    EXPECT_EQ(item(current)->parent(), face);

    const struct {
        const char* name;
        const char* focus; // the control given the focus
        bool focused;      // whether the current item reads focused
    } kRows[] = {
        {"in_the_list", "lstRotor", true},
        {"in_a_field", "txtToa", false},
        {"back_in_the_list", "lstRotor", true},
    };
    for (const auto& row : kRows) {
        SCOPED_TRACE(row.name);
        Find(row.focus)->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), Find(row.focus));
        const QAccessible::State state = item(current)->state();
        EXPECT_EQ(bool(state.focused), row.focused);
        EXPECT_TRUE(state.selectable);
        EXPECT_EQ(bool(state.selected), list->item(current)->isSelected());
        for (int r = 0; r < list->count(); ++r)
            EXPECT_TRUE(r == current || !item(r)->state().focused) << r;
    }
}

TEST_F(Accessibility, EscapeClosesEveryToolWindow) {
    const struct {
        const char* menuItem;
        const char* window;
    } kRows[] = {
        {"mnuViewChart", "frmChart"},      {"mnuViewCompare", "frmCompare"},
        {"mnuToolsSweep", "frmSweep"},     {"mnuToolsPeriod", "frmPeriod"},
        {"mnuToolsWeather", "frmWeather"},
    };
    window->show();
    for (const auto& row : kRows) {
        SCOPED_TRACE(row.window);
        Choose(*window, row.menuItem);
        QWidget* tool = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == row.window)
                tool = top;
        ASSERT_NE(tool, nullptr);
        ASSERT_TRUE(tool->isVisible());
        tool->activateWindow();
        QApplication::setActiveWindow(tool);
        // The first control that takes the focus from the keyboard.
        QWidget* inside = tool;
        for (QWidget* child : tool->findChildren<QWidget*>())
            if ((child->focusPolicy() & Qt::TabFocus) && child->isVisible() && child->isEnabled()) {
                inside = child;
                break;
            }
        inside->setFocus();
        QTest::keyClick(inside, Qt::Key_Escape);
        EXPECT_FALSE(tool->isVisible()) << "focus in " << inside->objectName().toStdString();
    }
}

TEST_F(Accessibility, EnterInTheComparisonTablePicksTheRowsModel) {
    Choose(*window, "mnuViewCompare");
    auto* compare = window->findChild<CompareWindow*>("frmCompare");
    ASSERT_NE(compare, nullptr);
    ASSERT_TRUE(WaitUntil([compare] { return !compare->Busy(); }));
    auto* table = compare->findChild<QTableWidget*>("tblCompare");
    ASSERT_NE(table, nullptr);
    ASSERT_GT(table->rowCount(), 1);
    const QString model = table->item(1, 0)->data(Qt::UserRole).toString();
    table->setFocus();
    table->setCurrentCell(1, 0);
    QTest::keyClick(table, Qt::Key_Return);
    EXPECT_EQ(QString::fromStdString(window->Form().Case().ModelName), model);
}

} // namespace
} // namespace kestrix::ui::test
