// The input limits, the exchange model of the desiccant rotor, the frost
// check and the guard: empirical regressions for the sensible and moisture
// exchange, the enthalpy rule, the exhaust balance, condensation, heats, face
// velocities, pressure drops and the wet bulbs.
#include "Calculation.h"

#include "MoistAir.h"
#include "Units.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace kestrix::core {

namespace {

// The largest return/mixed over supply volume ratio the exchange model holds for.
constexpr double kVolRatioMax = 1.5;
// A moisture difference below this (gr/lb) is a rounding residue, not a
// difference: the regression gives exactly zero for equal humidities only in
// exact arithmetic.
constexpr double kMoistureResidue = 1e-9;
// Heat of adsorption of water on the desiccant, Btu/lb, and the specific heat
// of dry air, Btu/lb·°F: the bound on how far adsorption can warm the supply.
constexpr double kAdsorptionHeat = 1060;
constexpr double kDryAirSpecificHeat = 0.24;

// Pressure drop of the media, in. w.c., at face velocity v (fpm). Only the two
// depths the correlations were fitted for are known.
bool PressureDrop(int depthMm, double v, double& drop) {
    if (depthMm == 200) {
        drop = 0.001240023 * v + 7.28e-07 * v * v;
        return true;
    }
    if (depthMm == 100) {
        drop = 0.000620011 * v + 3.64e-07 * v * v;
        return true;
    }
    return false;
}

// A saturation moisture at an enthalpy; the first failed search of a run is
// reported, and gives nothing.
bool SatMoistAtEnthalpyOrWarn(double h, double P, Report& report, double& ws) {
    if (const std::optional<double> found = SatMoistAtEnthalpy(h, P)) {
        ws = *found;
        return true;
    }
    if (!report.saturationWarned) {
        report.Warn(Code::SaturationNotFound);
        report.saturationWarned = true;
    }
    return false;
}

bool StateFinite(const State& s) {
    bool finite = true;
    ForEachStateMember(
        [&finite]<class T>(const char*, const T& v) {
            if constexpr (std::is_same_v<T, double>)
                finite = finite && std::isfinite(v);
        },
        s);
    return finite;
}

} // namespace

void ApplyLimits(State& s, Report& report) {
    // Each check works on the values the earlier ones left; equal to a limit passes.
    if (s.Tra > 100)
        report.Correct(Code::TraMax, s.Tra = 100);
    if (s.Wra > 140)
        report.Correct(Code::WraMax, s.Wra = 140);
    if (s.Toa > 60)
        report.Correct(Code::ToaMax, s.Toa = 60);
    if (s.Toa < 40)
        report.Correct(Code::ToaMin, s.Toa = 40);
    if (s.Toa > s.Tra)
        report.Correct(Code::ToaAboveTra, s.Toa = s.Tra);
    CheckSaturation(s, report);

    s.RHra = RelHumidity(s.Patm, s.Wra, s.Tra);
    s.RHoa = RelHumidity(s.Patm, s.Woa, s.Toa);
    if (s.RHoa < s.RHra) {
        report.warnings.push_back({Code::RhOrder, s.RHoa, s.RHra});
        s.RHoa = s.RHra;
        const double pw = SatPressure(s.Toa) * s.RHoa / 100;
        s.Woa = HumRatio(pw, s.Patm) * 7000;
        report.corrections.push_back({Code::RhOrder, s.Woa});
    }
}

void Condensation(State& s, Report& report) {
    // A state beyond saturation goes back to saturation along constant enthalpy.
    s.CondS = 0;
    s.CondE = 0;
    double ws = 0;
    const auto clear = [&report, &s](double t, double w) {
        return report.skipClearOfSaturation && DewPoint(w, s.Patm) <= t - kClearOfSaturation;
    };
    if (!clear(s.Tea, s.Wea) && SatMoistAtEnthalpyOrWarn(s.Hea, s.Patm, report, ws) && s.Wea > ws) {
        s.Tea = TempFromEnthalpy(ws, s.Hea);
        s.CondE = (s.Wea - ws) / 7000 * s.MassE;
        s.Wea = ws;
    }
    if (!clear(s.Tsa, s.Wsa) && SatMoistAtEnthalpyOrWarn(s.Hsa, s.Patm, report, ws) && s.Wsa > ws) {
        s.Tsa = TempFromEnthalpy(ws, s.Hsa);
        // Counted with the return/mixed mass flow, as the model has always done.
        s.CondS = (s.Wsa - ws) / 7000 * s.MassR;
        s.Wsa = ws;
    }
    s.MoistRate = (s.Woa - s.Wsa) / 7000 * s.MassS;
}

