// The printed page as data: which lines the report writes, at which columns,
// in which font, for the cases that change the page (condensate, frost, rotor
// depth, unit system).
#include "report/ReportPage.h"
#include "report/ReportTexts.h"

#include "../ControlNamed.h"
#include "Units.h"
#include "engine/HeadlessForm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kestrix::report {
namespace {

using Kind = ReportStep::Kind;

// Checks the report page BuildReportPage produces as data, without painting: a list of steps that
// move the pen, set font sizes, place pictures, switch underline and write lines of text cells at
// character columns. PageCase holds a DesignCase filled with one set of results and a HeadlessForm
// whose input fields carry the texts the window shows; Page() builds the page with a fixed date.
// FindLine and LinesBetween pick lines out by their first cell or their text. Each test changes
// one thing in the case (condensate, frost, rotor depth, pressure model, elevation, units) and
// compares the lines it affects.
struct PageCase {
    DesignCase dc;
    HeadlessForm port;
    // The pressure model defaults to the fit; the standard-atmosphere tests pass it in.
    explicit PageCase(PressureModel pressure = PressureModel::Fit) {
        dc.pressure = pressure;
        dc.Title = "Riverside Clinic AHU-2";
        dc.ModelName = "RW36-200";
        dc.Depth = 200;
        dc.WBoa = 50;
        dc.WBsa = 52.5;
        dc.WBra = 62.26;
        dc.WBea = 58.6;
        dc.Voa = 600;
        dc.Vea = 600;
        dc.Tsa = 58.3;
        dc.Wsa = 42.1;
        dc.Tea = 66.7;
        dc.Wea = 74.7;
        dc.VelSa = 589;
        dc.DPs = 0.98;
        dc.VelEa = 612;
        dc.DPr = 1.03;
        dc.MoistRate = 3.8;
        dc.HeatS = -5388;
        dc.HeatL = 4005;
        dc.HeatT = -1384;
        // The input fields as the window shows them.
        const char* texts[][2] = {
            {"txtElev", "0"},   {"txtToa", "50.0"}, {"txtWoa", "51.8"}, {"txtTra", "75.0"},
            {"txtWra", "65.0"}, {"txtVsa", "600"},  {"txtVra", "600"},
        };
        for (const auto& text : texts)
            port.SetText(kestrix::testing::ControlNamed(text[0]), text[1]);
    }
    // A fixed date string so the Date line can be compared exactly.
    ReportPage Page() const { return BuildReportPage(dc, port, "Friday, December 11, 2026"); }
};

// Returns the first Line step whose first cell matches exactly, or nullptr; the pointer lives as
// long as the page.
const ReportStep* FindLine(const ReportPage& page, const std::string& firstCell) {
    for (const ReportStep& step : page.steps)
        if (step.kind == Kind::Line && !step.cells.empty() && step.cells[0].text == firstCell)
            return &step;
    return nullptr;
}

// The lines written between two lines, exclusive.
std::vector<std::string> LinesBetween(const ReportPage& page, const std::string& after,
                                      const std::string& before) {
    // One string per written line; the tests below compare against these texts.
    const std::vector<std::string> lines = page.LineTexts();
    auto from = std::find_if(lines.begin(), lines.end(),
                             [&](const std::string& l) { return l.starts_with(after); });
    // The end is searched from the start line onward, so it is the first line starting with before
    // after it; when none matches, the slice runs to the end.
    auto to = std::find_if(from, lines.end(),
                           [&](const std::string& l) { return l.starts_with(before); });
    // When no line starts with after, both iterators are at the end and nothing is returned.
    if (from == lines.end())
        return {};
    return {from + 1, to};
}

TEST(ReportPage, LaysOutTheBlocksInOrderAtTheirPlaces) {
    const ReportPage page = PageCase().Page();
    std::vector<std::pair<double, double>> moves;
    std::vector<double> sizes;
    for (const ReportStep& step : page.steps) {
        if (step.kind == Kind::MoveTo)
            moves.emplace_back(step.x, step.y);
        if (step.kind == Kind::FontSize)
            sizes.push_back(step.size);
    }
    // The MoveTo positions in inches, in the order the blocks are laid out; the last block moves
    // to 9.8 twice.
    const std::vector<std::pair<double, double>> expectedMoves = {
        {3.25, 1.4}, {2.7, 1.6}, {0, 2.0}, {0, 3.3}, {0, 5.3}, {0, 2.9},
        {0, 5.7},    {0, 6.5},   {0, 7.5}, {0, 9.8}, {0, 9.8}};
    EXPECT_EQ(moves, expectedMoves);
    // Four font-size changes: 12, 10, 9 for the paragraphs, and 10 again.
    EXPECT_EQ(sizes, (std::vector<double>{12, 10, 9, 10}));

    ASSERT_GE(page.steps.size(), 2u);
    // The logo comes first at 3.0 x 0.79 in, the schematic second at (1.0, 3.45), and EndDoc
    // closes the page.
    EXPECT_EQ(page.steps[0].kind, Kind::Picture);
    EXPECT_EQ(page.steps[0].picture, ReportPicture::Logo);
    EXPECT_EQ(page.steps[0].width, 3.0);
    EXPECT_EQ(page.steps[0].height, 0.79);
    EXPECT_EQ(page.steps[1].picture, ReportPicture::Schematic);
    EXPECT_EQ(page.steps[1].x, 1.0);
    EXPECT_EQ(page.steps[1].y, 3.45);
    EXPECT_EQ(page.steps[1].width, 0.0); // at its own size
    EXPECT_EQ(page.steps.back().kind, Kind::EndDoc);

    const ReportStep* project = FindLine(page, "Project:");
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(project->cells,
              (std::vector<ReportCell>{{18, "Project:"}, {35, "Riverside Clinic AHU-2"}}));
    // The date's label carries two trailing blanks, so the match is exact.
    const ReportStep* date = FindLine(page, "Date:  ");
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(date->cells[1], (ReportCell{35, "Friday, December 11, 2026"}));
    EXPECT_EQ(FindLine(page, "Elevation:")->cells[1], (ReportCell{35, "0 ft."}));
}

TEST(ReportPage, JoinsValuesToTheirUnitsAsTheWindowShowsThem) {
    const ReportPage page = PageCase().Page();
    // Dry bulbs take their caption's own leading blank; the rest get one blank.
    EXPECT_EQ(LinesBetween(page, "Exit Air", "Off-Coil Air"),
              (std::vector<std::string>{"600 scfm 600 scfm", "66.7 °F DB 75.0 °F DB",
                                        "58.6 °F WB 62.3 °F WB", "74.7 gr/lb 65.0 gr/lb"}));
    EXPECT_EQ(FindLine(page, "Exit Air")->cells,
              (std::vector<ReportCell>{{23, "Exit Air"}, {93, "Return/Mixed Air"}}));
    EXPECT_EQ(FindLine(page, "Off-Coil Air")->cells,
              (std::vector<ReportCell>{{37, "Off-Coil Air"}, {92, "Supply Air"}}));
    EXPECT_EQ(FindLine(page, "600 scfm")->cells[1].column, 93);
    EXPECT_EQ(FindLine(page, "50.0 °F DB")->cells,
              (std::vector<ReportCell>{{37, "50.0 °F DB"}, {92, "58.3 °F DB"}}));
    EXPECT_EQ(FindLine(page, "612 afpm")->cells[0].column, 57);
    EXPECT_NE(FindLine(page, "1.03 in.WC"), nullptr);
    EXPECT_NE(FindLine(page, "589 afpm"), nullptr);
    EXPECT_NE(FindLine(page, "0.98 in.WC"), nullptr);
    EXPECT_EQ(FindLine(page, "3.8 lb H2O/h")->cells[0].column, 57);

    EXPECT_EQ(FindLine(page, "Heat Transfer, BTU/h")->cells[0].column, 52);
    // Negative totals start at column 66 and the positive one at 67, one column apart for the
    // minus sign.
    EXPECT_EQ(FindLine(page, "Sensible:")->cells,
              (std::vector<ReportCell>{{53, "Sensible:"}, {66, "-5,388"}}));
    EXPECT_EQ(FindLine(page, "Latent:")->cells,
              (std::vector<ReportCell>{{53, "Latent:"}, {67, "4,005"}}));
    EXPECT_EQ(FindLine(page, "Total:")->cells,
              (std::vector<ReportCell>{{53, "Total:"}, {66, "-1,384"}}));
}

struct ModelRow {
    const char* name;
    double condS;
    std::vector<std::string> lines; // between the date's empty line and "Elevation:"
};

TEST(ReportPage, ModelLinesShowTheDepthOnlyWithinTheProgramsParameters) {
    // 0.04 gives the model and depth lines; at 0.05 the depth line is gone and the notice follows
    // the model on one line, so the limit itself counts as exceeded.
    const ModelRow rows[] = {
        {"below the condensate limit", 0.04, {"Model Number: RW36-200", "Rotor Depth: 200 mm"}},
        {"at the limit",
         0.05,
         {"Model Number: RW36-200   Program Parameters Exceeded, Contact Korvane for "
          "Information"}},
    };
    for (const ModelRow& row : rows) {
        SCOPED_TRACE(row.name);
        PageCase page;
        page.dc.CondS = row.condS;
        const ReportPage built = page.Page();
        std::vector<std::string> lines = LinesBetween(built, "Date:", "Elevation:");
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front(), ""); // the empty line after the date
        lines.erase(lines.begin());
        EXPECT_EQ(lines, row.lines);
        // The model stands in the value column with the project's other values.
        const ReportStep* model = FindLine(built, "Model Number:");
        ASSERT_NE(model, nullptr);
        ASSERT_EQ(model->cells.size(), 2u);
        EXPECT_EQ(model->cells[0], (ReportCell{18, "Model Number:"}));
        EXPECT_EQ(model->cells[1].column, 35);
    }
}

