// A year of the user's weather through the rotor's air handler, and the energy
// the rotor saves against a coil that dehumidifies alone.
//
// Per hour of the weather file, at the site pressure:
//   outdoor air: the file's dry bulb; moisture from its dew point;
//   room: the set point's dry bulb and relative humidity;
//   return/mixed air entering the rotor: the outdoor-air fraction f of
//     outdoor air, the rest room air (temperatures and moistures mixed
//     linearly);
//   coil: a fixed leaving dry bulb Tc and relative humidity RHc.
// The rotor runs in an hour of the schedule when the mixed air is wetter than
// the coil leaves it; the coil takes the rotor's exhaust, so the off-coil
// state is found by repeating the rotor run until it settles (the Cromer
// loop). The coil alone would have to cool the mixed air to the dew point
// that gives the rotor's supply moisture and reheat it to the rotor's supply
// dry bulb: the coil energy, reheat and fan energy of both ways make the
// saving.
#pragma once

#include "CaseRunner.h"
#include "Period.h"
#include "WeatherFile.h"

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace kestrix::analysis {

// The air handler and the energy prices; temperatures °F, humidities %.
struct AirHandler {
    double outdoorFraction = 0.3; // 1: all outdoor air
    double roomDb = 75;
    double roomRh = 50;
    double coilDb = 50;
    double coilRh = 95;
    // The hours of the day the handler runs: the hour starting at [start, end).
    int scheduleStart = 0;
    int scheduleEnd = 24;
    double fanEfficiency = 0.6;
    double cop = 3.0;            // of the cooling plant
    double heatEfficiency = 1.0; // of the reheat (1: electric)
    std::optional<double> price; // per kWh

    // Why the settings cannot describe an air handler, or none.
    std::optional<std::string> Problem() const;
};

// The dew point exceeded in a share of the hours, with the mean coincident
// dry bulb (of the hours whose dew point lies within 0.5 °F of it) and its
// moisture at the site pressure.
struct DesignPoint {
    double dewPoint = 0; // °F
    double mcdb = 0;     // °F
    double w = 0;        // gr/lb
};
struct DesignPoints {
    DesignPoint dp04, dp1, dp2; // 0.4 %, 1 %, 2 % of the hours
};
DesignPoints FindDesignPoints(const WeatherFile& file, double patm);

// The design case a design point stands for: the mixed air of that outdoor
// state as return/mixed air, the coil's leaving state as off-coil air.
struct DesignInputs {
    double toa, woa, tra, wra; // °F, gr/lb
};
DesignInputs DesignCaseInputs(const DesignPoint& point, const AirHandler& handler, double patm);

// The energy of a group of hours (Btu, kWh).
struct EnergyTotals {
    double runningHours = 0;
    double idleHours = 0;
    double notConvergedHours = 0;
    double moistureLb = 0;
    double coilRotorBtu = 0;     // the coil with the rotor
    double coilOnlyBtu = 0;      // the coil alone, to the same supply moisture
    double reheatAvoidedBtu = 0; // the reheat the coil alone needs
    double fanKwh = 0;           // the rotor's fans

    // The electricity saved: the coil energy saved at the plant's COP, the
    // reheat avoided at its efficiency, less the fans.
    double NetKwhSaved(const AirHandler& handler) const;
};

// One hour of the file as the year ran it.
struct WeatherHourResult {
    enum class State { OutsideSchedule, Idle, Running, NotConverged };
    const WeatherHour* hour = nullptr;
    State state = State::Idle;
    double tOut = 0, wOut = 0; // outdoor, °F, gr/lb
    double tMix = 0, wMix = 0; // return/mixed
    double tOa = 0, wOa = 0;   // off-coil, as settled
    int iterations = 0;
    double coilRotorBtu = 0, coilOnlyBtu = 0, reheatBtu = 0, fanKwh = 0;
    double coilOnlyDb = 0; // the coil leaving dry bulb the coil alone needs, °F
    // Running: the case after the settled run and its outcome.
    const DesignCase* c = nullptr;
    const RunOutcome* outcome = nullptr;
};

struct WeatherSummary {
    std::string station;
    std::string format;
    double elevationFt = 0;
    double patm = 0;
    std::size_t fileHours = 0;
    DesignPoints design;
    // The period totals of the running hours that settled.
    PeriodSummary period;
    EnergyTotals total;
    std::array<EnergyTotals, 12> months{};
    // The lowest coil leaving dry bulb the coil alone needs, °F (NaN: no hour ran).
    double coilOnlyMinDb = 0;
};

// The air-handler year, hour by hour, in steps so a window stays responsive.
class WeatherYear {
public:
    using HourSink = std::function<void(const WeatherHourResult&)>;

    // runner: its model fixed. elevationFt: the site's; volume: both streams, scfm.
    WeatherYear(CaseRunner& runner, const WeatherFile& file, const AirHandler& handler,
                double elevationFt, double volumeScfm);
    void SetHourSink(HourSink sink) { sink_ = std::move(sink); }

    // Computes up to maxHours hours; false once the year is done.
    bool Step(std::size_t maxHours);
    void Run();
    bool Done() const { return next_ >= file_.hours.size(); }
    double Progress() const;
    const WeatherSummary& Summary() const { return summary_; }

    // The most passes the loop makes, and how close two passes must agree
    // (°F and gr/lb).
    static constexpr int kMaxPasses = 50;
    static constexpr double kSettled = 0.01;

private:
    void RunHour(const WeatherHour& hour);

    CaseRunner& runner_;
    const WeatherFile& file_;
    AirHandler handler_;
    double elevationFt_;
    double volume_;
    double massFlow_; // lb/h
    double wCoil_;    // the coil's leaving moisture at its set point, gr/lb
    double wRoom_;
    std::size_t next_ = 0;
    WeatherSummary summary_;
    HourSink sink_;
};

// The coil leaving moisture at dry bulb t (°F) for the handler, gr/lb.
double CoilMoisture(double t, const AirHandler& handler, double patm);
// The dry bulb at which the coil leaves moisture w (bisection to 0.001 °F).
double CoilDryBulbFor(double w, const AirHandler& handler, double patm);

} // namespace kestrix::analysis
