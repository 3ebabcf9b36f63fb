// The comparison against kestrix-cli calc: every row is the case calc gives
// with that model picked in the list, and every text is what its window shows.
#include "AnalysisTestSupport.h"

#include "../ControlNamed.h"
#include "Compare.h"
#include "CsvText.h"
#include "HeadlessForm.h"
#include "ShownWindow.h"
#include "Texts.h"
#include "ZipEntry.h"

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace kestrix::analysis {
namespace {

using test::Options;
using test::Session;
using test::TypedCase;

// Each case gives a test name, two flags the comparison must echo as its si and acfm settings, and
// seven typed input values; the instantiation below turns each name into a test name.
const TypedCase kCases[] = {
    {"ip_standard", false, false, {50, 51.8, 75, 65, 2400, 2200, 0}},
    {"ip_actual_at_altitude", false, true, {55, 60, 78, 80, 1800, 1800, 3000}},
    {"si_standard", true, false, {12, 8.5, 24, 9.3, 3400, 3000, 150}},
    {"si_actual", true, true, {11, 7.6, 23, 8.9, 2000, 2200, 600}},
    {"ip_condensing", false, false, {45, 44, 60, 70, 3000, 3000, 0}},
    // Below the off-coil limit: the temperature and moisture are corrected.
    {"ip_cold_corrected", false, false, {20, 15, 70, 80, 2000, 2000, 0}},
};

// The text a result column shows in the window after calc.
std::string WindowText(const HeadlessForm& p, Result field) {
    // Depth and area have no label here, so they give empty text; the test skips those columns
    // anyway.
    switch (field) {
    case Result::Depth:
    case Result::Area:
        return {};
    // The condensate label is shown only when there is condensate; when it is hidden, the text
    // counts as empty.
    case Result::CondE: {
        if (!p.Visible("lblWeaCondensed"))
            return {};
        std::string t = p.Text("lblWeaCondensed");
        const std::string suffix = text::kLbPerHourSuffix;
        // The label ends in the per-hour unit suffix while the row's text holds the number alone,
        // so the suffix's length is cut from the end.
        return t.substr(0, t.size() - suffix.size());
    }
    case Result::Frost:
        // A hidden frost label reads as empty, so a row without frost must hold empty text too.
        return p.Visible("lblFrost") ? p.Text("lblFrost") : "";
    default:
        break;
    }
    // Built once on first use; it maps each remaining result to the label that shows it.
    static const std::pair<Result, const char*> kLabels[] = {
        {Result::VelSa, "lblVels"},  {Result::VelEa, "lblVelE"},  {Result::DPs, "lblDPs"},
        {Result::DPr, "lblDPr"},     {Result::Tsa, "lblTsa"},     {Result::Wsa, "lblWsa"},
        {Result::Tea, "lblTea"},     {Result::Wea, "lblWea"},     {Result::MoistRate, "lbldWh"},
        {Result::HeatS, "lblHeatS"}, {Result::HeatL, "lblHeatL"}, {Result::HeatT, "lblHeatT"},
    };
    for (const auto& [f, label] : kLabels)
        if (f == field)
            return p.Text(kestrix::testing::ControlNamed(label));
    // A result handled neither by the switch nor by the table gives "?".
    return "?";
}

class CompareAgreesWithCalc : public ::testing::TestWithParam<TypedCase> {};

// The comparison is built once over the base case. Each row is then checked against a fresh calc
// session with that row's model picked: the numbers must match exactly, and the texts must match
// what that session's window shows.
TEST_P(CompareAgreesWithCalc, EveryListedModelAsCalcWithThatModel) {
    const TypedCase& tc = GetParam();
    Session base(Options(tc));
    ASSERT_EQ(base.status, 0);
    // The runner and the comparison take the same port separators, so the row texts are formatted
    // as the window formats them.
    CaseRunner runner(base.calc.Case(), base.calc.Component(), test::PortSeparators(base.calc));
    const Comparison comparison =
        CompareModels(runner, CompareScope::ListedModels, test::PortSeparators(base.calc));

    const std::vector<std::string> listed = base.calc.List().entries;
    // An empty list would leave the loop below checking nothing.
    ASSERT_FALSE(listed.empty());
    ASSERT_EQ(comparison.rows.size(), listed.size());
    EXPECT_EQ(comparison.si, tc.si);
    EXPECT_EQ(comparison.acfm, tc.acfm);
    for (std::size_t r = 0; r < listed.size(); ++r) {
        const ResultRow& row = comparison.rows[r];
        SCOPED_TRACE(listed[r]);
        EXPECT_EQ(row.model, listed[r]);
        // An invalid row ends this test case, since its values and texts have nothing to match.
        ASSERT_TRUE(row.valid);

        // A new session for each model, so each row is checked against calc run with only that
        // model chosen.
        Session picked(Options(tc, listed[r]));
        ASSERT_EQ(picked.status, 0);
        const DesignCase& want = picked.calc.Case();
        ASSERT_EQ(want.ModelName, listed[r]);
        // Exact equality: the comparison must reproduce calc's numbers bit for bit, not just
        // closely.
        for (std::size_t f = 0; f < kRowResultCount; ++f)
            EXPECT_EQ(row.values[f], ResultValue(want, kRowResults[f])) << Info(kRowResults[f]).key;
        // The window takes the picked session's number separators, which decide the decimal and
        // grouping marks in the shown texts.
        cli::ShownWindow window(picked.options, "calc", picked.calc.NumberSeparators());
        ASSERT_EQ(window.Run(), 0);
        for (std::size_t c = 0; c < Columns().size(); ++c) {
            const Result field = Columns()[c].result;
            // Depth and area have no window text to compare with, so they are left out.
            if (field != Result::Depth && field != Result::Area) {
                EXPECT_EQ(row.texts[c], WindowText(window.Port(), field)) << Columns()[c].heading;
            }
        }
    }
    // The runner keeps the model it had.
    EXPECT_EQ(runner.Model(), runner.SizedModel());
}

// Names each instance after its case, e.g.
// Cases/CompareAgreesWithCalc.EveryListedModelAsCalcWithThatModel/ip_standard.
INSTANTIATE_TEST_SUITE_P(Cases, CompareAgreesWithCalc, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Uses only the first case, and gives no separators, so the runner and the comparison use their
// defaults.
TEST(Compare, AllModelsRunsTheWholeCatalogueInOrder) {
    Session base(Options(kCases[0]));
    ASSERT_EQ(base.status, 0);
    CaseRunner runner(base.calc.Case(), base.calc.Component());
    const Comparison all = CompareModels(runner, CompareScope::AllModels);
    const std::vector<std::string> catalogue = runner.CatalogueModels();
    ASSERT_EQ(all.rows.size(), catalogue.size());
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        EXPECT_EQ(all.rows[i].model, catalogue[i]);
        // Every catalogue model is expected to compute for the first case's inputs.
        EXPECT_TRUE(all.rows[i].valid) << catalogue[i];
        EXPECT_EQ(all.rows[i].texts.size(), Columns().size());
    }
    // Areas grow down the catalogue, so the supply face velocity falls.
    EXPECT_GT(all.rows.front().Value(Result::VelS), all.rows.back().Value(Result::VelS));
}

// A comparison built by hand, to check the writers cell by cell.
Comparison TwoRows() {
    // Row a is valid, with zero values except the supply dry bulb. Row b holds NaN values and has
    // a model and messages with commas and quotes, so the writers' quoting and empty cells are
    // exercised.
    Comparison c;
    ResultRow a;
    a.model = "RW19-100";
    a.valid = true;
    a.values.fill(0);
    // Kept at full precision so the CSV test can find the exact digits and the workbook test its
    // °C conversion.
    a.values[RowIndex(Result::Tsa)] = 59.146569163293684;
    a.texts.assign(Columns().size(), "");
    // Column 6 is the supply dry bulb: depth and face area take 0 and 1, and the two face
    // velocities and two pressure drops take 2 to 5.
    a.texts[6] = "59.1";
    ResultRow b;
    // A comma and embedded quotes force the CSV writer to quote the field and double the inner
    // quotes.
    b.model = "RW22, \"wide\"";
    // NaN marks values without a result; the CSV writes them as empty cells.
    b.values.fill(std::nan(""));
    b.texts.assign(Columns().size(), "");
    // The writers join these with " | ", so the comma inside the first message must not split it
    // in the CSV.
    b.messages = {"first, with a comma", "second"};
    c.rows = {a, b};
    return c;
}

// The tab text uses the shown texts, not the values, and its headings carry the units of the unit
// system in force.
TEST(CompareWriters, TabTextHasUnitsInTheHeadingsAndTheShownTexts) {
    Comparison c = TwoRows();
    const std::string ip = ComparisonTabText(c);
    EXPECT_EQ(ip.substr(0, ip.find('\n')),
              "Model\tDepth (mm)\tFace area (ft²)\tSupply face velocity (afpm)\t"
              "Exhaust face velocity (afpm)\tSupply pressure drop (in.WC)\t"
              "Exhaust pressure drop (in.WC)\tSupply dry bulb (°F)\tSupply moisture (gr/lb)\t"
              "Exhaust dry bulb (°F)\tExhaust moisture (gr/lb)\tMoisture removed (lb H2O/h)\t"
              "Sensible heat (BTU/h)\tLatent heat (BTU/h)\tTotal heat (BTU/h)\t"
              "Condensate (lb/h)\tFrost");
    // The model, then six empty text cells each followed by a tab, then "59.1": seven tabs come
    // before it.
    EXPECT_NE(ip.find("\nRW19-100\t\t\t\t\t\t\t59.1\t"), std::string::npos);
    c.si = true;
    const std::string si = ComparisonTabText(c);
    EXPECT_NE(si.find("Supply dry bulb (°C)\tSupply moisture (g/kg)"), std::string::npos);
    EXPECT_NE(si.find("Supply pressure drop (Pa)"), std::string::npos);
    EXPECT_NE(si.find("Total heat (W)"), std::string::npos);
}

// The CSV writes the values, not the shown texts, at full precision, and quotes the fields that
// need it.
TEST(CompareWriters, CsvKeepsFullPrecisionAndQuotesTexts) {
    const std::string csv = ComparisonCsv(TwoRows());
    std::vector<std::string> lines;
    // Splits on newlines. A last line without one would be dropped, so expecting three lines also
    // checks that each line ends in a newline.
    for (std::size_t at = 0, nl; (nl = csv.find('\n', at)) != std::string::npos; at = nl + 1)
        lines.push_back(csv.substr(at, nl - at));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].substr(0, 30), "ModelName,Depth,Area,VelS,VelE");
    EXPECT_NE(lines[1].find(",59.146569163293684,"), std::string::npos);
    // A run without results: empty numbers, the flags, the messages quoted.
    EXPECT_EQ(lines[2], "\"RW22, \"\"wide\"\"\"" + std::string(kRowResultCount, ',') +
                            ",false,false,\"first, with a comma | second\"");
}

