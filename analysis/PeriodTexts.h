// The texts period analysis shows the user: summary labels, units and the
// messages of a file that cannot be analysed. Used by the window, kestrix-cli,
// the workbook and the printed page.
#pragma once

namespace kestrix::analysis::text {

inline constexpr const char* kModel = "Rotor model";
inline constexpr const char* kHoursAnalysed = "Hours analysed";
inline constexpr const char* kRowsAnalysed = "Rows analysed";
inline constexpr const char* kHoursSkipped = "Hours skipped";
inline constexpr const char* kRowsSkipped = "Rows skipped";
inline constexpr const char* kMoistureRemoved = "Moisture removed";
inline constexpr const char* kHeatSensible = "Sensible heat exchanged";
inline constexpr const char* kHeatLatent = "Latent heat exchanged";
inline constexpr const char* kHeatTotal = "Total heat exchanged";
inline constexpr const char* kCondensate = "Condensate";
inline constexpr const char* kCondensateHours = "Hours with condensate";
inline constexpr const char* kFrostHours = "Hours with frost risk";
inline constexpr const char* kSupplyDbMin = "Supply dry bulb, minimum";
inline constexpr const char* kSupplyDbMean = "Supply dry bulb, mean";
inline constexpr const char* kSupplyDbMax = "Supply dry bulb, maximum";
inline constexpr const char* kSupplyWMin = "Supply moisture, minimum";
inline constexpr const char* kSupplyWMean = "Supply moisture, mean";
inline constexpr const char* kSupplyWMax = "Supply moisture, maximum";
inline constexpr const char* kWarningHours = "Hours warned: ";
inline constexpr const char* kSkippedLine = "line ";
inline constexpr const char* kLines = "lines ";
inline constexpr const char* kSkippedRowsHeading = "Skipped rows";
inline constexpr const char* kSkippedFirst = " (the first ";
inline constexpr const char* kSkippedOf = " of ";
inline constexpr const char* kWarningsHeading = "Hours with each warning:";

inline constexpr const char* kHoursUnit = "h";
inline constexpr const char* kLb = "lb";
inline constexpr const char* kKg = "kg";
inline constexpr const char* kKBtu = "kBtu";
inline constexpr const char* kKWh = "kWh";
inline constexpr const char* kDegF = "°F";
inline constexpr const char* kDegC = "°C";
inline constexpr const char* kGrLb = "gr/lb";
inline constexpr const char* kGKg = "g/kg";

// The inputs the rows used.
inline constexpr const char* kInputsHeading = "Inputs used";
inline constexpr const char* kFromDesignCase = ", from the design case";
inline constexpr const char* kFromFile = ", from the file";
inline constexpr const char* kRangeDash = " – ";
inline constexpr const char* kAnd = " and ";

// The note when most rows were corrected by one limit and no column names
// its unit: "8,760 of 8,760 rows were corrected by the same input limit:
// \"...\". No column names its unit, so ... were read in °C, g/kg, scmh and
// m. Are they in °F, gr/lb, scfm and ft? ..."
inline constexpr const char* kNoteOf = " of ";
inline constexpr const char* kNoteCorrected = " rows were corrected by the same input limit: \"";
inline constexpr const char* kNoteReadIn =
    "\". No column names its unit, so the values were read in ";
inline constexpr const char* kNoteAsk = ". Are they in ";
inline constexpr const char* kNoteDeclare =
    " instead? Then name the unit in each column's header, as ";
inline constexpr const char* kNoteExampleIp = "\"toa [°F]\"";
inline constexpr const char* kNoteExampleSi = "\"toa [°C]\"";
inline constexpr const char* kNoteEnd = ", or change the units in force.";
inline constexpr const char* kNotesHeading = "Note";

// The window's statement of the units it reads the file in.
inline constexpr const char* kUnitsRead = "Columns without a unit in brackets are read in ";

// Why rows cannot be analysed at all.
inline constexpr const char* kNoReadableRow =
    "The file has no readable row (see the skipped rows).";
inline constexpr const char* kNoRowsGiven = "no rows were given";
inline constexpr const char* kNoComputedRow =
    "The file has no row that could be calculated; the first skipped rows say why.";

inline constexpr const char* kReadAsCp1252 =
    "Some of the file's text was not UTF-8 and was read as Windows-1252.";

} // namespace kestrix::analysis::text
