// Lays out the one-page report: where every text and picture goes, in the
// order the printer service draws them.
#include "report/ReportPage.h"
#include "DisplayTexts.h"

#include "OutcomeTexts.h"
#include "ResultTable.h"
#include "Texts.h"
#include "Units.h"

#include "common/NumberPattern.h"
#include "report/ReportTexts.h"
#include "report/SitePressure.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <utility>

namespace kestrix::report {

using common::FormatPattern;

namespace {

// Builds the step list; each member adds one printer-service step.
class PageWriter {
public:
    void FontName(std::string_view name) { Add(ReportStep::Kind::FontName).text = name; }
    void FontSize(double points) { Add(ReportStep::Kind::FontSize).size = points; }
    void Bold(bool on) { Add(ReportStep::Kind::Bold).on = on; }
    void Underline(bool on) { Add(ReportStep::Kind::Underline).on = on; }
    void MoveTo(double x, double y) {
        ReportStep& step = Add(ReportStep::Kind::MoveTo);
        step.x = x;
        step.y = y;
    }
    void Line(std::vector<ReportCell> cells = {}) {
        Add(ReportStep::Kind::Line).cells = std::move(cells);
    }
    void Picture(ReportPicture picture, double x, double y, double width = 0, double height = 0) {
        ReportStep& step = Add(ReportStep::Kind::Picture);
        step.picture = picture;
        step.x = x;
        step.y = y;
        step.width = width;
        step.height = height;
    }
    void EndDoc() { Add(ReportStep::Kind::EndDoc); }
    // A run of fixed lines, all starting at one column.
    template <std::size_t N> void Lines(int column, const std::array<std::string_view, N>& lines) {
        for (std::string_view line : lines)
            Line({{column, std::string(line)}});
    }