TEST(CompareWriters, TextTableAlignsColumnsAndListsMessages) {
    const std::string text = ComparisonText(TwoRows());
    std::vector<std::string> lines;
    for (std::size_t at = 0, nl; (nl = text.find('\n', at)) != std::string::npos; at = nl + 1)
        lines.push_back(text.substr(at, nl - at));
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0].rfind("Model", 0), 0u);
    // The supply dry bulb ends where its heading ends.
    const std::size_t headingEnd = lines[0].find("Supply dry bulb") + 15;
    EXPECT_EQ(lines[2].find("59.1") + 4, headingEnd);
    // A row without results prints "no result" under the table, then each of its messages on its
    // own line, each prefixed by the model.
    EXPECT_EQ(lines[4], "RW22, \"wide\": no result");
    EXPECT_EQ(lines[5], "RW22, \"wide\": first, with a comma");
}

// In SI, the sheet holds converted numbers, not the shown texts.
TEST(CompareWriters, WorkbookHoldsNumbersInTheUnitsInForce) {
    Comparison c = TwoRows();
    c.si = true;
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / "kestrix-compare-test.xlsx";
    // A nullopt return means the workbook was written; otherwise the return holds the error text.
    ASSERT_EQ(SaveComparisonWorkbook(c, path.string()), std::nullopt);
    const auto sheet = testing::ReadZipEntry(path.string(), "xl/worksheets/sheet1.xml");
    // Removed before the checks, so a failing assertion leaves no file behind.
    std::filesystem::remove(path);
    ASSERT_TRUE(sheet);
    EXPECT_NE(sheet->find("Supply dry bulb (°C)"), std::string::npos);
    // 59.146569163293684 °F as °C, a number, not a text.
    EXPECT_NE(sheet->find("<v>15.0814273129409"), std::string::npos) << *sheet;
    EXPECT_NE(sheet->find("first, with a comma | second"), std::string::npos);
    // The unwritable target is named.
    const auto error = SaveComparisonWorkbook(c, "/nonexistent-folder/x.xlsx");
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("/nonexistent-folder/x.xlsx"), std::string::npos);
}

