// The main window in an ordinary day's work: every File menu item has an
// access key of its own, a model picked without a run marks the results
// stale, a project with impossible values is refused whole, and every result
// label shows its whole number in both unit systems.
#include "ProjectTestSupport.h"
#include "compare/CompareWindow.h"
#include "compare/SweepWindow.h"
#include "frmChart.h"

#include "RecentProjects.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>

#include <functional>
#include <map>
#include <set>
#include <string>

namespace kestrix::ui::test {
namespace {

using EverydayWindow = ProjectWindow;

// The access key of a menu caption ("E&xit" -> 'x'), or 0.
QChar AccessKey(const QString& caption) {
    for (int i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] == '&') {
            if (caption[i + 1] != '&')
                return caption[i + 1].toLower();
            ++i;
        }
    }
    return QChar();
}

TEST_F(EverydayWindow, EveryFileMenuItemHasAnAccessKeyOfItsOwn) {
    auto* file = window->findChild<QMenu*>("mnufile");
    ASSERT_NE(file, nullptr);
    std::map<QChar, QString> taken;
    for (QAction* action : file->actions()) {
        if (action->isSeparator() || !action->isVisible())
            continue;
        const QChar key = AccessKey(action->text());
        ASSERT_FALSE(key.isNull()) << action->text().toStdString();
        const auto [at, added] = taken.emplace(key, action->text());
        EXPECT_TRUE(added) << action->text().toStdString() << " and " << at->second.toStdString()
                           << " share the key " << QString(key).toStdString();
    }
    EXPECT_EQ(taken[QChar('e')], "&Exit");
    EXPECT_EQ(taken[QChar('d')], "Export P&DF…");
}

// The menu bar and every other menu and submenu: no two entries share a key.
TEST_F(EverydayWindow, EveryMenuGivesEachItemAnAccessKeyOfItsOwn) {
    std::function<void(const QString&, const QList<QAction*>&)> check =
        [&](const QString& where, const QList<QAction*>& actions) {
            std::map<QChar, QString> taken;
            for (QAction* action : actions) {
                if (action->isSeparator() || !action->isVisible())
                    continue;
                const QChar key = AccessKey(action->text());
                EXPECT_FALSE(key.isNull())
                    << where.toStdString() << ": " << action->text().toStdString() << " has no key";
                const auto [at, added] = taken.emplace(key, action->text());
                EXPECT_TRUE(added || key.isNull())
                    << where.toStdString() << ": " << action->text().toStdString() << " and "
                    << at->second.toStdString() << " share the key " << QString(key).toStdString();
                if (action->menu())
                    check(action->text(), action->menu()->actions());
            }
        };
    check("the menu bar", window->menuBar()->actions());
}

// The comparison and the sweep open wholly on the main window's screen, also
// when the main window sits at its right edge.
TEST_F(EverydayWindow, ToolWindowsOpenWhollyOnTheScreen) {
    window->show();
    const QRect area = window->screen()->availableGeometry();
    window->move(area.right() - window->frameGeometry().width(), area.top());
    QApplication::processEvents();
    for (const char* item : {"mnuViewCompare", "mnuToolsSweep", "mnuViewChart"}) {
        Choose(*window, item);
        QApplication::processEvents();
    }
    for (QWidget* tool :
         {window->findChild<QWidget*>("frmCompare"), window->findChild<QWidget*>("frmSweep"),
          static_cast<QWidget*>(window->ChartWindow())}) {
        ASSERT_NE(tool, nullptr);
        EXPECT_TRUE(area.contains(tool->frameGeometry()))
            << tool->objectName().toStdString() << " at " << tool->frameGeometry().x() << ","
            << tool->frameGeometry().y() << " " << tool->frameGeometry().width() << "x"
            << tool->frameGeometry().height() << " on " << area.width() << "x" << area.height();
    }
}