struct CondensateRow {
    const char* name;
    double condE;
    int frost;
    std::vector<std::string> extra; // lines after the exhaust moisture line
};

TEST(ReportPage, CondensateLineUnderTheExhaustBlock) {
    // Condensate of exactly 0.05 prints nothing, so only a larger value shows; frost replaces the
    // caption only when there is condensate to show.
    const CondensateRow rows[] = {
        {"none at 0.05 lb/h", 0.05, 0, {}},
        {"condensate caption above 0.05", 1.0, 0, {"1.0 lb/h"}},
        {"frost replaces the caption", 0.06, 1, {"*Frost Warning*"}},
        {"frost without condensate prints nothing", 0.0, 1, {}},
    };
    for (const CondensateRow& row : rows) {
        SCOPED_TRACE(row.name);
        PageCase page;
        page.dc.CondE = row.condE;
        page.dc.Frost = static_cast<std::int16_t>(row.frost);
        const std::vector<std::string> lines =
            LinesBetween(page.Page(), "74.7 gr/lb", "Off-Coil Air");
        EXPECT_EQ(lines, row.extra);
        if (!row.extra.empty()) {
            // The extra line stands at column 23, the column of the exhaust block.
            EXPECT_EQ(FindLine(page.Page(), row.extra[0])->cells[0].column, 23);
        }
    }
}

