// The weather year's settings and the price list as a project keeps them:
// one "weather.<JSON key>=value" line for every row of the table of settings
// (inch-pound, "." as the decimal point, empty for an optional setting left
// out) and one "price.<model>=cost" line per model, so that a project opened
// on another machine runs the same year.
#pragma once

#include "ProjectRecord.h"
#include "WeatherYear.h"

#include <string>
#include <vector>

namespace kestrix::analysis {

inline constexpr const char* kWeatherSettingPrefix = "weather.";
inline constexpr const char* kPriceSettingPrefix = "price.";

// Every row of the table of settings, then the prices by model.
std::vector<ProjectSetting> WeatherProjectSettings(const AirHandler& settings);

struct WeatherProjectReading {
    // The settings the lines give, over the defaults; the price list only
    // when the lines hold one.
    AirHandler settings;
    // Whether any line was a weather setting or a price.
    bool found = false;
    // A line passed over, in words a user can act on: "line 3: weather.cop
    // needs a number, not 'x'". A row a line does not give keeps its default.
    std::vector<std::string> skipped;
};

// Reads the lines of a project (others than weather.* and price.* are left
// to their owners). A bad line is skipped with its reason; when the settings
// read do not go together, the defaults are kept and that is said.
WeatherProjectReading ReadWeatherProjectSettings(const std::vector<ProjectSetting>& lines);

} // namespace kestrix::analysis
