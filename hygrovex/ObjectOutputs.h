// The object's outputs from a calculated record: the record's inch-pound
// values in the caller's unit system, as Calculate hands them out. Callers
// that compute many states from records of their own convert with these, so
// their values are Calculate's bit for bit.
#pragma once

#include "modPsych.h"

namespace hygrovex {

// Metric volume factor, m³/h per cfm as the component uses it.
inline constexpr double kObjectVolumeFactor = 1.699014;
// kJ/kg per Btu/lb, a plain factor (the two scales' zeros are not matched).
inline constexpr double kObjectEnthalpyFactor = 2.33;
// ft³/lb ÷ 16.0185 = m³/kg.
inline constexpr double kObjectSpecVolFactor = 16.0185;

inline bool IsMetric(const PsyStateRecord& s) {
    return s.Metric == 1;
}

// °F to °C.
inline double ObjectCelsius(double fahrenheit) {
    return (fahrenheit - 32.0) / 1.8;
}

inline double DBTempOf(const PsyStateRecord& s) {
    return IsMetric(s) ? ObjectCelsius(s.DryBulb) : s.DryBulb;
}
inline double WBTempOf(const PsyStateRecord& s) {
    return IsMetric(s) ? ObjectCelsius(s.WetBulb) : s.WetBulb;
}
inline double DPTempOf(const PsyStateRecord& s) {
    return IsMetric(s) ? ObjectCelsius(s.DewPoint) : s.DewPoint;
}
inline double RHOf(const PsyStateRecord& s) {
    return s.RelHum * 100.0;
}
inline double HumidRatio1Of(const PsyStateRecord& s) {
    return s.HumRatio * (IsMetric(s) ? 1000.0 : 7000.0);
}
inline double HumidRatio2Of(const PsyStateRecord& s) {
    return s.HumRatio;
}
inline double EnthalpyOf(const PsyStateRecord& s) {
    return IsMetric(s) ? kObjectEnthalpyFactor * s.Enthalpy : s.Enthalpy;
}
inline double SpecVolOf(const PsyStateRecord& s) {
    return IsMetric(s) ? s.SpecVol / kObjectSpecVolFactor : s.SpecVol;
}
inline double AirVolStandOf(const PsyStateRecord& s) {
    return IsMetric(s) ? s.StdVolume / kObjectVolumeFactor : s.StdVolume;
}
inline double AirVolActOf(const PsyStateRecord& s) {
    return IsMetric(s) ? s.ActVolume / kObjectVolumeFactor : s.ActVolume;
}

} // namespace hygrovex