TEST(ReportPage, WetBulbsInTheUnitsInForce) {
    const HeadlessForm port;
    // 50 °F is 10.0 °C and 28 °F is -2.2 °C in SI; values are rounded to one decimal, 7.26 to
    // "7.3".
    EXPECT_EQ(WetBulbText(50, false, port), "50.0 °F WB");
    EXPECT_EQ(WetBulbText(50, true, port), "10.0 °C WB");
    EXPECT_EQ(WetBulbText(7.26, false, port), "7.3 °F WB");
    EXPECT_EQ(WetBulbText(28, true, port), "-2.2 °C WB");
    HeadlessForm comma;
    comma.SetSeparators(",", ".");
    // With the port's separators set to "," and ".", the decimal mark follows the port: 62.26
    // becomes "62,3".
    EXPECT_EQ(WetBulbText(62.26, false, comma), "62,3 °F WB");
}

TEST(ReportPage, FrameParagraphFollowsTheRotorDepth) {
    for (int depth : {100, 200, 50}) {
        SCOPED_TRACE(depth);
        PageCase page;
        page.dc.Depth = static_cast<std::int16_t>(depth);
        const std::vector<std::string> frame =
            LinesBetween(page.Page(), "Rotor Frame:", "Rotor Bearings:");
        std::vector<std::string> expected;
        // Depth 100 takes the stainless paragraph; 200 and 50 both take the steel one.
        if (depth == 100)
            expected.assign(kFrameParagraphStainless.begin(), kFrameParagraphStainless.end());
        else
            expected.assign(kFrameParagraphSteel.begin(), kFrameParagraphSteel.end());
        EXPECT_EQ(frame, expected);
    }
}

TEST(ReportPage, RotorParagraphsInNinePointRegularWithUnderlinedHeadings) {
    const ReportPage page = PageCase().Page();
    const auto media = std::find_if(page.steps.begin(), page.steps.end(), [](const auto& s) {
        return s.kind == Kind::Line && !s.cells.empty() && s.cells[0].text == "Rotor Media:";
    });
    ASSERT_NE(media, page.steps.end());
    // Underline is on right before each heading and off right after it.
    ASSERT_EQ((media - 1)->kind, Kind::Underline);
    EXPECT_TRUE((media - 1)->on);
    ASSERT_EQ((media + 1)->kind, Kind::Underline);
    EXPECT_FALSE((media + 1)->on);
    // Every paragraph line starts at column 15.
    for (auto step = media; step != page.steps.end(); ++step) {
        if (step->kind == Kind::FontSize)
            break;
        if (step->kind == Kind::Line && !step->cells.empty()) {
            EXPECT_EQ(step->cells[0].column, 15) << step->cells[0].text;
        }
    }
    // The bearings paragraph is two lines followed by an empty line before the closing line.
    EXPECT_EQ(LinesBetween(page, "Rotor Bearings:", "Korvane, Inc."),
              (std::vector<std::string>{std::string(kBearingsParagraph[0]),
                                        std::string(kBearingsParagraph[1]), ""}));
}

