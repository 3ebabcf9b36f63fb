// The runner against kestrix-cli calc's own session: every run equals the
// session that types the same values, runs the Calc command, picks the model
// in the list and calculates again.
#include "CaseRunner.h"

#include "CalcOptions.h"
#include "HeadlessForm.h"
#include "ShownWindow.h"
#include "Texts.h"
#include "common/NumberText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace kestrix::analysis {
namespace {

using cli::CalcOptions;
using cli::CalcSession;
using cli::ShownWindow;

// The start-up options of a session: the unit flags and the shipped catalogue, with no typed
// values and no model, so a session on them runs the case the window opens with.
CalcOptions Options(bool si, bool acfm) {
    CalcOptions o;
    o.si = si;
    o.acfm = acfm;
    o.catalogue = KESTRIX_SHIPPED_CATALOGUE;
    return o;
}

// The text typed into a control for v. The rows keep to the display's decimals, so this text reads
// back as the same number.
std::string Text(double v) {
    return common::PlainNumberText(v);
}

// A case of the suite. model "list:last" is resolved at run time, and corrected is what the
// runner's outcome must report.
struct Row {
    const char* name;
    bool si;
    bool acfm;
    InputValues values; // toa woa tra wra vsa vra elev, units in force
    const char* model;  // empty: the model the sizing picks
    bool corrected;
};

// Rows typed with at most the display's decimals, so the command's second
// run reads back exactly the values its first run showed.
const Row kRows[] = {
    {"design_point", false, false, {50, 51.8, 75, 65, 600, 600, 0}, "", false},
    {"humid_summer", false, false, {55, 60, 78, 80, 2400, 2000, 500}, "", false},
    {"other_model", false, false, {52, 55, 76, 70, 2400, 2400, 0}, "list:last", false},
    {"toa_above_limit", false, false, {65, 60, 80, 70, 1500, 1500, 0}, "", true},
    {"tra_above_limit", false, false, {55, 50, 105, 70, 1500, 1500, 0}, "", true},
    {"oa_supersaturated", false, false, {40, 40, 90, 138, 3000, 3000, 0}, "", true},
    {"condensing", false, false, {45, 44, 60, 70, 3000, 3000, 0}, "", false},
    {"si_units", true, false, {12, 8.5, 24, 9.3, 3400, 3000, 150}, "", false},
    {"actual_volumes", false, true, {50, 51.8, 75, 65, 1200, 1100, 3000}, "", false},
    {"si_actual_volumes", true, true, {11, 7.6, 23, 8.9, 2000, 2200, 600}, "", false},
};

// One instance per row of kRows. Each compares a runner against a command session and against the
// window's shown texts.
class RunnerAgreesWithCalc : public ::testing::TestWithParam<Row> {};

// Three parties are built. The command (typed values, Calc, model) gives want. ShownWindow gives
// the texts the window shows. A runner made from the start-up session gives got.
TEST_P(RunnerAgreesWithCalc, SameCaseAndShownTexts) {
    const Row& row = GetParam();

    // The command: typed values, Calc, the pick, Calc.
    CalcOptions first = Options(row.si, row.acfm);
    for (std::size_t i = 0; i < kInputs.size(); ++i)
        first.typed.emplace_back(kInputFields[i].control, Text(row.values[i]));
    std::string model = row.model;
    // "list:last" needs a sizing run of the typed values first. The last of at least two listed
    // models becomes the model the command picks.
    if (model == "list:last") {
        CalcSession sizing(first, "calc");
        ASSERT_EQ(sizing.Run(), 0);
        const std::vector<std::string> listed = sizing.List().entries;
        ASSERT_GE(listed.size(), 2u);
        model = listed.back();
    }
    // first is copied, so the sizing options stay without a model.
    CalcOptions options = first;
    if (!model.empty()) {
        options.model = model;
        options.haveModel = true;
    }
    CalcSession command(options, "calc");
    ASSERT_EQ(command.Run(), 0);
    const DesignCase& want = command.Case();
    // What the window shows for the same steps.
    ShownWindow shown(options, "calc", command.NumberSeparators());
    ASSERT_EQ(shown.Run(), 0);

    // The runner from the start-up case in the same units.
    CalcOptions start = Options(row.si, row.acfm);
    // The runner starts from the start-up case, not the typed one, so it must reach the command's
    // case from row.values alone.
    CalcSession window(start, "calc");
    ASSERT_EQ(window.Run(), 0);
    CaseRunner runner(window.Case(), window.Component());
    // The runner fixes the model the command ended with, whether it was sized or picked, so the
    // two sides calculate with the same one.
    ASSERT_TRUE(runner.UseModel(want.ModelName));
    const RunOutcome outcome = runner.Run(row.values);
    ASSERT_TRUE(outcome.valid);
    EXPECT_EQ(outcome.corrected, row.corrected);
    const DesignCase& got = runner.Case();

    EXPECT_EQ(got.ModelName, want.ModelName);
    // Member pointers let one loop compare each result field. EXPECT_EQ on doubles demands the
    // exact same value, and the streamed name tells which field differs.
    const struct {
        const char* name;
        double DesignCase::*member;
    } kFields[] = {
        {"Toa", &DesignCase::Toa},     {"Woa", &DesignCase::Woa},
        {"Tra", &DesignCase::Tra},     {"Wra", &DesignCase::Wra},
        {"Vsa", &DesignCase::Vsa},     {"Vra", &DesignCase::Vra},
        {"Elev", &DesignCase::Elev},   {"Tsa", &DesignCase::Tsa},
        {"Wsa", &DesignCase::Wsa},     {"Tea", &DesignCase::Tea},
        {"Wea", &DesignCase::Wea},     {"WBsa", &DesignCase::WBsa},
        {"WBea", &DesignCase::WBea},   {"MoistRate", &DesignCase::MoistRate},
        {"HeatS", &DesignCase::HeatS}, {"HeatL", &DesignCase::HeatL},
        {"HeatT", &DesignCase::HeatT}, {"CondS", &DesignCase::CondS},
        {"CondE", &DesignCase::CondE}, {"VelSa", &DesignCase::VelSa},
        {"VelEa", &DesignCase::VelEa}, {"DPs", &DesignCase::DPs},
        {"DPr", &DesignCase::DPr},
    };
    for (const auto& f : kFields)
        EXPECT_EQ(got.*(f.member), want.*(f.member)) << f.name;
    EXPECT_EQ(got.Frost, want.Frost);
    // The condensing row must also really condense, with a CondE above 1.
    if (std::string(row.name) == "condensing") {
        EXPECT_GT(got.CondE, 1.0);
    }
    // Each control is made from its name. The runner's text for it must equal what the shown
    // window's port holds.
    for (const Control label : std::initializer_list<Control>{
             "lblTsa", "lblWsa", "lblTea", "lblWea", "lbldWh", "lblHeatT", "lblVels", "lblDPs",
             "sbrStatus.Panel3", "txtVsa"})
        EXPECT_EQ(runner.Shown(label), shown.Port().Text(label)) << label.Name();
}

// The row names are already valid test names, so they are used as they stand.
INSTANTIATE_TEST_SUITE_P(Rows, RunnerAgreesWithCalc, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

// One start-up session in IP units with standard volumes. SetUp fails the test unless its Run
// returns 0.
class RunnerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(window_.Run(), 0); }
    CalcOptions options_ = Options(false, false);
    CalcSession window_{options_, "calc"};
};

