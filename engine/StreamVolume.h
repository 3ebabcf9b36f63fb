// A volume at its stream's state: the ratio of actual over standard volume,
// and a standard volume as the fields and labels show it. The result table
// and the display texts both build on these; they depend on neither.
#pragma once

#include "DesignCase.h"

namespace kestrix {

// Actual volume / standard volume for a stream at (T °F, W gr/lb) and the case's
// pressure; 1 when the state gives no finite specific volume (no run yet).
double ActualVolumeRatio(const DesignCase& c, double T, double W);

// The volume shown for a standard volume of a stream at (T, W): actual when
// AcfmUnits, scfm in IP and m³/h in SI (si).
double ShownVolume(const DesignCase& c, double scfm, double T, double W, bool si);

} // namespace kestrix
