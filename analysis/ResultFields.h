// The results a rotor comparison or a sweep reports for one run: which rows of
// the table of results they carry (inch-pound, full precision, named as
// `kestrix-cli calc --format json` names them), and the table columns that show
// them as the main window does, in the units in force.
#pragma once

#include "CaseRunner.h"
#include "DesignCase.h"
#include "DisplayTexts.h"
#include "ResultTable.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace kestrix::analysis {

// The results a row carries, in the order files list them; each is a row of
// the one table of results (engine/ResultTable.h), by which it is named
// ("Depth", "VelS", ...), converted and shown.
inline constexpr std::array<Result, 19> kRowResults = {
    Result::Depth, Result::Area,  Result::VelS,      Result::VelE,  Result::VelSa,
    Result::VelEa, Result::DPs,   Result::DPr,       Result::Tsa,   Result::Wsa,
    Result::Tea,   Result::Wea,   Result::MoistRate, Result::HeatS, Result::HeatL,
    Result::HeatT, Result::CondS, Result::CondE,     Result::Frost,
};
inline constexpr std::size_t kRowResultCount = kRowResults.size();

// A result's place in kRowResults (kRowResultCount when rows do not carry it).
constexpr std::size_t RowIndex(Result result) {
    for (std::size_t i = 0; i < kRowResultCount; ++i)
        if (kRowResults[i] == result)
            return i;
    return kRowResultCount;
}

// The design-case values of one run, in kRowResults order.
using RowValues = std::array<double, kRowResultCount>;
RowValues CaseValues(const DesignCase& c);

// The table's columns after the model column, in order: what the window shows
// for a run, in the units in force.
struct Column {
    Result result;
    const char* heading; // "Supply dry bulb"
};
const std::vector<Column>& Columns();

// The unit of a column in the units in force ("°F", "g/kg", "acfm", "Pa");
// empty for the frost column.
std::string ColumnUnit(const Column& column, bool si);

// The texts of every column for the case after a run, in Columns() order: the
// main window's own texts for the same results (its number patterns, units
// and separators); the condensate as the window's label shows it (empty when
// the window hides it), the frost column "Frost Warning" or empty.
std::vector<std::string> ColumnTexts(const DesignCase& c, bool si, const Separators& separators);

// One run of one model: its outcome and, when valid, its results.
struct ResultRow {
    std::string model;
    bool valid = false;
    bool corrected = false;
    std::vector<std::string> messages;
    // The design-case values; NaN when the run gave no valid result.
    RowValues values{};
    // The column texts (Columns() order) when the row is shown; empty texts
    // for a run without a valid result.
    std::vector<std::string> texts;

    // A result the row carries.
    double Value(Result result) const { return values[RowIndex(result)]; }
};

// The CSV columns of a row: "ModelName", the field names, "valid",
// "corrected", "messages"; and a row's cells under them (numbers at full
// precision, empty when missing; messages joined by " | ").
std::vector<std::string> RowCsvHeading();
std::vector<std::string> RowCsvCells(const ResultRow& row);

// The row of the runner's last run, whose outcome is given.
ResultRow RowFromRun(const CaseRunner& runner, const RunOutcome& outcome);

} // namespace kestrix::analysis
