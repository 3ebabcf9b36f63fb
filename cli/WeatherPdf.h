// The weather year's printed page for kestrix-cli: painted on the offscreen
// platform where the build has the report, refused where it has not.
#pragma once

#include "analysis/WeatherOutput.h"
#include "analysis/WeatherSensitivity.h"

#include <optional>
#include <string>
#include <vector>

namespace kestrix::cli {

// rotors: the comparison over models (empty when none ran); sensitivity: the
// year with each setting moved (null when it did not run).
std::optional<std::string> WriteWeatherPdf(const std::string& path,
                                           const analysis::WeatherSummary& summary,
                                           const std::vector<analysis::RotorYear>& rotors,
                                           const Separators& separators,
                                           const analysis::Sensitivity* sensitivity);

} // namespace kestrix::cli