// The standard atmosphere is stated between the heat block and the paragraphs,
// below the heat lines and above the first heading; the fit leaves the page
// as it was.
TEST(ReportPage, StatesTheStandardAtmosphereOnly) {
    const std::string statement = "Pressure at elevation: ASHRAE standard atmosphere, p = 14.696 "
                                  "(1 − 6.8754·10⁻⁶ Z)^5.2559 psia";
    const ReportPage fit = PageCase().Page();
    const ReportPage standard = PageCase(PressureModel::StandardAtmosphere).Page();

    // Counts whole-line matches, so a statement printed twice would show as 2.
    const auto has = [&statement](const ReportPage& page) {
        const std::vector<std::string> lines = page.LineTexts();
        return std::count(lines.begin(), lines.end(), statement);
    };
    EXPECT_EQ(has(fit), 0);
    EXPECT_EQ(has(standard), 1);
    // The statement is the only line between the heat total and the media heading.
    EXPECT_EQ(LinesBetween(standard, "Total:", std::string(kMediaHeading)),
              (std::vector<std::string>{statement}));
    // Its place: under the heat block (6.5 in and four 10 point lines) and
    // above the paragraphs at 7.5 in, in their 9 point regular type.
    const auto at = std::find_if(standard.steps.begin(), standard.steps.end(), [](const auto& s) {
        return s.kind == Kind::MoveTo && s.y > 6.5 && s.y < 7.5;
    });
    ASSERT_NE(at, standard.steps.end());
    // 6.5 + 4 * 10 / 72 * 1.15 ≈ 7.14 in is the lowest start; 9 / 72 * 1.2 = 0.15 in of line must
    // still end by 7.5, so y ≤ 7.35.
    EXPECT_GE(at->y, 6.5 + 4 * 10.0 / 72 * 1.15);
    EXPECT_LE(at->y + 9.0 / 72 * 1.2, 7.5);
    // Everything else on the page is as with the fit.
    std::vector<std::string> rest = standard.LineTexts();
    // With the statement removed, the page must read line for line as with the fit.
    std::erase(rest, statement);
    EXPECT_EQ(rest, fit.LineTexts());
}

// Away from sea level the page names the pressure the case ran at, in the
// units in force, and the model that gave it, in the place of the standard
// atmosphere's statement; at sea level with the fit nothing is added.
TEST(ReportPage, AwayFromSeaLevelStatesThePressureAndItsModel) {
    const struct {
        const char* name;
        double elevFt;
        bool si;
        PressureModel model;
        const char* line; // empty: no line
    } rows[] = {
        {"sea level, the fit", 0, false, PressureModel::Fit, ""},
        {"8,000 ft, the fit", 8000, false, PressureModel::Fit,
         "Pressure at elevation: 10.47 psia, quadratic fit (default)"},
        {"8,000 ft, the standard atmosphere", 8000, false, PressureModel::StandardAtmosphere,
         "Pressure at elevation: 10.92 psia, ASHRAE standard atmosphere, p = 14.696 "
         "(1 − 6.8754·10⁻⁶ Z)^5.2559 psia"},
        {"8,000 ft in SI, the fit", 8000, true, PressureModel::Fit,
         "Pressure at elevation: 72.2 kPa, quadratic fit (default)"},
        {"below sea level", -500, false, PressureModel::Fit,
         "Pressure at elevation: 14.96 psia, quadratic fit (default)"},
    };
    // The sea-level, fit page the first row must equal.
    const std::vector<std::string> seaLevel = PageCase().Page().LineTexts();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        PageCase c(row.model);
        c.dc.Elev = row.elevFt;
        c.dc.SIUnits = row.si;
        const ReportPage page = c.Page();
        // An empty line text means the page must equal the sea-level page exactly.
        if (*row.line == 0) {
            EXPECT_EQ(page.LineTexts(), seaLevel);
            continue;
        }
        // Otherwise the pressure line is the only line between the heat total and the media
        // heading: 10.47 psia at 8,000 ft with the fit is the 72.2 kPa of the SI row (10.47 *
        // 6.895 ≈ 72.2).
        EXPECT_EQ(LinesBetween(page, "Total:", std::string(kMediaHeading)),
                  (std::vector<std::string>{row.line}));
    }
}

} // namespace
} // namespace kestrix::report
