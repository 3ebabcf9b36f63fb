// What the weather year writes about the purchase decision: the schedule's
// days and the bypass, the costs and the economics as summary lines, the
// rotors ranked by their net present value, the sensitivity as a table, their
// JSON members and the workbook's Economics and Sensitivity sheets.
#pragma once

#include "WeatherOutput.h"
#include "WeatherSensitivity.h"

#include <string>
#include <vector>

namespace kestrix::analysis {

// The days, the first day of the file and where it came from, the bypass,
// the costs and the life-cycle settings (units and currency in force).
std::vector<WeatherLine> WeatherDecisionSettingLines(const WeatherSummary& s,
                                                     const Separators& separators);
// The peak demand of both systems, the demand and yearly saving, the first
// cost and its parts, the chiller credit, the life-cycle results, and the
// warning when the rotor raises the peak coil load.
std::vector<WeatherLine> WeatherEconomicsLines(const WeatherSummary& s,
                                               const Separators& separators);
// "Peak coil load raised by the rotor: 21.6 to 23.7 tons ..." or empty.
std::string PeakRaisedText(const WeatherSummary& s, const Separators& separators);

// The rotors in their order of merit: by NPV, then net kWh saved; the models
// without a first cost (or that did not run) last.
std::vector<const RotorYear*> RankedRotors(const std::vector<RotorYear>& rotors);

// The sensitivity as a table: "Setting", "Low", "High", then each side's net
// kWh saved, yearly saving and NPV, and the swing; a side that could not
// move shows its reason.
std::vector<std::vector<std::string>> SensitivityTable(const Sensitivity& sensitivity,
                                                       const WeatherSummary& s,
                                                       const Separators& separators);
// A side's value as a person reads it ("50", "new", "weekdays 7-19").
std::string SensitivityValueText(const SensitivityRow& row, const SensitivitySide& side,
                                 const WeatherSummary& s, const Separators& separators);

// The workbook's Economics sheet (the settings and the economics lines) and
// Sensitivity sheet (the table, or a line saying none ran).
void EconomicsSheet(Workbook& book, const WeatherSummary& s, const Separators& separators);
void SensitivitySheet(Workbook& book, const WeatherSummary& s, const Sensitivity* sensitivity,
                      const Separators& separators);

} // namespace kestrix::analysis
