#include "PeriodOutput.h"

#include "CsvText.h"
#include "PeriodTexts.h"
#include "Texts.h"
#include "Units.h"

#include <common/NumberText.h>

#include <cmath>
#include <cstdio>

namespace kestrix::analysis {

namespace {

struct CaseField {
    const char* name;
    double DesignCase::*member;
};
constexpr CaseField kCaseFields[] = {
    {"Toa", &DesignCase::Toa},     {"Woa", &DesignCase::Woa},
    {"Tra", &DesignCase::Tra},     {"Wra", &DesignCase::Wra},
    {"Vsa", &DesignCase::Vsa},     {"Vra", &DesignCase::Vra},
    {"Elev", &DesignCase::Elev},   {"Tsa", &DesignCase::Tsa},
    {"Wsa", &DesignCase::Wsa},     {"Tea", &DesignCase::Tea},
    {"Wea", &DesignCase::Wea},     {"WBoa", &DesignCase::WBoa},
    {"WBsa", &DesignCase::WBsa},   {"WBra", &DesignCase::WBra},
    {"WBea", &DesignCase::WBea},   {"MoistRate", &DesignCase::MoistRate},
    {"HeatS", &DesignCase::HeatS}, {"HeatL", &DesignCase::HeatL},
    {"HeatT", &DesignCase::HeatT}, {"CondS", &DesignCase::CondS},
    {"CondE", &DesignCase::CondE}, {nullptr, nullptr}, // Frost
    {"VelS", &DesignCase::VelS},   {"VelE", &DesignCase::VelE},
    {"DPs", &DesignCase::DPs},     {"DPr", &DesignCase::DPr},
};

// A column of the Hours sheet: the value in the units in force, its pattern
// and its unit caption.
enum class Quantity { Temp, Moist, Volume, Elev, Rate, Heat, Cond, Vel, Pressure, Flag };
struct HoursColumn {
    const char* name;
    double DesignCase::*member;
    Quantity quantity;
    const char* ipPattern;
    const char* siPattern;
};
// Patterns as the window shows the same quantity.
constexpr HoursColumn kHoursColumns[] = {
    {"Toa", &DesignCase::Toa, Quantity::Temp, "##0.0", "##0.0"},
    {"Woa", &DesignCase::Woa, Quantity::Moist, "##0.0", "##0.0"},
    {"Tra", &DesignCase::Tra, Quantity::Temp, "##0.0", "##0.0"},
    {"Wra", &DesignCase::Wra, Quantity::Moist, "##0.0", "##0.0"},
    {"Vsa", &DesignCase::Vsa, Quantity::Volume, "###,###", "###,##0"},
    {"Vra", &DesignCase::Vra, Quantity::Volume, "###,###", "###,##0"},
    {"Elev", &DesignCase::Elev, Quantity::Elev, "#,##0", "##,##0"},
    {"Tsa", &DesignCase::Tsa, Quantity::Temp, "###.0", "###.0"},
    {"Wsa", &DesignCase::Wsa, Quantity::Moist, "###.0", "###.0"},
    {"Tea", &DesignCase::Tea, Quantity::Temp, "###.0", "###.0"},
    {"Wea", &DesignCase::Wea, Quantity::Moist, "###.0", "###.0"},
    {"WBoa", &DesignCase::WBoa, Quantity::Temp, "###.0", "###.0"},
    {"WBsa", &DesignCase::WBsa, Quantity::Temp, "###.0", "###.0"},
    {"WBra", &DesignCase::WBra, Quantity::Temp, "###.0", "###.0"},
    {"WBea", &DesignCase::WBea, Quantity::Temp, "###.0", "###.0"},
    {"MoistRate", &DesignCase::MoistRate, Quantity::Rate, "##0.0", "##0.0"},
    {"HeatS", &DesignCase::HeatS, Quantity::Heat, "#,###,###", "###,###,###"},
    {"HeatL", &DesignCase::HeatL, Quantity::Heat, "#,###,###", "###,###,###"},
    {"HeatT", &DesignCase::HeatT, Quantity::Heat, "#,###,###", "###,###,###"},
    {"CondS", &DesignCase::CondS, Quantity::Cond, "##0.0", "##0.0"},
    {"CondE", &DesignCase::CondE, Quantity::Cond, "##0.0", "##0.0"},
    {"Frost", nullptr, Quantity::Flag, "0", "0"},
    {"VelSa", &DesignCase::VelSa, Quantity::Vel, "####", "0.00"},
    {"VelEa", &DesignCase::VelEa, Quantity::Vel, "####", "0.00"},
    {"DPs", &DesignCase::DPs, Quantity::Pressure, "0.00", "####"},
    {"DPr", &DesignCase::DPr, Quantity::Pressure, "0.00", "####"},
};

const char* UnitOf(Quantity q, bool si, bool acfm) {
    switch (q) {
    case Quantity::Temp:
        return si ? kestrix::text::kDegC : kestrix::text::kDegF;
    case Quantity::Moist:
        return si ? kestrix::text::kGkg : kestrix::text::kGrlb;
    case Quantity::Volume:
        return si ? (acfm ? kestrix::text::kAcmh : kestrix::text::kScmh)
                  : (acfm ? kestrix::text::kAcfm : kestrix::text::kScfm);
    case Quantity::Elev:
        return si ? kestrix::text::kM : "ft";
    case Quantity::Rate:
        return si ? kestrix::text::kKgH2oH : kestrix::text::kLbH2oH;
    case Quantity::Heat:
        return si ? "W" : "Btu/h";
    case Quantity::Cond:
        return "lb/h"; // the window shows condensate in lb/h in both systems
    case Quantity::Vel:
        return si ? kestrix::text::kAms : kestrix::text::kAfpm;
    case Quantity::Pressure:
        return si ? kestrix::text::kPa : kestrix::text::kInWc;
    case Quantity::Flag:
        return "";
    }
    return "";
}

double Shown(const HoursColumn& col, const DesignCase& c, bool si) {
    if (col.quantity == Quantity::Flag)
        return c.Frost;
    const double v = c.*(col.member);
    switch (col.quantity) {
    case Quantity::Temp:
        return si ? FToCelsius(v) : v;
    case Quantity::Moist:
        return si ? GrlbToGkg(v) : v;
    case Quantity::Volume: {
        // At the state the window shows each stream's volume.
        const bool supply = col.member == &DesignCase::Vsa;
        return supply ? ShownVolume(c, v, c.Tsa, c.Wsa, si) : ShownVolume(c, v, c.Tra, c.Wra, si);
    }
    case Quantity::Elev:
        return si ? FtToMetres(v) : v;
    case Quantity::Rate:
        return si ? LbhToKgh(v) : v;
    case Quantity::Heat:
        return si ? BtuhToW(v) : v;
    case Quantity::Vel:
        return si ? FpmToMs(v) : v;
    case Quantity::Pressure:
        return si ? InWcToPa(v) : v;
    case Quantity::Cond:
    case Quantity::Flag:
        return v;
    }
    return v;
}

} // namespace

const std::vector<std::string>& PeriodRowsCsvColumns() {
    static const std::vector<std::string> columns = [] {
        std::vector<std::string> c = {"line", "time", "hours"};
        for (const CaseField& f : kCaseFields)
            c.emplace_back(f.name ? f.name : "Frost");
        c.emplace_back("warnings");
        return c;
    }();
    return columns;
}

PeriodRowsCsv::PeriodRowsCsv(const std::string& path) : file_(path) {
    if (file_.Error())
        return;
    std::string header;
    for (const std::string& c : PeriodRowsCsvColumns())
        header += (header.empty() ? "" : ",") + c;
    header += "\r\n";
    std::fwrite(header.data(), 1, header.size(), file_.Stream());
}

void PeriodRowsCsv::Write(const PeriodRow& row, const DesignCase& c, const RunOutcome& outcome) {
    if (!file_.Stream())
        return;
    std::string& l = line_;
    l.clear();
    l += std::to_string(row.line);
    l += ',';
    l += CsvCell(row.time);
    l += ',';
    l += CsvNumber(row.hours);
    for (const CaseField& f : kCaseFields) {
        l += ',';
        if (f.member)
            l += CsvNumber(c.*(f.member));
        else
            l += std::to_string(c.Frost);
    }
    l += ',';
    l += CsvCell(JoinMessages(outcome.messages));
    l += "\r\n";
    std::fwrite(l.data(), 1, l.size(), file_.Stream());
}

PeriodWorkbook::PeriodWorkbook(const std::string& path, bool si, bool acfm)
    : book_(path), si_(si), acfm_(acfm) {
    book_.AddSheet("Summary");
    book_.AddSheet("Hours");
    std::vector<std::string> header = {"line", "time",
                                       std::string("hours (") + text::kHoursUnit + ")"};
    for (const HoursColumn& col : kHoursColumns) {
        const char* unit = UnitOf(col.quantity, si, acfm);
        header.push_back(*unit ? std::string(col.name) + " (" + unit + ")" : col.name);
    }
    header.emplace_back("warnings");
    book_.Header(header);
    book_.ColumnWidth(1, 18);
}

void PeriodWorkbook::Write(const PeriodRow& row, const DesignCase& c, const RunOutcome& outcome) {
    if (++rows_ > kMaxHours)
        return; // Finish says so
    book_.NextRow();
    book_.Number(0, static_cast<double>(row.line), "0");
    book_.Text(1, row.time);
    book_.Number(2, row.hours);
    int col = 3;
    for (const HoursColumn& h : kHoursColumns)
        book_.Number(col++, Shown(h, c, si_), si_ ? h.siPattern : h.ipPattern);
    book_.Text(col, JoinMessages(outcome.messages));
}

std::optional<std::string> PeriodWorkbook::Finish(const PeriodSummary& summary,
                                                  const Separators& separators) {
    if (rows_ > kMaxHours)
        return "The workbook's Hours sheet holds at most 1,048,575 rows; the period has " +
               std::to_string(rows_) + ". Write the rows as CSV instead.";
    book_.Select("Summary");
    book_.Header({"Quantity", "Value", "Unit"});
    book_.ColumnWidth(0, 44);
    book_.ColumnWidth(1, 16);
    for (const SummaryLine& l : SummaryLines(summary, separators)) {
        book_.NextRow();
        book_.Text(0, l.label);
        if (std::isnan(l.number))
            book_.Text(1, l.value);
        else
            book_.Number(1, l.number, l.pattern);
        book_.Text(2, l.unit);
    }
    if (!summary.skipped.empty()) {
        book_.NextRow();
        book_.NextRow();
        book_.Text(0, text::kSkippedRowsHeading);
        for (const SkippedRow& r : summary.skipped) {
            book_.NextRow();
            book_.Text(0, SkippedText(r));
        }
    }
    return book_.Save();
}

std::string PeriodSummaryText(const PeriodSummary& summary, const Separators& separators) {
    std::string out;
    std::size_t width = 0;
    const std::vector<SummaryLine> lines = SummaryLines(summary, separators);
    // The quantities aligned; the warnings below them, hours first, since
    // their texts are long and end in their own punctuation.
    const std::string warningPrefix = text::kWarningHours;
    const auto isWarning = [&warningPrefix](const SummaryLine& l) {
        return l.label.rfind(warningPrefix, 0) == 0;
    };
    for (const SummaryLine& l : lines)
        if (!isWarning(l))
            width = std::max(width, l.label.size());
    bool warningsHeading = false;
    for (const SummaryLine& l : lines) {
        if (isWarning(l)) {
            if (!warningsHeading)
                out += std::string(text::kWarningsHeading) + "\n";
            warningsHeading = true;
            out +=
                "  " + l.value + " " + l.unit + "  " + l.label.substr(warningPrefix.size()) + "\n";
            continue;
        }
        const std::size_t pad = l.label.size() < width ? width - l.label.size() : 0;
        out += l.label + ":" + std::string(pad + 2, ' ') + l.value;
        if (!l.unit.empty())
            out += " " + l.unit;
        out += "\n";
    }
    if (!summary.skipped.empty()) {
        out += text::kSkippedRowsHeading;
        if (summary.skippedRows > summary.skipped.size())
            out += " (the first " + std::to_string(summary.skipped.size()) + ")";
        out += ":\n";
        for (const SkippedRow& r : summary.skipped)
            out += "  " + SkippedText(r) + "\n";
    }
    return out;
}

} // namespace kestrix::analysis
