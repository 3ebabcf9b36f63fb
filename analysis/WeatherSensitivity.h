// How far the year's answer moves: the year run again with one setting moved
// at a time from the values in force, each run with its own economics. The
// rows are ordered by the swing of the net present value (of the net kWh
// saved when the year in force has none), largest first.
#pragma once

#include "WeatherYear.h"

#include <atomic>
#include <optional>
#include <string>
#include <vector>

namespace hygrovex {
class _clsHygrovex;
}

namespace kestrix::analysis {

// What a side of a row set the setting to.
enum class SensitivityValue { Number, Name, Schedule };

struct SensitivitySide {
    // Why this side could not move or run (a bound reached, no price, a value
    // the model refuses); empty when it ran.
    std::string reason;
    double number = 0; // SensitivityValue::Number
    std::string name;  // Name: "recovered", "damper", ...
    Days days = Days::All;
    std::string hours; // Schedule: days and "0-24"
    double netKwhSaved = 0;
    std::optional<double> yearlySaving, npv;
    bool Ran() const { return reason.empty(); }
};

struct SensitivityRow {
    std::string
        setting; // "room_rh", "room_shr", "oa", "cop", "price", "reheat", "schedule", "bypass"
    std::string label; // "Room humidity limit", ...
    SensitivityValue kind = SensitivityValue::Number;
    SensitivitySide low, high; // for a swap: the run in force, then the swapped one
    double swing = 0;
};

struct Sensitivity {
    bool byNpv = false; // the swing is of the NPV; else of the net kWh saved
    double netKwhSaved = 0;
    std::optional<double> yearlySaving, npv; // of the year in force
    std::vector<SensitivityRow> rows;
};

// The year in force's summary (its settings, model and economics) moved one
// setting at a time: the humidity limit ± 5 points; the room sensible heat
// ratio ± 0.05 and the outdoor-air fraction ± 0.1 (kept within (0, 1]); the
// COP ± 1 (at least 1); the price × 0.8 and × 1.2; the reheat source, the
// schedule (every day 0-24, or weekdays 7-19 when that is in force) and the
// bypass swapped. The years run on as many threads as components are given;
// once cancel is set no further year runs and the result is not to be used.
Sensitivity RunSensitivity(const DesignCase& base, const WeatherFile& file, const WeatherSite& site,
                           const WeatherSummary& inForce,
                           const std::vector<hygrovex::_clsHygrovex*>& components,
                           const std::atomic<bool>* cancel = nullptr);

// The schedule a swap moves to from the one in force.
void SwapSchedule(AirHandler& h);

} // namespace kestrix::analysis