// Each dialog and tool window gives every button, option and labelled field
// an access key of its own, so Alt and the letter reaches that one control.
TEST_F(EverydayWindow, EveryDialogAndToolWindowHasAccessKeysOfItsOwn) {
    for (const char* item : {"mnuViewCompare", "mnuToolsSweep", "mnuToolsPeriod", "mnuToolsWeather",
                             "mnuViewChart", "mnuEditTitle", "mnuUnits", "mnuVol"})
        Choose(*window, item);
    const char* windows[] = {"frmCompare", "frmSweep", "frmPeriod", "frmWeather",
                             "frmChart",   "FrmNew",   "frmPref",   "dlgOptions"};
    for (const char* name : windows) {
        QWidget* shown = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == name && w->isVisible())
                shown = w;
        if (!shown)
            shown = window->findChild<QWidget*>(name);
        ASSERT_NE(shown, nullptr) << name;
        std::map<QChar, QString> taken;
        const auto add = [&](const QString& caption) {
            const QChar key = AccessKey(caption);
            if (key.isNull())
                return;
            const auto [at, added] = taken.emplace(key, caption);
            EXPECT_TRUE(added) << name << ": " << caption.toStdString() << " and "
                               << at->second.toStdString() << " share the key "
                               << QString(key).toStdString();
        };
        for (const QAbstractButton* button : shown->findChildren<QAbstractButton*>())
            add(button->text());
        for (const QLabel* label : shown->findChildren<QLabel*>())
            if (label->buddy())
                add(label->text());
        for (const QGroupBox* box : shown->findChildren<QGroupBox*>())
            add(box->title());
    }
}

// The help page on menus and keys names every menu and every item the window
// offers, with its access key underlined as the menu shows it, so the help
// stays true to the program when an item is added.
TEST_F(EverydayWindow, TheMenusHelpPageNamesEveryMenuItemWithItsKey) {
    QFile page(QStringLiteral(KESTRIX_HELP_SOURCE) + "/Vardane/keys.html");
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    // "Export P&DF…" is written "Export P<u>D</u>F…" on the page.
    const auto asWritten = [](const QString& caption) {
        const qsizetype at = caption.indexOf('&');
        if (at < 0 || at + 1 >= caption.size())
            return caption;
        return caption.left(at) + "<u>" + caption[at + 1] + "</u>" + caption.mid(at + 2);
    };
    std::function<void(const QMenu*)> check = [&](const QMenu* menu) {
        EXPECT_TRUE(html.contains(asWritten(menu->title()))) << menu->title().toStdString();
        for (const QAction* action : menu->actions()) {
            if (action->isSeparator() || !action->isVisible())
                continue;
            if (action->menu()) {
                check(action->menu());
                continue;
            }
            EXPECT_TRUE(html.contains(asWritten(action->text())))
                << action->text().toStdString() << " (in " << menu->title().toStdString()
                << ") is missing from the menus help page";
        }
    };
    int menus = 0;
    for (const QAction* action : window->menuBar()->actions())
        if (action->menu()) {
            check(action->menu());
            ++menus;
        }
    EXPECT_GE(menus, 5);
}

TEST_F(EverydayWindow, APickAfterAnAutomaticSizingMarksTheResultsStale) {
    Type("txtVsa", "2000");
    Type("txtVra", "2000");
    window->CmdCalc_Click();
    auto* list = Find<QListWidget>("lstRotor");
    ASSERT_GE(list->count(), 2);
    ASSERT_TRUE(Current());
    const std::string sized = window->Form().Case().ModelName;
    const int other = list->currentRow() == 0 ? 1 : 0;
    const std::string picked = list->item(other)->text().toStdString();

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(other)).center());
    ASSERT_EQ(list->currentRow(), other);
    EXPECT_EQ(window->Form().Case().ModelName, sized) << "recorded, not yet calculated";
    EXPECT_TRUE(Calc()->isEnabled());
    EXPECT_EQ(Calc()->palette().color(QPalette::Button), QColor(255, 255, 0));
    EXPECT_EQ(Panel3(), "Requires Calculation");

    // Enter now calculates with the pick.
    QTest::keyClick(Find<QLineEdit>("txtToa"), Qt::Key_Return);
    EXPECT_EQ(window->Form().Case().ModelName, picked);
    EXPECT_EQ(Panel3().toStdString(), "Model: " + picked);
    EXPECT_TRUE(Current());
}

