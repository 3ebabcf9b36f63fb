// The output window of libhygrovex.so, off screen: its rows after a
// calculation in both unit systems, its flags and geometry, ShowForm and
// HideForm, what an error leaves in it, and the default message box.
#include "../HeadlessQt.h"
#include "PsychFixture.h"

#include "hygrovex/HygrovexTesting.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace hygrovex;
using namespace hygrovex::testing;

namespace {

// What the output window shows, as its rows' text.
std::string Rows() {
    // The first call, with a null buffer and size zero, returns the length of the text; the second
    // passes one more than that length, which leaves room for the terminating null that
    // std::string keeps after its data.
    std::string rows(HygrovexOutputWindowRows(nullptr, 0), '\0');
    HygrovexOutputWindowRows(rows.data(), rows.size() + 1);
    return rows;
}

QWidget* Window() {
    // The library hands the widget back untyped; it is null until the first Calculate creates the
    // window.
    return static_cast<QWidget*>(HygrovexOutputWindowWidget());
}

// The value column of the window's rows.
std::vector<std::string> Values() {
    std::vector<std::string> values;
    std::istringstream lines(Rows());
    for (std::string line; std::getline(lines, line);)
        values.push_back(line.substr(line.find('\t') + 1));
    return values;
}

// Runs first in this program: the window does not exist before a Calculate.
TEST(A_OutputWindow, IsCreatedHiddenByTheFirstCalculate) {
    // The window, once made, lasts for the whole program, so this test only passes if it runs
    // before every other Calculate here; shuffling the tests would break it.
    EXPECT_EQ(Window(), nullptr);
    EXPECT_EQ(Rows(), "");
    MessageRecorder messages;
    Calculate(*NewObject(), {95, kWetBulb, 75});
    ASSERT_NE(Window(), nullptr);
    EXPECT_FALSE(Window()->isVisible());
}

TEST(OutputWindow, ShowsTheInchPoundRows) {
    MessageRecorder messages;
    ObjectPtr p = NewObject();
    Calculate(*p, {95, kWetBulb, 75, 0, 1000});
    // The actual volume row follows from 1000 × 14.30 / 13.333 ≈ 1072.5.
    EXPECT_EQ(Rows(), std::string("Dry Bulb Temp.\t95.0°F\n"
                                  "Wet Bulb Temp.\t75.0°F\n"
                                  "Dew Point Temp.\t66.8°F\n"
                                  "RH\t39.8%\n"
                                  "Humidity Ratio\t98.5 gr/lb\n"
                                  "Humidity Ratio\t0.01407 lb/lb\n"
                                  "Enthalpy\t38.32 BTU/lb\n"
                                  "Specific Volume\t14.30 cu.ft/lb\n"
                                  "Air Volume\t1,000.0 scfm\n"
                                  "Air Volume\t1,072.5 acfm\n"));
    // Saves an image of the rows into the working directory for inspection; nothing checks it.
    Window()->grab().save(QStringLiteral("hygrovex_output_ip.png"));
}

TEST(OutputWindow, ShowsTheMetricRows) {
    MessageRecorder messages;
    ObjectPtr p = NewObject();
    Calculate(*p, {25, kRelHum, 5, 0, 1699.014, true, true});
    const auto values = Values();
    ASSERT_EQ(values.size(), 10u);
    EXPECT_EQ(values[0], "25.0°C");
    EXPECT_EQ(values[3], "5.0%") << "one integer digit below 10 %";
    EXPECT_EQ(values[7], "0.846 cu.m/kg") << "three decimals and a leading zero";
    EXPECT_EQ(values[8], "1,699.0 scmh");
    EXPECT_EQ(values[4].substr(values[4].size() - 5), " g/kg");
    EXPECT_EQ(values[5].substr(0, 2), "0.");
    EXPECT_EQ(values[5].substr(values[5].size() - 6), " kg/kg");
    EXPECT_EQ(values[6].substr(values[6].size() - 6), " kJ/kg");
    EXPECT_EQ(values[9].substr(values[9].size() - 5), " acmh");
    Window()->grab().save(QStringLiteral("hygrovex_output_si.png"));
}

TEST(OutputWindow, IsABorderlessToolWindowThatTakesNoFocus) {
    MessageRecorder messages;
    Calculate(*NewObject(), {95, kWetBulb, 75});
    QWidget* w = Window();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(w->windowType(), Qt::Tool) << "tool windows stay out of the task bar";
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(w->testAttribute(Qt::WA_ShowWithoutActivating));
    // The sizes are in twips, 15 to a pixel: 2775 × 2580 twips gives 185 × 172 pixels.
    EXPECT_EQ(w->size(), QSize(2775 / 15, 2580 / 15));
    EXPECT_EQ(w->palette().color(QPalette::Window), QColor(233, 224, 207));
    // Rows at 120 + 240·row twips, values at 1440 twips.
    auto* dp = w->findChild<QLabel*>(QStringLiteral("lblDP(0)"));
    ASSERT_NE(dp, nullptr);
    // The dew point sits in row 2: x = 1440 / 15 = 96, y = (120 + 480) / 15 = 40, and it is 89 ×
    // 17 pixels.
    EXPECT_EQ(dp->geometry(), QRect(1440 / 15, (120 + 240 * 2) / 15, 1335 / 15, 255 / 15));
    auto* cfmCaption = w->findChild<QLabel*>(QStringLiteral("lblScfm(4)"));
    ASSERT_NE(cfmCaption, nullptr);
    EXPECT_EQ(cfmCaption->text(), "Air Volume");
    EXPECT_NE(w->findChild<QLabel*>(QStringLiteral("lblBTU(0)")), nullptr);
    EXPECT_NE(w->findChild<QLabel*>(QStringLiteral("lblH")), nullptr);
}

TEST(OutputWindow, ShowFormPlacesItInTwipsAndHideFormKeepsItsContents) {
    MessageRecorder messages;
    ObjectPtr p = NewObject();
    Calculate(*p, {95, kWetBulb, 75});
    p->PosX(1500);
    p->PosY(3000);
    p->ShowForm();
    EXPECT_TRUE(Window()->isVisible());
    // 1500 and 3000 twips divided by 15 give 100 and 200 pixels.
    EXPECT_EQ(Window()->pos(), QPoint(100, 200));
    const std::string shown = Rows();
    p->HideForm();
    EXPECT_FALSE(Window()->isVisible());
    // Hiding does not clear the labels.
    EXPECT_EQ(Rows(), shown);
}

TEST(OutputWindow, ASecondObjectChangesWhatTheFirstShows) {
    MessageRecorder messages;
    ObjectPtr first = NewObject();
    ObjectPtr second = NewObject();
    Calculate(*first, {95, kWetBulb, 75});
    Calculate(*second, {70, kGrains, 50});
    first->ShowForm();
    EXPECT_EQ(Values()[0], "70.0°F");
    first->HideForm();
}

TEST(OutputWindow, AfterARangeErrorShowsTheNewDryBulbAndTheOldHumidity) {
    MessageRecorder messages;
    ObjectPtr p = NewObject();
    Calculate(*p, {95, kWetBulb, 75});
    Calculate(*p, {80, kGrains, 600});
    ASSERT_EQ(messages.shown.size(), 1u);
    const auto values = Values();
    EXPECT_EQ(values[0], "80.0°F");
    EXPECT_EQ(values[1], "75.0°F");
    EXPECT_EQ(values[3], "39.8%");
}

TEST(OutputWindow, DefaultRangeMessageIsAModalErrorBox) {
    QString title, text;
    bool hasHelp = false;
    // The zero timer fires inside the message box's own event loop, while Calculate is blocked on
    // it; the lambda reads the box and accepts it so that Calculate can return. An ASSERT in here
    // leaves only the lambda.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        hasHelp = box->button(QMessageBox::Help) != nullptr;
        EXPECT_EQ(box->icon(), QMessageBox::Warning);
        box->accept();
    });
    // No MessageRecorder is installed here, so the range message reaches the default handler.
    ObjectPtr p = NewObject();
    Calculate(*p, {95, kGrains, 600});
    EXPECT_EQ(title, "Error");
    EXPECT_EQ(text.toStdString(), kRangeText);
    EXPECT_TRUE(hasHelp) << "the help page lies beside the test program";
    EXPECT_TRUE(p->LastCalculateFailed());
}

} // namespace

int main(int argc, char** argv) {
    // Headless preparation runs before QApplication is built, and QApplication has to exist before
    // any widget is made.
    kestrix::test::PrepareHeadlessQt();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
