// Menus, toolbar and shortcuts reach the commands of the command table; each
// toolbar button runs its menu item's command; View > Toolbar; About.
#include "UiTestSupport.h"

#include "HelpViewer.h"
#include "frmChart.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <stdexcept>

namespace kestrix::ui::test {
namespace {

// Fixture over a loaded window whose RecordAll swaps each listed hook of the window's command
// table for a recorder, so a test reads in ran which commands ran and in what order.
class Commands : public LoadedWindow {
protected:
    // Fills every hook with a recorder of its name.
    void RecordAll() {
        // Pairs the address of one std::function member of the command table with the name its
        // recorder appends.
        struct Hook {
            std::function<void()>* hook;
            const char* name;
        };
        kestrix::ui::Commands& c = window->Cmds();
        for (const Hook& h :
             {Hook{&c.FileNew, "New"}, Hook{&c.FileOpen, "Open"}, Hook{&c.FileClose, "Close"},
              Hook{&c.FileSave, "Save"}, Hook{&c.FileSaveAs, "SaveAs"}, Hook{&c.FilePrint, "Print"},
              Hook{&c.FileExportPdf, "ExportPdf"}, Hook{&c.EditTitle, "Title"},
              Hook{&c.EditCopy, "CopyExcel"}, Hook{&c.EditCopyWord, "CopyWord"},
              Hook{&c.Units, "Units"}, Hook{&c.Vol, "Vol"}}) {
            // The name is copied into a std::string so that each recorder lambda owns its own
            // copy.
            const std::string name = h.name;
            *h.hook = [this, name] { ran.push_back(name); };
        }
    }
    QAction* Action(const char* name) const { return Find<QAction>(name); }
    std::vector<std::string> ran;
};

// Each row names a menu item, its caption with the & that marks its access key, and the hook that
// must run; ran is cleared for every row, so each trigger is judged on its own, and a row with a
// null hook expects nothing to run.
TEST_F(Commands, MenuItemsHaveTheirCaptionsAndRunTheirHooks) {
    RecordAll();
    struct Row {
        const char* item;
        const char* caption;
        const char* hook; // nullptr: no hook runs
    };
    const Row rows[] = {
        {"mnuFileNew", "&New", "New"},
        {"mnuFileOpen", "&Open", "Open"},
        {"mnuFileClose", "&Close", "Close"},
        {"mnuFileSave", "&Save", "Save"},
        {"mnuFileSaveAs", "Save &As…", "SaveAs"},
        {"mnuFilePrint", "&Print", "Print"},
        {"mnuFileExportPdf", "Export P&DF…", "ExportPdf"},
        {"mnuEditTitle", "&Title", "Title"},
        {"mnuEditCopy", "&Copy (Excel)", "CopyExcel"},
        {"mnuEditCopyWord", "Copy (&Word)", "CopyWord"},
        {"mnuUnits", "&Main Units", "Units"},
        {"mnuVol", "&Air Flow Units", "Vol"},
    };
    for (const Row& row : rows) {
        ran.clear();
        QAction* action = Action(row.item);
        ASSERT_NE(action, nullptr) << row.item;
        // fromUtf8 is needed because captions such as "Save &As…" carry a non-ASCII ellipsis.
        EXPECT_EQ(action->text(), QString::fromUtf8(row.caption)) << row.item;
        action->trigger();
        EXPECT_EQ(ran, row.hook ? std::vector<std::string>{row.hook} : std::vector<std::string>{})
            << row.item;
    }
    EXPECT_EQ(Action("mnuFileSave")->shortcut(), QKeySequence("Ctrl+S"));
    EXPECT_EQ(Action("mnuFileSaveAs")->shortcut(), QKeySequence("Ctrl+Shift+S"));
    EXPECT_EQ(Action("mnuFilePrint")->shortcut(), QKeySequence("Ctrl+P"));
    EXPECT_EQ(Find<QMenu>("mnufile")->title(), "&File");
    EXPECT_EQ(Find<QMenu>("Help")->title(), "&Help");
}

// The window is made active and awaited, because its shortcuts fire only in the active window;
// focus is then put in a text field, the calculator's field and the list in turn, and Ctrl+N, O, S
// and P must run New, Open, Save and Print in that order each time.
TEST_F(Commands, TheFileShortcutsWorkFromAnywhereInTheWindow) {
    RecordAll();
    window->show();
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    for (const char* focus : {"txtToa", "txtM", "lstRotor"}) {
        ran.clear();
        QWidget* widget = Find(focus);
        widget->setFocus();
        for (const Qt::Key key : {Qt::Key_N, Qt::Key_O, Qt::Key_S, Qt::Key_P})
            QTest::keyClick(widget, key, Qt::ControlModifier);
        EXPECT_EQ(ran, (std::vector<std::string>{"New", "Open", "Save", "Print"})) << focus;
    }
}

// Each toolbar button must run exactly the hook of its menu item; Help and Chart have no hook in
// the table, so ran stays empty and the test checks their effects instead: the help viewer showing
// the program's help file, and a visible chart window.
TEST_F(Commands, ToolbarButtonsRunTheirMenuItemsCommands) {
    RecordAll();
    const std::pair<const char*, const char*> rows[] = {{"tbNew", "New"},
                                                        {"tbOpen", "Open"},
                                                        {"tbSave", "Save"},
                                                        {"tbCopy", "CopyExcel"},
                                                        {"tbPrint", "Print"}};
    for (const auto& [button, hook] : rows) {
        ran.clear();
        Choose(*window, button);
        EXPECT_EQ(ran, std::vector<std::string>{hook}) << button;
    }
    ran.clear();
    Choose(*window, "tbHelp");
    EXPECT_TRUE(ran.empty());
    EXPECT_TRUE(OpenHelpViewer() && OpenHelpViewer()->HelpFile() == kProgramHelpFile);
    // Closes the help viewer this test opened.
    CloseHelp();
    Choose(*window, "tbChart");
    EXPECT_TRUE(ran.empty());
    ASSERT_NE(window->ChartWindow(), nullptr);
    EXPECT_TRUE(window->ChartWindow()->isVisible());
}

// Reads the toolbar's actions in order, as the object name less its "tb" prefix and "|" for a
// separator; for the window's own buttons, Copy has no tooltip, every other one shows its key, and
// each icon fills 16 by 16.
TEST_F(Commands, ToolbarButtonsInOrderWithTheirTooltips) {
    QToolBar* bar = window->ToolBar();
    std::vector<std::string> keys;
    for (QAction* action : bar->actions()) {
        if (action->isSeparator()) {
            keys.push_back("|");
            continue;
        }
        const QString key = action->objectName().mid(2); // "tbNew": "New"
        keys.push_back(key.toStdString());
        auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action));
        ASSERT_NE(button, nullptr);
        if (!QStringList{"New", "Open", "Copy", "Save", "Print", "Help"}.contains(key))
            continue; // a button of another window's command
        EXPECT_EQ(button->toolTip(), key == "Copy" ? QString() : key) << key.toStdString();
        EXPECT_EQ(button->icon().actualSize(QSize(16, 16)), QSize(16, 16));
    }
    // The program's own buttons come first, in this order; the chart's may follow.
    const std::vector<std::string> own{"New", "Open", "Copy", "Save", "|", "Print", "|", "Help"};
    // Guards the slice below: keys.begin() + own.size() must not pass the end of keys.
    ASSERT_GE(keys.size(), own.size());
    EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + own.size()), own);
}

