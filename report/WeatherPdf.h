// The weather year as printed pages in the report's style. The first page is
// the one a reader acts on: the logo and title, the project, the weather file
// and its station; the assumptions that decide the answer beside the
// economics (first cost and its parts, yearly saving, NPV, SIR, both
// paybacks, whether it pays back) and the peak's warning; the electricity of
// both systems by month as a plot; and, when the sensitivity ran, its
// tornado. The pages after it hold only tables: the months (hours, energy),
// the rotors ranked by NPV, the sensitivity's rows and every assumption and
// result line. The tables share one left margin and stay inside the page.
#pragma once

#include "analysis/WeatherOutput.h"
#include "analysis/WeatherSensitivity.h"

#include <QString>

#include <vector>

namespace kestrix::report {

// Writes the pages as a PDF to path (complete or not at all). rotors: the
// comparison over models (empty when none ran); sensitivity: the year run
// again with each setting moved (null when it did not run). Returns the
// problem, naming the file, or an empty text.
QString WriteWeatherPdf(const QString& path, const analysis::WeatherSummary& summary,
                        const std::vector<analysis::RotorYear>& rotors,
                        const Separators& separators,
                        const analysis::Sensitivity* sensitivity = nullptr);

} // namespace kestrix::report
