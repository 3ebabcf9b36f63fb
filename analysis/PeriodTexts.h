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

inline constexpr const char* kNoComputedRow =
    "The file has no row that could be calculated; the first skipped rows say why.";

} // namespace kestrix::analysis::text
