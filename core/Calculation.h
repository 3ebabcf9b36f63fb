// One run of the rotor calculation, numbers in and numbers out: the input
// limits and their corrections, the moisture and heat exchange model for a
// given rotor, the frost check and the guard against results that cannot be
// physical. Every quantity is inch-pound: °F, gr/lb, scfm, ft, psia, fpm,
// in. w.c., Btu/lb, Btu/h, lb/h.
//
// Run() does the whole run for a rotor; the steps are also given one by one
// for the window's Calc, which interleaves them with the model list and its
// message boxes. Nothing here shows, formats or reads text: warnings are codes
// (their texts are the window logic's), corrections name the limit and the
// value it left.
#pragma once

#include "Rotors.h"
#include "Units.h"

#include <cstdint>
#include <vector>

namespace kestrix::core {

// The seven inputs, how the pressure follows the elevation, and the site's
// barometric pressure.
struct Inputs {
    double Toa = 50;   // off-coil dry bulb, °F
    double Woa = 51.8; // off-coil moisture, gr/lb
    double Tra = 75;   // return/mixed dry bulb, °F
    double Wra = 65;   // return/mixed moisture, gr/lb
    double Vsa = 600;  // supply volume, scfm
    double Vra = 600;  // return/mixed volume, scfm
    double Elev = 0;   // site elevation, ft
    double Patm = 0;   // barometric pressure at Elev, psia (PressureAtElevation)
    // The model Patm and the wet bulbs take the pressure by; a run's own
    // setting, not one of the values the window's fields hold.
    PressureModel pressure = PressureModel::Fit;

