// The calculator panel and the air-state pictures in the real main window,
// off screen: the controls reach the calculator, and the Hygrovex output
// window shows while a mouse button is held on a picture.
#include "../HeadlessQt.h"
#include "ComponentLoader.h"
#include "ProjectCommands.h"
#include "Seams.h"
#include "Twips.h"
#include "frmPref.h"
#include "frmRotor.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLibrary>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

namespace kestrix::ui {
namespace {

// One message box as a test saw it: the title and the text, with the kind and the other arguments
// left out.
struct Shown {
    std::string title;
    std::string text;
};

// Message boxes answer at once and are remembered.
class RecordingMessages : public MessageSeam {
public:
    // Holds a reference, so the vector must outlive the seam; the fixture installs the seam in
    // SetUp and removes it in TearDown, while its own `shown` member is still alive.
    explicit RecordingMessages(std::vector<Shown>& shown) : shown_(shown) {}
    // Returns at once instead of waiting for a button, so the code that raised the box runs on,
    // and each box is appended in the order it came.
    void Show(QWidget*, const QString& title, const QString& text, MessageKind, const QString&,
              int) override {
        shown_.push_back({title.toStdString(), text.toStdString()});
    }

private:
    std::vector<Shown>& shown_;
};

// Each case gets the real frmRotor on screen with the component loaded, the project commands
// installed, and both message paths (the seam and the component's sink) feeding `shown`.
class CalculatorWindowTest : public ::testing::Test {
protected:
    // Settings are cleared before the window is built, so no unit choice stored by an earlier case
    // is read back. The seam is installed before the window, so a box raised during construction
    // is recorded rather than shown. `shown` is cleared last, so start-up boxes are not held
    // against a case.
    void SetUp() override {
        // Each case on a fresh account: a unit choice is stored when it is made.
        QSettings("Kestrix", "Kestrix").clear();
        SetMessageSeam(std::make_unique<RecordingMessages>(shown));
        QString error;
        ASSERT_TRUE(component.Load(&error)) << error.toStdString();
        // The callback given to the window hands the object back through the loader with
        // component.Release().
        window = std::make_unique<frmRotor>(*component.Object(), [this] { component.Release(); });
        InstallCommands(*window);
        component.SetMessageSink(
            [this](const QString& title, const QString& text, const QString&, int) {
                shown.push_back({title.toStdString(), text.toStdString()});
            });
        ASSERT_TRUE(window->SetCaption("Kestrix"));
        window->move(0, 0);
        window->show();
        // The waits and the activation make the clicks and the active-window checks below act on a
        // mapped, active window.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        shown.clear();
    }
    // The window goes first, so any box raised while it closes still reaches the recorder before
    // the seam is removed.
    void TearDown() override {
        window.reset();
        SetMessageSeam(nullptr);
    }