TEST_F(EverydayWindow, AProjectWithImpossibleNumbersIsRefusedWhole) {
    {
        QFile file(Path("absurd.pjt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("\"Absurd\",1e308,1e308,1e308,1e308,1e308,1e308,0,200,\"RW19-100\","
                   "#TRUE#,#TRUE#\r\n");
    }
    const auto before = Snapshot();
    OpenFile(Path("absurd.pjt"));
    ASSERT_EQ(Recorder->shown.size(), 1u);
    EXPECT_EQ(Recorder->shown[0].kind, MessageKind::Warning);
    EXPECT_TRUE(Recorder->shown[0].text.contains("supply air volume"))
        << Recorder->shown[0].text.toStdString();
    EXPECT_EQ(Snapshot(), before);
    EXPECT_FALSE(window->Form().Case().SIUnits);
    EXPECT_TRUE(ReadRecentProjects().empty());
}

// The value labels of the results.
const char* const kValueLabels[] = {"lblVels", "lblVelE",  "lblWea",   "lblVea",  "lblVoa",
                                    "lblTsa",  "lblTea",   "lblWsa",   "lbldWh",  "lblDPs",
                                    "lblDPr",  "lblHeatS", "lblHeatL", "lblHeatT"};

TEST_F(EverydayWindow, EveryResultLabelShowsItsWholeNumber) {
    struct Row {
        const char* name;
        std::vector<std::pair<const char*, const char*>> typed; // inch-pound
        bool si;
        bool actual;
    };
    // The widest texts the accepted inputs give: the largest rotor at its
    // 800 fpm limit, the highest elevation, the warmest and moistest return
    // air; and the report's case of a return volume far above the supply.
    const std::vector<std::pair<const char*, const char*>> widest = {
        {"txtElev", "20000"}, {"txtVsa", "40352"}, {"txtVra", "60528"}, {"txtTra", "100"},
        {"txtWra", "140"},    {"txtToa", "40"},    {"txtWoa", "30"}};
    const std::vector<std::pair<const char*, const char*>> report = {{"txtVra", "40352"}};
    const Row rows[] = {
        {"widest, inch-pound", widest, false, false},
        {"widest, inch-pound actual volumes", widest, false, true},
        {"widest, SI", widest, true, false},
        {"widest, SI actual volumes", widest, true, true},
        {"return 40,352 against supply 600, inch-pound", report, false, false},
        {"return 40,352 against supply 600, SI", report, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Restart();
        for (const auto& [field, text] : row.typed)
            Type(field, text);
        window->CmdCalc_Click();
        if (row.actual)
            ChooseAirFlow(true);
        if (row.si)
            ChooseMainUnits(true);
        ASSERT_TRUE(Current());
        for (const char* name : kValueLabels) {
            auto* label = Find<QLabel>(name);
            ASSERT_FALSE(label->text().isEmpty()) << name;
            const double width = QFontMetricsF(label->font()).horizontalAdvance(label->text());
            EXPECT_LE(width, label->contentsRect().width())
                << name << " cuts \"" << label->text().toStdString() << "\"";
        }
    }
}

TEST_F(EverydayWindow, AValueLabelDrawsAWideNumberSmallerRatherThanCutIt) {
    auto* label = Find<QLabel>("lblVels");
    const QFont design = label->font();
    window->Port().SetText("lblVels", "88,888");
    EXPECT_LE(QFontMetricsF(label->font()).horizontalAdvance(label->text()),
              label->contentsRect().width());
    EXPECT_LT(label->font().pointSizeF(), design.pointSizeF());
    // A number that fits again is drawn in the designed size.
    window->Port().SetText("lblVels", "512");
    EXPECT_EQ(label->font().pointSizeF(), design.pointSizeF());
}

} // namespace
} // namespace kestrix::ui::test