    // The pressure at Elev by the run's model.
    double PressureAtSite() const { return PressureAtElevation(Elev, pressure); }
};

// What the inputs give before the model runs.
struct Derived {
    double RHoa = 0;     // %
    double RHra = 0;     // %
    double WsatOa = 0;   // gr/lb
    double WsatRa = 0;   // gr/lb
    double VolRatio = 0; // Vra / Vsa
    double Voa = 0;      // scfm
    double Vea = 0;      // scfm
};

// The model's working values.
struct Intermediates {
    double EffS = 0;
    double dRH = 0;
    double dTs = 0;                            // °F
    double dWs = 0;                            // gr/lb
    double dTe = 0;                            // °F
    double dWe = 0;                            // gr/lb
    double Hads = 0;                           // Btu/lb water
    double Hoa = 0, Hsa = 0, Hra = 0, Hea = 0; // Btu/lb dry air
    double MassS = 0, MassR = 0, MassE = 0;    // lb/h
};

// The results of a run.
struct Results {
    double Tsa = 0, Wsa = 0;                       // °F, gr/lb
    double Tea = 0, Wea = 0;                       // °F, gr/lb
    double VelS = 0, VelE = 0;                     // fpm at standard air
    double VelSa = 0, VelEa = 0;                   // fpm at the streams' actual mean states
    double DPs = 0, DPr = 0;                       // in. w.c.
    double HeatS = 0, HeatT = 0, HeatL = 0;        // Btu/h
    double MoistRate = 0;                          // lb/h
    double CondS = 0, CondE = 0;                   // lb/h
    std::int16_t Frost = 0;                        // 1: the exhaust may ice
    double WBoa = 0, WBsa = 0, WBra = 0, WBea = 0; // °F
};

// Everything a run reads and writes. The inputs hold the corrected values
// once the limits have run.
struct State : Inputs, Derived, Intermediates, Results {};

// The members of each part by name, for code that handles them alike (a
// record, a finiteness check, a copy). f(name, member...) is called once per
// member with the same member of every object given.
template <class F, class... O> void ForEachInputMember(F&& f, O&... o) {
    f("Toa", o.Toa...);
    f("Woa", o.Woa...);
    f("Tra", o.Tra...);
    f("Wra", o.Wra...);
    f("Vsa", o.Vsa...);
    f("Vra", o.Vra...);
    f("Elev", o.Elev...);
}
// The pressure, then the derived values.
template <class F, class... O> void ForEachDerivedMember(F&& f, O&... o) {
    f("Patm", o.Patm...);
    f("RHoa", o.RHoa...);
    f("RHra", o.RHra...);
    f("WsatOa", o.WsatOa...);
    f("WsatRa", o.WsatRa...);
    f("VolRatio", o.VolRatio...);
    f("Voa", o.Voa...);
    f("Vea", o.Vea...);
}
template <class F, class... O> void ForEachIntermediateMember(F&& f, O&... o) {
    f("EffS", o.EffS...);
    f("dRH", o.dRH...);
    f("dTs", o.dTs...);
    f("dWs", o.dWs...);
    f("dTe", o.dTe...);
    f("dWe", o.dWe...);
    f("Hads", o.Hads...);
    f("Hoa", o.Hoa...);
    f("Hsa", o.Hsa...);
    f("Hra", o.Hra...);
    f("Hea", o.Hea...);
    f("MassS", o.MassS...);
    f("MassR", o.MassR...);
    f("MassE", o.MassE...);
}
template <class F, class... O> void ForEachResultMember(F&& f, O&... o) {
    f("Tsa", o.Tsa...);
    f("Wsa", o.Wsa...);
    f("Tea", o.Tea...);
    f("Wea", o.Wea...);
    f("VelS", o.VelS...);
    f("VelE", o.VelE...);
    f("VelSa", o.VelSa...);
    f("VelEa", o.VelEa...);
    f("DPs", o.DPs...);
    f("DPr", o.DPr...);
    f("HeatS", o.HeatS...);
    f("HeatT", o.HeatT...);
    f("HeatL", o.HeatL...);
    f("MoistRate", o.MoistRate...);
    f("CondS", o.CondS...);
    f("CondE", o.CondE...);
    f("Frost", o.Frost...);
    f("WBoa", o.WBoa...);
    f("WBsa", o.WBsa...);
    f("WBra", o.WBra...);
    f("WBea", o.WBea...);
}
template <class F, class... O> void ForEachStateMember(F&& f, O&... o) {
    ForEachInputMember(f, o...);
    ForEachDerivedMember(f, o...);
    ForEachIntermediateMember(f, o...);
    ForEachResultMember(f, o...);
}

// What a run may have to say, in the order it arises.
enum class Code : std::uint8_t {
    // The input limits; each corrects an input.
    TraMax,
    WraMax,
    ToaMax,
    ToaMin,
    ToaAboveTra,
    OaSupersaturated,
    RaSupersaturated,
    RhOrder, // carries the two relative humidities
    VraMax,
    // Rotor sizing; the two no-match fallbacks force both volumes.
    NoMatchMax,
    NoMatchMin,
    NoModelInWindow,
    // The model and the checks after it.
    SaturationNotFound,
    Icing,
    ExcessiveVelocity,
};

struct Warning {
    Code code;
    // RhOrder: the off-coil and return/mixed relative humidities, %.
    double rhOa = 0;
    double rhRa = 0;
};

// One input a limit changed, and the value it left (inch-pound).
struct Correction {
    Code limit;
    double value;
};

// Why a run has no results.
enum class Refusal : std::uint8_t {
    None,
    SupplyMoistureNegative,
    ExhaustMoistureNegative,
    SupplyTooWarm,
    NotFinite, // the inputs carry the model outside the finite numbers
};

// The wet bulb of a state (°F from °F, gr/lb, the elevation in ft and the
// pressure model), or NaN when it cannot be found. The window takes it from
// the Hygrovex object.
class WetBulbSource {
public:
    virtual double WetBulb(double T, double W, double elevFt, PressureModel pressure) = 0;

protected:
    ~WetBulbSource() = default;
};

// Where the steps put what they have to say.
struct Report {
    std::vector<Warning> warnings;
    std::vector<Correction> corrections;
    // The failed saturation search is reported once per run.
    bool saturationWarned = false;
    // Set by a caller that reads no warnings (the weather year's many runs):
    // the saturation search along constant enthalpy is left out for air
    // whose dew point lies kClearOfSaturation or more below its dry bulb.
    // Such air cannot be beyond saturation, so the search could only find a
    // saturation moisture above it (the state is left as it is either way);
    // only the warning of a search that fails is not given.
    bool skipClearOfSaturation = false;

