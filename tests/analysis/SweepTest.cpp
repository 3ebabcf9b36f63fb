// Sweeps: the range an input is stepped over, points that equal kestrix-cli
// calc at the same input, points without results, and the command's usage
// errors.
#include "AnalysisTestSupport.h"

#include "CsvText.h"
#include "MoistAir.h"
#include "PickedRun.h"
#include "Sweep.h"
#include "Texts.h"
#include "Units.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

namespace kestrix::analysis {
namespace {

using test::Options;
using test::Session;
using test::TypedCase;

// Each row parses a range text and checks the parsed input, the point count, the first and last
// values and the ascending order. The count is (end − start) / step + 1, with a last step that
// passes the end dropped. For example elev=0:1000:300 gives 0, 300, 600 and 900, so 4 points,
// because 1200 is past 1000. The wra row, with 10000 points, sits at the largest count accepted.
TEST(SweepRange, ReadsNameStartEndStep) {
    const struct {
        const char* name;
        const char* text;
        Input input;
        std::size_t count;
        double first, last;
    } kRows[] = {
        {"five_degree_steps", "toa=40:90:5", Input::Toa, 11, 40, 90},
        {"name_in_any_case", "VSA=1000:1000:100", Input::Vsa, 1, 1000, 1000},
        {"end_between_steps", "elev=0:1000:300", Input::Elev, 4, 0, 900},
        {"tenths_land_on_the_end", "tra=-10:10:0.1", Input::Tra, 201, -10, 10},
        {"the_most_points", "wra=0:9999:1", Input::Wra, 10000, 0, 9999},
        {"signed_numbers", "woa=+1e1:2e1:2.5", Input::Woa, 5, 10, 20},
    };
    for (const auto& row : kRows) {
        SCOPED_TRACE(row.name);
        // The parse result is a variant: a SweepRange on success, or the message text on refusal,
        // which the assertion prints when a row fails.
        const auto parsed = ParseSweepRange(row.text);
        ASSERT_TRUE(std::holds_alternative<SweepRange>(parsed)) << std::get<std::string>(parsed);
        const SweepRange& range = std::get<SweepRange>(parsed);
        EXPECT_EQ(range.input, row.input);
        const std::vector<double> values = SweepValues(range);
        ASSERT_EQ(values.size(), row.count);
        EXPECT_EQ(values.front(), row.first);
        EXPECT_EQ(values.back(), row.last);
        // The values must come out ascending because the later plot and CSV checks read the points
        // in this order.
        EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
        // Every value reads as typed: start + i × step to twelve digits.
        for (std::size_t i = 0; i < values.size(); ++i) {
            // The expected value is start + i × step rounded to six decimals, printed as plain
            // text and read back. Equality holds only if SweepValues gives the typed value rather
            // than an accumulated sum. For example, in tra=-10:10:0.1 the value at i = 3 must be
            // exactly -9.7.
            const double want = std::stod(common::PlainNumberText(
                std::round((range.start + static_cast<double>(i) * range.step) * 1e6) / 1e6));
            EXPECT_EQ(values[i], want) << i;
        }
    }
}

// Each row must be refused with exactly this message. The rows show the parser's order of
// splitting. "toa=40:90" fails the NAME=START:END:STEP shape, but in "toa=40:90:5:1" everything
// after the second colon is taken as the step. In the tiny_step row the point count would be about
// 1e300, and the row still expects the count message rather than an attempt to build that many
// values.
TEST(SweepRange, RefusesBadRangesWithAClearMessage) {
    const struct {
        const char* name;
        const char* text;
        const char* message;
    } kRows[] = {
        {"unknown_name", "rh=1:2:1",
         "unknown input 'rh'; one of toa, woa, tra, wra, vsa, vra, elev"},
        {"zero_step", "toa=40:90:0", "the step must be greater than zero (0)"},
        {"negative_step", "toa=90:40:-5", "the step must be greater than zero (-5)"},
        {"end_before_start", "toa=90:40:5", "the end (40) is before the start (90)"},
        {"too_many_points", "vsa=0:10000:1",
         "the range gives more than 10000 points; use a larger step"},
        {"tiny_step", "toa=0:1:1e-300",
         "the range gives more than 10000 points; use a larger step"},
        {"not_a_number", "toa=40:ninety:5", "the end 'ninety' is not a number"},
        {"infinite", "toa=40:inf:5", "the end 'inf' is not a number"},
        {"empty_start", "toa=:90:5", "the start '' is not a number"},
        {"comma_decimal", "toa=40,5:90:5", "the start '40,5' is not a number"},
        {"missing_step", "toa=40:90",
         "expected NAME=START:END:STEP, as toa=40:90:5 (not 'toa=40:90')"},
        {"extra_part", "toa=40:90:5:1", "the step '5:1' is not a number"},
        {"no_equals", "toa", "expected NAME=START:END:STEP, as toa=40:90:5 (not 'toa')"},
    };
    for (const auto& row : kRows) {
        // On refusal the variant must hold the string alternative; the row name is streamed
        // because this loop has no SCOPED_TRACE.
        const auto parsed = ParseSweepRange(row.text);
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << row.name;
        EXPECT_EQ(std::get<std::string>(parsed), row.message) << row.name;
    }
}

// This fixture is parameterised over the typed cases in kCases, one instantiation per case.
class SweepAgreesWithCalc : public ::testing::TestWithParam<TypedCase> {};

// Each point equals calc with the varied value typed and the model picked,
// wherever the model is in that run's list.
TEST_P(SweepAgreesWithCalc, EveryPointAsCalcAtTheSameInput) {
    const TypedCase& tc = GetParam();
    // The base session runs calc on the typed case and must succeed. The runner is then built from
    // its design case and component, and the sized model name is the one every sweep below asks
    // for.
    Session base(Options(tc));
    ASSERT_EQ(base.status, 0);
    CaseRunner runner(base.calc.Case(), base.calc.Component());
    const std::string model = base.calc.Case().ModelName;
    // Indices follow the Input order toa, woa, tra, wra, vsa, vra, elev, so values[0], values[3]
    // and values[6] are toa, wra and elev. In the IP case toa 50 gives 46:54:2, which is 5 points;
    // wra 65 gives 64:66:0.5, also 5 points; elev gives 0:900:300, which is 4 points.
    const struct {
        Input input;
        double start, end, step;
    } kRanges[] = {
        {Input::Toa, tc.values[0] - 4, tc.values[0] + 4, 2},
        {Input::Wra, tc.values[3] - 1, tc.values[3] + 1, 0.5},
        {Input::Elev, tc.values[6], tc.values[6] + 900, 300},
        // Across the off-coil limit: clamped to a value the field shows
        // exactly in IP, to one it rounds in SI.
        {Input::Toa, tc.si ? 14.0 : 58.0, tc.si ? 18.0 : 64.0, tc.si ? 1.0 : 2.0},
    };
    std::size_t compared = 0;
    for (const auto& r : kRanges) {
        const SweepRange range{r.input, r.start, r.end, r.step};
        // Only the sized model is requested, so the point list holds one point per swept value.
        const SweepResult sweep = RunSweep(runner, range, {model});
        ASSERT_EQ(sweep.points.size(), SweepValues(range).size());
        for (const SweepPoint& p : sweep.points) {
            SCOPED_TRACE(std::string(InputName(r.input)) + "=" + common::PlainNumberText(p.value));
            // Every point in these ranges is expected to have a result, even those beyond the
            // off-coil limit, where the result is corrected rather than refused.
            ASSERT_TRUE(p.row.valid);
            EXPECT_EQ(p.row.model, model);
            // The comparison case is the typed case with only the varied field replaced, run
            // through calc again as if a user had typed that value.
            TypedCase at = tc;
            at.values[static_cast<std::size_t>(r.input)] = p.value;
            Session sized(Options(at));
            ASSERT_EQ(sized.status, 0);
            const auto listed = sized.calc.List().entries;
            // When the sized model is not in calc's list at this input, calc cannot be asked for
            // it, so the point is skipped. The compared counter keeps track of how many points
            // were still checked.
            if (std::find(listed.begin(), listed.end(), model) == listed.end())
                continue;
            Session picked(Options(at, model));
            ASSERT_EQ(picked.status, 0);
            const DesignCase& want = picked.calc.Case();
            // Each row result is compared with exact equality and no tolerance, so the sweep must
            // reproduce calc's numbers bit for bit.
            for (std::size_t f = 0; f < kRowResultCount; ++f)
                EXPECT_EQ(p.row.values[f], ResultValue(want, kRowResults[f]))
                    << Info(kRowResults[f]).key;
            ++compared;
        }
    }
    // At least eight points must actually have been compared, so that skipping unlisted models
    // cannot empty the test.
    EXPECT_GE(compared, 8u);
}

// The seven values follow the Input order, which makes values[t + 1] the moisture paired with the
// dry bulb at index t.
const TypedCase kCases[] = {
    {"ip_standard", false, false, {50, 51.8, 75, 65, 2400, 2200, 0}},
    {"si_actual", true, true, {11, 7.6, 23, 8.9, 2000, 2200, 600}},
};
// The generated test names come from each case's name field.
INSTANTIATE_TEST_SUITE_P(Cases, SweepAgreesWithCalc, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Sweep, EveryListedModelInListOrderAndPointsWithoutResults) {
    Session base(Options(kCases[0]));
    ASSERT_EQ(base.status, 0);
    CaseRunner runner(base.calc.Case(), base.calc.Component());
    // At least two listed models are needed so that the per-model grouping of points below is
    // actually tested.
    const std::vector<std::string> listed = runner.ListedModels();
    ASSERT_GE(listed.size(), 2u);

    // A supply volume of zero has no result; above the limit the off-coil
    // temperature is corrected.
    const SweepResult volumes = RunSweep(runner, {Input::Vsa, 0, 2000, 1000}, listed);
    ASSERT_EQ(volumes.models, listed);
    ASSERT_EQ(volumes.points.size(), 3 * listed.size());
    for (std::size_t m = 0; m < listed.size(); ++m) {
        const SweepPoint& zero = volumes.points[3 * m];
        EXPECT_EQ(zero.row.model, listed[m]);
        EXPECT_FALSE(zero.row.valid);
        // A point with no result keeps NaN results, and its first message names the supply air
        // volume with the shared must-be-positive text.
        EXPECT_TRUE(std::isnan(zero.row.Value(Result::Tsa)));
        ASSERT_FALSE(zero.row.messages.empty());
        EXPECT_EQ(zero.row.messages.front(),
                  std::string("Supply air volume") + text::kMustBePositive);
        EXPECT_TRUE(volumes.points[3 * m + 1].row.valid);
        EXPECT_TRUE(volumes.points[3 * m + 2].row.valid);
    }
    // An empty model list means only the runner's sized model is swept. The range 60:70:10 gives
    // two points, and only the one at 70 crosses the limit and is corrected while staying valid.
    const SweepResult hot = RunSweep(runner, {Input::Toa, 60, 70, 10}, {});
    ASSERT_EQ(hot.points.size(), 2u);
    EXPECT_EQ(hot.models, std::vector<std::string>{runner.SizedModel()});
    EXPECT_FALSE(hot.points[0].row.corrected);
    EXPECT_TRUE(hot.points[1].row.corrected);
    EXPECT_TRUE(hot.points[1].row.valid);
    // Unknown models are left out; the runner keeps its model.
    EXPECT_TRUE(RunSweep(runner, {Input::Toa, 50, 50, 1}, {"NO-SUCH"}).points.empty());
    EXPECT_EQ(runner.Model(), runner.SizedModel());
}

// A dry bulb swept with a hold: every point runs with the moisture that keeps
// the base state's moisture, relative humidity or dew point, in both unit
// systems, for the off-coil and the return/mixed air.
TEST(SweepHold, EachPointRunsWithTheMoistureThatKeepsTheHeldValue) {
    // Each row sweeps a dry bulb under a hold and checks the text naming the held value, the
    // moisture chosen for each point, and each point's results against a direct run.
    const struct {
        const char* name;
        const TypedCase& base;
        Input input;
        double start, end, step;
        Hold hold;
        const char* heldText;
    } kRows[] = {
        {"off_coil_rh_ip", kCases[0], Input::Toa, 40, 58, 3, Hold::RelHumidity,
         "Relative humidity held at 97.0 %"},
        {"off_coil_dp_ip", kCases[0], Input::Toa, 40, 58, 3, Hold::DewPoint,
         "Dew point held at 49.2 °F"},
        {"off_coil_w_ip", kCases[0], Input::Toa, 40, 58, 3, Hold::Moisture,
         "Off-coil moisture held at 51.8 gr/lb"},
        {"return_rh_ip", kCases[0], Input::Tra, 65, 85, 5, Hold::RelHumidity,
         "Relative humidity held at 50.3 %"},
        {"off_coil_rh_si", kCases[1], Input::Toa, 6, 14, 2, Hold::RelHumidity,
         "Relative humidity held at 86.6 %"},
        {"return_dp_si", kCases[1], Input::Tra, 18, 28, 2.5, Hold::DewPoint,
         "Dew point held at 11.2 °C"},
    };
    for (const auto& row : kRows) {
        SCOPED_TRACE(row.name);
        Session base(Options(row.base));
        ASSERT_EQ(base.status, 0);
        CaseRunner runner(base.calc.Case(), base.calc.Component());
        const SweepResult sweep =
            RunSweep(runner, {row.input, row.start, row.end, row.step, row.hold}, {});
        const bool si = row.base.si;
        // The psychrometric helpers work in °F, gr/lb and feet, so SI elevation, temperature and
        // moisture are converted before pressure and humidity are computed.
        const double P = FitPressure(si ? MetresToFt(row.base.values[6]) : row.base.values[6]);
        // t indexes the varied dry bulb and t + 1 its paired moisture, for both toa/woa and
        // tra/wra.
        const auto t = static_cast<std::size_t>(row.input);
        const auto toF = [si](double v) { return si ? CelsiusToF(v) : v; };
        const auto toGrlb = [si](double v) { return si ? GkgToGrlb(v) : v; };
        const double t0 = toF(row.base.values[t]);
        const double w0 = toGrlb(row.base.values[t + 1]);
        // HeldText is called with an empty second argument and must match the row's text, which
        // includes the rounded held value and its unit.
        EXPECT_EQ(HeldText(sweep, {}), row.heldText);
        ASSERT_EQ(sweep.points.size(), SweepValues(sweep.range).size());
        for (const SweepPoint& p : sweep.points) {
            SCOPED_TRACE(p.value);
            const double w = toGrlb(p.moisture);
            // Moisture and dew-point holds both leave the moisture unchanged to 1e-9. A
            // relative-humidity hold instead has to give the same RH at each point's own dry bulb
            // as the base state had at its own.
            switch (row.hold) {
            case Hold::Moisture:
            case Hold::DewPoint:
                // At one pressure the dew point follows from the moisture.
                EXPECT_NEAR(w, w0, 1e-9);
                EXPECT_NEAR(DewPoint(w, P), DewPoint(w0, P), 1e-9);
                break;
            case Hold::RelHumidity:
                EXPECT_NEAR(RelHumidity(P, w, toF(p.value)), RelHumidity(P, w0, t0), 1e-9);
                break;
            }
            ASSERT_TRUE(p.row.valid) << JoinMessages(p.row.messages);
            // The point is the run of that dry bulb and moisture.
            InputValues at = AsFieldsShow(runner.BaseInputs(), {});
            at[t] = p.value;
            at[t + 1] = p.moisture;
            runner.UseModel(sweep.models[0]);
            const ResultRow want = RowFromRun(runner, RunAsPicked(runner, at, {}));
            // The whole value array is compared exactly, so the sweep must use the very same run
            // path as this direct call.
            EXPECT_EQ(p.row.values, want.values);
        }
    }
}

// The design case off the coil is at 97 % RH: swept at its moisture, every
// colder point is supersaturated and corrected; at its relative humidity none
// is, and the design dry bulb runs with the design moisture exactly.
TEST(SweepHold, ConstantRelativeHumidityKeepsColderPointsUncorrected) {
    Session base(Options(kCases[0]));
    ASSERT_EQ(base.status, 0);
    CaseRunner runner(base.calc.Case(), base.calc.Component());
    // The lambda counts corrected points over 40:58:1, which is 19 dry bulbs, under the given
    // hold.
    const auto corrected = [&](Hold hold) {
        std::size_t n = 0;
        for (const SweepPoint& p : RunSweep(runner, {Input::Toa, 40, 58, 1, hold}, {}).points)
            n += p.row.corrected;
        return n;
    };
    // Holding the design moisture makes at least nine of the colder points supersaturated. Holding
    // the RH keeps every point at 97 % or below, so none is corrected.
    EXPECT_GE(corrected(Hold::Moisture), 9u);
    EXPECT_EQ(corrected(Hold::RelHumidity), 0u);
    // Above the boiling point no air holds 97 % RH: the point has no result
    // and says why.
    const SweepResult hot = RunSweep(runner, {Input::Toa, 215, 215, 1, Hold::RelHumidity}, {});
    ASSERT_EQ(hot.points.size(), 1u);
    EXPECT_FALSE(hot.points[0].row.valid);
    EXPECT_TRUE(std::isnan(hot.points[0].moisture));
    EXPECT_EQ(hot.points[0].row.messages,
              std::vector<std::string>{"no air at 215.0 °F holds 97.0 % relative humidity at "
                                       "the case's elevation"});
    // At the design dry bulb the moisture is taken as the design value itself, with exact
    // equality, rather than recomputed from the RH.
    const SweepResult sweep = RunSweep(runner, {Input::Toa, 50, 50, 1, Hold::RelHumidity}, {});
    ASSERT_EQ(sweep.points.size(), 1u);
    EXPECT_EQ(sweep.points[0].moisture, 51.8);
}

// The CSV is in one unit system, inch-pound, whatever the units in force:
// the varied value and the moisture beside it converted from SI, every
// column with a unit naming it ("toa [°F]", "Tsa [°F]", "Area [ft²]"), the
// results the design case's values at full precision.
TEST(SweepCsv, TheUnitsInForceWithTheUnitInEveryHeading) {
    // Each row sweeps two points and checks the CSV heading's leading columns, the supply dry bulb
    // and total heat headings, and the converted cells.
    const struct {
        const char* name;
        const TypedCase& base;
        SweepRange range;
        std::vector<std::string> leading; // the heading's first columns
        double firstValue;                // the first point's, units in force
        const char* tsa;                  // the supply dry bulb's heading
        const char* heatT;                // and the total heat's
    } kRows[] = {
        {"ip_dry_bulb",
         kCases[0],
         {Input::Toa, 40, 50, 10, Hold::RelHumidity},
         {"toa [°F]", "woa [gr/lb]", "ModelName", "Depth [mm]", "Area [ft²]"},
         40,
         "Tsa [°F]",
         "HeatT [BTU/h]"},
        {"si_dry_bulb",
         kCases[1],
         {Input::Tra, 20, 25, 5, Hold::RelHumidity},
         {"tra [°C]", "wra [g/kg]", "ModelName", "Depth [mm]", "Area [m²]", "VelS [am/s]"},
         20,
         "Tsa [°C]",
         "HeatT [W]"},
        {"si_actual_volume",
         kCases[1],
         {Input::Vsa, 1699, 3398, 1699},
         {"vsa [acmh]", "ModelName"},
         1699,
         "Tsa [°C]",
         "HeatT [W]"},
        {"si_elevation",
         kCases[1],
         {Input::Elev, 0, 304.8, 304.8},
         {"elev [m]", "ModelName"},
         0,
         "Tsa [°C]",
         "HeatT [W]"},
    };
    for (const auto& row : kRows) {
        SCOPED_TRACE(row.name);
        Session base(Options(row.base));
        ASSERT_EQ(base.status, 0);
        CaseRunner runner(base.calc.Case(), base.calc.Component());
        const SweepResult sweep = RunSweep(runner, row.range, {});
        // With two points the CSV must have three lines: the heading and one line per point.
        ASSERT_EQ(sweep.points.size(), 2u);
        // The cells before the messages (the last column) hold no comma.
        std::vector<std::vector<std::string>> lines;
        // The lines are split on every comma. This gives correct cells up to the last column,
        // because only the final messages cell may contain commas.
        std::istringstream csv(SweepCsv(sweep));
        for (std::string line; std::getline(csv, line);) {
            std::vector<std::string> cells;
            std::istringstream in(line);
            for (std::string cell; std::getline(in, cell, ',');)
                cells.push_back(cell);
            lines.push_back(cells);
        }
        ASSERT_EQ(lines.size(), 3u);
        const std::vector<std::string>& heading = lines[0];
        ASSERT_GE(heading.size(), row.leading.size());
        EXPECT_EQ(std::vector<std::string>(heading.begin(),
                                           heading.begin() + static_cast<long>(row.leading.size())),
                  row.leading);
        // column returns heading.size() when the name is absent, so the assertions that follow
        // require each named heading to be present.
        const auto column = [&heading](const std::string& name) {
            return static_cast<std::size_t>(std::find(heading.begin(), heading.end(), name) -
                                            heading.begin());
        };
        ASSERT_LT(column(row.tsa), heading.size());
        ASSERT_LT(column(row.heatT), heading.size());
        ASSERT_LT(column("Frost"), heading.size());
        EXPECT_EQ(heading.back(), "messages");
        // Exactly five headings carry no bracketed unit, and every other column must have one.
        EXPECT_EQ(
            std::count_if(heading.begin(), heading.end(),
                          [](const std::string& h) { return h.find('[') != std::string::npos; }),
            static_cast<long>(heading.size()) - 5)
            << "every column but ModelName, Frost, valid, corrected and messages has a unit";
        // The first cell of the first point line is the varied value in the units in force, for
        // example 20 for tra in the SI row.
        EXPECT_NEAR(std::stod(lines[1][0]), row.firstValue, 1e-9);
        for (std::size_t i = 0; i < 2; ++i) {
            const SweepPoint& p = sweep.points[i];
            const double tsa = p.row.Value(Result::Tsa);
            const double heatT = p.row.Value(Result::HeatT);
            // Row values are held in °F and BTU/h. The CSV converts them to °C and W when the
            // sweep is SI and then formats them through CsvNumber.
            EXPECT_EQ(lines[i + 1][column(row.tsa)], CsvNumber(sweep.si ? FToCelsius(tsa) : tsa));
            EXPECT_EQ(lines[i + 1][column(row.heatT)],
                      CsvNumber(sweep.si ? BtuhToW(heatT) : heatT));
            // Only dry-bulb inputs have a paired moisture column. Its cell is p.moisture as
            // stored, with no conversion, so the stored moisture is already in the units in force.
            if (PairedMoisture(row.range.input)) {
                EXPECT_EQ(lines[i + 1][1], CsvNumber(p.moisture));
            }
        }
    }
}

TEST(SweepHold, OnlyADryBulbTakesAHoldOtherThanTheMoisture) {
    const struct {
        const char* name;
        Input input;
        Hold hold;
        bool refused;
    } kRows[] = {
        {"toa_rh", Input::Toa, Hold::RelHumidity, false},
        {"tra_dp", Input::Tra, Hold::DewPoint, false},
        {"vsa_w", Input::Vsa, Hold::Moisture, false},
        {"woa_rh", Input::Woa, Hold::RelHumidity, true},
        {"elev_dp", Input::Elev, Hold::DewPoint, true},
    };
    for (const auto& row : kRows) {
        // RangeProblem refuses an RH or dew-point hold unless the input is toa or tra. A moisture
        // hold is accepted for any input, as the vsa_w row shows.
        const std::optional<std::string> problem = RangeProblem({row.input, 1, 2, 1, row.hold});
        EXPECT_EQ(problem.has_value(), row.refused) << row.name;
        if (problem) {
            EXPECT_EQ(*problem, "a relative humidity or dew point is held only while a dry bulb "
                                "(toa, tra) is varied, not " +
                                    std::string(InputName(row.input)))
                << row.name;
        }
    }
    // Names as --hold takes them, in any case.
    EXPECT_EQ(HoldFromName("RH"), Hold::RelHumidity);
    EXPECT_EQ(HoldFromName("dp"), Hold::DewPoint);
    EXPECT_EQ(HoldFromName("w"), Hold::Moisture);
    EXPECT_EQ(HoldFromName("wb"), std::nullopt);
    EXPECT_EQ(HoldFromName(""), std::nullopt);
}

// The sweep is built by hand, so the test depends only on PlotLines and not on any run.
TEST(SweepPlot, LinesBreakAtMissingPointsAndMarkCorrectedOnes) {
    // One model over five values: the second has no result, the fourth was
    // corrected; a second model with every point missing.
    SweepResult sweep;
    sweep.si = true;
    sweep.models = {"A", "B"};
    const double tsaF[] = {50, 0, 59, 68, 77};
    for (int i = 0; i < 5; ++i) {
        SweepPoint p;
        p.value = 10.0 * i;
        p.row.model = "A";
        p.row.valid = i != 1;
        p.row.corrected = i == 3;
        // The missing point at i = 1 gets NaN in every result, the way a point with no result is
        // stored, while the other points get zero except for Tsa.
        p.row.values.fill(i == 1 ? std::nan("") : 0);
        p.row.values[RowIndex(Result::Tsa)] = i == 1 ? std::nan("") : tsaF[i];
        sweep.points.push_back(p);
    }
    SweepPoint lost;
    lost.row.model = "B";
    lost.row.values.fill(std::nan(""));
    sweep.points.push_back(lost);

    // There is one plot line per model, in sweep.models order. Because sweep.si is set, y values
    // are converted from °F to °C.
    const std::vector<PlotLine> lines = PlotLines(sweep, Result::Tsa);
    ASSERT_EQ(lines.size(), 2u);
    const PlotLine& a = lines[0];
    // The NaN point at x = 10 splits model A's line: x = 0 stands alone, and x = 20, 30 and 40
    // form the second segment. The corrected point at 30 is still inside that segment.
    ASSERT_EQ(a.segments.size(), 2u);
    ASSERT_EQ(a.segments[0].size(), 1u);
    EXPECT_EQ(a.segments[0][0].x, 0);
    // 50 °F converts to exactly 10 °C, so a double comparison suffices.
    EXPECT_DOUBLE_EQ(a.segments[0][0].y, 10); // °C, the units in force
    ASSERT_EQ(a.segments[1].size(), 3u);
    EXPECT_EQ(a.segments[1][0].x, 20);
    ASSERT_EQ(a.corrected.size(), 1u);
    EXPECT_EQ(a.corrected[0].x, 30);
    // The corrected marker keeps the point's converted y: 68 °F gives 20 °C.
    EXPECT_DOUBLE_EQ(a.corrected[0].y, 20);
    EXPECT_EQ(a.missing, 1u);
    // Model B's single NaN point yields no segment but is still counted as missing.
    EXPECT_TRUE(lines[1].segments.empty());
    EXPECT_EQ(lines[1].missing, 1u);
}

// Each bad argument set must exit with status 2, write one line to stderr starting with the
// command's prefix, and write nothing to stdout. Range errors reuse the parser's text after
// "--vary: ".
TEST(SweepCli, BadArgumentsExitTwoWithTheOptionNamed) {
    const struct {
        const char* name;
        std::vector<std::string> args;
        const char* message;
    } kRows[] = {
        {"unknown_name",
         {"--vary", "rh=1:2:1"},
         "--vary: unknown input 'rh'; one of toa, woa, tra, wra, vsa, vra, elev"},
        {"zero_step", {"--vary", "toa=40:90:0"}, "--vary: the step must be greater than zero (0)"},
        {"negative_step",
         {"--vary", "toa=40:90:-1"},
         "--vary: the step must be greater than zero (-1)"},
        {"too_many_points",
         {"--vary", "vsa=1:20000:1"},
         "--vary: the range gives more than 10000 points; use a larger step"},
        {"end_before_start",
         {"--vary", "toa=90:40:5"},
         "--vary: the end (40) is before the start (90)"},
        {"no_range", {"--all-listed"}, "--vary NAME=START:END:STEP is required"},
        {"vary_without_value", {"--vary"}, "--vary needs NAME=START:END:STEP, as toa=40:90:5"},
        {"model_and_all",
         {"--vary", "toa=40:50:5", "--model", "RW19-100", "--all-listed"},
         "--model and --all-listed cannot both be given"},
        {"text_format",
         {"--vary", "toa=40:50:5", "--format", "text"},
         "--format must be json or csv, not 'text'"},
        {"hold_for_a_volume",
         {"--vary", "vsa=1000:2000:500", "--hold", "rh"},
         "--hold applies only while a dry bulb (toa, tra) is varied, not vsa"},
        {"hold_moisture_for_a_moisture",
         {"--hold", "w", "--vary", "woa=40:50:5"},
         "--hold applies only while a dry bulb (toa, tra) is varied, not woa"},
        {"hold_unknown",
         {"--vary", "toa=40:50:5", "--hold", "wb"},
         "--hold must be w, rh or dp, not 'wb'"},
        {"hold_without_value", {"--vary", "toa=40:50:5", "--hold"}, "--hold needs w, rh or dp"},
    };
    // The subcommand name goes first and the row's arguments follow, so the option order of each
    // row is kept.
    for (const auto& row : kRows) {
        std::vector<std::string> args = {"sweep"};
        args.insert(args.end(), row.args.begin(), row.args.end());
        const test::CliRun run = test::RunCli(args);
        EXPECT_EQ(run.status, 2) << row.name;
        // The hold_moisture row puts --hold before --vary and still names woa. The hold is
        // therefore judged after all options are read, and the CLI refuses even w for a
        // non-dry-bulb input.
        EXPECT_EQ(run.err, "kestrix-cli sweep: " + std::string(row.message) + "\n") << row.name;
        EXPECT_TRUE(run.out.empty()) << row.name;
    }
}

TEST(SweepCli, JsonPointsCarryTheValueAsGiven) {
    // The JSON must open with the varied input's name followed by the points array. Each value
    // appears as typed, for example 1000 rather than 1000.0.
    const test::CliRun run = test::RunCli(
        {"sweep", "--si", "--catalogue", KESTRIX_SHIPPED_CATALOGUE, "--vary", "vsa=1000:2000:500"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.rfind("{\"vary\": \"vsa\", \"points\": [", 0), 0u);
    for (const char* value : {"{\"value\": 1000, ", "{\"value\": 1500, ", "{\"value\": 2000, "})
        EXPECT_NE(run.out.find(value), std::string::npos) << value;
    EXPECT_NE(run.out.find("\"valid\": true"), std::string::npos);
}

// The moisture value after a member name in a line of the JSON output.
double Member(const std::string& line, const std::string& name) {
    // The search looks for the quoted name followed by a colon and a space. The offset name.size()
    // + 4 skips the two quotes, the colon and the space before the number is parsed.
    const std::size_t at = line.find("\"" + name + "\": ");
    EXPECT_NE(at, std::string::npos) << name << " in " << line;
    // A missing member is recorded as a test failure and yields NaN, so later comparisons fail
    // rather than read past the end of the line.
    return at == std::string::npos ? std::nan("") : std::stod(line.substr(at + name.size() + 4));
}

// At a constant RH each point's moisture is the moisture at its dry bulb and
// the design RH, exactly as the psychrometric functions give it; at a
// constant dew point it is the design moisture. The design state is the
// case's exact one, whatever its fields show.
TEST(SweepCli, HoldGivesEachPointTheMoistureAtItsDryBulb) {
    // Each row runs the CLI with a hold and checks the held value on the first output line and the
    // paired moisture on every point line.
    const struct {
        const char* name;
        std::vector<std::string> args;
        const char* paired;
        double designT, designW; // units in force
        bool si;
        double elevFt;
        const char* hold;
    } kRows[] = {
        {"off_coil_rh_ip",
         {"--vary", "toa=40:60:5", "--hold", "rh"},
         "woa",
         50,
         51.8,
         false,
         0,
         "rh"},
        {"return_rh_ip_high",
         {"--elev", "5000", "--vary", "tra=70:90:10", "--hold", "RH"},
         "wra",
         75,
         65,
         false,
         5000,
         "rh"},
        // The start-up return air (75 °F, 65 gr/lb) shows as 23.9 °C and
        // 9.3 g/kg; the RH held is the case's own (50.26 %), not that of the
        // rounded texts (50.31 %).
        {"return_rh_si",
         {"--si", "--toa", "10", "--woa", "7", "--vary", "tra=20:30:2.5", "--hold", "rh"},
         "wra",
         FToCelsius(75),
         GrlbToGkg(65),
         true,
         0,
         "rh"},
        {"off_coil_dp_ip",
         {"--vary", "toa=45:55:5", "--hold", "dp"},
         "woa",
         50,
         51.8,
         false,
         0,
         "dp"},
    };
    for (const auto& row : kRows) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> args = {"sweep", "--catalogue", KESTRIX_SHIPPED_CATALOGUE};
        args.insert(args.end(), row.args.begin(), row.args.end());
        const test::CliRun run = test::RunCli(args);
        ASSERT_EQ(run.status, 0) << run.err;
        // The first output line carries the hold name and the held value, so it is checked on its
        // own.
        const std::string first = run.out.substr(0, run.out.find('\n'));
        EXPECT_NE(first.find(std::string("\"hold\": \"") + row.hold + "\""), std::string::npos);
        const double P = FitPressure(row.elevFt);
        const auto toF = [&](double v) { return row.si ? CelsiusToF(v) : v; };
        const auto toGrlb = [&](double v) { return row.si ? GkgToGrlb(v) : v; };
        // The held RH and dew point come from the design state at the pressure for the row's
        // elevation, using the same functions the sweep is expected to use.
        const double rh = RelHumidity(P, toGrlb(row.designW), toF(row.designT));
        const double dew = DewPoint(toGrlb(row.designW), P);
        // An RH hold reports percent. A dew-point hold reports the dew point, converted to °C when
        // the run is SI.
        EXPECT_NEAR(Member(first, "held"),
                    std::string(row.hold) == "rh" ? rh
                    : row.si                      ? FToCelsius(dew)
                                                  : dew,
                    1e-9);
        std::size_t points = 0;
        // Each point object begins with {"value" and runs to the end of its line, so the points
        // are found by repeated search.
        for (std::size_t at = run.out.find("{\"value\""); at != std::string::npos;
             at = run.out.find("{\"value\"", at + 1)) {
            const std::string line = run.out.substr(at, run.out.find('\n', at) - at);
            const double t = Member(line, "value");
            const double w = Member(line, row.paired);
            double want = toGrlb(row.designW);
            // At the design dry bulb the design moisture is expected exactly. Elsewhere, under an
            // RH hold, the expected moisture is the one that gives the held RH at that dry bulb.
            // Under a dew-point hold every point expects the design moisture.
            if (std::string(row.hold) == "rh" && t != row.designT)
                want = MoistAtRelHumidity(rh, toF(t), P);
            // The tolerance is relative, 1e-9 of the expected moisture, so it scales with the size
            // of gr/lb values.
            EXPECT_NEAR(toGrlb(w), want, 1e-9 * want) << line.substr(0, 60);
            ++points;
        }
        EXPECT_GE(points, 3u);
    }
}

} // namespace
} // namespace kestrix::analysis
