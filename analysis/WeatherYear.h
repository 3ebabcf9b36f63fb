// A year of the user's weather through an air handler with a control signal,
// room loads and a humidity limit: each scheduled hour is VENT, COOL or DEHUM
// for the coil alone; in a DEHUM hour the rotor (the Cromer cycle, its coil
// fed by the rotor's exhaust) runs when it holds the limit for less energy
// than the coil alone, or where the coil alone cannot hold it. Reheat is
// counted by its source (recovered heat costs nothing; new heat is charged).
//
// The model is defined step by step in resources/help/Vardane/weather.html;
// the notation there is used here:
//   P site pressure; ṁ = V·60·0.075 lb/h; c_s = 0.24·ṁ; c_l = 1061·ṁ/7000;
//   W_c(T) the coil's leaving moisture at dry bulb T (RH_c);
//   W_lim the room's limit; Q_sd, φ, SHR the room loads; T_d the design dry
//   bulb; T_cmin the lowest coil leaving dry bulb.
// Every number here is inch-pound: °F, gr/lb, scfm, ft, psia, Btu/h, Btu, kWh.
//
// The rotor runs through core::Run with the model fixed; only an outcome's
// validity and corrections and its state decide anything (no message texts).
#pragma once

#include "DesignCase.h"
#include "PriceList.h"
#include "Units.h"
#include "WeatherEconomics.h"
#include "WeatherFile.h"
#include "WeatherSchedule.h"
#include "WeatherSettingKeys.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace hygrovex {
class _clsHygrovex;
}

namespace kestrix::analysis {

class CaseRunner;

// Where the reheat a supply needs comes from.
enum class ReheatSource {
    Recovered, // heat recovered on site (condenser, return air): costs nothing
    New,       // new heat at the heating efficiency, priced as electricity
};
// "recovered", "new".
const char* ReheatSourceName(ReheatSource source);
std::optional<ReheatSource> ReheatSourceFromName(std::string_view name);

// Where the design points come from: the file's hours, or the design
// conditions the file publishes (an EPW's DESIGN CONDITIONS line).
enum class DesignSource { File, Published };
// "file", "published".
const char* DesignSourceName(DesignSource source);

// The settings of the air handler and the prices (inch-pound; temperatures
// °F, humidities %, loads Btu/h). Defaults as the help page gives them.
struct AirHandler {
    double outdoorFraction = 0.3; // f, 0 < f <= 1
    double roomDb = 75;           // T_r
    double roomRh = 55;           // RH_lim: the room's humidity limit, %
    // Q_sd, the design room sensible load; none: c_s·(T_r − 55), the volume
    // sized for a 55 °F supply.
    std::optional<double> roomSensibleBtuh;
    double internalShare = 0.5; // φ: the share of Q_sd that does not follow the weather
    double roomShr = 0.85;      // the room's sensible heat ratio
    // T_d, the design dry bulb; none: the year's 0.4 % dry bulb (db04).
    std::optional<double> designDb;
    double coilMinDb = 45; // T_cmin
    double coilRh = 95;    // RH_c, the coil's leaving relative humidity
    // The hours of the day it runs, as hours of the clock (the hour starting
    // at H is scheduled when it lies in [start, end)); a start after its end
    // wraps past midnight (22-6). 0-24: all day.
    int scheduleStart = 0;
    int scheduleEnd = 24;
    double cop = 3.0;           // of the cooling plant
    double fanEfficiency = 0.6; // of the rotor's fans
    ReheatSource reheat = ReheatSource::Recovered;
    double heatEfficiency = 1.0;     // η_h of new reheat
    std::optional<double> price;     // per kWh, in the currency below
    std::optional<double> firstCost; // of the rotor, in the currency below
    std::string currency;            // a text the user sets ("USD", "€"); empty: none
    // Where T_d (when not given) and a design case's point come from.
    DesignSource designSource = DesignSource::File;
    // The purchase decision: the days it runs (the first day of the file:
    // the option's, else the file's, else Sunday), the wheel's bypass, the
    // prices per model and the economics (WeatherSchedule.h,
    // WeatherEconomics.h).
    Days days = Days::All;
    std::optional<Weekday> firstDay;
    Bypass bypass = Bypass::Damper;
    PriceList prices;
    EconomicSettings economics;