void CheckSaturation(State& s, Report& report) {
    s.WsatOa = SatMoist(s.Toa, s.Patm);
    s.WsatRa = SatMoist(s.Tra, s.Patm);
    if (s.Woa > s.WsatOa)
        report.Correct(Code::OaSupersaturated, s.Woa = s.WsatOa - 0.01);
    if (s.Wra > s.WsatRa)
        report.Correct(Code::RaSupersaturated, s.Wra = s.WsatRa - 0.01);
}

void CheckVolumeRatio(State& s, Report& report) {
    // The regressions were fitted for return/mixed volumes near the supply
    // volume. Over the accepted temperatures and moistures they give a
    // negative supply moisture and a supply hotter than any heat source can
    // make it from a ratio between 1.75 and 2. The supply volume sizes the
    // rotor, so the return/mixed volume is the one brought into range.
    if (s.Vra > s.Vsa * kVolRatioMax) {
        report.Correct(Code::VraMax, s.Vra = s.Vsa * kVolRatioMax);
        s.Vea = s.Vra;
        s.VolRatio = s.Vra / s.Vsa;
    }
}

void ExchangeModel(State& s, const Rotor& rotor, WetBulbSource& wetBulbs, Report& report) {
    s.VolRatio = s.Vra / s.Vsa;
    s.Voa = s.Vsa;
    s.Vea = s.Vra;
    CheckVolumeRatio(s, report);

    s.VelS = s.Vsa / rotor.area / 0.5;
    s.VelE = s.Vea / rotor.area / 0.5;
    s.RHra = RelHumidity(s.Patm, s.Wra, s.Tra);

    // Sensible exchange regression.
    s.EffS = 0.5951496413 + 0.013699421 * s.Toa - 0.00020378 * s.VelS - 0.009965174 * s.Tra -
             0.005847259 * s.RHra + 0.253001338 * s.VolRatio;
    s.dTs = (s.Tra - s.Toa) * s.EffS;
    s.dTs = s.dTs * 0.9;

    s.RHoa = RelHumidity(s.Patm, s.Woa, s.Toa);
    s.RHra = RelHumidity(s.Patm, s.Wra, s.Tra);
    s.dRH = (s.RHoa - s.RHra) / 100;

    // Moisture exchange regression on the RH difference.
    const double x = s.dRH;
    s.dWs = 24.04805342 * x * x - 15.82908333 * x + 0.366480118 * x * s.Toa -
            0.003645369 * x * s.VelS - 0.009878794 * x * s.Tra + 9.007667532 * x * s.VolRatio;
    s.dWs = s.dWs * 1.05;
    if (rotor.depth == 100) {
        s.dWs = s.dWs * 0.85;
        s.dTs = s.dTs * 1.1;
    }
    if (std::fabs(s.dWs) < kMoistureResidue)
        s.dWs = 0.0001;

    // Heat released per pound of water moved, floored at 1080 Btu/lb.
    s.Hads = s.dTs / s.dWs / 0.625 * 1060;
    if (s.Hads < 1080)
        s.Hads = 1080;
    s.dTs = s.Hads / 1060 * 0.625 * s.dWs;

    s.Wsa = s.Woa - s.dWs;
    s.Tsa = s.Toa + s.dTs;

    // The supply enthalpy cannot fall below the off-coil enthalpy.
    s.Hsa = Enthalpy(s.Tsa, s.Wsa);
    s.Hoa = Enthalpy(s.Toa, s.Woa);
    if (s.Hsa < s.Hoa) {
        s.Hsa = s.Hoa;
        s.Tsa = TempFromEnthalpy(s.Wsa, s.Hsa);
    }

    // Exhaust side from the balance, scaled by the volume ratio.
    s.dTs = s.Toa - s.Tsa;
    s.Voa = s.Vsa;
    s.dTe = s.dTs / s.VolRatio;
    s.dWe = s.dWs / s.VolRatio;
    s.Tea = s.Tra + s.dTe;
    s.Wea = s.Wra + s.dWe;
    s.Vea = s.Vra;
    s.Hra = Enthalpy(s.Tra, s.Wra);
    s.Hea = Enthalpy(s.Tea, s.Wea);

    CheckSaturation(s, report);

    s.MassS = DryAirMassFlow(s.Vsa);
    s.MassR = DryAirMassFlow(s.Vra);
    s.MassE = DryAirMassFlow(s.Vea);

    Condensation(s, report);

    if (s.CondS < kCondensateShown)
        s.HeatS = (s.Toa - s.Tsa) * 0.24 * s.MassS;
    else
        s.HeatS = (s.Hoa - Enthalpy(s.Tsa, s.Woa)) * s.MassS;
    s.HeatT = (s.Hoa - s.Hsa) * s.MassS;
    s.HeatL = s.HeatT - s.HeatS;

    // Face velocities at the streams' mean actual states.
    const double vE = SpecVolume(s.Patm, (s.Wea + s.Wra) / 2, (s.Tea + s.Tra) / 2);
    s.VelEa = ((s.Vea + s.Vra) / 2) / (rotor.area / 2) * vE / kStdSpecVol;
    const double vS = SpecVolume(s.Patm, (s.Wsa + s.Woa) / 2, (s.Tsa + s.Toa) / 2);
    s.VelSa = ((s.Voa + s.Vsa) / 2) / (rotor.area / 2) * vS / kStdSpecVol;

    // Depths without a correlation keep the previous drops.
    double drop = 0;
    if (PressureDrop(rotor.depth, s.VelSa, drop))
        s.DPs = drop;
    if (PressureDrop(rotor.depth, s.VelEa, drop))
        s.DPr = drop;

    s.WBoa = wetBulbs.WetBulb(s.Toa, s.Woa, s.Elev, s.pressure);
    s.WBsa = wetBulbs.WetBulb(s.Tsa, s.Wsa, s.Elev, s.pressure);
    s.WBra = wetBulbs.WetBulb(s.Tra, s.Wra, s.Elev, s.pressure);
    s.WBea = wetBulbs.WetBulb(s.Tea, s.Wea, s.Elev, s.pressure);
}

