/*
 * Scales a standard volume to its stream's actual state and to the chosen unit system for display.
 */
#include "StreamVolume.h"

#include "MoistAir.h"
#include "Units.h"

#include <cmath>

namespace kestrix {

double ActualVolumeRatio(const DesignCase& c, double T, double W) {
    const double ratio = SpecVolume(c.Patm, W, T) / kStdSpecVol;
    // A NaN, infinite or non-positive ratio falls back to 1, so the standard volume is shown
    // unchanged.
    return std::isfinite(ratio) && ratio > 0 ? ratio : 1.0;
}

double ShownVolume(const DesignCase& c, double scfm, double T, double W, bool si) {
    double v = c.AcfmUnits ? scfm * ActualVolumeRatio(c, T, W) : scfm;
    return si ? ScfmToM3h(v) : v;
}

} // namespace kestrix
