// kestrix.weather: a year of a weather file through the air handler, as
// kestrix-cli weather runs it: its summary (with the comparison and the
// sensitivity when asked) and, when asked, its hours.
#pragma once

#include "Runs.h"
#include "WeatherSensitivity.h"
#include "WeatherYear.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kestrix::python {

struct WeatherRequest {
    std::string path;                  // an EPW or TMY3 file, an archive or a table
    analysis::AirHandler settings;     // inch-pound; its design source too
    std::optional<std::string> design; // "dp04", "dp1" or "dp2": the case from the year
    std::optional<std::string> model;  // any catalogue model; none: the sized one
    bool compare = false;              // every listed model on every core
    std::optional<int> year;           // of a file that holds several
    std::string member;                // of an archive that holds several
    bool rows = false;                 // keep the scheduled hours
    // The purchase decision: a price list's CSV file, and the sensitivity.
    std::optional<std::string> prices;
    bool sensitivity = false;
    // Asked now and then while the year, the comparison or the sensitivity
    // runs (at most every kInterruptCheckMs); true stops the run with
    // Interrupted, its threads stopped first.
    std::function<bool()> interrupted;
};

// The scheduled hours as the rows CSV gives them, as numbers.
struct WeatherHours {
    // Hour after hour, WeatherRowsCsv::kColumns numbers each (the mode's and
    // the rotor's columns NaN).
    std::vector<double> numbers;
    std::vector<std::int8_t> modes;  // analysis::HourMode
    std::vector<std::int8_t> rotors; // analysis::RotorAction
    std::vector<int> years;          // the row's own year; 0 when none
};

// What kestrix-cli weather's JSON is written from.
struct WeatherOutcome {
    analysis::WeatherSummary summary;
    std::optional<std::vector<analysis::RotorYear>> rotors; // with request.compare
    std::optional<analysis::Sensitivity> sensitivity;       // with request.sensitivity
    WeatherHours hours;                                     // with request.rows
};

// The year as kestrix-cli weather gives it. setup's values are typed into
// the case as calc options; vra is refused (vsa stands for both); the
// elevation is the file's unless given. A setting out of range raises
// ArgumentError named as its argument (room_db, coil_min, ...); a file that
// cannot be read (or holds several years or members, none picked) raises
// FileProblem, as does a price list that cannot be read (naming its line).
WeatherOutcome Weather(const CaseSetup& setup, const WeatherRequest& request);

} // namespace kestrix::python