void FrostCheck(State& s) {
    s.Frost = s.Tea <= 32 && s.CondE >= kCondensateShown ? 1 : 0;
}

Refusal Guard(const State& s) {
    // A negative moisture is named before the numbers it leaves the wet bulb
    // unable to compute.
    if (s.Wsa < 0)
        return Refusal::SupplyMoistureNegative;
    if (s.Wea < 0)
        return Refusal::ExhaustMoistureNegative;
    // The most the supply can be warmed: to the warmer inlet, plus the heat
    // released were all of the off-coil moisture adsorbed (°F).
    const double adsorptionRise = s.Woa / 7000 * kAdsorptionHeat / kDryAirSpecificHeat;
    if (s.Tsa > std::max(s.Toa, s.Tra) + adsorptionRise)
        return Refusal::SupplyTooWarm;
    if (!StateFinite(s))
        return Refusal::NotFinite;
    return Refusal::None;
}

Outcome Run(const Inputs& inputs, const Rotor& rotor, WetBulbSource& wetBulbs,
            const KeptDrops& kept, bool quiet) {
    Outcome out;
    out.rotor = rotor;
    static_cast<Inputs&>(out.state) = inputs;
    out.state.DPs = kept.DPs;
    out.state.DPr = kept.DPr;
    // The model is fixed; every step writes into the one report, in order.
    struct FixedModel {
        const Rotor& rotor;
        const State& state;
        Report report;
        Report& LimitsReport() { return report; }
        void Limited(const Report&) {}
        Rotor ChooseRotor() { return rotor; }
        Report& ModelReport() { return report; }
        void Modelled(const Report&) {}
        void FrostChecked() {
            if (state.Frost == 1)
                report.Warn(Code::Icing);
        }
    } steps{rotor, out.state, {}};
    steps.report.skipClearOfSaturation = quiet;
    out.refused = RunSteps(out.state, wetBulbs, steps);
    if (out.Valid() && out.state.VelS > kVelocityWarning)
        steps.report.Warn(Code::ExcessiveVelocity);
    out.warnings = std::move(steps.report.warnings);
    out.corrections = std::move(steps.report.corrections);
    return out;
}

} // namespace kestrix::core