// Runs the compare command with its default JSON output over the shipped catalogue, and checks it
// against the model list that calc prints for the same catalogue.
TEST(CompareCli, ListsTheModelListAsJsonAndRefusesBadFormats) {
    const test::CliRun json = test::RunCli({"compare", "--catalogue", KESTRIX_SHIPPED_CATALOGUE});
    ASSERT_EQ(json.status, 0) << json.err;
    const test::CliRun calc = test::RunCli({"calc", "--catalogue", KESTRIX_SHIPPED_CATALOGUE});
    ASSERT_EQ(calc.status, 0) << calc.err;
    // Every model of calc's list, in order, one object each.
    const std::size_t listAt = calc.out.find("\"models\": [");
    // From the opening of the models array up to its closing bracket.
    const std::string list = calc.out.substr(listAt, calc.out.find(']', listAt) - listAt);
    std::size_t at = 0;
    std::size_t count = 0;
    // The search starts at index 10, the '[', which is past the two quotes around models; from
    // there, each pair of quotes encloses one model name.
    for (std::size_t q = list.find('"', 10); q != std::string::npos; q = list.find('"', q + 1)) {
        const std::size_t end = list.find('"', q + 1);
        const std::string model = list.substr(q + 1, end - q - 1);
        // Each search continues from the last match, so the names must appear in calc's order.
        // Once one is missing, at is npos and every later search fails too.
        at = json.out.find("{\"ModelName\": \"" + model + "\"", at);
        EXPECT_NE(at, std::string::npos) << model;
        q = end;
        ++count;
    }
    EXPECT_GE(count, 1u);
    EXPECT_EQ(json.out.rfind("{\"models\": [", 0), 0u);

    // An unknown format is rejected with status 2 and a message listing the accepted formats.
    const test::CliRun bad = test::RunCli({"compare", "--format", "excel"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.err, "kestrix-cli compare: --format must be json, text or csv, not 'excel'\n");
}

} // namespace
} // namespace kestrix::analysis
