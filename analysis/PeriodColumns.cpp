// Rows from columns of numbers, checked as a period file's cells are.
#include "PeriodColumns.h"

#include "PeriodTexts.h"

#include <common/NumberText.h>

#include <cmath>

namespace kestrix::analysis {

namespace {

// Strips spaces and tabs from both ends; an all-blank cell becomes empty.
std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// Why a value cannot stand in a row, in a period file's words; empty when it can.
std::string Problem(std::string_view name, double value) {
    // NaN means a missing cell; infinities are refused as not finite. Any finite value passes.
    if (std::isnan(value))
        return std::string(name) + ": no value"; // numpy's and pandas' missing value
    if (!std::isfinite(value))
        return std::string(name) + ": \"" + common::PlainNumberText(value) +
               "\" is not a finite number";
    return {};
}

} // namespace

PeriodColumns::PeriodColumns(const Columns& columns, const InputValues& defaults)
    : columns_(columns), defaults_(defaults) {}

// True when any column that is present carries a unit in its header.
bool PeriodColumns::DeclaresUnits() const {
    for (std::size_t i = 0; i < kInputFieldCount; ++i)
        if (columns_.values[i] && columns_.units[i] != HeaderUnit::None)
            return true;
    return false;
}

// Rows handed out over all rows; 0 when there are none.
double PeriodColumns::Progress() const {
    return columns_.rows ? static_cast<double>(next_) / static_cast<double>(columns_.rows) : 0.0;
}

PeriodRows::Result PeriodColumns::Next(PeriodRow& row, std::string& reason) {
    // At the end, a run with no good row sets an error once: "no readable row" when rows existed,
    // "no rows given" when none did.
    if (next_ >= columns_.rows) {
        if (goodRows_ == 0 && !error_)
            error_ = columns_.rows ? text::kNoReadableRow : text::kNoRowsGiven;
        return Result::End;
    }
    // The line is the zero-based index of the row in the columns.
    const std::size_t i = next_++;
    row.line = i;
    row.hours = 1;
    row.time = columns_.times ? std::string(Trimmed((*columns_.times)[i])) : std::string();
    // Values start from the defaults, so any input without a column takes the design case's value.
    row.values = defaults_;
    row.inchPound = {};
    // Hours are checked in turn: a value must be present and finite, then not negative, then no
    // more than kMaxRowHours.
    if (columns_.hours) {
        const double h = columns_.hours[i];
        reason = Problem("hours", h);
        if (!reason.empty())
            return Result::BadRow;
        if (h < 0) {
            reason = "hours: must not be negative";
            return Result::BadRow;
        }
        if (h > PeriodCsvReader::kMaxRowHours) {
            reason = "hours: \"" + common::PlainNumberText(h) +
                     "\" is more than the 8,784 hours of a leap year";
            return Result::BadRow;
        }
        row.hours = h;
    }
    for (Input input : kInputs) {
        const std::size_t c = static_cast<std::size_t>(input);
        if (!columns_.values[c])
            continue;
        const double v = columns_.values[c][i];
        reason = Problem(InputName(input), v);
        if (!reason.empty())
            return Result::BadRow;
        const HeaderUnit unit = columns_.units[c];
        const InputKind kind = FieldOf(input).kind;
        // Only a declared unit that is not in force is converted, and it is flagged as inch-pound.
        // A column in °C while °F is in force is converted; an undeclared column is taken as it
        // stands.
        if (unit != HeaderUnit::None && !IsUnitInForce(unit, kind, units_)) {
            row.values[c] = ToInchPound(v, unit, kind, units_.actualRatio[c]);
            row.inchPound[c] = true;
        } else {
            row.values[c] = v;
        }
    }
    // Counts rows handed out as good, which decides the end-of-file error.
    ++goodRows_;
    return Result::Row;
}

} // namespace kestrix::analysis
