// The weather year's two printed plots, painted from the numbers: the
// electricity of both systems month by month as paired bars, and the
// sensitivity as a tornado of the low and high runs about the year in force.
#pragma once

#include "analysis/WeatherSensitivity.h"
#include "analysis/WeatherYear.h"

#include "DisplayTexts.h"

#include <QRectF>

class QPainter;

namespace kestrix::report {

// Paints inside area; dpi is the device's resolution (fonts and lines scale
// with it).
void PaintMonthlyElectricity(QPainter& p, const QRectF& area, double dpi,
                             const analysis::WeatherSummary& s, const Separators& separators);
void PaintTornado(QPainter& p, const QRectF& area, double dpi, const analysis::WeatherSummary& s,
                  const analysis::Sensitivity& sensitivity, const Separators& separators);

// "NPV (USD)", "NPV" without a currency, or "Net saved (kWh)": what the
// tornado's bars measure.
std::string TornadoMeasure(const analysis::WeatherSummary& s,
                           const analysis::Sensitivity& sensitivity);

} // namespace kestrix::report