// Clicks the real toolbar widgets with the mouse rather than triggering the actions; the window is
// shown and events processed first so the buttons are laid out and can be clicked, and each click
// must run one hook.
TEST_F(Commands, ToolbarButtonClickRunsTheMenuCommand) {
    RecordAll();
    window->show();
    QApplication::processEvents();
    QToolBar* bar = window->ToolBar();
    for (QAction* action : bar->actions()) {
        const QString key = action->objectName().mid(2);
        if (!QStringList{"New", "Open", "Copy", "Save", "Print"}.contains(key))
            continue;
        ran.clear();
        QTest::mouseClick(bar->widgetForAction(action), Qt::LeftButton);
        EXPECT_EQ(ran.size(), 1u) << key.toStdString();
    }
}

// The toolbar starts shown with its menu item checked; two triggers hide it and show it again,
// with the check mark following each time.
TEST_F(Commands, ViewToolbarTwiceReturnsToTheStartingState) {
    window->show();
    QAction* item = Action("mnuViewToolbar");
    ASSERT_TRUE(item->isCheckable());
    EXPECT_TRUE(item->isChecked());
    EXPECT_TRUE(window->ToolBar()->isVisible());
    item->trigger();
    EXPECT_FALSE(item->isChecked());
    EXPECT_FALSE(window->ToolBar()->isVisible());
    item->trigger();
    EXPECT_TRUE(item->isChecked());
    EXPECT_TRUE(window->ToolBar()->isVisible());
}