    // The first setting out of its range (each checked alone), or none.
    std::optional<SettingProblem> Problem() const;
    // Whether the hour of the clock that starts at startsAt (0-23) is scheduled.
    bool Scheduled(int startsAt) const;
    // "0-24", "22-6".
    std::string ScheduleText() const;
};

// The sane ranges a window checks where a value is typed (inch-pound).
struct SettingRange {
    double min, max;
    bool minIncluded, maxIncluded;
};
SettingRange RangeOf(Setting setting);

// The site and the air volume of a year.
struct WeatherSite {
    double elevationFt = 0;
    PressureModel pressure = PressureModel::Fit;
    // The supply volume the year runs at (the return/mixed volume equals it),
    // scfm: the design case's after its limits.
    double volumeScfm = 0;
    // The volume asked for, when the limits changed it (stated, not hidden).
    std::optional<double> requestedVolumeScfm;
    double Patm() const { return PressureAtElevation(elevationFt, pressure); }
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
    double db04 = 0;            // the dry bulb exceeded in 0.4 % of the hours, °F
    // The months the hours came from: "" for the whole year, else
    // "December–February"; how many of the twelve held an hour.
    std::string months;
    int monthsHeld = 12;
    bool published = false; // the file's DESIGN CONDITIONS, not its hours
    std::string source;     // of published ones: the line's source
};
// Every hour of the file counts, whatever the schedule (rank ⌈share × hours⌉
// from the highest).
DesignPoints FindDesignPoints(const WeatherFile& file, double patm);

// The design points the file publishes (°F; the humidity ratios as gr/lb),
// or none.
std::optional<DesignPoints> PublishedDesignPoints(const WeatherFile& file);
// The design points the settings take: the hours', or the published ones
// when asked for and the file has them (else none).
std::optional<DesignPoints> ChosenDesignPoints(const WeatherFile& file, double patm,
                                               const AirHandler& settings);
// Why a file gives no published design points, named as fileName: it has
// no DESIGN CONDITIONS line, or one that cannot be read.
std::string NoPublishedDesignText(const std::string& fileName, const WeatherFile& file);

// A file with fewer than twelve months has no year's 0.4 % dry bulb: its
// year runs only with the design dry bulb given. si: the units of the text.
std::optional<SettingProblem> PartYearProblem(const AirHandler& settings,
                                              const DesignPoints& design);

// What the settings give at the site for the year's file (Btu/h, gr/lb).
struct AirHandlerDerived {
    double patm = 0;
    double volumeScfm = 0;
    double massFlow = 0;         // ṁ, lb/h
    double cs = 0;               // Btu/h per °F
    double cl = 0;               // Btu/h per gr/lb
    double roomSensibleBtuh = 0; // Q_sd
    bool roomSensibleDefault = true;
    double latentBtuh = 0;          // Q_l
    double designDb = 0;            // T_d
    bool designDbFromFile = true;   // T_d not given: the 0.4 % dry bulb
    bool designDbPublished = false; // ... the published one
    double wLim = 0;                // W_lim
    double wSmax = 0;               // W_smax
};
// The derived values, or the setting that leaves no air handler: T_d not
// above T_r (DesignDb) or no supply moisture that holds the limit (RoomRh).
// Problem() is checked first. si: the units the problem's numbers are in.
struct Derivation {
    AirHandlerDerived derived;
    std::optional<SettingProblem> problem;
};
Derivation DeriveAirHandler(const AirHandler& settings, const WeatherSite& site,
                            const DesignPoints& design, bool si = false);

// The coil's leaving moisture at dry bulb t, W_c(t), gr/lb.
double CoilMoisture(double t, double coilRh, double patm);

// The design case a design point stands for (inch-pound numbers, with the
// site's elevation and pressure): the mixed air of that outdoor state with
// the room at its limit as return/mixed air (T_m, W_m*); the off-coil air
// the coil leaves at the start of the Cromer loop for T′ = T_lo
// (T_oa = min(T_lo, T_m), W_oa = min(W_m*, W_c(T_oa))); both volumes the site's.
core::Inputs DesignCaseInputs(const DesignPoint& point, const AirHandler& settings,
                              const WeatherSite& site);

// What the coil alone does in an hour, and the rotor beside it.
enum class HourMode { Off, Vent, Cool, Dehum };
// "OFF", "VENT", "COOL", "DEHUM".
const char* HourModeName(HourMode mode);

// The rotor in an hour: not called for (Off, Vent, Cool), on, bypassed (able,
// not run) or unable.
enum class RotorAction { None, On, Bypassed, Unable };
// "", "on", "bypassed", "unable".
const char* RotorActionName(RotorAction action);

// One hour as the year ran it (inch-pound), by value: it outlives the year
// and its file. Values a mode does not reach are 0.
struct WeatherHourResult {
    std::optional<WeatherHour> hour; // the file's row; none for a computed hour
    int clockHour = 0;               // the hour of the schedule: 0-23, the start of the hour
    HourMode mode = HourMode::Off;
    RotorAction rotor = RotorAction::None;
    double tOut = 0, wOut = 0;
    double qSensible = 0, qLatent = 0; // Q_s, Q_l
    double tSupply = 0;                // T_s, the supply dry bulb the room asks for
    bool sensibleUnmet = false;
    double tMix = 0; // T_m
    double wFree = 0, wNat = 0;
    // The coil alone: its leaving state (T_s or T_b; W_nat or W_b), the room
    // and mixed-air moisture, its coil load, reheat and electricity.
    double coilOnlyDb = 0, coilOnlyW = 0;
    double roomW = 0, wMix = 0;
    double coilOnlyBtuh = 0, reheatOnlyBtuh = 0, kwhOnly = 0;
    bool coilOnlyUnmet = false;
    // The rotor in a DEHUM hour (when not unable): T_W, T_T, the chosen T′,
    // the mixed air W_m*, the settled run's four states and the energy of
    // running it (E_r); rotorState is a copy of the settled run's state.
    double tW = 0, tT = 0, offCoilDb = 0;
    double wMixRotor = 0;
    double toa = 0, woa = 0, tsa = 0, wsa = 0, tea = 0, wea = 0;
    int passes = 0;
    double fanKw = 0, fanHeatBtuh = 0, reheatNeededBtuh = 0;
    double coilRotorRunBtuh = 0, reheatRotorRunBtuh = 0, kwhRotorRun = 0;
    std::optional<core::State> rotorState;
    // The system with the rotor, as it ran (the coil alone's when bypassed).
    double coilSystemBtuh = 0, reheatSystemBtuh = 0, fanSystemKwh = 0, kwhSystem = 0;
    double kwhSaved = 0; // E_b − E_system
};

// The rotor's own totals over its running hours, as a period analysis sums them.
struct RotorPeriodTotals {
    double hours = 0;
    double moistureLb = 0;
    double heatSensibleBtu = 0, heatLatentBtu = 0, heatTotalBtu = 0;
    double condensateLb = 0, condensateHours = 0;
    double frostHours = 0;
};

// The totals of a group of hours (a month, the year).
struct WeatherTotals {
    double offHours = 0, ventHours = 0, coolHours = 0, dehumHours = 0;
    double rotorOnHours = 0, rotorBypassedHours = 0, rotorUnableHours = 0;
    double coilOnlyUnmetHours = 0; // the coil alone cannot hold the limit
    double systemUnmetHours = 0;   // ... and the rotor is unable
    double sensibleUnmetHours = 0;
    double coilOnlyBtu = 0, coilRotorBtu = 0;     // the coil alone; the system with the rotor
    double reheatOnlyBtu = 0, reheatRotorBtu = 0; // every hour, whatever its source
    double fanKwh = 0;
    double kwhOnly = 0, kwhRotor = 0;
    // The largest hourly electricity of each system (kWh in an hour = kW).
    double peakKwOnly = 0, peakKwRotor = 0;
    RotorPeriodTotals rotorRuns; // of the rotor-on hours