    ReportPage Take() { return std::move(page_); }

private:
    ReportStep& Add(ReportStep::Kind kind) {
        page_.steps.push_back(ReportStep{});
        page_.steps.back().kind = kind;
        return page_.steps.back();
    }
    ReportPage page_;
};

// Condensate of less than this (lb/h) counts as none on the report.
constexpr double kCondensateThreshold = 0.05;

// The project title between its column and the right edge of the printable
// area (about 5.7 in): 43 characters at the report's 10 point bold, even of
// the widest letter (W, 0.131 in), so that no title runs off the page.
constexpr std::size_t kTitleCharsAt10pt = 43;
constexpr double kTitlePoints = 10;
// The title block has the height of two 10 point lines (the title's own and
// the blank line after the date); a longer title takes more, smaller lines
// in that height, down to this many.
constexpr int kMostTitleLines = 4;

// The length of text's first count bytes shortened to end on a whole UTF-8
// character.
std::size_t WholeCharacters(const std::string& text, std::size_t count) {
    count = std::min(count, text.size());
    while (count > 0 && count < text.size() &&
           (static_cast<unsigned char>(text[count]) & 0xC0) == 0x80)
        --count;
    return count;
}

// The title broken at blanks into lines of at most width characters; a word
// longer than a line is broken where the line ends.
std::vector<std::string> WrapTitle(const std::string& title, std::size_t width) {
    std::vector<std::string> lines(1);
    std::size_t start = 0;
    while (start < title.size()) {
        std::size_t end = title.find(' ', start);
        if (end == std::string::npos)
            end = title.size();
        std::string word = title.substr(start, end - start);
        start = end + 1;
        while (!word.empty()) {
            std::string& line = lines.back();
            const std::size_t room =
                line.empty() ? width : width - std::min(width, line.size() + 1);
            if (word.size() <= room) {
                line += (line.empty() ? "" : " ") + word;
                word.clear();
            } else if (line.empty()) {
                const std::size_t cut = std::max<std::size_t>(1, WholeCharacters(word, width));
                line = word.substr(0, cut);
                word.erase(0, cut);
                lines.emplace_back();
            } else {
                lines.emplace_back();
            }
        }
    }
    if (lines.size() > 1 && lines.back().empty())
        lines.pop_back();
    return lines;
}

// The title's lines and their font size: one 10 point line when it fits,
// else the fewest lines, each smaller, that hold it in the same height. A
// title too long even for the smallest lines ends with an ellipsis.
struct TitleLayout {
    std::vector<std::string> lines;
    double points = kTitlePoints;
};
TitleLayout LayOutTitle(const std::string& title) {
    if (title.size() <= kTitleCharsAt10pt)
        return {{title}, kTitlePoints};
    for (int n = 2; n <= kMostTitleLines; ++n) {
        const double points = std::min(kTitlePoints, 2 * kTitlePoints / n);
        const auto width = static_cast<std::size_t>(static_cast<double>(kTitleCharsAt10pt) *
                                                    kTitlePoints / points);
        std::vector<std::string> lines = WrapTitle(title, width);
        if (lines.size() <= static_cast<std::size_t>(n) || n == kMostTitleLines) {
            if (lines.size() > static_cast<std::size_t>(n)) {
                lines.resize(static_cast<std::size_t>(n));
                std::string& last = lines.back();
                last = last.substr(0, WholeCharacters(last, width - 1)) + "…";
            }
            return {lines, points};
        }
    }
    return {{title}, kTitlePoints};
}

} // namespace

std::vector<std::string> ReportPage::LineTexts() const {
    std::vector<std::string> lines;
    for (const ReportStep& step : steps) {
        if (step.kind != ReportStep::Kind::Line)
            continue;
        std::string text;
        for (const ReportCell& cell : step.cells) {
            if (!text.empty())
                text += ' ';
            text += cell.text;
        }
        lines.push_back(std::move(text));
    }
    return lines;
}

std::string WetBulbText(double wetBulbF, bool siUnits, const FormPort& port) {
    const double value = siUnits ? (wetBulbF - 32) / 1.8 : wetBulbF;
    return FormatPattern(value, "##0.0", port.DecimalPoint(), port.GroupSeparator()) +
           (siUnits ? " °C WB" : " °F WB");
}

ReportPage BuildReportPage(const DesignCase& dc, const FormPort& port,
                           const std::string& longDate) {
    // The inputs as their fields hold them; the results and the unit
    // captions as the window shows them for the case.
    auto text = [&port](Control control) { return port.Text(control); };
    const Separators separators{port.DecimalPoint(), port.GroupSeparator()};
    auto result = [&](Result r) { return ResultText(dc, r, separators, dc.SIUnits); };
    auto unit = [&dc](Control control) { return UnitCaption(dc, control); };
    const std::string volumeUnit = unit("lblscfm(0)");
    const std::string dryBulbUnit = unit("lblFDB(0)"); // begins with its own blank
    const std::string moistureUnit = unit("lblGrlb(0)");
    const std::string velocityUnit = unit("lblFPM(0)");
    const std::string pressureUnit = unit("lblInWC(0)");
    auto wetBulb = [&](double wb) { return WetBulbText(wb, dc.SIUnits, port); };

    PageWriter page;
    page.Picture(ReportPicture::Logo, 2.7, 0.5, 3.0, 0.79);
    page.Picture(ReportPicture::Schematic, 1.0, 3.45);

    page.Bold(true);
    page.FontName("arial");
    page.MoveTo(3.25, 1.4);
    page.FontSize(12);
    page.Line({{0, std::string(kReportTitle)}});

    page.FontSize(10);
    page.Bold(false);
    page.MoveTo(2.7, 1.6);
    page.Line({{0, std::string(kReportSubtitle)}});

    // Project data; bold stays on through the heat block.
    page.Bold(true);
    page.MoveTo(0, 2.0);
    page.Line();
    // A long title takes the blank line after the date, in smaller lines.
    const TitleLayout title = LayOutTitle(dc.Title);
    if (title.points != kTitlePoints)
        page.FontSize(title.points);
    // Columns count in the width of the font in force: the smaller lines
    // keep the places of the 10 point columns.
    const auto column = [&title](int at10pt) {
        return 1 + static_cast<int>(std::lround((at10pt - 1) * kTitlePoints / title.points));
    };
    for (std::size_t i = 0; i < title.lines.size(); ++i)
        page.Line({{column(18), i == 0 ? "Project:" : ""}, {column(35), title.lines[i]}});
    if (title.points != kTitlePoints)
        page.FontSize(kTitlePoints);
    page.Line({{18, "Date:  "}, {35, longDate}});
    if (title.lines.size() == 1)
        page.Line();

    if (dc.CondS < kCondensateThreshold) {
        page.Line({{18, "Model Number:"}, {35, dc.ModelName}});
        page.Line({{18, "Rotor Depth:"},
                   {35, FormatPattern(dc.Depth, "###", port.DecimalPoint(), port.GroupSeparator()) +
                            " mm"}});
    } else {
        page.Line({{18, "Model Number:"}, {35, dc.ModelName + std::string(kParametersExceeded)}});
    }
    page.Line({{18, "Elevation:"}, {35, text("txtElev") + " " + unit("lblElev")}});

    // Exhaust and return/mixed air, above the rotor.
    page.MoveTo(0, 3.3);
    page.Underline(true);
    page.Line({{23, "Exit Air"}, {93, "Return/Mixed Air"}});
    page.Underline(false);
    page.Line(
        {{23, result(Result::Vea) + " " + volumeUnit}, {93, text("txtVra") + " " + volumeUnit}});
    page.Line({{23, result(Result::Tea) + dryBulbUnit}, {93, text("txtTra") + dryBulbUnit}});
    page.Line({{23, wetBulb(dc.WBea)}, {93, wetBulb(dc.WBra)}});
    page.Line({{23, result(Result::Wea) + " " + moistureUnit},
               {93, text("txtWra") + " " + moistureUnit}});
    if (dc.CondE > kCondensateThreshold)
        page.Line({{23, dc.Frost != 0 ? std::string("*Frost Warning*")
                                      : CondensateText(dc, separators)}});

    // Off-coil and supply air, below the rotor.
    page.MoveTo(0, 5.3);
    page.Underline(true);
    page.Line({{37, "Off-Coil Air"}, {92, "Supply Air"}});
    page.Underline(false);
    page.Line(
        {{37, result(Result::Voa) + " " + volumeUnit}, {92, text("txtVsa") + " " + volumeUnit}});
    page.Line({{37, text("txtToa") + dryBulbUnit}, {92, result(Result::Tsa) + dryBulbUnit}});
    page.Line({{37, wetBulb(dc.WBoa)}, {92, wetBulb(dc.WBsa)}});
    page.Line({{37, text("txtWoa") + " " + moistureUnit},
               {92, result(Result::Wsa) + " " + moistureUnit}});

    // Face velocities, pressure drops and moisture transfer beside the rotor.
    page.MoveTo(0, 2.9);
    page.Line({{57, result(Result::VelEa) + " " + velocityUnit}});
    page.Line({{57, result(Result::DPr) + " " + pressureUnit}});
    page.MoveTo(0, 5.7);
    page.Line({{57, result(Result::VelSa) + " " + velocityUnit}});
    page.Line({{57, result(Result::DPs) + " " + pressureUnit}});
    page.Line({{57, result(Result::MoistRate) + " " + unit("lbllbh")}});

    page.MoveTo(0, 6.5);
    page.Underline(true);
    page.Line({{52, HeatCaption(dc.SIUnits)}});
    page.Underline(false);
    page.Line({{53, "Sensible:"}, {66, result(Result::HeatS)}});
    page.Line({{53, "Latent:"}, {67, result(Result::HeatL)}});
    page.Line({{53, "Total:"}, {66, result(Result::HeatT)}});

    // The paragraphs on the rotor media, frame and bearings: fixed texts,
    // broken and hyphenated exactly as written.
    constexpr int kParagraphColumn = 15;
    // Away from sea level the pressure the case ran at and its model, or the
    // standard atmosphere chosen at sea level, are stated between the heat
    // block and the paragraphs, in their size; at sea level with the fit the
    // page is the printed report as it has always been.
    if (StatesSitePressure(dc)) {
        page.Bold(false);
        page.FontSize(9);
        page.MoveTo(0, 7.25);
        page.Line({{kParagraphColumn, std::string(text::kPressureAtElevation) + ": " +
                                          SitePressureText(dc, separators)}});
    }
    page.MoveTo(0, 7.5);
    page.Bold(false);
    page.FontSize(9);
    auto heading = [&](std::string_view caption) {
        page.Underline(true);
        page.Line({{kParagraphColumn, std::string(caption)}});
        page.Underline(false);
    };
    heading(kMediaHeading);
    page.Lines(kParagraphColumn, kMediaParagraph);
    heading(kFrameHeading);
    if (dc.Depth != 100)
        page.Lines(kParagraphColumn, kFrameParagraphSteel);
    else
        page.Lines(kParagraphColumn, kFrameParagraphStainless);
    heading(kBearingsHeading);
    page.Lines(kParagraphColumn, kBearingsParagraph);
    page.Line();

    // Contact block: address on the left, numbers on the right.
    page.FontSize(10);
    page.FontName("arial");
    page.MoveTo(0, 9.8);
    page.Bold(true);
    page.Line({{13, std::string(kCompanyName)}});
    page.Line({{13, std::string(kCompanyStreet)}});
    page.Line({{13, std::string(kCompanyCity)}});
    page.MoveTo(0, 9.8);
    page.Line({{83, std::string(kTelephoneCaption)}, {97, std::string(kTelephone)}});
    page.Line({{83, std::string(kFaxCaption)}, {97, std::string(kFax)}});
    page.Line({{83, std::string(kWebAddress)}});
    page.Bold(false);

    page.Bold(false);
    page.EndDoc();
    return page.Take();
}

} // namespace kestrix::report
