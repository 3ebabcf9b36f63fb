// The weather year as printed pages in the report's style: the logo and
// title, the project, the weather file and its station; every assumption
// (the site, the pressure model, the airflow, the model, each setting of the
// air handler with the reheat source, the price and its currency); the design
// points; the year's results with the hours by mode and the payback; the
// months by name in two tables (hours, energy); and the rotors compared. The
// tables share one left margin and stay inside the page.
#pragma once

#include "analysis/WeatherOutput.h"

#include <QString>

#include <vector>

namespace kestrix::report {

// Writes the pages as a PDF to path (complete or not at all). rotors: the
// comparison over models (empty when none ran). Returns the problem, naming
// the file, or an empty text.
QString WriteWeatherPdf(const QString& path, const analysis::WeatherSummary& summary,
                        const std::vector<analysis::RotorYear>& rotors,
                        const Separators& separators);

} // namespace kestrix::report