    double Hours() const { return offHours + ventHours + coolHours + dehumHours; }
    double HoursGained() const { return coilOnlyUnmetHours - systemUnmetHours; }
    double NetKwhSaved() const { return kwhOnly - kwhRotor; }
    std::optional<double> CostSaved(const AirHandler& settings) const;
    void Add(const WeatherHourResult& hour);
};

// The year (or the file's span), its settings, design points and totals.
struct WeatherSummary {
    std::string station;
    std::string format;              // "EPW", "TMY3"
    std::string fileName;            // without its folders
    std::string member;              // the archive member read, when fileName is an archive
    std::string title;               // the project's title
    std::size_t fileHours = 0;       // read
    std::size_t skippedHours = 0;    // missing values and air that cannot be
    std::size_t impossibleHours = 0; // of the skipped: air that cannot be
    std::size_t gapHours = 0;        // missing between rows
    // "More than 1 % of the hours ...": the first line of every output; empty
    // when the file's hours are nearly all there.
    std::string warning;
    WeatherSpan span;
    WeatherSite site;
    double patm = 0;
    std::string model;
    bool si = false, acfm = false; // the units in force of the texts
    AirHandler settings;
    AirHandlerDerived derived;
    DesignPoints design;                   // from the hours
    std::optional<DesignPoints> published; // the file's DESIGN CONDITIONS
    bool designConditionsLine = false;     // an EPW (whose header may publish them)
    std::string publishedProblem;          // why the line gives none, when it is unreadable
    WeatherTotals total;
    std::array<WeatherTotals, 12> months{};
    double peakCoilOnlyBtuh = 0, peakCoilRotorBtuh = 0;
    FirstDay firstDay; // the weekday of the file's first day, and where it came from
    // What the summary has to say (a file that is not a whole year, skipped
    // hours, a volume the limits changed), in the order they arose.
    std::vector<std::string> notes;

