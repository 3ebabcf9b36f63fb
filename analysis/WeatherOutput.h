// What a weather year writes: the hours as CSV, the workbook (Summary and
// Months), the summary as text, and the lines that state every assumption,
// which the text, the workbook and the printed page share.
#pragma once

#include "OutputFile.h"
#include "WeatherYear.h"
#include "Workbook.h"

#include "DisplayTexts.h"

#include <optional>
#include <string>
#include <vector>

namespace kestrix::analysis {

// A labelled value in the units in force.
struct WeatherLine {
    std::string label;
    std::string value;
    std::string unit;
    double number = 0; // the value as a number (NaN: text only)
    std::string pattern = "General";
};

// The station, the model, the air handler, the design points and the totals,
// in the units in force.
std::vector<WeatherLine> WeatherSummaryLines(const WeatherSummary& s, const AirHandler& handler,
                                             const Separators& separators);
// The monthly totals' column headings and one month's values (units in force).
std::vector<std::string> WeatherMonthHeadings(bool si);
std::vector<double> WeatherMonthValues(const EnergyTotals& t, const AirHandler& handler, bool si);

// The year as JSON, inch-pound at full precision: "location", "model",
// "design", "summary" (the period keys and the energy totals) and "months".
std::string WeatherJson(const WeatherSummary& s, const AirHandler& handler);

std::string WeatherSummaryText(const WeatherSummary& s, const AirHandler& handler,
                               const Separators& separators);

// The hours of the schedule, one line each (inch-pound, full precision).
class WeatherRowsCsv {
public:
    explicit WeatherRowsCsv(const std::string& path);
    const std::optional<std::string>& Error() const { return file_.Error(); }
    void Write(const WeatherHourResult& r);
    std::optional<std::string> Commit() { return file_.Commit(); }

private:
    OutputFile file_;
    std::string line_;
};

// The Summary and Months sheets.
std::optional<std::string> SaveWeatherWorkbook(const std::string& path, const WeatherSummary& s,
                                               const AirHandler& handler,
                                               const Separators& separators);

// kWh and kBtu as summary values.
inline constexpr double kBtuPerKbtu = 1000;

} // namespace kestrix::analysis
