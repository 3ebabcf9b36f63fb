// How the windows look and answer keys: proportional fonts in force in every
// window, the program's icon on every window, pictures drawn at the screen's
// pixel ratio, frames and labels on one colour, the plain yellow of stale
// results, whole rows in the model list, and Enter and Escape in the dialogs
// and the help. CTest runs these cases at 1x and again at 2x.
#include "ProjectTestSupport.h"
#include "compare/CompareWindow.h"

#include "Artwork.h"
#include "HelpViewer.h"
#include "Style.h"
#include "WindowPlacement.h"
#include "frmChart.h"
#include "frmSplash.h"

#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QImage>
#include <QListWidget>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QTextBrowser>
#include <QToolBar>

#include <cstdlib>
#include <functional>

namespace kestrix::ui::test {
namespace {

using WindowLooks = ProjectWindow;

QString Describe(const QFont& font) {
    const QFontInfo info(font);
    return font.family() + " -> " + info.family() + " " + QString::number(info.pointSizeF());
}

// Every top-level window of the program, opened as the user opens them.
std::vector<QWidget*> OpenEveryWindow(frmRotor& window, QWidget& splash) {
    window.show();
    Choose(window, "mnuUnits");
    Choose(window, "mnuVol");
    Choose(window, "mnuEditTitle");
    window.mnuViewChart_Click();
    ShowHelp(kProgramHelpFile);
    std::vector<QWidget*> windows{&window, &splash};
    for (const char* name : {"frmPref", "dlgOptions", "FrmNew", "frmChart"}) {
        QWidget* found = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == QLatin1String(name))
                found = top;
        EXPECT_NE(found, nullptr) << name;
        if (found)
            windows.push_back(found);
    }
    windows.push_back(OpenHelpViewer());
    return windows;
}

TEST_F(WindowLooks, TheDesignedFacesResolveToInstalledProportionalFamilies) {
    const std::pair<const char*, QFont> faces[] = {{"Arial", ArialFont(8.25)},
                                                   {"MS Sans Serif", SansFont(8.25, true)},
                                                   {"MS Serif", SerifFont(8.25)},
                                                   {"the application's", QApplication::font()}};
    for (const auto& [face, font] : faces) {
        SCOPED_TRACE(face);
        const QFontInfo info(font);
        // What fontconfig was asked for is what it drew with.
        EXPECT_EQ(info.family(), font.family());
        EXPECT_FALSE(info.fixedPitch()) << Describe(font).toStdString();
    }
}

TEST_F(WindowLooks, EveryFontInForceIsProportional) {
    frmSplash splash(*window);
    QSet<QString> seen;
    for (QWidget* top : OpenEveryWindow(*window, splash)) {
        ASSERT_NE(top, nullptr);
        QList<QWidget*> widgets = top->findChildren<QWidget*>();
        widgets.prepend(top);
        for (QWidget* widget : widgets) {
            const QFont font = widget->font();
            if (seen.contains(font.key()))
                continue;
            seen.insert(font.key());
            const QFontMetricsF metrics(font);
            const QString where =
                top->objectName() + "/" + widget->objectName() + ": " + Describe(font);
            EXPECT_FALSE(QFontInfo(font).fixedPitch()) << where.toStdString();
            // A typewriter face gives "i" and "M" one width.
            EXPECT_LT(metrics.horizontalAdvance("iiiiiiii") * 2,
                      metrics.horizontalAdvance("MMMMMMMM"))
                << where.toStdString();
        }
    }
    EXPECT_GT(seen.size(), 3);
}

TEST_F(WindowLooks, EveryWindowCarriesTheProgramIcon) {
    frmSplash splash(*window);
    const QImage expected = ProgramIcon().pixmap(QSize(32, 32), 1.0).toImage();
    ASSERT_FALSE(expected.isNull());
    EXPECT_GT(qAlpha(expected.pixel(16, 16)), 0) << "the icon is drawn";
    for (QWidget* top : OpenEveryWindow(*window, splash)) {
        ASSERT_NE(top, nullptr);
        SCOPED_TRACE(top->objectName().toStdString());
        const QIcon icon = top->windowIcon();
        ASSERT_FALSE(icon.isNull());
        EXPECT_EQ(icon.pixmap(QSize(32, 32), 1.0).toImage(), expected);
    }
}

TEST_F(WindowLooks, PicturesHoldADevicePixelForEveryScreenPixel) {
    const qreal ratio = qApp->devicePixelRatio();
    for (const char* name : {"picRotor", "Picture1(1)", "imgDetails(0)", "imgDetails(1)",
                             "imgDetails(2)", "imgDetails(3)"}) {
        SCOPED_TRACE(name);
        const QPixmap picture = Find<QLabel>(name)->pixmap();
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.devicePixelRatio(), ratio);
        EXPECT_GE(picture.width(), qRound(picture.deviceIndependentSize().width() * ratio));
    }
    for (QAction* action : Find<QToolBar>("tbToolBar")->actions()) {
        if (action->isSeparator())
            continue;
        SCOPED_TRACE(action->objectName().toStdString());
        EXPECT_EQ(action->icon().pixmap(QSize(16, 16), ratio).width(), qRound(16 * ratio));
    }
}

