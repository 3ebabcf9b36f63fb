// The weather year as one printed page in the report's style: the logo and
// title, the station, the rotor model and every assumption of the air
// handler, the design points, the year's totals and the months.
#pragma once

#include "analysis/WeatherOutput.h"

#include <QString>

namespace kestrix::report {

// Writes the page as a PDF to path (complete or not at all). Returns the
// problem, naming the file, or an empty text.
QString WriteWeatherPdf(const QString& path, const analysis::WeatherSummary& summary,
                        const analysis::AirHandler& handler, const Separators& separators);

} // namespace kestrix::report
