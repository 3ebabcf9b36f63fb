// The weather year's printed page for kestrix-cli: painted on the offscreen
// platform where the build has the report, refused where it has not.
#pragma once

#include "analysis/WeatherOutput.h"

#include <optional>
#include <string>

namespace kestrix::cli {

std::optional<std::string> WriteWeatherPdf(const std::string& path,
                                           const analysis::WeatherSummary& summary,
                                           const analysis::AirHandler& handler,
                                           const Separators& separators);

} // namespace kestrix::cli