// A pixel of a label's background and one of its frame, away from any text.
TEST_F(WindowLooks, LabelsInFramesShowTheFramesOwnColour) {
    window->show();
    auto* frame = Find<QGroupBox>("Frame1(3)");
    auto* label = Find<QLabel>("lblVea"); // right-aligned: its left end is blank
    const QImage shot = frame->grab().toImage();
    const qreal ratio = shot.devicePixelRatio();
    const auto at = [&](QPoint p) { return shot.pixelColor(QPointF(p * ratio).toPoint()); };
    const QColor inLabel = at(label->geometry().topLeft() + QPoint(3, label->height() / 2));
    const QColor inFrame = at(QPoint(frame->width() - 6, frame->height() - 5));
    EXPECT_EQ(inLabel.name(), inFrame.name());
    EXPECT_EQ(inFrame.name(),
              window->findChild<QWidget*>("client")->palette().color(QPalette::Window).name());
}

TEST_F(WindowLooks, StaleResultsPaintCalcPlainYellow) {
    window->show();
    Type("txtToa", "52");
    ASSERT_TRUE(Calc()->isEnabled());
    const QImage shot = Calc()->grab().toImage();
    const qreal ratio = shot.devicePixelRatio();
    const QSize size = Calc()->size();
    // The four corners inside the border: a gradient would shade them apart.
    for (const QPoint corner :
         {QPoint(3, 3), QPoint(size.width() - 4, 3), QPoint(3, size.height() - 4),
          QPoint(size.width() - 4, size.height() - 4)}) {
        SCOPED_TRACE(corner.x() * 1000 + corner.y());
        EXPECT_EQ(shot.pixelColor(QPointF(corner * ratio).toPoint()).name(), "#ffff00");
    }
}

// Every caption of the main window shows its whole text in its own place
// ("Sensible" was cut off at twice the scale), and every unit beside a field
// or a result is in the font of the others (the elevation's was a serif).
TEST_F(WindowLooks, EveryCaptionIsWholeAndEveryUnitInOneFont) {
    for (const bool si : {false, true}) {
        SCOPED_TRACE(si ? "SI" : "IP");
        ChooseMainUnits(si);
        window->show();
        for (QLabel* label : Find("client")->findChildren<QLabel*>()) {
            if (!label->isVisible() || label->wordWrap() || label->text().isEmpty() ||
                label->text().contains('\n') || label->textFormat() == Qt::RichText)
                continue;
            const int needed = QFontMetrics(label->font()).horizontalAdvance(label->text());
            EXPECT_LE(needed, label->contentsRect().width())
                << label->objectName().toStdString() << " \"" << label->text().toStdString()
                << "\"";
        }
        const QString unitFamily = QFontInfo(Find<QLabel>("lblscfm(0)")->font()).family();
        for (const char* unit : {"lblElev", "lblFDB(0)", "lblGrlb(0)", "lblscfm(1)"})
            EXPECT_EQ(QFontInfo(Find<QLabel>(unit)->font()).family(), unitFamily) << unit;
    }
}

