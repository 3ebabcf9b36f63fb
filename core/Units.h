// The inch-pound unit system of the engine and the factors by which SI entries
// become inch-pound values and inch-pound results are shown in SI.
#pragma once

#include <cmath>

namespace kestrix {

// Specific volume of standard air (0.075 lb/ft³), ft³/lb; the program uses
// 13.333 rather than 1/0.075.
inline constexpr double kStdSpecVol = 13.333;
// Density of standard air, lb/ft³.
inline constexpr double kStdDensity = 0.075;
inline constexpr double kGrainsPerLb = 7000.0;

// SI entry to inch-pound value.
inline double CelsiusToF(double c) {
    return c * 1.8 + 32;
}
inline double GkgToGrlb(double gkg) {
    return gkg * 7.0;
}
inline double M3hToScfm(double m3h) {
    return m3h / 1.699;
}
inline double MetresToFt(double m) {
    return m / 0.3048;
}

// Inch-pound value to SI display.
inline double FToCelsius(double f) {
    return (f - 32) / 1.8;
}
inline double GrlbToGkg(double grlb) {
    return grlb / 7.0;
}
inline double ScfmToM3h(double scfm) {
    return scfm * 1.699;
}
inline double FtToMetres(double ft) {
    return ft * 0.3048;
}
inline double FpmToMs(double fpm) {
    return fpm * 0.3048 / 60;
}
inline double InWcToPa(double inwc) {
    return inwc * 249;
}
// Heat rates shown in SI: the window, its report and copies, and every
// setting or result a user reads in watts take the program's own rounded
// factor, 0.293, so that a load typed in W reads back as the same figure.
inline double BtuhToW(double btuh) {
    return btuh * 0.293;
}
// Energy over a year in SI: 1 kBtu (international table) = 0.293071 kWh. The
// weather year sums heat in kBtu and states it in kWh with this factor, the
// one an energy engineer checks a total against; the two factors are kept
// apart on purpose and each names where it is used.
inline constexpr double kKwhPerKbtu = 0.293071;
// A barometric pressure in kPa (the chart's and the summaries' SI pressure).
inline constexpr double kKpaPerPsi = 6.894757;
// A cooling plant's capacity: 1 ton of refrigeration = 3.516853 kW.
inline constexpr double kKwPerTon = 3.516853;
// A mass in kg (also a mass flow in kg/h).
inline constexpr double kKgPerLb = 0.4536;
inline double LbToKg(double lb) {
    return lb * kKgPerLb;
}
inline double LbhToKgh(double lbh) {
    return lbh * kKgPerLb;
}

// How the barometric pressure follows the site elevation.
enum class PressureModel {
    // The program's quadratic fit, the default: within 0.2 % of the standard
    // atmosphere below 2,000 ft, 4 % low at 8,000 ft, 39 % low at 20,000 ft.
    Fit,
    // The ASHRAE standard atmosphere, p = 14.696 (1 − 6.8754e-6 Z)^5.2559.
    StandardAtmosphere,
};

// Barometric pressure at a site elevation Z (ft), psia, by the quadratic fit.
// It holds for any elevation the user enters; it is not clipped.
inline double FitPressure(double z) {
    return 14.696 - 0.000529560941478 * z + 1.0592442992e-10 * z * z;
}

// Barometric pressure at a site elevation Z (ft), psia, in the standard
// atmosphere. Its atmosphere ends near 145,000 ft, where the base of the power
// reaches zero; above that the pressure is 0 (no air), never a NaN.
inline double StandardAtmospherePressure(double z) {
    const double base = 1.0 - 6.8754e-6 * z;
    return base > 0.0 ? 14.696 * std::pow(base, 5.2559) : 0.0;
}

inline double PressureAtElevation(double z, PressureModel model) {
    return model == PressureModel::StandardAtmosphere ? StandardAtmospherePressure(z)
                                                      : FitPressure(z);
}

// Actual volume of a standard volume at a stream whose specific volume is
// specVol (ft³/lb of dry air). The same rule scales a standard-air face velocity.
inline double ActualVolume(double standard, double specVol) {
    return standard * specVol / kStdSpecVol;
}
// Inverse of ActualVolume.
inline double StandardVolume(double actual, double specVol) {
    return actual * kStdSpecVol / specVol;
}

// Dry-air mass flow of a standard volume, lb/h from scfm.
inline double DryAirMassFlow(double scfm) {
    return scfm * 60 * kStdDensity;
}

} // namespace kestrix
