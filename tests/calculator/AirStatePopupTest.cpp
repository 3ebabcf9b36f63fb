// The air-state popup: which texts and volume feed the component for each
// stream, where the output window opens, and when it does not open.
#include "CalculatorTestSupport.h"

#include "common/NumberText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace kestrix::testing {
namespace {

using AirStatePopupTest = CalculatorFixture;

// One stream of the popup: which load index selects it, which two controls hold its moisture and
// temperature texts, and which DesignCase volume it must pass on.
struct StreamRow {
    const char* name;
    int index;
    Control moistureControl;
    Control temperatureControl;
    // A pointer to a member, so that one test body can read the stream's own volume as
    // form.Case().*volume.
    double DesignCase::*volume;
    std::int16_t x; // with the main window at the screen's top-left corner
    std::int16_t y;
};

class AirStatePopupStreamTest : public CalculatorFixture,
                                public ::testing::WithParamInterface<StreamRow> {};

TEST_P(AirStatePopupStreamTest, InputsFromTheWindowAndPositionBesideTheFrame) {
    const StreamRow& row = GetParam();
    Start();
    ASSERT_TRUE(calc->LoadAirState(row.index, 0, 0));
    // Parses a control's text the way the window shows it; the dereference assumes that the text
    // parses, which holds after Start().
    const auto shown = [this](Control control) {
        return *common::ParseNumberText(port.Text(control));
    };
    // After a successful load the component is set to inch-pound units with grains as the moisture
    // unit.
    EXPECT_EQ(psych.MoistUnitsI(), hygrovex::kGrains);
    EXPECT_FALSE(psych.SI());
    EXPECT_TRUE(psych.StandardUnitsI());
    EXPECT_DOUBLE_EQ(psych.ElevationI(), form.Case().Elev);
    EXPECT_DOUBLE_EQ(psych.MoistureI(), shown(row.moistureControl));
    EXPECT_DOUBLE_EQ(psych.TemperatureI(), shown(row.temperatureControl));
    EXPECT_DOUBLE_EQ(psych.VolumeI(), form.Case().*row.volume);
    // Because the main window sits at 0,0, the expected position is the stream's fixed offset: for
    // example, Supply opens at 5500,4000.
    EXPECT_EQ(psych.PosX(), row.x);
    EXPECT_EQ(psych.PosY(), row.y);
    // The component computed this stream's state.
    EXPECT_NEAR(psych.HumidRatio1O(), shown(row.moistureControl), 1e-6);
    EXPECT_NEAR(psych.AirVolStandO(), form.Case().*row.volume, 1e-6);
    EXPECT_TRUE(port.Messages().empty());
}

// Streams 0 and 3 open on the left (x 100) and streams 1 and 2 on the right (x 5500). Controls are
// given either as ctl constants or as name strings.
INSTANTIATE_TEST_SUITE_P(
    Streams, AirStatePopupStreamTest,
    ::testing::Values(StreamRow{"OffCoil", 0, ctl::txtWoa, "txtToa", &DesignCase::Voa, 100, 4000},
                      StreamRow{"Supply", 1, ctl::lblWsa, "lblTsa", &DesignCase::Vsa, 5500, 4000},
                      StreamRow{"ReturnMixed", 2, "txtWra", ctl::txtTra, &DesignCase::Vra, 5500,
                                1000},
                      StreamRow{"Exhaust", 3, "lblWea", ctl::lblTea, &DesignCase::Vea, 100, 1000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AirStatePopupTest, PositionFollowsTheMainWindow) {
    Start();
    // Return/mixed has the offset 5500,1000, so a window at 1000,1000 gives 6500,2000.
    ASSERT_TRUE(calc->LoadAirState(2, 1000, 1000));
    EXPECT_EQ(psych.PosX(), 6500);
    EXPECT_EQ(psych.PosY(), 2000);
    // The window's corner is taken to whole twips before the offset is added.
    ASSERT_TRUE(calc->LoadAirState(0, 1234.4, 1234.6));
    EXPECT_EQ(psych.PosX(), 1334);
    EXPECT_EQ(psych.PosY(), 5235);
}

TEST_F(AirStatePopupTest, MetricVolumeIsPassedInCubicMetresPerHour) {
    // Start(true) runs in metric units. The case still stores the supply volume as 1000, while the
    // popup is handed the shown 1699 in cubic metres per hour.
    Start(true);
    Type("txtVsa", "1699"); // 1000 scfm shown in m³/h
    form.CmdCalc_Click();
    ASSERT_NEAR(form.Case().Vsa, 1000, 1e-9);
    ASSERT_TRUE(calc->LoadAirState(1, 0, 0));
    EXPECT_TRUE(psych.SI());
    EXPECT_NEAR(psych.VolumeI(), 1699, 1e-9);
    EXPECT_NEAR(psych.AirVolStandO(), 1699, 1e-6);
    EXPECT_EQ(psych.AirVolStandUnits(), "scmh");
    EXPECT_EQ(psych.HumidRatio1Units(), "g/kg");
}

// The popup computes the shown state at the pressure model in force: at
// 8,000 ft the standard atmosphere gives the off-coil air its own relative
// humidity and actual volume.
TEST_F(AirStatePopupTest, UsesThePressureModelInForce) {
    Start();
    Type("txtElev", "8000");
    form.CmdCalc_Click();
    ASSERT_TRUE(calc->LoadAirState(0, 0, 0));
    EXPECT_EQ(psych.PressureModelI(), hygrovex::kPressureFit);
    const double fitRh = psych.RHO(), fitActual = psych.AirVolActO();
    // The model is switched only for this one load and restored at once, so the rest of the
    // fixture keeps the fit model.
    form.Case().pressure = PressureModel::StandardAtmosphere;
    ASSERT_TRUE(calc->LoadAirState(0, 0, 0));
    form.Case().pressure = PressureModel::Fit;
    EXPECT_EQ(psych.PressureModelI(), hygrovex::kPressureStandardAtmosphere);
    // Same moisture at a higher pressure: more humid, denser air.
    EXPECT_GT(psych.RHO(), fitRh);
    EXPECT_LT(psych.AirVolActO(), fitActual);
}

TEST_F(AirStatePopupTest, PressShowsAndReleaseHidesWithoutChangingTheWindow) {
    Start();
    const auto before = port.Texts();
    const double wsa = form.Case().Wsa;
    // Button 1 is pressed and released with no load in between. The window's texts, the supply
    // moisture and the messages must all stay as they were.
    calc->imgDetails_MouseDown(1, 0, 0);
    calc->imgDetails_MouseUp(1);
    EXPECT_EQ(port.Texts(), before);
    EXPECT_DOUBLE_EQ(form.Case().Wsa, wsa);
    EXPECT_TRUE(port.Messages().empty());
}

// ---------------------------------------------------------------------------
// No popup

struct NoPopupRow {
    const char* name;
    int index;
    std::optional<Control> control; // a stream text to overwrite first (none: none)
    const char* text;
};

class AirStatePopupRefusedTest : public CalculatorFixture,
                                 public ::testing::WithParamInterface<NoPopupRow> {};

// Each refused load must leave the component's inputs and position untouched and must show no
// message box.
TEST_P(AirStatePopupRefusedTest, LeavesTheComponentAlone) {
    const NoPopupRow& row = GetParam();
    Start();
    if (row.control)
        port.SetText(*row.control, row.text);
    const double moistureBefore = psych.MoistureI();
    const std::int16_t xBefore = psych.PosX();
    EXPECT_FALSE(calc->LoadAirState(row.index, 0, 0));
    EXPECT_EQ(psych.MoistureI(), moistureBefore);
    EXPECT_EQ(psych.PosX(), xBefore);
    EXPECT_TRUE(port.Messages().empty());
}

// Valid indices run from 0 to 3. Empty texts, a word and a doubled sign are each refused without a
// message, unlike an out-of-range number.
INSTANTIATE_TEST_SUITE_P(
    Refused, AirStatePopupRefusedTest,
    ::testing::Values(NoPopupRow{"IndexBelowStreams", -1, std::nullopt, nullptr},
                      NoPopupRow{"IndexAboveStreams", 4, std::nullopt, nullptr},
                      NoPopupRow{"EmptySupplyMoisture", 1, ctl::lblWsa, ""},
                      NoPopupRow{"EmptyExhaustTemperature", 3, ctl::lblTea, ""},
                      NoPopupRow{"WordInOffCoilMoisture", 0, ctl::txtWoa, "wet"},
                      NoPopupRow{"DoubleSignInReturnTemperature", 2, ctl::txtTra, "--75"}),
    [](const auto& info) { return std::string(info.param.name); });

// Start() is not called here. Supply (1) and exhaust (3) read result labels, which are still
// empty, so both loads are refused.
TEST_F(AirStatePopupTest, EmptyResultLabelsBeforeTheFirstCalculation) {
    // Before the load step the result labels are empty.
    EXPECT_FALSE(calc->LoadAirState(1, 0, 0));
    EXPECT_FALSE(calc->LoadAirState(3, 0, 0));
}

TEST_F(AirStatePopupTest, RangeMessageGivesNoPopup) {
    Start();
    // A value that parses but is out of range is refused as well, and unlike an empty text it
    // shows one Error message.
    port.SetText("lblWsa", "600"); // more than 500 gr/lb
    EXPECT_FALSE(calc->LoadAirState(1, 0, 0));
    ASSERT_EQ(port.Messages().size(), 1u);
    EXPECT_EQ(port.Messages()[0].title, "Error");
}

// ---------------------------------------------------------------------------
// Position clamping

struct ClampRow {
    const char* name;
    double x;
    double y;
    bool withScreen;
    TwipsRect screen;
    std::int16_t expectX;
    std::int16_t expectY;
};

// Tests the clamping function on its own, with no window and no component.
class PopupClampTest : public ::testing::TestWithParam<ClampRow> {};

TEST_P(PopupClampTest, KeepsThePopupPlaceable) {
    const ClampRow& row = GetParam();
    // Without a screen only rounding and the 16-bit range apply. With a screen the position is
    // first pulled onto that screen.
    const PopupPosition pos = row.withScreen ? ClampPopupPosition(row.x, row.y, row.screen)
                                             : ClampPopupPosition(row.x, row.y);
    EXPECT_EQ(pos.x, row.expectX);
    EXPECT_EQ(pos.y, row.expectY);
}

// A 1920 × 1080 pixel screen is 28800 × 16200 twips.
constexpr TwipsRect kScreen{0, 0, 28800, 16200};
// A second screen to the left of the first.
constexpr TwipsRect kLeftScreen{-19200, 0, 19200, 16200};

// Ties round to the even twip, so 99.5 and 100.5 both give 100. On a screen, x is held at or below
// the right edge minus 2775 and y at or below the bottom minus 2580: 28000 becomes 26025. When the
// screen is smaller than that, the left and top edges win, giving 0,0. The 16-bit limit is applied
// last, so 50000 on the far screen still gives 32767.
INSTANTIATE_TEST_SUITE_P(
    Positions, PopupClampTest,
    ::testing::Values(
        ClampRow{"InsideAsGiven", 5500, 4000, false, {}, 5500, 4000},
        ClampRow{"BeyondSixteenBits", 40000, 33000, false, {}, 32767, 32767},
        ClampRow{"BelowSixteenBits", -40000, -33000, false, {}, -32768, -32768},
        ClampRow{"RoundsToWholeTwips", 99.5, 100.5, false, {}, 100, 100},
        ClampRow{"OnScreenUntouched", 5500, 4000, true, kScreen, 5500, 4000},
        ClampRow{"PastRightEdge", 28000, 4000, true, kScreen, 28800 - 2775, 4000},
        ClampRow{"PastBottomEdge", 5500, 15000, true, kScreen, 5500, 16200 - 2580},
        ClampRow{"LeftOfScreen", -500, -20, true, kScreen, 0, 0},
        ClampRow{"OnTheLeftScreen", -3000, 4000, true, kLeftScreen, -3000, 4000},
        ClampRow{"PastTheLeftScreensRightEdge", -100, 4000, true, kLeftScreen, -2775, 4000},
        ClampRow{"ScreenSmallerThanPopup", 500, 500, true, TwipsRect{0, 0, 2000, 2000}, 0, 0},
        ClampRow{"FarAwayScreenStillSixteenBits", 50000, 100, true,
                 TwipsRect{40000, 0, 28800, 16200}, 32767, 100}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AirStatePopupTest, FarRightMainWindowIsClamped) {
    Start();
    // 30000 + 5500 and 30000 + 4000 both exceed 32767 and are cut to it.
    ASSERT_TRUE(calc->LoadAirState(1, 30000, 30000));
    EXPECT_EQ(psych.PosX(), 32767);
    EXPECT_EQ(psych.PosY(), 32767);
    // 26000 + 5500 = 31500 exceeds 26025, and 14000 + 4000 = 18000 exceeds 13620, so both are
    // pulled back onto kScreen.
    ASSERT_TRUE(calc->LoadAirState(1, 26000, 14000, kScreen));
    EXPECT_EQ(psych.PosX(), 28800 - 2775);
    EXPECT_EQ(psych.PosY(), 16200 - 2580);
}

} // namespace
} // namespace kestrix::testing
