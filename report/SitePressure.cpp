/*
 * Turns a case's elevation and pressure model into the words the report and the main window show.
 * StatesSitePressure decides whether to show them; SitePressureText gives the pressure in psia or
 * kPa, two decimals or one, followed by the model's name or statement.
 */
#include "report/SitePressure.h"

#include "DesignCase.h"
#include "OutcomeTexts.h"
#include "Units.h"

#include "common/NumberPattern.h"

namespace kestrix::report {

namespace {
constexpr double kKpaPerPsi = 6.894757293168361;
}

bool StatesSitePressure(const DesignCase& dc) {
    return dc.Elev != 0 || dc.pressure != PressureModel::Fit;
}

std::string SitePressureText(const DesignCase& dc, const Separators& separators, ModelWords words) {
    const char* model = words == ModelWords::Statement ? PressureModelStatement(dc.pressure)
                                                       : PressureModelName(dc.pressure);
    // At sea level no figure is given, so the model's words alone are the text.
    if (dc.Elev == 0)
        return model;
    const double psia = dc.PressureAtSite();
    const std::string pressure =
        dc.SIUnits ? common::FormatPattern(psia * kKpaPerPsi, "##0.0", separators.decimalPoint,
                                           separators.groupSeparator) +
                         " kPa"
                   : common::FormatPattern(psia, "#0.00", separators.decimalPoint,
                                           separators.groupSeparator) +
                         " psia";
    return pressure + ", " + model;
}

} // namespace kestrix::report
