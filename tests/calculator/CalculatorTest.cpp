// The moisture calculator panel driven as a user drives it, on a headless main
// window with the real Hygrovex object.
#include "CalculatorTestSupport.h"

#include "calculator/CalculatorTexts.h"
#include "common/NumberPattern.h"
#include "engine/ProjectFile.h"
#include "engine/Texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrix::testing {
namespace {

using CalculatorTest = CalculatorFixture;

// ---------------------------------------------------------------------------
// Start-up seeds

struct StartupRow {
    // Expected start-up state for one unit system: the seeded box texts, the unit label, the
    // formatted answer and the numeric answer kept in CalcAnswer.
    const char* name;
    bool si;
    const char* temperature;
    const char* moisture;
    const char* unit;
    const char* answer;
    double calcAnswer;
};

class CalculatorStartupTest : public CalculatorFixture,
                              public ::testing::WithParamInterface<StartupRow> {};

// Start() loads the window, and its start-up run of the calculator must already show an answer,
// with the wet-bulb option (0) checked.
TEST_P(CalculatorStartupTest, SeedsTheBoxesAndShowsTheAnswer) {
    const StartupRow& row = GetParam();
    Start(row.si);
    EXPECT_EQ(port.Text("txtT"), row.temperature);
    EXPECT_EQ(port.Text("txtM"), row.moisture);
    EXPECT_EQ(port.Text("lblM"), row.unit);
    EXPECT_EQ(Answer(), row.answer);
    EXPECT_DOUBLE_EQ(calc->CalcAnswer, row.calcAnswer);
    EXPECT_TRUE(calc->HasAnswer());
    EXPECT_TRUE(port.Checked("optUnits(0)"));
    EXPECT_TRUE(port.Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Units, CalculatorStartupTest,
                         ::testing::Values(StartupRow{"InchPound_95F_75FWetBulb", false, "95", "75",
                                                      "°F WB", "98.5 gr/lb", 98.5},
                                           StartupRow{"Metric_35C_23_9CWetBulb", true, "35", "23.9",
                                                      "°C WB", "14.1 g/kg", 14.1}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Input forms: the moisture text is read in the chosen form as it stands.

struct FormRow {
    const char* name;
    int option;
    const char* moisture;
    const char* unit;
    const char* answer;
};

class CalculatorFormTest : public CalculatorFixture,
                           public ::testing::WithParamInterface<FormRow> {};

// Every row keeps the seeded 95 °F dry bulb, types only the moisture text and then clicks the
// option. The option click alone must compute, check exactly one option and set CalcUnitIndex.
TEST_P(CalculatorFormTest, At95FAndSeaLevel) {
    const FormRow& row = GetParam();
    Start();
    Type("txtM", row.moisture);
    ChooseForm(row.option);
    EXPECT_EQ(port.Text("lblM"), row.unit);
    EXPECT_EQ(Answer(), row.answer);
    EXPECT_EQ(calc->CalcUnitIndex, row.option);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(port.Checked(ctl::optUnits(i)), i == row.option);
    EXPECT_TRUE(port.Messages().empty());
}

// Options 0 to 4 read the moisture text as wet bulb, dew point, %RH, lb/lb and grains. For
// example, 0.01 lb/lb is 70 gr/lb.
INSTANTIATE_TEST_SUITE_P(
    InchPound, CalculatorFormTest,
    ::testing::Values(FormRow{"WetBulb75", 0, "75", "°F WB", "98.5 gr/lb"},
                      FormRow{"DewPoint60", 1, "60", "°F DP", "77.3 gr/lb"},
                      FormRow{"RelativeHumidity50", 2, "50", "% RH", "124.4 gr/lb"},
                      FormRow{"PoundPerPound0_01", 3, "0.01", "lb/lb", "70.0 gr/lb"},
                      FormRow{"Grains80", 4, "80", "gr/lb", "80.0 gr/lb"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CalculatorTest, MetricFormsShowMetricUnitTexts) {
    Start(true);
    Type("txtM", "10");
    ChooseForm(4);
    EXPECT_EQ(port.Text("lblM"), "g/kg");
    EXPECT_EQ(Answer(), "10.0 g/kg");
    // Switching the form without retyping changes the label at once and reads the same text in the
    // new form.
    ChooseForm(1);
    EXPECT_EQ(port.Text("lblM"), "°C DP");
    Type("txtM", "0.01");
    // 0.01 kg/kg gives the same 10.0 g/kg as typing 10 in option 4.
    ChooseForm(3);
    EXPECT_EQ(port.Text("lblM"), "kg/kg");
    EXPECT_EQ(Answer(), "10.0 g/kg");
}

// ---------------------------------------------------------------------------
// The component's range message leaves the answer as it was.

TEST_F(CalculatorTest, RangeMessageKeepsThePreviousAnswer) {
    Start();
    // The start-up run left the component holding the exhaust air's moisture
    // from the engine's last wet-bulb call; none of it may reach the answer.
    ASSERT_NE(psych.HumidRatio1O(), 98.5);
    Type("txtM", "96");
    ChooseForm(1); // dew point 96 °F above a 95 °F dry bulb
    ASSERT_EQ(port.Messages().size(), 1u);
    EXPECT_EQ(port.Messages()[0].title, "Error");
    EXPECT_EQ(Answer(), "98.5 gr/lb");
    EXPECT_DOUBLE_EQ(calc->CalcAnswer, 98.5);
    EXPECT_EQ(port.Text("lblM"), "°F DP"); // the box is read in the chosen form

    // The answer shown is of the earlier inputs, and none could be computed
    // from what the boxes hold: paste pastes nothing and says so.
    port.ClearWrites();
    port.ClearMessages();
    calc->cmdPaster_Click();
    EXPECT_TRUE(port.FieldWrites().empty());
    ASSERT_EQ(port.Messages().size(), 1u);
    EXPECT_EQ(port.Messages()[0].text, calctext::kAnswerNotCurrent);
}

struct RangeRow {
    const char* name;
    int option;
    const char* moisture;
};

class CalculatorRangeTest : public CalculatorFixture,
                            public ::testing::WithParamInterface<RangeRow> {};

TEST_P(CalculatorRangeTest, AnswerUnchanged) {
    Start();
    Type("txtM", GetParam().moisture);
    ChooseForm(GetParam().option);
    ASSERT_EQ(port.Messages().size(), 1u);
    EXPECT_EQ(port.Messages()[0].title, "Error");
    EXPECT_EQ(Answer(), "98.5 gr/lb");
    EXPECT_DOUBLE_EQ(calc->CalcAnswer, 98.5);
}

INSTANTIATE_TEST_SUITE_P(OutOfRange, CalculatorRangeTest,
                         ::testing::Values(RangeRow{"WetBulbAboveDryBulb", 0, "96"},
                                           RangeRow{"DewPointAboveDryBulb", 1, "96"},
                                           RangeRow{"MoreThan100PercentRH", 2, "101"},
                                           RangeRow{"MoreThan500Grains", 4, "501"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Boxes that do not hold numbers.

struct BadBoxRow {
    const char* name;
    const char* temperature;
    const char* moisture;
    const char* message;
};

class CalculatorBadBoxTest : public CalculatorFixture,
                             public ::testing::WithParamInterface<BadBoxRow> {};

// An unreadable box is caught before the component is called: there is one Warning naming the box,
// the component's inputs do not change and the typed text stays.
TEST_P(CalculatorBadBoxTest, NamesTheBoxAndComputesNothing) {
    const BadBoxRow& row = GetParam();
    Start();
    const double moistureBefore = psych.MoistureI();
    const double temperatureBefore = psych.TemperatureI();
    Type("txtT", row.temperature);
    Type("txtM", row.moisture);
    calc->cmdCalculate_Click();
    ASSERT_EQ(port.Messages().size(), 1u);
    EXPECT_EQ(port.Messages()[0].title, "Warning");
    EXPECT_EQ(port.Messages()[0].text, row.message);
    EXPECT_EQ(Answer(), "98.5 gr/lb");
    EXPECT_DOUBLE_EQ(calc->CalcAnswer, 98.5);
    // Nothing reached the component.
    EXPECT_EQ(psych.MoistureI(), moistureBefore);
    EXPECT_EQ(psych.TemperatureI(), temperatureBefore);
    // The boxes keep what the user typed.
    EXPECT_EQ(port.Text("txtT"), row.temperature);
    EXPECT_EQ(port.Text("txtM"), row.moisture);
}

// With the default dot as the decimal mark, "7,5" fails as grouping, "1e999" overflows a double
// and a single space counts as empty.
INSTANTIATE_TEST_SUITE_P(
    Boxes, CalculatorBadBoxTest,
    ::testing::Values(BadBoxRow{"EmptyTemperature", "", "75", calctext::kTemperatureNotNumber},
                      BadBoxRow{"WordInTemperature", "warm", "75", calctext::kTemperatureNotNumber},
                      BadBoxRow{"TrailingGarbageInTemperature", "95F", "75",
                                calctext::kTemperatureNotNumber},
                      BadBoxRow{"EmptyMoisture", "95", "", calctext::kMoistureNotNumber},
                      BadBoxRow{"BadGroupingInMoisture", "95", "7,5", calctext::kMoistureNotNumber},
                      BadBoxRow{"OverflowInMoisture", "95", "1e999", calctext::kMoistureNotNumber},
                      BadBoxRow{"BothEmpty", "", " ", calctext::kBothNotNumbers}),
    [](const auto& info) { return std::string(info.param.name); });

// The unit label follows the chosen option even though the calculation stops with a warning.
TEST_F(CalculatorTest, OptionClickWithABadBoxStillShowsTheChosenForm) {
    Start();
    Type("txtM", "");
    ChooseForm(2);
    ASSERT_EQ(port.Messages().size(), 1u);
    EXPECT_EQ(port.Messages()[0].text, calctext::kMoistureNotNumber);
    EXPECT_EQ(port.Text("lblM"), "% RH");
    EXPECT_EQ(Answer(), "98.5 gr/lb");
}

// ---------------------------------------------------------------------------
// Calculate Humidity Ratio after an elevation change

TEST_F(CalculatorTest, CalculateUsesAnElevationJustTyped) {
    // Typing the elevation sets ElevChanged. Calculate first runs the main calculation, which
    // stores 5000 ft and clears the flag, and then computes the answer at that elevation (128.1
    // instead of 98.5 gr/lb).
    Start();
    Type("txtElev", "5000");
    ASSERT_TRUE(form.ElevChanged);
    calc->cmdCalculate_Click();
    EXPECT_EQ(Answer(), "128.1 gr/lb");
    EXPECT_DOUBLE_EQ(form.Case().Elev, 5000);
    EXPECT_FALSE(form.ElevChanged);
    // The next Calc of the main window gives no elevation warning.
    port.ClearMessages();
    Type("txtToa", "51");
    form.CmdCalc_Click();
    for (const MessageRecord& m : port.Messages())
        EXPECT_NE(m.text, text::kElevation);

    // Back at sea level the same reading gives the sea-level answer.
    Type("txtElev", "0");
    calc->cmdCalculate_Click();
    EXPECT_EQ(Answer(), "98.5 gr/lb");
}

// The main calculation warns about the field and the flag stays set, so the next Calculate tries
// the elevation again.
TEST_F(CalculatorTest, UnreadableElevationComputesNothingAndStaysPending) {
    Start();
    Type("txtElev", "high");
    calc->cmdCalculate_Click();
    ASSERT_FALSE(port.Messages().empty()); // the main calculation named the field
    EXPECT_EQ(port.Messages()[0].title, "Warning");
    EXPECT_EQ(Answer(), "98.5 gr/lb");
    EXPECT_TRUE(form.ElevChanged);
    // Once the field reads, the same button uses the new elevation.
    port.ClearMessages();
    Type("txtElev", "5000");
    calc->cmdCalculate_Click();
    EXPECT_EQ(Answer(), "128.1 gr/lb");
    EXPECT_FALSE(form.ElevChanged);
    EXPECT_TRUE(port.Messages().empty());
}

TEST_F(CalculatorTest, CalculateWithoutElevationChangeRunsNoMainCalculation) {
    Start();
    // A typed outside temperature leaves the results stale without touching the elevation, so
    // Calculate must not run the main calculation: Toa stays 50.
    Type("txtToa", "52"); // results stale
    ASSERT_TRUE(port.Enabled("CmdCalc"));
    calc->cmdCalculate_Click();
    EXPECT_TRUE(port.Enabled("CmdCalc")); // still stale: only the panel ran
    EXPECT_DOUBLE_EQ(form.Case().Toa, 50);
    EXPECT_EQ(Answer(), "98.5 gr/lb");
}

// ---------------------------------------------------------------------------
// Paste buttons

struct PasteRow {
    const char* name;
    bool offCoil;
    Control moistureBox;
    Control temperatureBox;
};

class CalculatorPasteTest : public CalculatorFixture,
                            public ::testing::WithParamInterface<PasteRow> {};

// Start() leaves 98.5 gr/lb at a 95 °F dry bulb. Each button writes those two texts into its own
// pair of boxes.
TEST_P(CalculatorPasteTest, CopiesAnswerAndDryBulbThenRecalculates) {
    const PasteRow& row = GetParam();
    Start();
    port.ClearWrites();
    if (row.offCoil)
        calc->cmdPastep_Click();
    else
        calc->cmdPaster_Click();
    // The two boxes receive the texts first, as typing would ...
    ASSERT_GE(port.FieldWrites().size(), 2u);
    EXPECT_EQ(port.FieldWrites()[0], (RecordingForm::Write{row.moistureBox, "98.5"}));
    EXPECT_EQ(port.FieldWrites()[1], (RecordingForm::Write{row.temperatureBox, "95"}));
    // ... then the main calculation runs and leaves the results current.
    EXPECT_FALSE(port.Enabled("CmdCalc"));
    EXPECT_EQ(port.Text("sbrStatus.Panel3"), form.Case().ModelCaption);
}

INSTANTIATE_TEST_SUITE_P(Buttons, CalculatorPasteTest,
                         ::testing::Values(PasteRow{"OffCoil", true, "txtWoa", "txtToa"},
                                           PasteRow{"Return", false, "txtWra", "txtTra"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CalculatorTest, PastedReturnAirIsWhatTheMainCalculationUses) {
    // 95 °F and 98.5 gr/lb lie inside the return/mixed air limits.
    Start();
    calc->cmdPaster_Click();
    EXPECT_DOUBLE_EQ(form.Case().Tra, 95);
    EXPECT_DOUBLE_EQ(form.Case().Wra, 98.5);
    EXPECT_EQ(port.Text("txtWra"), "98.5");
    EXPECT_TRUE(port.Messages().empty());
}

TEST_F(CalculatorTest, PasteCopiesTheTemperatureTextUnchanged) {
    Start();
    // Grains (option 4) with 100 gives exactly 100.0 gr/lb.
    Type("txtM", "100");
    ChooseForm(4);
    EXPECT_EQ(Answer(), "100.0 gr/lb");
    Type("txtT", " 95.0 ");
    port.ClearWrites();
    calc->cmdPaster_Click();
    ASSERT_GE(port.FieldWrites().size(), 2u);
    // The moisture is written as the shortest number text ("100", not "100.0"). The temperature
    // text is copied with its spaces and trailing zero and is still read as 95.
    EXPECT_EQ(port.FieldWrites()[0].text, "100"); // shortest general number form
    EXPECT_EQ(port.FieldWrites()[1].text, " 95.0 ");
    EXPECT_DOUBLE_EQ(form.Case().Tra, 95);
}

TEST_F(CalculatorTest, PasteNeverPastesTheAnswerOfEarlierInputs) {
    struct Row {
        const char* name;
        const char* temperature;
        const char* moisture;
    };
    // Each row changes the panel after the start-up answer (95 °F, 75 °F WB:
    // 98.5 gr/lb) and pastes without pressing Calculate.
    const Row rows[] = {
        {"both boxes: 52 °F with a 50 °F wet bulb", "52", "50"},
        {"the temperature only", "80", "75"},
        {"the moisture only", "95", "60"},
    };
    // Each row builds its own window and component so that it starts from the start-up answer and
    // not from the previous row's paste.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RecordingForm fresh;
        // The component is released through ComponentDeleter when the row ends.
        auto object = std::unique_ptr<hygrovex::_clsHygrovex, ComponentDeleter>(
            HygrovexCreateObject(hygrovex::kClassId));
        RotorForm window(fresh, *object);
        fresh.SetEvents(&window);
        auto calculator = AttachCalculator(window);
        ASSERT_TRUE(window.Form_Load({}, WriteCatalogue()));
        ASSERT_EQ(fresh.Text("lblAnswer"), "98.5 gr/lb");
        fresh.SetText("txtT", row.temperature);
        fresh.SetText("txtM", row.moisture);
        fresh.ClearMessages();
        // No Calculate is pressed. Paste itself must compute from the current boxes, and the label
        // must show that new answer.
        calculator->cmdPaster_Click();

        // The answer pasted is the one the boxes give, as Calculate shows it.
        const DesignCase& c = window.Case();
        EXPECT_NE(c.Wra, 98.5);
        EXPECT_DOUBLE_EQ(c.Wra, calculator->CalcAnswer);
        EXPECT_DOUBLE_EQ(c.Tra, std::stod(row.temperature));
        EXPECT_EQ(fresh.Text("lblAnswer"),
                  common::FormatPattern(c.Wra, "#,##0.0") + calctext::kAnswerUnitIP);
        EXPECT_TRUE(fresh.Messages().empty());
    }
}

TEST_F(CalculatorTest, PasteBeforeAnyAnswerPastesNothing) {
    // A window whose calculator never produced an answer (no start-up seeds).
    const std::string woa = port.Text("txtWoa");
    const std::string toa = port.Text("txtToa");
    calc->cmdPastep_Click();
    calc->cmdPaster_Click();
    ASSERT_EQ(port.Messages().size(), 2u);
    EXPECT_EQ(port.Messages()[0].title, "Warning");
    EXPECT_EQ(port.Messages()[0].text, calctext::kNothingToPaste);
    EXPECT_EQ(port.Text("txtWoa"), woa);
    EXPECT_EQ(port.Text("txtToa"), toa);
    EXPECT_FALSE(calc->HasAnswer());
}

TEST_F(CalculatorTest, PasteAfterOnlyFailedCalculationsPastesNothing) {
    Type("txtT", "95");
    Type("txtM", "abc");
    // Both runs fail, one on an unreadable box and one on a range message, so HasAnswer() stays
    // false and paste has nothing to give.
    calc->RunCalculator(); // box not a number
    Type("txtM", "96");
    calc->RunCalculator(); // range message
    port.ClearMessages();
    calc->cmdPastep_Click();
    ASSERT_EQ(port.Messages().size(), 1u);
    EXPECT_EQ(port.Messages()[0].text, calctext::kNothingToPaste);
    EXPECT_NE(port.Text("txtWoa"), "0");
}

TEST_F(CalculatorTest, AnswerOfTheOtherUnitSystemIsNotPasted) {
    Start(); // 98.5 gr/lb
    // The unit system changes and the next calculation cannot run.
    form.Case().SIUnits = true;
    Type("txtM", "");
    calc->RunCalculator();
    port.ClearMessages();
    const std::string wra = port.Text("txtWra");
    calc->cmdPaster_Click();
    ASSERT_EQ(port.Messages().size(), 1u);
    EXPECT_EQ(port.Messages()[0].text, calctext::kNothingToPaste);
    EXPECT_EQ(port.Text("txtWra"), wra);
}

// ---------------------------------------------------------------------------
// The Main Units dialog's reset, in the dialog's order.

// OK of the Main Units dialog, as the window and kestrix-cli run it.
void ConfirmMainUnits(RotorForm& form, modCalculator& calc, bool si) {
    // ApplyMainUnits receives the calculator's reset and rerun as callbacks, as the dialog's OK
    // supplies them.
    form.ApplyMainUnits(si,
                   {[&calc](bool toSI) { calc.ResetCalculatorForUnits(toSI); },
                    [&calc] { calc.RunCalculator(); }});
}

struct ResetRow {
    const char* name;
    bool startSI;
    bool confirmSI;
    const char* temperature;
    const char* moisture;
    const char* unit;
    const char* answer;
};

class CalculatorUnitResetTest : public CalculatorFixture,
                                public ::testing::WithParamInterface<ResetRow> {};

// Option 2 is chosen before the dialog to show that OK always returns to wet bulb, with seeds of
// 75 and 60 kept in °F whatever system is shown.
TEST_P(CalculatorUnitResetTest, ResetsToWetBulbSeeds) {
    const ResetRow& row = GetParam();
    Start(row.startSI);
    Type("txtM", "40");
    ChooseForm(2); // another form chosen before the dialog
    ConfirmMainUnits(form, *calc, row.confirmSI);
    EXPECT_EQ(port.Text("txtT"), row.temperature);
    EXPECT_EQ(port.Text("txtM"), row.moisture);
    EXPECT_EQ(port.Text("lblM"), row.unit);
    EXPECT_EQ(Answer(), row.answer);
    EXPECT_DOUBLE_EQ(calc->CalcTempSeed, 75);
    EXPECT_DOUBLE_EQ(calc->CalcMoistSeed, 60);
    EXPECT_EQ(calc->CalcUnitIndex, 0);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(port.Checked(ctl::optUnits(i)), i == 0);
}

// The seeds are shown converted and with one decimal: 75 °F is 23.9 °C and 60 °F is 15.6 °C. In
// inch-pound they read "75.0" and "60.0", unlike the start-up "95".
INSTANTIATE_TEST_SUITE_P(MainUnits, CalculatorUnitResetTest,
                         ::testing::Values(ResetRow{"InchPoundToMetric", false, true, "23.9",
                                                    "15.6", "°C WB", "7.6 g/kg"},
                                           ResetRow{"InchPoundAgain", false, false, "75.0", "60.0",
                                                    "°F WB", "53.2 gr/lb"},
                                           ResetRow{"MetricToInchPound", true, false, "75.0",
                                                    "60.0", "°F WB", "53.2 gr/lb"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// The user's number format: comma decimal point, dot grouping.

TEST_F(CalculatorTest, CommaDecimalLocaleSeedsReadsAndPastes) {
    // Comma as the decimal mark and dot as the grouping mark, set before Start() so the seeds are
    // formatted with them.
    port.SetSeparators(",", ".");
    Start(true);
    EXPECT_EQ(port.Text("txtM"), "23,9");
    EXPECT_EQ(Answer(), "14,1 g/kg");
    EXPECT_TRUE(port.Messages().empty());
    port.ClearWrites();
    calc->cmdPaster_Click();
    ASSERT_GE(port.FieldWrites().size(), 2u);
    EXPECT_EQ(port.FieldWrites()[0].text, "14,1");
    // The case stores grains: 14.1 g/kg times 7 gr/lb per g/kg is 98.7.
    EXPECT_NEAR(form.Case().Wra, 14.1 * 7, 1e-6); // read back as 14.1 g/kg
    EXPECT_EQ(port.Text("txtWra"), "14,1");
    Type("txtM", "0,01");
    ChooseForm(3);
    EXPECT_EQ(Answer(), "10,0 g/kg");
    // A metric reset shows the converted seeds with the comma as well.
    calc->ResetCalculatorForUnits(true);
    EXPECT_EQ(port.Text("txtT"), "23,9");
    EXPECT_EQ(port.Text("txtM"), "15,6");
}

} // namespace
} // namespace kestrix::testing
