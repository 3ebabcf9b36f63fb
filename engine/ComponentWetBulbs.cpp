// The wet bulbs of a run from the Hygrovex object.
#include "ComponentWetBulbs.h"

#include <hygrovex/clsHygrovex.h>

#include <limits>

namespace kestrix {

std::int16_t ComponentPressureModel(PressureModel model) {
    return model == PressureModel::StandardAtmosphere ? hygrovex::kPressureStandardAtmosphere
                                                      : hygrovex::kPressureFit;
}

double ComponentWetBulbs::WetBulb(double T, double W, double elevFt, PressureModel pressure) {
    hygrovex::_clsHygrovex& h = component_;
    h.SI(false);
    h.MoistUnitsI(hygrovex::kGrains);
    h.MoistureI(W);
    h.TemperatureI(T);
    h.StandardUnitsI(true);
    h.ElevationI(elevFt);
    h.PressureModelI(ComponentPressureModel(pressure));
    h.Calculate();
    // A state the component could not compute leaves its outputs as an
    // earlier calculation left them: this stream has no wet bulb, and the
    // run that needs one cannot complete.
    if (h.LastCalculateFailed())
        return std::numeric_limits<double>::quiet_NaN();
    return h.WBTempO();
}

} // namespace kestrix