// A hook that throws is caught: exactly one message is shown, carrying the error's text and the
// command's name, and a later Calc still gives a current result.
TEST_F(Commands, AFailingCommandIsReportedAndTheWindowGoesOn) {
    window->Cmds().FileSave = [] { throw std::runtime_error("disk full"); };
    Choose(*window, "tbSave");
    ASSERT_EQ(Recorder->shown.size(), 1u);
    EXPECT_TRUE(Recorder->shown[0].text.contains("disk full"));
    EXPECT_TRUE(Recorder->shown[0].text.contains("Save"));
    window->CmdCalc_Click();
    EXPECT_TRUE(Current());
}

// The recorders log in the order the controls are used; the option click lands at (6, 8), on its
// circle, and a right press then release on picture 1 must give down1 followed by up1.
TEST_F(Commands, CalculatorAndDetailsControlsReachTheirHooks) {
    std::vector<std::string> events;
    kestrix::ui::Commands& c = window->Cmds();
    c.Calculate = [&] { events.push_back("calculate"); };
    c.PasteOffCoil = [&] { events.push_back("pasteP"); };
    c.PasteReturn = [&] { events.push_back("pasteR"); };
    c.UnitOptionClick = [&](int i) { events.push_back("opt" + std::to_string(i)); };
    c.DetailsDown = [&](int i) { events.push_back("down" + std::to_string(i)); };
    c.DetailsUp = [&](int i) { events.push_back("up" + std::to_string(i)); };
    QTest::mouseClick(Find<QPushButton>("cmdCalculate"), Qt::LeftButton);
    QTest::mouseClick(Find<QPushButton>("cmdPasteP"), Qt::LeftButton);
    QTest::mouseClick(Find<QPushButton>("cmdPasteR"), Qt::LeftButton);
    QTest::mouseClick(Find("optUnits(3)"), Qt::LeftButton, {}, QPoint(6, 8)); // on its circle
    QTest::mousePress(Find("imgDetails(1)"), Qt::RightButton);
    QTest::mouseRelease(Find("imgDetails(1)"), Qt::RightButton);
    EXPECT_EQ(events,
              (std::vector<std::string>{"calculate", "pasteP", "pasteR", "opt3", "down1", "up1"}));
}

// About goes through the message seam as one Information message whose title and text are checked
// exactly.
TEST_F(Commands, AboutShowsTheVersionWithoutIcon) {
    Action("mnuAbout")->trigger();
    ASSERT_EQ(Recorder->shown.size(), 1u);
    EXPECT_EQ(Recorder->shown[0].title, "Vardane");
    EXPECT_EQ(Recorder->shown[0].text, "Version 1.2.3");
    EXPECT_EQ(Recorder->shown[0].kind, MessageKind::Information);
}

} // namespace
} // namespace kestrix::ui::test