    void Warn(Code code) { warnings.push_back({code}); }
    void Correct(Code limit, double value) {
        warnings.push_back({limit});
        corrections.push_back({limit, value});
    }
};

struct Outcome {
    State state;
    Rotor rotor;
    std::vector<Warning> warnings; // in the order the window shows them
    std::vector<Correction> corrections;
    Refusal refused = Refusal::None;

    bool Valid() const { return refused == Refusal::None; }
    bool Corrected() const { return !corrections.empty(); }
};

// The face velocity above which the window warns, fpm.
inline constexpr double kVelocityWarning = 800;
// Condensate below this is a rounding residue the window does not show, lb/h.
inline constexpr double kCondensateShown = 0.05;

// The input limits, applied to freshly read inputs (Patm set).
void ApplyLimits(State& s, Report& report);
// The saturation check of both inlets (part of the limits, and repeated by
// the model).
void CheckSaturation(State& s, Report& report);
// The largest return/mixed over supply volume ratio the model holds for.
void CheckVolumeRatio(State& s, Report& report);
// Condensation of both leaving streams: a state beyond saturation goes back
// to saturation along its enthalpy, and the water counts as condensate; then
// the moisture removed.
void Condensation(State& s, Report& report);
// The exchange model for a rotor, from the limited inputs: volume ratio,
// regressions, enthalpy rule, exhaust balance, saturation and condensation,
// heats, actual face velocities, pressure drops (a depth without a
// correlation keeps the drops s holds) and the four wet bulbs.
void ExchangeModel(State& s, const Rotor& rotor, WetBulbSource& wetBulbs, Report& report);
// Sets Frost: the exhaust at or below freezing with condensate.
void FrostCheck(State& s);
// Why the results cannot be physical (a negative humidity ratio; a supply
// warmer than its inlets and the heat of the moisture it gives up allow), or
// that a value is not finite; None when they can stand.
Refusal Guard(const State& s);

// The drops a rotor depth without a pressure-drop correlation keeps.
struct KeptDrops {
    double DPs = 0; // in. w.c.
    double DPr = 0; // in. w.c.
};

// The steps of every run, written once: the input limits, the rotor, the
// exchange model, the frost check and the guard. A design (which sizes the
// rotor from the catalogue, with its fallbacks) and a row of an analysis
// (whose model is fixed) differ only in what Steps does between them:
//   Report& LimitsReport();            where the limits write
//   void Limited(const Report&);       after the limits
//   Rotor ChooseRotor();               the rotor this run uses
//   Report& ModelReport();             where the model writes
//   void Modelled(const Report&);      after the model
//   void FrostChecked();               after the frost check
// Returns why the results cannot stand, or None.
template <class Steps> Refusal RunSteps(State& s, WetBulbSource& wetBulbs, Steps& steps) {
    Report& limits = steps.LimitsReport();
    ApplyLimits(s, limits);
    steps.Limited(limits);
    const Rotor rotor = steps.ChooseRotor();
    Report& model = steps.ModelReport();
    ExchangeModel(s, rotor, wetBulbs, model);
    steps.Modelled(model);
    FrostCheck(s);
    steps.FrostChecked();
    return Guard(s);
}

// One whole run with a fixed rotor, as the window's Calc makes it after a
// pick in the model list: limits, model, frost check and guard. The warnings
// end with Icing when the exhaust may ice and, for a run with results,
// ExcessiveVelocity above kVelocityWarning.
// quiet: the caller reads no warnings (Report::skipClearOfSaturation).
Outcome Run(const Inputs& inputs, const Rotor& rotor, WetBulbSource& wetBulbs,
            const KeptDrops& kept = {}, bool quiet = false);

// How far below its dry bulb a dew point lies for the air to be clear of
// saturation, °F. Along constant enthalpy, T − DewPoint(W(T)) falls at least
// 1 and at most about 230 °F per °F (dW/dT is about −2 gr/lb per °F, and the
// dew point rises by at most about 114 °F per gr/lb, in the driest air), so
// such air meets saturation more than 5/230 ≈ 0.02 °F below its dry bulb,
// beyond the search's own 0.01 °F: the moisture found there is above the
// air's.
inline constexpr double kClearOfSaturation = 5;

} // namespace kestrix::core
