/*
 * Writes a period analysis's results in three forms. PeriodRowsCsv appends one CSV line per
 * computed row. PeriodWorkbook fills an Hours sheet row by row, then a Summary sheet in Finish.
 * PeriodSummaryText and WritePeriodSummaryMembers render a finished PeriodSummary as aligned text
 * or as JSON members. Each row reaches the CSV and workbook writers with the design case it
 * produced and its run outcome, so every Write comes before Commit or Finish. SummaryLines and
 * InputLines supply the labelled lines shared by the Summary sheet and the text, and
 * SkippedHeading titles the skipped rows in both.
 */
#include "PeriodOutput.h"

#include "CsvText.h"
#include "OutcomeTexts.h"
#include "PeriodTexts.h"
#include "ResultTable.h"
#include "Texts.h"
#include "Units.h"

#include <common/Json.h>
#include <common/JsonWriter.h>
#include <common/NumberText.h>

#include <cmath>
#include <cstdio>

namespace kestrix::analysis {

namespace {

// The results a row of the Hours sheet carries after its inputs.
constexpr Result kHoursResults[] = {
    Result::Tsa,   Result::Wsa,   Result::Tea,   Result::Wea,       Result::WBoa,
    Result::WBsa,  Result::WBra,  Result::WBea,  Result::MoistRate, Result::HeatS,
    Result::HeatL, Result::HeatT, Result::CondS, Result::CondE,     Result::Frost,
    Result::VelSa, Result::VelEa, Result::DPs,   Result::DPr,
};

} // namespace

// If the file cannot be opened, no header is written and the stream stays null, so every later
// Write returns at once and Error() keeps the reason.
PeriodRowsCsv::PeriodRowsCsv(const std::string& path, bool si, bool acfm) : file_(path), si_(si) {
    if (file_.Error())
        return;
    std::string header;
    // The cells are joined with commas and the line ends in CRLF, as each data line does.
    for (const std::string& c : PeriodRowsCsvHeader(si, acfm))
        header += (header.empty() ? "" : ",") + c;
    header += "\r\n";
    std::fwrite(header.data(), 1, header.size(), file_.Stream());
}

void PeriodRowsCsv::Write(const PeriodRow& row, const DesignCase& c, const RunOutcome& outcome) {
    if (!file_.Stream())
        return;
    // The member line_ is reused for every row, so its capacity grows once rather than each line
    // allocating anew.
    std::string& l = line_;
    l.clear();
    l += std::to_string(row.line);
    l += ',';
    l += CsvCell(row.time);
    l += ',';
    l += CsvNumber(row.hours);
    // Inch-pound files take the design-case member directly in its stored units, while SI files
    // take each value converted as the window shows it, at full precision.
    for (const InputField& f : kInputFields) {
        l += ',';
        l += CsvNumber(si_ ? ShownInputValue(c, f, true) : c.*f.value);
    }
    for (const Result r : kPeriodRowsResults) {
        l += ',';
        // Frost is written as the integer member itself, not through the numeric result formatter.
        if (r == Result::Frost)
            l += std::to_string(c.Frost);
        else
            l += CsvNumber(si_ ? ShownResultValue(c, r, true) : ResultValue(c, r));
    }
    l += ',';
    // All warnings go in one quoted cell, so commas in their texts stay inside the last column.
    l += CsvCell(JoinMessages(RunMessages(outcome, {})));
    l += "\r\n";
    std::fwrite(l.data(), 1, l.size(), file_.Stream());
}

// The header lists line, time, hours, the inputs, the Hours results and warnings, so in Write
// columns 0 to 2 are fixed and the rest run from 3 in the same order.
PeriodWorkbook::PeriodWorkbook(const std::string& path, bool si, bool acfm) : book_(path), si_(si) {
    book_.AddSheet("Summary");
    book_.AddSheet("Hours");
    std::vector<std::string> header = {"line", "time",
                                       std::string("hours (") + text::kHoursUnit + ")"};
    const auto heading = [&header](const char* name, const char* unit) {
        // A quantity without a unit gets its bare name rather than empty brackets.
        header.push_back(*unit ? std::string(name) + " (" + unit + ")" : name);
    };
    for (const InputField& f : kInputFields)
        heading(InputRecordNames()[InputIndex(f)], InputUnit(f.kind, si, acfm));
    for (const Result r : kHoursResults)
        heading(Info(r).key, UnitText(Info(r).quantity, si, acfm));
    header.emplace_back("warnings");
    book_.Header(header);
    // Widens the time column, index 1.
    book_.ColumnWidth(1, 18);
}

void PeriodWorkbook::Write(const PeriodRow& row, const DesignCase& c, const RunOutcome& outcome) {
    // Rows past the limit are still counted but not written, so Finish can report the full count;
    // 1,048,580 rows leave rows_ at 1,048,580 with the last five dropped.
    if (++rows_ > kMaxHours)
        return; // Finish says so
    book_.NextRow();
    // The line number uses the integer pattern "0".
    book_.Number(0, static_cast<double>(row.line), "0");
    book_.Text(1, row.time);
    book_.Number(2, row.hours);
    int col = 3;
    for (const InputField& f : kInputFields)
        book_.Number(col++, ShownInputValue(c, f, si_),
                     SpreadsheetFormat(InputPattern(f.kind, si_)));
    for (const Result r : kHoursResults) {
        const ResultInfo& info = Info(r);
        book_.Number(col++, ShownResultValue(c, r, si_),
                     SpreadsheetFormat(si_ ? info.si.text : info.ip.text));
    }
    book_.Text(col, JoinMessages(RunMessages(outcome, {})));
}

std::optional<std::string> PeriodWorkbook::Finish(const PeriodSummary& summary,
                                                  const Separators& separators) {
    // Returning here skips the Summary sheet and Save, so no workbook file appears.
    if (rows_ > kMaxHours)
        return "The workbook's Hours sheet holds at most 1,048,575 rows; the period has " +
               std::to_string(rows_) + ". Write the rows as CSV instead.";
    book_.Select("Summary");
    book_.Header({"Quantity", "Value", "Unit"});
    book_.ColumnWidth(0, 44);
    book_.ColumnWidth(1, 16);
    // A line whose number is NaN puts its text value in the Value column; otherwise the number is
    // written with its pattern.
    const auto line = [this](const SummaryLine& l) {
        book_.NextRow();
        book_.Text(0, l.label);
        if (std::isnan(l.number))
            book_.Text(1, l.value);
        else
            book_.Number(1, l.number, l.pattern);
        book_.Text(2, l.unit);
    };
    // Two NextRow calls leave a blank row before each heading.
    const auto heading = [this](const std::string& title) {
        book_.NextRow();
        book_.NextRow();
        book_.Text(0, title);
    };
    for (const std::string& note : summary.notes) {
        book_.NextRow();
        book_.Text(0, std::string(text::kNotesHeading) + ": " + note);
    }
    const std::vector<SummaryLine> lines = SummaryLines(summary, separators);
    for (const SummaryLine& l : lines)
        if (!l.warning)
            line(l);
    heading(text::kInputsHeading);
    for (const SummaryLine& l : InputLines(summary, separators))
        line(l);
    if (!summary.warnings.empty()) {
        heading(text::kWarningsHeading);
        // The length of the kWarningHours prefix is dropped from each warning label, since the
        // heading already says these are hours per warning.
        for (const SummaryLine& l : lines)
            if (l.warning)
                line({l.label.substr(std::string(text::kWarningHours).size()), l.value, l.unit,
                      l.number, l.pattern});
    }
    if (!summary.skipped.empty()) {
        heading(SkippedHeading(summary));
        for (const SkippedRow& r : summary.skipped) {
            book_.NextRow();
            book_.Text(0, SkippedText(r));
        }
    }
    return book_.Save();
}

std::string SkippedHeading(const PeriodSummary& summary) {
    std::string out = text::kSkippedRowsHeading;
    // This holds only when the summary lists fewer rows than were skipped: 10 listed of 25 skipped
    // gives "Skipped rows (the first 10 of 25)".
    if (summary.skippedRows > summary.skipped.size())
        out += text::kSkippedFirst + std::to_string(summary.skipped.size()) + text::kSkippedOf +
               std::to_string(summary.skippedRows) + ")";
    return out;
}

std::string PeriodSummaryText(const PeriodSummary& summary, const Separators& separators) {
    std::string out;
    for (const std::string& note : summary.notes)
        out += std::string(text::kNotesHeading) + ": " + note + "\n";
    const std::vector<SummaryLine> lines = SummaryLines(summary, separators);
    const std::vector<SummaryLine> inputs = InputLines(summary, separators);
    // The quantities and the inputs aligned, the inputs indented under their
    // heading; the warnings below them, hours first, since their texts are
    // long and end in their own punctuation.
    const std::string indent = "  ";
    std::size_t width = 0;
    // Each label is padded to width and then followed by two spaces, so values start in one
    // column; with width 10, "Rows" gets 6+2 spaces and "Condensate" gets 2.
    const auto aligned = [&out, &width](const std::string& label, const SummaryLine& l) {
        const std::size_t pad = label.size() < width ? width - label.size() : 0;
        out += label + ":" + std::string(pad + 2, ' ') + l.value;
        if (!l.unit.empty())
            out += " " + l.unit;
        out += "\n";
    };
    for (const SummaryLine& l : lines)
        if (!l.warning)
            width = std::max(width, l.label.size());
    for (const SummaryLine& l : lines)
        if (!l.warning)
            aligned(l.label, l);
    out += std::string(text::kInputsHeading) + ":\n";
    // The inputs are aligned among themselves, and their width counts the indent.
    width = 0;
    for (const SummaryLine& l : inputs)
        width = std::max(width, indent.size() + l.label.size());
    for (const SummaryLine& l : inputs)
        aligned(indent + l.label, l);
    const std::size_t prefix = std::string(text::kWarningHours).size();
    bool warningsHeading = false;
    // The heading appears once, before the first warning line, and not at all when no line is a
    // warning.
    for (const SummaryLine& l : lines) {
        if (!l.warning)
            continue;
        if (!warningsHeading)
            out += std::string(text::kWarningsHeading) + "\n";
        warningsHeading = true;
        out += indent + l.value + " " + l.unit + "  " + l.label.substr(prefix) + "\n";
    }
    if (!summary.skipped.empty()) {
        out += SkippedHeading(summary) + ":\n";
        for (const SkippedRow& r : summary.skipped)
            out += indent + SkippedText(r) + "\n";
    }
    return out;
}

namespace {

void WriteStat(common::JsonWriter& w, const char* name, const PeriodStat& s) {
    w.Key(name).BeginObject(common::JsonWriter::Layout::Inline);
    // With no samples, min and max are written as NaN instead of the stored values.
    w.Member("min", s.count ? s.min : std::nan(""));
    w.Member("mean", s.Mean());
    w.Member("max", s.count ? s.max : std::nan(""));
    w.EndObject();
}

} // namespace

void WritePeriodSummaryMembers(common::JsonWriter& w, const PeriodSummary& s) {
    w.Member("pressure_at_elevation", PressureModelStatement(s.pressure));
    w.Member("rows", s.rows);
    w.Member("hours", s.hours);
    w.Member("skipped_rows", s.skippedRows);
    w.Member("skipped_hours", s.skippedHours);
    w.Member("moisture_lb", s.moistureLb);
    w.Member("heat_sensible_btu", s.heatSensibleBtu);
    w.Member("heat_latent_btu", s.heatLatentBtu);
    w.Member("heat_total_btu", s.heatTotalBtu);
    w.Member("condensate_lb", s.condensateLb);
    w.Member("condensate_hours", s.condensateHours);
    w.Member("frost_hours", s.frostHours);
    // The warnings are worded as the window words them ("." and ",").
    w.Key("warnings").BeginObject(common::JsonWriter::Layout::Inline);
    for (const auto& [warning, hours] : s.warnings)
        w.Member(WarningText(warning, {}), hours);
    w.EndObject();
    WriteStat(w, "supply_db", s.supplyDb);
    WriteStat(w, "supply_w", s.supplyW);
}

} // namespace kestrix::analysis