// A fresh runner lists what the session lists and holds the model the session sized.
TEST_F(RunnerTest, SizesTheBaseCaseAndFixesAnyCatalogueModel) {
    CaseRunner runner(window_.Case(), window_.Component());
    EXPECT_EQ(runner.ListedModels(), window_.List().entries);
    EXPECT_EQ(runner.SizedModel(), window_.Case().ModelName);
    EXPECT_EQ(runner.Model(), runner.SizedModel());

    const std::vector<std::string> all = runner.CatalogueModels();
    ASSERT_GE(all.size(), 3u);
    // An unknown model is refused and leaves the sized model in place.
    EXPECT_FALSE(runner.UseModel("NO-SUCH-MODEL"));
    EXPECT_EQ(runner.Model(), runner.SizedModel());
    // A model far from the supply volume stays fixed: no sizing, no fallback.
    ASSERT_TRUE(runner.UseModel(all.back()));
    const RunOutcome o = runner.Run(runner.BaseInputs());
    ASSERT_TRUE(o.valid);
    EXPECT_EQ(runner.Case().ModelName, all.back());
    EXPECT_EQ(runner.Case().Vsa, window_.Case().Vsa);
    for (const core::Warning& w : o.warnings) {
        EXPECT_NE(w.code, core::Code::NoMatchMin);
        EXPECT_NE(w.code, core::Code::NoMatchMax);
    }
}

