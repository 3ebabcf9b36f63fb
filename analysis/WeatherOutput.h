// What a weather year writes: the summary as lines (the window, the text
// output, the workbook and the printed page share them and so state the same
// assumptions), the months and the rotors as tables, the JSON, the hours as
// CSV and the workbook.
#pragma once

#include "OutputFile.h"
#include "WeatherYear.h"
#include "Workbook.h"

#include "DisplayTexts.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace kestrix::analysis {

struct Sensitivity;

// A labelled value in the units in force.
struct WeatherLine {
    std::string label;
    std::string value;
    std::string unit;
    double number = 0; // the value as a number (NaN: text only)
    std::string pattern = "General";
};

// Every assumption, in the units in force: the project title, the weather
// file and its station, the span of its hours (and what was skipped), the
// elevation, the pressure and the pressure model, the supply volume (and the
// volume asked for when the limits changed it), the rotor model, every
// setting of the air handler with the derived Q_sd, Q_l, W_lim and W_smax,
// the reheat source, the plant, the price, first cost and their currency.
std::vector<WeatherLine> WeatherAssumptionLines(const WeatherSummary& s,
                                                const Separators& separators);
// The design points (from the file's months when it is not a whole year).
std::vector<WeatherLine> WeatherDesignLines(const WeatherSummary& s, const Separators& separators);
// The year's results: hours by mode, humidity hours gained, energy of both
// systems, electricity and cost saved, peak coil loads, payback, and the
// rotor's own totals over its running hours.
std::vector<WeatherLine> WeatherResultLines(const WeatherSummary& s, const Separators& separators);
// The three above, in order, after the summary's notes.
std::vector<WeatherLine> WeatherSummaryLines(const WeatherSummary& s, const Separators& separators);

// The months table: its column headings with units (units in force), one
// month's values, and each column's number pattern. The first column is the
// month's name, not a value.
std::vector<std::string> WeatherMonthHeadings(const WeatherSummary& s);
std::vector<double> WeatherMonthValues(const WeatherTotals& t, const WeatherSummary& s);
std::vector<std::string> WeatherMonthPatterns();

// The rotor comparison as a table: headings with units ("Model", "Rotor on
// (h)", "Humidity hours gained (h)", "Net saved (kWh)", "Cost saved (USD)",
// "Payback (years)", "Peak coil with rotor (tons)" — kW in SI), and a model's
// cells formatted ("" for none).
std::vector<std::string> RotorYearHeadings(const WeatherSummary& s);
std::vector<std::string> RotorYearCells(const RotorYear& r, const WeatherSummary& s,
                                        const Separators& separators);

// The year as JSON, inch-pound at full precision: "location", "model",
// "design", "air_handler", "summary", "months" and, with rotors, "rotors".
// With a sensitivity, "sensitivity" too.
std::string WeatherJson(const WeatherSummary& s, const std::vector<RotorYear>* rotors = nullptr,
                        const Sensitivity* sensitivity = nullptr);

// The readable summary in the units in force (kestrix-cli weather --format
// text), with the rotor table when rotors are given.
std::string WeatherSummaryText(const WeatherSummary& s, const Separators& separators,
                               const std::vector<RotorYear>* rotors = nullptr,
                               const Sensitivity* sensitivity = nullptr);

// The scheduled hours, one line each (inch-pound, full precision; headers
// with units, "Tout [°F]"): the file's line, month, day, the clock hour
// (0-23, the hour the schedule uses), the mode, the rotor's action, the
// states and both systems' coil, reheat and kWh.
class WeatherRowsCsv {
public:
    // How many columns a line has, as Header() names them.
    static constexpr std::size_t kColumns = 37;
    // Where the mode's and the rotor's names stand in a line.
    static constexpr std::size_t kModeColumn = 4, kRotorColumn = 5;
    // A line's numbers, column by column: the mode's and the rotor's columns
    // and the cells a line leaves blank are NaN.
    static std::array<double, kColumns> Numbers(const WeatherHourResult& r);

    // In SI (°C, g/kg, W) or inch-pound (°F, gr/lb, Btu/h), the unit in every
    // heading that has one.
    explicit WeatherRowsCsv(const std::string& path, bool si = false);
    const std::optional<std::string>& Error() const { return file_.Error(); }
    void Write(const WeatherHourResult& r);
    std::optional<std::string> Commit() { return file_.Commit(); }

    static std::vector<std::string> Header(bool si);

private:
    OutputFile file_;
    bool si_ = false;
    std::string line_;
};

// The workbook: sheets Summary (every assumption and result), Months (by
// name, and the year), Rotors (the comparison, or a line saying none ran),
// Hours (the scheduled hours), Economics (the costs and the life-cycle
// results) and Sensitivity (the moved runs, or a line saying none ran), in
// the units in force.
class WeatherWorkbook {
public:
    WeatherWorkbook(const std::string& path, bool si);
    // One hour for the Hours sheet (as the year's hour sink gives it).
    void Write(const WeatherHourResult& r);
    std::optional<std::string> Finish(const WeatherSummary& s, const std::vector<RotorYear>& rotors,
                                      const Separators& separators,
                                      const Sensitivity* sensitivity = nullptr);

private:
    Workbook book_;
    bool si_;
    std::size_t rows_ = 0;
};

// Without the hours: Summary, Months, Rotors, Economics and Sensitivity.
std::optional<std::string> SaveWeatherWorkbook(const std::string& path, const WeatherSummary& s,
                                               const std::vector<RotorYear>& rotors,
                                               const Separators& separators,
                                               const Sensitivity* sensitivity = nullptr);

// kBtu per Btu, for the summary's energy.
inline constexpr double kBtuPerKbtu = 1000;

} // namespace kestrix::analysis
