// A measured year as a table: a building's trend log or a site station's
// record, one row per reading, in CSV with the columns named as the rows CSV
// names them (the time, Tout and one of DPout, RHout or Wout, each with its
// unit in brackets). Readings finer than an hour are averaged to the hour.
#pragma once

#include "WeatherFile.h"

#include <string_view>

namespace kestrix::analysis {

// Whether a text's first line starts with the column "time" and names a
// Tout column, as a table's does.
bool IsWeatherTable(std::string_view text);

// The table's hours. The header names "time" (ISO dates, "2019-07-01T13:05"
// or with a space, seconds allowed: each row's start), "Tout [°C]" or
// "Tout [°F]", and one of "DPout [°C]"/"DPout [°F]", "RHout [%]" or
// "Wout [g/kg]"/"Wout [gr/lb]"; other columns are passed over. The readings
// of one clock hour (its dry bulb and humidity ratio at the site's pressure)
// are averaged; a reading without a value is passed over, one whose air
// cannot be is left out of the mean (an hour of none but those is skipped).
// The rows run in time order; the hours then follow ParseWeather's rules.
// elevationM gives the pressure the moisture columns are converted at.
WeatherReading ParseWeatherTable(std::string_view text, double elevationM,
                                 const WeatherReadOptions& options = {});

} // namespace kestrix::analysis