// Each bad value runs from the good row with one input changed. The run must be invalid, its first
// message must name the field, and the last good results and texts must stay.
TEST_F(RunnerTest, BadValuesFailWithTheFieldsWarningAndKeepTheLastResults) {
    CaseRunner runner(window_.Case(), window_.Component());
    InputValues good = runner.BaseInputs();
    ASSERT_TRUE(runner.Run(good).valid);
    const double tsa = runner.Case().Tsa;
    const std::string shown = runner.Shown("lblTsa");

    const struct {
        const char* name;
        Input input;
        double value;
        std::string message;
    } kBad[] = {
        {"nan", Input::Toa, std::nan(""),
         std::string("Off-coil air temperature") + text::kMustBeNumber},
        {"negative_moisture", Input::Wra, -1,
         std::string("Return/mixed air moisture") + text::kMustNotBeNegative},
        {"zero_volume", Input::Vsa, 0, std::string("Supply air volume") + text::kMustBePositive},
        {"elevation", Input::Elev, 30000, text::kElevationRangeIp},
    };
    for (const auto& b : kBad) {
        InputValues v = good;
        // InputValues is indexed by the Input enumerator's value.
        v[static_cast<std::size_t>(b.input)] = b.value;
        const RunOutcome o = runner.Run(v);
        EXPECT_FALSE(o.valid) << b.name;
        // The first message of the failed run is the field's own message.
        const std::vector<std::string> messages = RunMessages(o, {});
        ASSERT_FALSE(messages.empty()) << b.name;
        EXPECT_EQ(messages.front(), b.message) << b.name;
        EXPECT_EQ(runner.Case().Tsa, tsa) << b.name;
        EXPECT_EQ(runner.Shown("lblTsa"), shown) << b.name;
    }
    // A good row after bad ones gives the same results as before them.
    ASSERT_TRUE(runner.Run(good).valid);
    EXPECT_EQ(runner.Case().Tsa, tsa);
}

// Row b needs correcting. Running a again after b must give what a gave alone, and b's messages
// must repeat.
TEST_F(RunnerTest, RowsDoNotDependOnTheRowsBefore) {
    CaseRunner runner(window_.Case(), window_.Component());
    const InputValues a = {55, 60, 78, 80, 900, 800, 0};
    const InputValues b = {65, 130, 100, 150, 700, 700, 4000};
    ASSERT_TRUE(runner.Run(a).valid);
    const DesignCase alone = runner.Case();
    const RunOutcome ob = runner.Run(b);
    ASSERT_TRUE(ob.valid);
    EXPECT_TRUE(ob.corrected);
    const RunOutcome again = runner.Run(a);
    ASSERT_TRUE(again.valid);
    EXPECT_EQ(runner.Case().Tsa, alone.Tsa);
    EXPECT_EQ(runner.Case().Wsa, alone.Wsa);
    EXPECT_EQ(runner.Case().HeatT, alone.HeatT);
    // Warnings that depend on the run only, not on the previous row, repeat.
    EXPECT_EQ(RunMessages(runner.Run(b), {}), RunMessages(ob, {}));
}

} // namespace
} // namespace kestrix::analysis