    bool WholeYear() const { return span.WholeYear(); }
    // First cost ÷ yearly cost saved: none without a first cost and a price,
    // when nothing is saved, or for a file that is not a whole year.
    std::optional<double> PaybackYears() const;
    static constexpr double kBtuhPerTon = 12000;
};

// One hour's rotor runs settled as the model settles them: the most passes
// and how close two passes agree (°F and gr/lb); the off-coil range; the
// searches' tolerances.
inline constexpr int kMaxPasses = 50;
inline constexpr double kSettled = 0.01;
inline constexpr double kOffCoilLow = 40;  // T_lo = max(T_cmin, 40)
inline constexpr double kOffCoilHigh = 60; // T_hi
inline constexpr double kSearchTolerance = 0.01;
inline constexpr double kCoilSearchTolerance = 0.001;

// The air-handler year over a file, in steps so a window stays responsive.
// The rotor is base's catalogue row of that model; its runs take their wet
// bulbs from component, which only this year's thread may use while it runs.
class WeatherYear {
public:
    using HourSink = std::function<void(const WeatherHourResult&)>;

    WeatherYear(const DesignCase& base, const std::string& model, hygrovex::_clsHygrovex& component,
                const WeatherFile& file, const AirHandler& settings, const WeatherSite& site);
    // With the runner's base case and model fixed.
    WeatherYear(const CaseRunner& runner, hygrovex::_clsHygrovex& component,
                const WeatherFile& file, const AirHandler& settings, const WeatherSite& site);
    ~WeatherYear();
    WeatherYear(const WeatherYear&) = delete;
    WeatherYear& operator=(const WeatherYear&) = delete;

    // Why the year cannot run (a setting, the volume); when set, the year is
    // done at once and holds nothing. A model the catalogue does not hold
    // throws std::invalid_argument.
    const std::optional<SettingProblem>& Problem() const { return problem_; }
    void SetHourSink(HourSink sink) { sink_ = std::move(sink); }

    // Computes up to maxHours hours; false once the year is done.
    bool Step(std::size_t maxHours);
    void Run();
    bool Done() const;
    double Progress() const;
    // Complete once Done().
    const WeatherSummary& Summary() const { return summary_; }

    // One hour of outdoor air (°F, °F dew point) at a clock hour (0-23),
    // as the year computes it, without adding it to the totals. For tests
    // and for a window's look at one hour.
    WeatherHourResult ComputeHour(double tOutF, double dewPointF, int clockHour = 12);

private:
    struct Engine;
    void Finish();

    const WeatherFile& file_;
    std::unique_ptr<Engine> engine_;
    std::optional<SettingProblem> problem_;
    std::size_t next_ = 0;
    bool finished_ = false;
    WeatherSummary summary_;
    HourSink sink_;
    std::vector<Weekday> weekdays_; // of each hour of the file
};

// One model's year in a comparison of rotors.
struct RotorYear {
    std::string model;
    bool ran = false;    // false: cancelled, or the model is not in the catalogue
    WeatherTotals total; // rotor-on hours, hours gained, net kWh saved, ...
    double peakCoilRotorBtuh = 0;
    std::optional<double> costSaved;
    std::optional<double> paybackYears;
    Economics economics; // with the model's own first cost
};

// The year for every model, each on the same hours, on as many threads as
// components are given (each thread its own component object). Start() runs
// them in the background; a window polls Progress() and Done().
class RotorYearComparison {
public:
    RotorYearComparison(const DesignCase& base, std::vector<std::string> models,
                        const WeatherFile& file, const AirHandler& settings,
                        const WeatherSite& site, std::vector<hygrovex::_clsHygrovex*> components);
    // Cancels and waits for the threads.
    ~RotorYearComparison();
    RotorYearComparison(const RotorYearComparison&) = delete;
    RotorYearComparison& operator=(const RotorYearComparison&) = delete;

    void Start();
    // 0 to 1 over every model's hours.
    double Progress() const;
    bool Done() const;
    void Cancel();
    // Waits for the threads (after Start).
    void Wait();
    // In the models' order; complete once Done().
    const std::vector<RotorYear>& Results() const { return results_; }

    // Start, Wait and the results.
    static std::vector<RotorYear> Run(const DesignCase& base, std::vector<std::string> models,
                                      const WeatherFile& file, const AirHandler& settings,
                                      const WeatherSite& site,
                                      std::vector<hygrovex::_clsHygrovex*> components);

private:
    void Work(hygrovex::_clsHygrovex* component);

    DesignCase base_;
    std::vector<std::string> models_;
    const WeatherFile& file_;
    AirHandler settings_;
    WeatherSite site_;
    std::vector<hygrovex::_clsHygrovex*> components_;
    std::vector<RotorYear> results_;
    std::vector<std::thread> threads_;
    std::atomic<std::size_t> nextModel_{0};
    std::atomic<std::size_t> hoursDone_{0};
    std::atomic<std::size_t> modelsDone_{0};
    std::atomic<bool> cancel_{false};
    std::atomic<std::size_t> running_{0};
    bool started_ = false;
};

} // namespace kestrix::analysis