// The tool windows and the help open wholly on a 1600 by 1100 screen (or a
// larger one), frame and title bar included, also at twice the scale: their
// buttons at the bottom stay within reach. CTest runs this once more on such
// a screen at twice the scale.
TEST_F(WindowLooks, ToolWindowsAndTheHelpOpenWhollyOnTheScreen) {
    window->show();
    const QRect area = window->screen()->availableGeometry();
    // 1600 by 1100 pixels at twice the scale.
    if (area.width() < 800 || area.height() < 550)
        GTEST_SKIP() << "a screen smaller than the windows are made for";
    struct Row {
        const char* what;
        std::function<void()> open;
        const char* name;
    };
    const Row rows[] = {
        {"Compare Rotors", [&] { window->mnuViewCompare_Click(); }, "frmCompare"},
        {"Sweep", [&] { window->mnuToolsSweep_Click(); }, "frmSweep"},
        {"Period Analysis", [&] { Choose(*window, "mnuToolsPeriod"); }, "frmPeriod"},
        {"Weather Year", [&] { Choose(*window, "mnuToolsWeather"); }, "frmWeather"},
        {"Help", [&] { Choose(*window, "mnuHelpContents"); }, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        QApplication::setActiveWindow(window.get());
        row.open();
        QWidget* tool = row.name ? nullptr : OpenHelpViewer();
        for (QWidget* top : QApplication::topLevelWidgets())
            if (row.name && top->objectName() == QLatin1String(row.name) && top->isVisible())
                tool = top;
        ASSERT_NE(tool, nullptr);
        // The frame a window manager adds: 24 by 48 pixels at most.
        const QSize outer = tool->size() + QSize(24, 48);
        EXPECT_LE(outer.width(), area.width()) << tool->width();
        EXPECT_LE(outer.height(), area.height()) << tool->height();
        EXPECT_TRUE(area.contains(tool->geometry()))
            << tool->x() << "," << tool->y() << " " << tool->width() << "x" << tool->height()
            << " in " << area.width() << "x" << area.height();
        // Its frame too, as it is once shown (a layout may make it larger
        // than it was asked to be).
        QCoreApplication::processEvents();
        const QRect frame = tool->frameGeometry();
        EXPECT_TRUE(area.contains(frame))
            << "frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x"
            << frame.height() << " in " << area.width() << "x" << area.height();
        // Nothing cut off: no page scrolls sideways.
        for (QScrollArea* page : tool->findChildren<QScrollArea*>())
            EXPECT_FALSE(page->horizontalScrollBar()->isVisible())
                << page->objectName().toStdString();
        // The comparison, on its thread, has come back before the picture.
        if (auto* compare = qobject_cast<CompareWindow*>(tool)) {
            EXPECT_TRUE(WaitUntil([compare] { return !compare->Busy(); }));
        }
        if (const char* dir = std::getenv("KESTRIX_SCREENSHOT_DIR"); dir && row.name)
            tool->grab().save(
                QString("%1/%2-at-%3x.png").arg(dir, row.name).arg(tool->devicePixelRatio()));
        tool->close();
    }
    CloseHelp();
}

// A tool window goes beside the main window where the screen has room for
// it, else where it covers least of the main window, always wholly on screen.
TEST(BesidePlacement, BesideTheMainWindowWhereThereIsRoomAndAlwaysOnTheScreen) {
    const QRect screen(0, 0, 1600, 1100);
    const QRect main(40, 40, 700, 560);
    const struct {
        const char* name;
        QRect main;
        QSize outer;
        QRect expected;
    } rows[] = {
        {"room on the right", main, QSize(800, 600), QRect(748, 40, 800, 600)},
        {"room on the left only", QRect(800, 40, 700, 560), QSize(700, 600),
         QRect(92, 40, 700, 600)},
        {"too wide for either side: below", main, QSize(1100, 480), QRect(40, 608, 1100, 480)},
        {"no room anywhere: least over the main window, on the screen", main, QSize(1400, 742),
         QRect(40, 358, 1400, 742)},
        {"larger than the screen: the screen", main, QSize(1700, 1200), screen},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QRect placed = BesidePlacement(row.main, row.outer, screen);
        EXPECT_EQ(placed, row.expected);
        EXPECT_TRUE(screen.contains(placed));
    }
}

TEST_F(WindowLooks, TheModelListShowsWholeRows) {
    window->show();
    auto* list = Find<QListWidget>("lstRotor");
    ASSERT_GT(list->count(), 0);
    const int row = list->sizeHintForRow(0);
    ASSERT_GT(row, 0);
    EXPECT_EQ(list->viewport()->height() % row, 0) << list->viewport()->height() << " / " << row;
    EXPECT_GE(list->viewport()->height() / row, 3);
}

TEST_F(WindowLooks, UnitDialogsAnswerEnterWithOkAndEscapeWithCancel) {
    struct Row {
        const char* name;
        bool mainUnits;
        Qt::Key key;
        bool applied;
    };
    const Row rows[] = {{"Main Units, Enter", true, Qt::Key_Return, true},
                        {"Main Units, Escape", true, Qt::Key_Escape, false},
                        {"Air Flow Units, Enter", false, Qt::Key_Enter, true},
                        {"Air Flow Units, Escape", false, Qt::Key_Escape, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row on a fresh account: a choice made is stored at once.
        FreshSettings();
        Restart();
        QWidget& dialog = row.mainUnits ? static_cast<QWidget&>(MainUnits()) : AirFlow();
        Choose(*window, row.mainUnits ? "mnuUnits" : "mnuVol");
        EXPECT_TRUE(In<QPushButton>(dialog, "OKButton")->isDefault());
        auto* second = In<QRadioButton>(dialog, row.mainUnits ? "optUnits(1)" : "optVUnits(1)");
        QTest::mouseClick(second, Qt::LeftButton);
        QTest::keyClick(second, row.key);
        EXPECT_FALSE(dialog.isVisible());
        const DesignCase& c = window->Form().Case();
        EXPECT_EQ(row.mainUnits ? c.SIUnits : c.AcfmUnits, row.applied);
    }
}

TEST_F(WindowLooks, EscapeClosesTheHelp) {
    ShowHelp(kProgramHelpFile);
    QPointer<HelpViewer> viewer = OpenHelpViewer();
    ASSERT_TRUE(viewer && viewer->isVisible());
    QTest::keyClick(viewer->Browser(), Qt::Key_Escape);
    EXPECT_TRUE(!viewer || !viewer->isVisible());
}

} // namespace
} // namespace kestrix::ui::test
