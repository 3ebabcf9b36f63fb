// kestrix.weather: a year of a weather file through the air handler, as
// kestrix-cli weather runs it, returned as its JSON text.
#pragma once

#include "Runs.h"
#include "WeatherYear.h"

#include <optional>
#include <string>

namespace kestrix::python {

struct WeatherRequest {
    std::string path;                  // an EPW or TMY3 file
    analysis::AirHandler settings;     // inch-pound
    std::optional<std::string> design; // "dp04", "dp1" or "dp2": the case from the year
    std::optional<std::string> model;  // any catalogue model; none: the sized one
    bool compare = false;              // every listed model on every core
    // The purchase decision: a price list's CSV file, and the sensitivity.
    std::optional<std::string> prices;
    bool sensitivity = false;
};

// The year as kestrix-cli weather's JSON text. setup's values are typed into
// the case as calc options; vra is refused (vsa stands for both); the
// elevation is the file's unless given. A setting out of range raises
// ArgumentError named as its argument (room_db, coil_min, ...); a price list
// that cannot be read raises FileProblem naming the file and the line.
std::string Weather(const CaseSetup& setup, const WeatherRequest& request);

} // namespace kestrix::python