    // EXPECT rather than ASSERT: a missing widget is reported by its name and null is returned.
    template <typename W> W* Find(const char* name) const {
        W* widget = window->findChild<W*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // The output window inside libhygrovex.so, as its test entry point gives it.
    QWidget* OutputWindow() const {
        using Fn = void* (*)();
        // The symbol is looked up in the library file on every call; if it is absent the result is
        // nullptr, which the popup tests read as no window.
        auto fn = reinterpret_cast<Fn>(
            QLibrary::resolve(component.LibraryPath(), "HygrovexOutputWindowWidget"));
        return fn ? static_cast<QWidget*>(fn()) : nullptr;
    }
    QString Answer() const { return Find<QLabel>("lblAnswer")->text(); }

    // Filled by both the seam and the component's sink, in the order the boxes arrive.
    std::vector<Shown> shown;
    ComponentLoader component;
    std::unique_ptr<frmRotor> window;
};

// With the seeded 95 and 75 in the first unit form, the answer is 98.5 gr/lb.
TEST_F(CalculatorWindowTest, StartupShowsTheSeededAnswer) {
    EXPECT_EQ(Find<QLineEdit>("txtT")->text(), "95");
    EXPECT_EQ(Find<QLineEdit>("txtM")->text(), "75");
    EXPECT_EQ(Answer(), "98.5 gr/lb");
    EXPECT_TRUE(Find<QRadioButton>("optUnits(0)")->isChecked());
}

TEST_F(CalculatorWindowTest, ControlsReachTheCalculator) {
    Find<QLineEdit>("txtM")->setText("50");
    // Clicking form 2 recalculates at once and reads the 50 typed before it as % RH, which gives
    // 124.4 gr/lb.
    QTest::mouseClick(Find<QRadioButton>("optUnits(2)"), Qt::LeftButton);
    EXPECT_EQ(Find<QLabel>("lblM")->text(), "% RH");
    EXPECT_EQ(Answer(), "124.4 gr/lb");

    Find<QLineEdit>("txtM")->setText("75");
    QTest::mouseClick(Find<QRadioButton>("optUnits(0)"), Qt::LeftButton);
    EXPECT_EQ(Answer(), "98.5 gr/lb");
    // An elevation change alone leaves the answer at 98.5; only cmdCalculate turns it into 128.1
    // gr/lb.
    Find<QLineEdit>("txtElev")->setText("5000");
    QTest::mouseClick(Find<QPushButton>("cmdCalculate"), Qt::LeftButton);
    EXPECT_EQ(Answer(), "128.1 gr/lb");

    // Pasting puts the answer and the temperature, each to one decimal, into txtWra and txtTra,
    // and leaves CmdCalc disabled.
    QTest::mouseClick(Find<QPushButton>("cmdPasteR"), Qt::LeftButton);
    EXPECT_EQ(Find<QLineEdit>("txtWra")->text(), "128.1");
    EXPECT_EQ(Find<QLineEdit>("txtTra")->text(), "95.0");
    EXPECT_FALSE(Find<QPushButton>("CmdCalc")->isEnabled());
    // Every message box recorded during the case becomes its own failure, showing its title and
    // text.
    for (const Shown& m : shown)
        ADD_FAILURE() << m.title << ": " << m.text;
}

// Choosing the main units dialog's option and applying it returns the panel to form 0 with the
// values 23.9, 15.6 °C WB and 7.6 g/kg, and raises no box.
TEST_F(CalculatorWindowTest, MainUnitsResetsThePanel) {
    Find<QLineEdit>("txtM")->setText("50");
    QTest::mouseClick(Find<QRadioButton>("optUnits(2)"), Qt::LeftButton);
    auto* commands = window->findChild<ProjectCommands*>();
    ASSERT_NE(commands, nullptr);
    commands->MainUnitsDialog().SetChoice(true);
    commands->MainUnitsDialog().ChangePref();
    EXPECT_TRUE(Find<QRadioButton>("optUnits(0)")->isChecked());
    EXPECT_EQ(Find<QLineEdit>("txtT")->text(), "23.9");
    EXPECT_EQ(Find<QLineEdit>("txtM")->text(), "15.6");
    EXPECT_EQ(Find<QLabel>("lblM")->text(), "°C WB");
    EXPECT_EQ(Answer(), "7.6 g/kg");
    EXPECT_TRUE(shown.empty());
}

// An empty temperature box brings exactly one Warning naming that box, and the previous answer of
// 98.5 stays.
TEST_F(CalculatorWindowTest, EmptyBoxIsNamedAndTheAnswerStays) {
    Find<QLineEdit>("txtT")->clear();
    QTest::mouseClick(Find<QPushButton>("cmdCalculate"), Qt::LeftButton);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Warning");
    EXPECT_EQ(shown[0].text, "Moisture Calculator: the temperature box does not hold a number.");
    EXPECT_EQ(Answer(), "98.5 gr/lb");
}

// The right button is used to show that any button opens the popup. Positions are in twips at 15
// per pixel: a PosX of 5500 over a window corner at twip 0 puts the popup near pixel 366.7, and a
// difference of up to one pixel is allowed.
TEST_F(CalculatorWindowTest, HoldingASupplyPictureShowsTheOutputWindow) {
    QLabel* picture = Find<QLabel>("imgDetails(1)");
    const QString supplyTemperature = Find<QLabel>("lblTsa")->text();
    QTest::mousePress(picture, Qt::RightButton); // any button
    QWidget* output = OutputWindow();
    ASSERT_NE(output, nullptr);
    EXPECT_TRUE(output->isVisible());
    // Beside the supply frame: the main window's corner plus 5500, 4000 twips.
    const hygrovex::_clsHygrovex& psych = *component.Object();
    EXPECT_EQ(psych.PosX(), Twips(window->pos().x()) + 5500);
    EXPECT_EQ(psych.PosY(), Twips(window->pos().y()) + 4000);
    EXPECT_NEAR(output->x(), psych.PosX() / 15.0, 1.0);
    EXPECT_NEAR(output->y(), psych.PosY() / 15.0, 1.0);
    // The main window keeps the keyboard.
    EXPECT_NE(QApplication::activeWindow(), output);
    EXPECT_FALSE(output->hasFocus());

    // Releasing the button hides the popup, and the supply temperature label reads as it did
    // before the press.
    QTest::mouseRelease(picture, Qt::RightButton);
    EXPECT_FALSE(output->isVisible());
    EXPECT_EQ(Find<QLabel>("lblTsa")->text(), supplyTemperature);
    EXPECT_TRUE(shown.empty());
}

// With the window's corner 100 pixels from the bottom right of the available area, the 2775 by
// 2580 twip popup must still lie wholly inside that area.
TEST_F(CalculatorWindowTest, PopupStaysOnTheMainWindowsScreen) {
    const QRect screen = window->screen()->availableGeometry();
    window->move(screen.right() - 100, screen.bottom() - 100);
    QLabel* picture = Find<QLabel>("imgDetails(1)");
    QTest::mousePress(picture, Qt::LeftButton);
    QWidget* output = OutputWindow();
    ASSERT_NE(output, nullptr);
    EXPECT_TRUE(output->isVisible());
    EXPECT_TRUE(screen.contains(QRect(output->pos(), QSize(Px(2775), Px(2580)))))
        << output->pos().x() << "," << output->pos().y();
    QTest::mouseRelease(picture, Qt::LeftButton);
    EXPECT_FALSE(output->isVisible());
}

// Holding the outside-air picture while txtWoa is empty must leave the popup hidden or never
// created, and must raise no box. The popup must also be hidden beforehand for this check to mean
// anything.
TEST_F(CalculatorWindowTest, EmptyStreamTextOpensNoPopup) {
    QWidget* before = OutputWindow();
    const bool wasVisible = before && before->isVisible();
    ASSERT_FALSE(wasVisible);
    Find<QLineEdit>("txtWoa")->clear();
    QLabel* picture = Find<QLabel>("imgDetails(0)");
    QTest::mousePress(picture, Qt::LeftButton);
    QWidget* output = OutputWindow();
    EXPECT_TRUE(output == nullptr || !output->isVisible());
    QTest::mouseRelease(picture, Qt::LeftButton);
    EXPECT_TRUE(shown.empty());
}

} // namespace
} // namespace kestrix::ui

// PrepareHeadlessQt runs before the single QApplication is built; QApplication takes its own
// options out of argc and argv before gtest reads what is left.
int main(int argc, char** argv) {
    kestrix::test::PrepareHeadlessQt();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
