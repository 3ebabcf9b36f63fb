// The results a rotor comparison or a sweep reports for one run: which
// design-case fields they carry (inch-pound, full precision, named as
// `kestrix-cli calc --format json` names them), and the table columns that show
// them as the main window does, in the units in force.
#pragma once

#include "CaseRunner.h"
#include "DesignCase.h"
#include "Display.h"
#include "ResultTable.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace kestrix::analysis {

// The design-case fields of one run, in the order files list them.
enum class Field {
    Depth,
    Area,
    VelS,
    VelE,
    VelSa,
    VelEa,
    DPs,
    DPr,
    Tsa,
    Wsa,
    Tea,
    Wea,
    MoistRate,
    HeatS,
    HeatL,
    HeatT,
    CondS,
    CondE,
    Frost,
};
inline constexpr std::size_t kFieldCount = 19;

// The result a field carries, and its name ("Depth", "VelS", ...).
Result ResultOf(Field field);
const char* FieldKey(Field field);
// The field's value in a design case (inch-pound).
double CaseValue(const DesignCase& c, Field field);
// An inch-pound value of the field in the units in force (SI when si): the
// number the window would format, before its pattern.
double ValueInUnits(Field field, double ipValue, bool si);

// The design-case values of one run, by field.
using FieldValues = std::array<double, kFieldCount>;
FieldValues CaseValues(const DesignCase& c);

// The table's columns after the model column, in order: what the window shows
// for a run, in the units in force.
struct Column {
    Field field;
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
    FieldValues values{};
    // The column texts (Columns() order) when the row is shown; empty texts
    // for a run without a valid result.
    std::vector<std::string> texts;

    double Value(Field field) const { return values[static_cast<std::size_t>(field)]; }
};

// The CSV columns of a row: "ModelName", the field names, "valid",
// "corrected", "messages"; and a row's cells under them (numbers at full
// precision, empty when missing; messages joined by " | ").
std::vector<std::string> RowCsvHeading();
std::vector<std::string> RowCsvCells(const ResultRow& row);

// The row of the runner's last run, whose outcome is given.
ResultRow RowFromRun(const CaseRunner& runner, RunOutcome outcome);

} // namespace kestrix::analysis
