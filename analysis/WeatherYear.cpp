// The air-handler year: the modes of the coil alone, the rotor's
// off-coil search on the settled Cromer loop, the energy by reheat source,
// the totals, the design points and the comparison over models.
#include "WeatherYear.h"
#include "WeatherSettings.h"

#include "CaseRunner.h"
#include "ComponentWetBulbs.h"
#include "MoistAir.h"
#include "Selection.h"

#include <hygrovex/clsHygrovex.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace kestrix::analysis {

namespace {

// Fan power: cfm × in. w.c. ÷ 6356 gives air horsepower; 0.7457 kW per hp.
constexpr double kCfmInWcPerHp = 6356;
constexpr double kKwPerHp = 0.7457;
// Btu per kWh: turns fan kW into heat in Btu/h, and Btu/h loads into kWh per hour.
constexpr double kBtuPerKwh = 3412;
// The coincident dry bulb is the mean over the hours within this of the dew point, °F.
constexpr double kCoincidentBand = 0.5;
// c_s and c_l per lb/h of dry air.
constexpr double kSensiblePerLb = 0.24;
// The divisor of 7000 grains per pound makes c_l per grain, so c_l × ΔW in gr/lb gives a latent
// load in Btu/h.
constexpr double kLatentPerLb = 1061.0 / 7000.0;
// The sizing supply dry bulb of the default design sensible load, °F.
constexpr double kSizingSupplyDb = 55;
// The coil alone's leaving-dry-bulb bracket, °F.
constexpr double kCoilBracketLow = -100, kCoilBracketHigh = 150;

// The saturated humidity ratio at the dew point, gr/lb: the moisture that air with that dew point
// holds.
double MoistureAtDewPoint(double dewPointF, double patm) {
    return HumRatio(SatPressure(dewPointF), patm) * kGrainsPerLb;
}

// The wet bulbs during the off-coil search. They enter none of the model's
// numbers (only the finiteness guard reads them), and every state a run that
// passes the guard's moisture checks reaches is one the component computes
// (0 to 500 gr/lb, finite); the run at the chosen T′ takes them from the
// component, so its validity is the whole run's.
class SearchWetBulbs final : public core::WetBulbSource {
public:
    // Returns the dry bulb itself, which is finite for every finite state.
    double WetBulb(double T, double, double, PressureModel) override { return T; }
};

// Keeps the comparison's progress within 0 to 1.
double Clamp01(double v) {
    return std::min(1.0, std::max(0.0, v));
}

} // namespace

// ---------------------------------------------------------------------------
// Names and settings

const char* ReheatSourceName(ReheatSource source) {
    // Any source other than New is named "recovered".
    return source == ReheatSource::New ? "new" : "recovered";
}

// Only the exact lowercase words are taken, so "New" gives none.
std::optional<ReheatSource> ReheatSourceFromName(std::string_view name) {
    if (name == "recovered")
        return ReheatSource::Recovered;
    if (name == "new")
        return ReheatSource::New;
    return std::nullopt;
}

// Volume is answered here because it has no row. Any other setting without a row gives "".
const char* SettingOption(Setting setting) {
    if (setting == Setting::Volume)
        return "--vsa";
    const SettingRow* row = FindSettingRow(setting);
    return row ? row->option : "";
}

std::string SettingArgument(Setting setting) {
    if (setting == Setting::Volume)
        return "vsa";
    const SettingRow* row = FindSettingRow(setting);
    return row ? row->argument : "";
}

// Volume must lie above 0 (the minimum excluded) and at most 1e9. A setting without a row gets {0,
// 0, both included}, which only 0 passes.
SettingRange RangeOf(Setting setting) {
    if (setting == Setting::Volume)
        return {0, 1e9, false, true};
    const SettingRow* row = FindSettingRow(setting);
    return row ? row->range : SettingRange{0, 0, true, true};
}

namespace {

// Non-finite values always fail. The two flags make each bound strict or inclusive, so {0, 20, min
// excluded, max included} refuses 0 and takes 20.
bool InRange(double v, const SettingRange& r) {
    if (!std::isfinite(v))
        return false;
    if (r.minIncluded ? v < r.min : v <= r.min)
        return false;
    if (r.maxIncluded ? v > r.max : v >= r.max)
        return false;
    return true;
}

// Prints up to 10 significant digits and drops trailing zeros: 37.7777777778 shows as 37.77777778,
// and 20.0 as 20.
std::string NumberText(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.10g", v);
    return buf;
}

// "must lie above 0 and at most 1"
std::string RangeText(const SettingRange& r, const char* unit) {
    // The unit follows each bound after a space, and is left out when unit is null or empty. The
    // wording follows the two flags, so {0, 20, min excluded, max included} gives "must lie above
    // 0 and at most 20".
    const std::string u = unit && *unit ? std::string(" ") + unit : std::string();
    const std::string a = NumberText(r.min) + u, b = NumberText(r.max) + u;
    if (r.minIncluded && r.maxIncluded)
        return "must lie from " + a + " to " + b;
    if (r.minIncluded)
        return "must be at least " + a + " and below " + b;
    return "must lie above " + a + (r.maxIncluded ? " and at most " : " and below ") + b;
}

} // namespace

// Returns the first problem in table order, so one call reports one setting even when several are
// wrong.
std::optional<SettingProblem> AirHandler::Problem() const {
    // Each number in its range, in the table's order; the schedule's own
    // reading checks its hours.
    for (const SettingRow& row : SettingRows()) {
        if (row.key == Setting::Hours) {
            // The start must lie from 0 to 23 and the end from 0 to 24, and they must differ. An
            // end below the start is allowed and means overnight, as Scheduled reads it.
            if (!(scheduleStart >= 0 && scheduleStart <= 23 && scheduleEnd >= 0 &&
                  scheduleEnd <= 24) ||
                scheduleStart == scheduleEnd)
                return SettingProblem{Setting::Hours,
                                      "the schedule must be H1-H2 with whole hours H1 from 0 to "
                                      "23 and H2 from 0 to 24, not equal (22-6 runs overnight)"};
            continue;
        }
        if (std::optional<SettingProblem> problem = SettingRowProblem(row, *this))
            return problem;
    }
    return std::nullopt;
}

// Rows without a number getter (schedule, choice, text) pass here, and so do optional numbers left
// out. Only a present value outside the range is reported, in inch-pound units because SettingUnit
// is asked with si false.
std::optional<SettingProblem> SettingRowProblem(const SettingRow& row, const AirHandler& settings) {
    if (!row.get)
        return std::nullopt;
    const std::optional<double> v = row.get(settings);
    if (!v || InRange(*v, row.range))
        return std::nullopt;
    std::string what = row.label;
    // Lowers the label's first letter so it reads inside a sentence: "Room dry bulb" becomes "the
    // room dry bulb must lie from ...".
    what[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(what[0])));
    return SettingProblem{row.key, "the " + what + " " +
                                       RangeText(row.range, SettingUnit(row, false).c_str())};
}

// startsAt is the clock hour an hour begins at, 0-23. With 7-19, hours 7 to 18 run; with 22-6 the
// range wraps, and 22, 23 and 0 to 5 run.
bool AirHandler::Scheduled(int startsAt) const {
    if (scheduleStart < scheduleEnd)
        return startsAt >= scheduleStart && startsAt < scheduleEnd;
    return startsAt >= scheduleStart || startsAt < scheduleEnd;
}

// Gives the form the schedule setting is written in, e.g. "7-19".
std::string AirHandler::ScheduleText() const {
    return std::to_string(scheduleStart) + "-" + std::to_string(scheduleEnd);
}

// The humidity ratio in gr/lb of air at t °F and coilRh percent relative humidity at patm: the
// moisture the coil leaves at t.
double CoilMoisture(double t, double coilRh, double patm) {
    return HumRatio(SatPressure(t) * coilRh / 100, patm) * kGrainsPerLb;
}

// ---------------------------------------------------------------------------
// Design points and the derived values

DesignPoints FindDesignPoints(const WeatherFile& file, double patm) {
    // Dew points and dry bulbs in °F, index for index, so the coincident search can pair each dew
    // point with its own hour's dry bulb.
    std::vector<double> dewPoints, dryBulbs;
    dewPoints.reserve(file.hours.size());
    dryBulbs.reserve(file.hours.size());
    for (const WeatherHour& h : file.hours) {
        dewPoints.push_back(CelsiusToF(h.dewPointC));
        dryBulbs.push_back(CelsiusToF(h.dryBulbC));
    }
    // Gives the 0-based index of the share's rank from the top. With 8760 hours, 0.4 % gives
    // ceil(35.04) = 36, index 35; 1 % gives rank 88 and 2 % rank 176. The 1e-9 stops a product
    // that floating point puts just above a whole number from rounding the rank up. The clamp
    // keeps the index inside the list.
    const auto rankOf = [](double share, std::size_t n) {
        const auto rank =
            static_cast<std::size_t>(std::ceil(share * static_cast<double>(n) - 1e-9));
        return std::clamp<std::size_t>(rank, 1, n) - 1;
    };
    std::vector<double> sorted = dewPoints;
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    // Each point takes the ranked dew point and the mean dry bulb of every hour whose dew point
    // lies within ±0.5 °F of it, the ranked hour among them. It also takes the saturated moisture
    // at that dew point. An empty file leaves the point at its defaults.
    const auto point = [&](double share) {
        DesignPoint p;
        if (sorted.empty())
            return p;
        p.dewPoint = sorted[rankOf(share, sorted.size())];
        double sum = 0;
        std::size_t count = 0;
        for (std::size_t i = 0; i < dewPoints.size(); ++i)
            if (std::fabs(dewPoints[i] - p.dewPoint) <= kCoincidentBand) {
                sum += dryBulbs[i];
                ++count;
            }
        p.mcdb = count ? sum / static_cast<double>(count) : std::nan("");
        p.w = MoistureAtDewPoint(p.dewPoint, patm);
        return p;
    };
    DesignPoints out{point(0.004), point(0.01), point(0.02), 0, {}, 12, false, {}};
    if (!dryBulbs.empty()) {
        std::sort(dryBulbs.begin(), dryBulbs.end(), std::greater<>());
        // The 0.4 % dry bulb is ranked on its own, over all hours, not over the dew point's hours.
        out.db04 = dryBulbs[rankOf(0.004, dryBulbs.size())];
    }
    const WeatherSpan span = file.Span();
    out.monthsHeld = span.monthsHeld;
    // The months text is filled only for a part year. A whole year leaves it empty, and
    // PartYearProblem then names no months.
    if (!span.WholeYear())
        out.months = span.MonthsText();
    return out;
}

const char* DesignSourceName(DesignSource source) {
    return source == DesignSource::Published ? "published" : "file";
}

// Gives none when the file publishes no design conditions. The published values come in °C and
// g/kg and are turned into °F and gr/lb (g/kg × 7). The points are marked published and carry
// their source.
std::optional<DesignPoints> PublishedDesignPoints(const WeatherFile& file) {
    if (!file.published)
        return std::nullopt;
    const PublishedDesign& p = *file.published;
    constexpr double kGrainsPerGram = 7; // gr/lb per g/kg
    const auto point = [&](const PublishedDesign::Point& q) {
        return DesignPoint{CelsiusToF(q.dewPointC), CelsiusToF(q.mcdbC),
                           q.humidityRatioGkg * kGrainsPerGram};
    };
    DesignPoints out{point(p.dp04), point(p.dp1), point(p.dp2), CelsiusToF(p.db04C), {}, 12,
                     true,          p.source};
    return out;
}

// With Published chosen and none in the file this gives none; NoPublishedDesignText gives the
// words for that case.
std::optional<DesignPoints> ChosenDesignPoints(const WeatherFile& file, double patm,
                                               const AirHandler& settings) {
    if (settings.designSource == DesignSource::Published)
        return PublishedDesignPoints(file);
    return FindDesignPoints(file, patm);
}

std::string NoPublishedDesignText(const std::string& fileName, const WeatherFile& file) {
    if (file.publishedProblem.empty())
        return fileName + " publishes no design conditions (no DESIGN CONDITIONS line gives them)";
    return fileName + ": the DESIGN CONDITIONS line cannot be read: " + file.publishedProblem;
}

// A given design dry bulb, published points, or all twelve months held leave nothing to ask.
// Otherwise the file's 0.4 % dry bulb covers only the held months, so the problem asks for the
// design dry bulb, naming the months and how many of twelve the file holds.
std::optional<SettingProblem> PartYearProblem(const AirHandler& settings,
                                              const DesignPoints& design) {
    if (settings.designDb || design.published || design.monthsHeld >= 12)
        return std::nullopt;
    return SettingProblem{
        Setting::DesignDb,
        "the file's hours cover " + (design.months.empty() ? "" : design.months + ", ") +
            std::to_string(design.monthsHeld) +
            " of the twelve months, not a year: its 0.4 % dry bulb is not the year's; give the "
            "design dry bulb"};
}

Derivation DeriveAirHandler(const AirHandler& h, const WeatherSite& site,
                            const DesignPoints& design, bool si) {
    // These only word the problems: temperatures and moisture rounded to two decimals, loads to
    // whole units, in the units in force.
    const auto temperature = [si](double f) {
        return si ? NumberText(std::round(FToCelsius(f) * 100) / 100) + " °C"
                  : NumberText(std::round(f * 100) / 100) + " °F";
    };
    const auto moisture = [si](double w) {
        return si ? NumberText(std::round(GrlbToGkg(w) * 100) / 100) + " g/kg"
                  : NumberText(std::round(w * 100) / 100) + " gr/lb";
    };
    const auto load = [si](double btuh) {
        return si ? NumberText(std::round(BtuhToW(btuh))) + " W"
                  : NumberText(std::round(btuh)) + " Btu/h";
    };
    Derivation out;
    AirHandlerDerived& d = out.derived;
    d.patm = site.Patm();
    d.volumeScfm = site.volumeScfm;
    d.massFlow = DryAirMassFlow(site.volumeScfm);
    // The sensible and latent coefficients for this airflow, in Btu/h per °F and per gr/lb.
    d.cs = kSensiblePerLb * d.massFlow;
    d.cl = kLatentPerLb * d.massFlow;
    d.roomSensibleDefault = !h.roomSensibleBtuh;
    // Without a room sensible load, the default is what a 55 °F supply meets at the room dry bulb:
    // c_s × (room − 55), e.g. c_s × 20 at 75 °F.
    d.roomSensibleBtuh =
        h.roomSensibleBtuh ? *h.roomSensibleBtuh : d.cs * (h.roomDb - kSizingSupplyDb);
    // Latent follows from the sensible heat ratio: with an SHR of 0.8, latent is a quarter of
    // sensible (1/0.8 − 1 = 0.25).
    d.latentBtuh = d.roomSensibleBtuh * (1 / h.roomShr - 1);
    d.designDbFromFile = !h.designDb;
    d.designDbPublished = !h.designDb && design.published;
    d.designDb = h.designDb ? *h.designDb : design.db04;
    // wLim is the room's moisture at its humidity limit. wSmax is the supply moisture that, with
    // the latent load added, brings the room just to that limit. With no latent coefficient it is
    // −1, so the last check below refuses it.
    d.wLim = HumRatio(SatPressure(h.roomDb) * h.roomRh / 100, d.patm) * kGrainsPerLb;
    d.wSmax = d.cl > 0 ? d.wLim - d.latentBtuh / d.cl : -1;
    // Every derived value is filled before the checks, so it is there even with a problem. The
    // checks run in order and only the first failure is kept: the settings' own ranges, the
    // volume, the design dry bulb above the room's, then a supply moisture above zero.
    if (const auto p = h.Problem()) {
        out.problem = p;
    } else if (!(site.volumeScfm > 0) || !std::isfinite(site.volumeScfm)) {
        out.problem = SettingProblem{Setting::Volume, "the supply volume must be above 0"};
    } else if (!(d.designDb > h.roomDb)) {
        out.problem = SettingProblem{
            Setting::DesignDb, std::string("the design dry bulb (") + temperature(d.designDb) +
                                   (!d.designDbFromFile ? ""
                                    : design.published  ? ", the published 0.4 % dry bulb"
                                                        : ", the year's 0.4 % dry bulb") +
                                   ") must lie above the room dry bulb (" + temperature(h.roomDb) +
                                   ")"};
    } else if (!(d.wSmax > 0)) {
        out.problem = SettingProblem{
            Setting::RoomRh,
            "the room humidity limit leaves no supply moisture: the room's latent load (" +
                load(d.latentBtuh) + ") needs more than the limit's " + moisture(d.wLim) +
                " (raise the limit or the room sensible heat ratio)"};
    }
    return out;
}

core::Inputs DesignCaseInputs(const DesignPoint& point, const AirHandler& h,
                              const WeatherSite& site) {
    // The return side is the mixed air: f of the design point (mcdb, moisture) and 1 − f of the
    // room at its humidity limit, so f 0.2 with mcdb 90 and room 75 gives Tra = 78. The outdoor
    // side is the coil's leaving state: its minimum dry bulb, not below kOffCoilLow and not above
    // Tra. Its moisture is capped at what the coil leaves there.
    const double p = site.Patm();
    const double f = h.outdoorFraction;
    const double wLim = HumRatio(SatPressure(h.roomDb) * h.roomRh / 100, p) * kGrainsPerLb;
    core::Inputs in;
    in.Tra = f * point.mcdb + (1 - f) * h.roomDb;
    in.Wra = f * point.w + (1 - f) * wLim;
    in.Toa = std::min(std::max(h.coilMinDb, kOffCoilLow), in.Tra);
    in.Woa = std::min(in.Wra, CoilMoisture(in.Toa, h.coilRh, p));
    in.Vsa = in.Vra = site.volumeScfm;
    in.Elev = site.elevationFt;
    in.Patm = p;
    in.pressure = site.pressure;
    return in;
}

// Any value outside the four cases gives "".
const char* HourModeName(HourMode mode) {
    switch (mode) {
    case HourMode::Off:
        return "OFF";
    case HourMode::Vent:
        return "VENT";
    case HourMode::Cool:
        return "COOL";
    case HourMode::Dehum:
        return "DEHUM";
    }
    return "";
}

const char* RotorActionName(RotorAction action) {
    switch (action) {
    case RotorAction::None:
        return "";
    case RotorAction::On:
        return "on";
    case RotorAction::Bypassed:
        return "bypassed";
    case RotorAction::Unable:
        return "unable";
    }
    return "";
}

// ---------------------------------------------------------------------------
// Totals

std::optional<double> WeatherTotals::CostSaved(const AirHandler& settings) const {
    // No saving is priced without a price; otherwise it is the net kWh saved times the price per
    // kWh.
    if (!settings.price)
        return std::nullopt;
    return NetKwhSaved() * *settings.price;
}

void WeatherTotals::Add(const WeatherHourResult& r) {
    // The peaks take every hour, OFF hours included. An hour's kWh equals its mean kW, so the
    // largest hourly kWh serves as the peak kW.
    peakKwOnly = std::max(peakKwOnly, r.kwhOnly);
    peakKwRotor = std::max(peakKwRotor, r.kwhSystem);
    switch (r.mode) {
    // OFF hours are counted and add nothing else: no loads and no energy.
    case HourMode::Off:
        offHours += 1;
        return;
    case HourMode::Vent:
        ventHours += 1;
        break;
    case HourMode::Cool:
        coolHours += 1;
        break;
    case HourMode::Dehum:
        dehumHours += 1;
        break;
    }
    if (r.sensibleUnmet)
        sensibleUnmetHours += 1;
    // Only DEHUM hours carry a rotor action. An hour the coil alone cannot hold counts as unmet
    // for the system only when the rotor was unable, because Hour runs the rotor in every other
    // such hour.
    if (r.mode == HourMode::Dehum) {
        if (r.rotor == RotorAction::On)
            rotorOnHours += 1;
        else if (r.rotor == RotorAction::Bypassed)
            rotorBypassedHours += 1;
        else
            rotorUnableHours += 1;
        if (r.coilOnlyUnmet) {
            coilOnlyUnmetHours += 1;
            if (r.rotor == RotorAction::Unable)
                systemUnmetHours += 1;
        }
    }
    // Each hour adds its Btu/h as Btu over that hour, so the sums are the period's energy.
    coilOnlyBtu += r.coilOnlyBtuh;
    coilRotorBtu += r.coilSystemBtuh;
    reheatOnlyBtu += r.reheatOnlyBtuh;
    reheatRotorBtu += r.reheatSystemBtuh;
    fanKwh += r.fanSystemKwh;
    kwhOnly += r.kwhOnly;
    kwhRotor += r.kwhSystem;
    // The rotor run totals read the rotor's state only in hours it ran. Condensate is CondS plus
    // CondE, and an hour counts toward condensate hours when that sum is above 0 and toward frost
    // hours when Frost is 1.
    if (r.rotor == RotorAction::On && r.rotorState) {
        const core::State& c = *r.rotorState;
        RotorPeriodTotals& p = rotorRuns;
        p.hours += 1;
        p.moistureLb += c.MoistRate;
        p.heatSensibleBtu += c.HeatS;
        p.heatLatentBtu += c.HeatL;
        p.heatTotalBtu += c.HeatT;
        const double condensate = c.CondS + c.CondE;
        p.condensateLb += condensate;
        if (condensate > 0)
            p.condensateHours += 1;
        if (c.Frost == 1)
            p.frostHours += 1;
    }
}

// A payback needs a first cost for the model, a positive saving (which needs a price) and a whole
// year. For example, a first cost of 12000 over savings of 3000 a year gives 4 years.
std::optional<double> WeatherSummary::PaybackYears() const {
    const std::optional<double> saved = total.CostSaved(settings);
    const std::optional<double> firstCost = FirstCostOf(settings, model);
    if (!firstCost || !saved || !(*saved > 0) || !WholeYear())
        return std::nullopt;
    return *firstCost / *saved;
}

// ---------------------------------------------------------------------------
// The hour

struct WeatherYear::Engine {
    // kept holds the base case's drops DPs and DPr, which runs fall back on when they give none.
    Engine(const DesignCase& base, const core::Rotor& r, hygrovex::_clsHygrovex& component,
           const AirHandler& s, const WeatherSite& site, const AirHandlerDerived& d)
        : rotor(r), kept{base.DPs, base.DPr}, wetBulbs(component), settings(s), site(site), d(d) {
        // The lowest T′ the search may try: the coil's minimum leaving dry bulb, but not below
        // kOffCoilLow.
        tLo = std::max(s.coilMinDb, kOffCoilLow);
        // k is the kWh paid per kWh of reheat: 1 ÷ the heat efficiency for new heat (0.9 gives
        // about 1.11), and 0 for recovered heat, which costs nothing.
        k = s.reheat == ReheatSource::New ? 1 / s.heatEfficiency : 0;
        // Only without a damper does the stopped wheel stay in the airstream and cost fan power;
        // with one, stoppedFanKw stays 0.
        if (s.bypass == Bypass::None)
            stoppedFanKw = StoppedFanKw(base);
    }

    double FanKw(double dps, double dpr) const {
        const double v = site.volumeScfm;
        // Air horsepower over the fan efficiency, in kW. For example, 1000 cfm across 0.5 + 0.5
        // in. w.c. at 0.6 efficiency gives 1000 / (6356 × 0.6) × 0.7457 ≈ 0.196 kW.
        return (v * dps + v * dpr) / (kCfmInWcPerHp * settings.fanEfficiency) * kKwPerHp;
    }

    // The fans of a wheel left in the airstream: the pressure drops of the
    // case's own run with this model, at the site's volumes (the kept drops
    // when that run gives none).
    double StoppedFanKw(const DesignCase& base) {
        // Takes the base case's inputs with the site's volumes, elevation and pressure, so the
        // drops are those at this site's flow.
        core::Inputs in = base;
        in.Vsa = in.Vra = site.volumeScfm;
        in.Elev = site.elevationFt;
        in.Patm = d.patm;
        in.pressure = site.pressure;
        const core::Outcome run = core::Run(in, rotor, wetBulbs, kept);
        if (run.Valid() && std::isfinite(run.state.DPs) && std::isfinite(run.state.DPr))
            return FanKw(run.state.DPs, run.state.DPr);
        return FanKw(kept.DPs, kept.DPr);
    }

    // The system with the wheel stopped in the airstream in an hour the
    // rotor does not run: its fans run; their heat F is not charged in a
    // VENT hour, else it offsets the reheat first and loads the coil with
    // the rest.
    void StoppedWheel(WeatherHourResult& r) const {
        r.fanSystemKwh = stoppedFanKw;
        if (r.mode != HourMode::Vent) {
            // The stopped wheel's fan heat in Btu/h; 0.5 kW gives 1706. It cancels reheat first,
            // so 2000 of reheat leaves 294. With 1000 of reheat, the reheat goes to 0 and the coil
            // carries the other 706.
            const double heat = kBtuPerKwh * stoppedFanKw;
            r.reheatSystemBtuh = std::max(0.0, r.reheatOnlyBtuh - heat);
            r.coilSystemBtuh = r.coilOnlyBtuh + std::max(0.0, heat - r.reheatOnlyBtuh);
        }
        r.kwhSystem = StoppedKwh(r);
        r.kwhSaved = r.kwhOnly - r.kwhSystem;
    }
    // E′ of that hour, from the coil alone's coil load and reheat.
    double StoppedKwh(const WeatherHourResult& r) const {
        // A VENT hour has no coil or reheat, so only the fans cost. Otherwise the cost uses the
        // same split as StoppedWheel, costed by Energy, plus the fans.
        if (r.mode == HourMode::Vent)
            return stoppedFanKw;
        const double heat = kBtuPerKwh * stoppedFanKw;
        return Energy(r.coilOnlyBtuh + std::max(0.0, heat - r.reheatOnlyBtuh),
                      std::max(0.0, r.reheatOnlyBtuh - heat)) +
               stoppedFanKw;
    }

    // A settled Cromer loop at one coil leaving dry bulb.
    struct Settled {
        bool ok = false; // valid, uncorrected and settled
        double toa = 0, woa = 0;
        int passes = 0;
        core::State state;
    };

    // The moisture the coil leaves at t, at this site's pressure.
    double Wc(double t) const { return CoilMoisture(t, settings.coilRh, d.patm); }

    // The outdoor side of the wheel is the given coil state, and its return side is the hour's
    // mixed air. Rotor sets tMix and wMixStar before any search, and RunAt needs them set first.
    core::Outcome RunAt(double toa, double woa, core::WetBulbSource& source) const {
        core::Inputs in;
        in.Toa = toa;
        in.Woa = woa;
        in.Tra = tMix;
        in.Wra = wMixStar;
        in.Vsa = in.Vra = site.volumeScfm;
        in.Elev = site.elevationFt;
        in.Patm = d.patm;
        in.pressure = site.pressure;
        // The year reads no warnings of these runs: only validity,
        // corrections and the state decide.
        return core::Run(in, rotor, source, kept, true);
    }

    // Runs a fixed-point loop around the coil and the wheel. The coil's leaving state feeds a run,
    // and the run's Tea and Wea, capped at T′ and at the coil's moisture there, become the next
    // coil state. The loop settles when both move by at most kSettled. An invalid or corrected
    // run, or kMaxPasses without settling, leaves ok false.
    Settled Settle(double tPrime) {
        Settled s;
        // The first guess is no warmer than the mixed air and no wetter than the mixed air or the
        // coil allow.
        double toa = std::min(tPrime, tMix);
        double woa = std::min(wMixStar, Wc(toa));
        for (int pass = 1; pass <= kMaxPasses; ++pass) {
            s.passes = pass;
            core::Outcome run = RunAt(toa, woa, searchWetBulbs);
            if (!run.Valid() || run.Corrected())
                return s;
            const double tNext = std::min(tPrime, run.state.Tea);
            const double wNext = std::min(run.state.Wea, Wc(tNext));
            if (std::fabs(tNext - toa) <= kSettled && std::fabs(wNext - woa) <= kSettled) {
                s.ok = true;
                s.toa = toa;
                s.woa = woa;
                s.state = run.state;
                return s;
            }
            toa = tNext;
            woa = wNext;
        }
        return s;
    }

    // The settled loop at T′, computed once per hour.
    const Settled& At(double tPrime) {
        // Looks up an exact T′ in a linear list that is cleared each hour. A returned reference
        // lasts only until another new T′ is added, since the vector may move its elements.
        for (const auto& [t, s] : cache)
            if (t == tPrime)
                return s;
        cache.emplace_back(tPrime, Settle(tPrime));
        return cache.back().second;
    }

    // The highest T′ in [tLo, kOffCoilHigh] at which holds() does, by
    // bisection (the lower end kept); tLo holds.
    template <class Holds> double Highest(Holds holds) {
        // If the top end holds, it is the answer. Otherwise bisection keeps lo where holds() is
        // true and hi where it is false, and returns lo within kSearchTolerance. This is the
        // highest such T′ when holds() changes only once over the range.
        if (holds(At(kOffCoilHigh)))
            return kOffCoilHigh;
        double lo = tLo, hi = kOffCoilHigh;
        while (hi - lo > kSearchTolerance) {
            const double mid = (lo + hi) / 2;
            if (holds(At(mid)))
                lo = mid;
            else
                hi = mid;
        }
        return lo;
    }

    // An hour's kWh: coil Btu/h over 3412 × COP, plus reheat times k over 3412. For example, 34120
    // Btu/h at COP 4 is 2.5 kWh, and 3412 Btu/h of new reheat at 0.9 efficiency is about 1.11 kWh.
    double Energy(double coilBtuh, double reheatBtuh) const {
        return coilBtuh / (kBtuPerKwh * settings.cop) + k * reheatBtuh / kBtuPerKwh;
    }

    WeatherHourResult Hour(double tOut, double wOut, int clockHour, bool dayOff = false) {
        const AirHandler& s = settings;
        WeatherHourResult r;
        r.clockHour = clockHour;
        r.tOut = tOut;
        r.wOut = wOut;
        // A day off (a weekend day when only weekdays run) or an hour outside the schedule is OFF,
        // with every load and energy left at zero.
        if (dayOff || !s.Scheduled(clockHour)) {
            r.mode = HourMode::Off;
            return r;
        }
        // The room sensible load below is a fixed internal share plus an envelope part that grows
        // linearly from 0 at the room dry bulb to full at the design dry bulb. With 20000 Btu/h,
        // share 0.3, room 75, design 95 and 85 outside, it is 20000 × (0.3 + 0.7 × 0.5) = 13000.
        // Below the room dry bulb the envelope part turns negative.
        const double f = s.outdoorFraction;
        const double m = d.massFlow;
        // 2. Loads and the supply the room asks for.
        r.qSensible =
            d.roomSensibleBtuh *
            (s.internalShare + (1 - s.internalShare) * (tOut - s.roomDb) / (d.designDb - s.roomDb));
        r.qLatent = d.latentBtuh;
        // The supply dry bulb that meets the load. Below the coil's minimum, the supply stays at
        // the minimum and the sensible load is unmet.
        const double tAsked = s.roomDb - r.qSensible / d.cs;
        r.sensibleUnmet = tAsked < s.coilMinDb;
        r.tSupply = std::max(tAsked, s.coilMinDb);
        const double latentRise = r.qLatent / d.cl; // Q_l / c_l
        // 3. Mixed air; the room floating.
        r.tMix = f * tOut + (1 - f) * s.roomDb;
        // The mixed moisture with no coil drying. In steady state W_mix = f·W_out + (1 − f)(W_mix
        // + rise), so W_mix = W_out + (1 − f)·rise ÷ f. With f 0.25 and a rise of 10 gr/lb, that
        // is 30 above the outdoor air.
        r.wFree = wOut + (1 - f) * latentRise / f;
        // 4. The coil alone.
        const bool coolingNeeded = r.tSupply < r.tMix;
        // A cooling coil caps moisture at what it leaves at the supply dry bulb. Without cooling,
        // the air passes with its own moisture.
        r.wNat = coolingNeeded ? std::min(r.wFree, Wc(r.tSupply)) : r.wFree;
        // VENT: no cooling is needed and the supply moisture is already at or below wSmax, so
        // there is no coil or reheat energy, only a stopped wheel's fans.
        if (r.wNat <= d.wSmax && !coolingNeeded) {
            r.mode = HourMode::Vent;
            r.coilOnlyDb = r.tSupply;
            r.coilOnlyW = r.wNat;
            r.roomW = r.wNat + latentRise;
            r.wMix = f * wOut + (1 - f) * r.roomW;
            if (s.bypass == Bypass::None)
                StoppedWheel(r);
            return r;
        }
        // COOL: the coil meets the sensible need and its moisture falls to the limit or below
        // without reheat. The load is the mass flow times the enthalpy drop from the mixed air to
        // the supply.
        if (r.wNat <= d.wSmax) {
            r.mode = HourMode::Cool;
            r.coilOnlyDb = r.tSupply;
            r.coilOnlyW = r.wNat;
            r.roomW = r.wNat + latentRise;
            r.wMix = f * wOut + (1 - f) * r.roomW;
            r.coilOnlyBtuh = m * (Enthalpy(r.tMix, r.wMix) - Enthalpy(r.tSupply, r.wNat));
            r.kwhOnly = Energy(r.coilOnlyBtuh, 0);
            r.coilSystemBtuh = r.coilOnlyBtuh;
            r.kwhSystem = r.kwhOnly;
            if (s.bypass == Bypass::None)
                StoppedWheel(r);
            return r;
        }
        // DEHUM: the coil alone must go colder than the supply needs and then reheat back up.
        r.mode = HourMode::Dehum;
        // The coil alone to T_b, where W_c(T_b) = W_smax.
        double lo = kCoilBracketLow, hi = kCoilBracketHigh;
        // Bisects between -100 and 150 °F for the warmest coil leaving dry bulb whose moisture
        // stays at or under wSmax. This relies on Wc rising with temperature.
        while (hi - lo > kCoilSearchTolerance) {
            const double mid = (lo + hi) / 2;
            if (Wc(mid) <= d.wSmax)
                lo = mid;
            else
                hi = mid;
        }
        double tb = lo;
        // A T_b below the coil's minimum cannot be reached. The coil stops at its minimum and the
        // room limit is not held.
        if (tb < s.coilMinDb) {
            tb = s.coilMinDb;
            r.coilOnlyUnmet = true;
        }
        const double wb = std::min(Wc(tb), r.wFree);
        r.coilOnlyDb = tb;
        r.coilOnlyW = wb;
        r.roomW = wb + latentRise;
        r.wMix = f * wOut + (1 - f) * r.roomW;
        // The coil load is floored at 0. Reheat lifts the coil air from T_b to the supply dry bulb
        // at its moisture, and is 0 when T_b is at or above that dry bulb.
        r.coilOnlyBtuh = std::max(0.0, m * (Enthalpy(r.tMix, r.wMix) - Enthalpy(tb, wb)));
        r.reheatOnlyBtuh = r.tSupply > tb ? m * (Enthalpy(r.tSupply, wb) - Enthalpy(tb, wb)) : 0;
        r.kwhOnly = Energy(r.coilOnlyBtuh, r.reheatOnlyBtuh);

        // 5. The rotor, its mixed air with the room at its limit.
        r.wMixRotor = f * wOut + (1 - f) * d.wLim;
        // With the rotor the room is held at its limit, so the mixed air just above uses wLim for
        // the room's share.
        Rotor(r);

        // 6. The rotor runs when able and cheaper, or where the coil alone
        // cannot hold the limit; without a damper it is weighed against the
        // coil alone with the stopped wheel in the airstream.
        const double kwhBypassed = s.bypass == Bypass::None ? StoppedKwh(r) : r.kwhOnly;
        // Without a damper the wheel stays in the airstream either way, so the running rotor is
        // weighed against the coil alone plus the stopped wheel's fans. The rotor runs when able
        // and either cheaper or needed because the coil alone cannot hold the limit.
        if (r.rotor != RotorAction::Unable && (r.kwhRotorRun < kwhBypassed || r.coilOnlyUnmet)) {
            r.rotor = RotorAction::On;
            r.coilSystemBtuh = r.coilRotorRunBtuh;
            r.reheatSystemBtuh = r.reheatRotorRunBtuh;
            r.fanSystemKwh = r.fanKw;
            r.kwhSystem = r.kwhRotorRun;
        } else {
            if (r.rotor != RotorAction::Unable)
                r.rotor = RotorAction::Bypassed;
            r.coilSystemBtuh = r.coilOnlyBtuh;
            r.reheatSystemBtuh = r.reheatOnlyBtuh;
            r.kwhSystem = r.kwhOnly;
            if (s.bypass == Bypass::None)
                StoppedWheel(r);
        }
        // Positive when the system used less than the coil alone. A stopped wheel's fans can make
        // it negative, as in a VENT hour.
        r.kwhSaved = r.kwhOnly - r.kwhSystem;
        return r;
    }

    // Step 5: T_W, T_T, T′ and the rotor's energy; r.rotor Unable or not.
    void Rotor(WeatherHourResult& r) {
        // The hour starts as unable with an empty cache. The search's return side is set to this
        // hour's mixed air before any call to At.
        r.rotor = RotorAction::Unable;
        cache.clear();
        tMix = r.tMix;
        wMixStar = r.wMixRotor;
        // When the lowest T′ already lies above the search's top, there is nothing to search and
        // the rotor stays unable.
        if (tLo > kOffCoilHigh)
            return;
        const double wSmax = d.wSmax, tS = r.tSupply;
        const auto holdsW = [wSmax](const Settled& s) { return s.ok && s.state.Wsa <= wSmax; };
        const auto holdsT = [tS](const Settled& s) { return s.ok && s.state.Tsa <= tS; };
        const Settled& low = At(tLo);
        // Both limits must hold at the lowest T′; otherwise no T′ can meet them and the rotor
        // stays unable.
        if (!holdsW(low) || !holdsT(low))
            return;
        // T_W is the warmest T′ that holds the supply moisture at or under wSmax, and T_T the
        // warmest that holds the supply dry bulb at or under the asked supply. The chosen T′ is
        // the lower of the two, so both hold.
        r.tW = Highest(holdsW);
        r.tT = Highest(holdsT);
        r.offCoilDb = std::min(r.tW, r.tT);
        // Taken by value, since a reference from At does not outlive a later addition to the
        // cache.
        const Settled settled = At(r.offCoilDb);
        if (!settled.ok)
            return;
        // The settled state: a fresh run at the settled off-coil state, with
        // the component's wet bulbs.
        fresh = RunAt(settled.toa, settled.woa, wetBulbs);
        // The search used the dry bulb as its wet bulb. The chosen state is therefore rerun with
        // the component's own wet bulbs, and refused if that run is invalid or corrected.
        if (!fresh.Valid() || fresh.Corrected())
            return;
        const core::State& c = fresh.state;
        const double m = d.massFlow;
        r.rotorState = c;
        r.passes = settled.passes;
        r.toa = c.Toa;
        r.woa = c.Woa;
        r.tsa = c.Tsa;
        r.wsa = c.Wsa;
        r.tea = c.Tea;
        r.wea = c.Wea;
        const double v = site.volumeScfm;
        r.fanKw = (v * c.DPs + v * c.DPr) / (kCfmInWcPerHp * settings.fanEfficiency) * kKwPerHp;
        r.fanHeatBtuh = kBtuPerKwh * r.fanKw;
        // The needed reheat lifts the rotor's supply to the asked supply dry bulb at the supply's
        // moisture. Fan heat offsets it first and any excess loads the coil, as with a stopped
        // wheel.
        r.reheatNeededBtuh =
            c.Tsa < r.tSupply ? m * (Enthalpy(r.tSupply, c.Wsa) - Enthalpy(c.Tsa, c.Wsa)) : 0;
        r.reheatRotorRunBtuh = std::max(0.0, r.reheatNeededBtuh - r.fanHeatBtuh);
        // The coil load runs from the run's Tea/Wea down to the coil state Toa/Woa.
        r.coilRotorRunBtuh = m * (Enthalpy(c.Tea, c.Wea) - Enthalpy(c.Toa, c.Woa)) +
                             std::max(0.0, r.fanHeatBtuh - r.reheatNeededBtuh);
        r.kwhRotorRun = Energy(r.coilRotorRunBtuh, r.reheatRotorRunBtuh) + r.fanKw;
        // Bypassed here only marks the rotor as able; Hour sets On or Bypassed after the cost
        // comparison.
        r.rotor = RotorAction::Bypassed; // able; the caller decides
    }

    core::Rotor rotor;
    core::KeptDrops kept;
    ComponentWetBulbs wetBulbs;
    SearchWetBulbs searchWetBulbs;
    AirHandler settings;
    WeatherSite site;
    AirHandlerDerived d;
    double tLo = kOffCoilLow;
    double k = 0;            // the reheat's kWh per kWh of heat
    double stoppedFanKw = 0; // the fans of a wheel left in the airstream (no damper)
    // The hour's mixed air for the rotor.
    double tMix = 0, wMixStar = 0;
    // This hour's settled loops by T′, searched linearly by At.
    std::vector<std::pair<double, Settled>> cache;
    // The final run of the latest hour that reached it.
    core::Outcome fresh;
};

// ---------------------------------------------------------------------------
// The year

WeatherYear::WeatherYear(const DesignCase& base, const std::string& model,
                         hygrovex::_clsHygrovex& component, const WeatherFile& file,
                         const AirHandler& settings, const WeatherSite& site)
    : file_(file) {
    WeatherSummary& s = summary_;
    s.station = file.name;
    s.format = file.format;
    // The file's name without its folders, as the page and the workbook show it.
    s.fileName = file.path.substr(file.path.find_last_of('/') + 1);
    s.member = file.member;
    s.title = base.Title;
    s.fileHours = file.hours.size();
    s.skippedHours = file.skippedHours;
    s.span = file.Span();
    s.site = site;
    s.patm = site.Patm();
    s.model = model;
    s.si = base.SIUnits;
    s.acfm = base.AcfmUnits;
    s.settings = settings;
    // The file's own design points are always found and the published ones read alongside, so the
    // summary holds both.
    s.design = FindDesignPoints(file, s.patm);
    s.published = PublishedDesignPoints(file);
    s.designConditionsLine = file.format == "EPW";
    s.publishedProblem = file.publishedProblem;
    // Published points are used only when chosen and present; otherwise the derivation falls back
    // to the file's points without a problem.
    const bool usePublished = settings.designSource == DesignSource::Published && s.published;
    const Derivation derivation =
        DeriveAirHandler(settings, site, usePublished ? *s.published : s.design);
    s.derived = derivation.derived;
    problem_ = derivation.problem;
    // The rotor is looked up after the derivation, and an unknown model throws.
    const std::optional<core::Rotor> rotor = core::FindRotor(base.Rotors, model);
    if (!rotor)
        throw std::invalid_argument("no rotor model named '" + model + "' in the catalogue");
    s.gapHours = file.gaps.count;
    s.impossibleHours = file.impossible.count;
    const auto hoursText = [](std::size_t n) {
        return std::to_string(n) + (n == 1 ? " hour" : " hours");
    };
    const auto linesText = [](const CountedLines& c) {
        return std::string(c.lines.size() == 1 ? "line " : "lines ") + c.Text();
    };
    // The warning gives the share of skipped and missing hours to one decimal, so 0.0537 reads as
    // 5.4 %.
    if (file.SkippedShare() > kSkippedWarningShare)
        s.warning = "Warning: " + hoursText(file.skippedHours + file.gaps.count) + " of " +
                    std::to_string(s.span.rows) + " (" +
                    NumberText(std::round(file.SkippedShare() * 1000) / 10) +
                    " %) are skipped or missing: the year's totals and design points leave "
                    "them out.";
    if (!s.span.WholeYear())
        s.notes.push_back("The file holds " + std::to_string(s.span.rows) + " hours, " +
                          s.span.Text() +
                          ", not a whole year: the totals are for those months only, the design "
                          "points come from " +
                          s.span.MonthsText() + " only, and no payback is given.");
    // The skipped hours that were not impossible, i.e. those with the missing-value code. The
    // listed lines may be fewer than those hours, and "..." marks that.
    const std::size_t missingHours = file.skippedHours - file.impossible.count;
    if (missingHours) {
        std::string lines;
        for (std::size_t i = 0; i < file.skippedLines.size(); ++i)
            lines += (i ? ", " : "") + std::to_string(file.skippedLines[i]);
        s.notes.push_back(hoursText(missingHours) +
                          " skipped: the dry bulb or dew point carries the file's missing-value "
                          "code (line" +
                          (file.skippedLines.size() == 1 ? " " : "s ") + lines +
                          (missingHours > file.skippedLines.size() ? ", ..." : "") + ").");
    }
    if (file.impossible.count)
        s.notes.push_back(hoursText(file.impossible.count) +
                          " skipped: air that cannot be, a dew point above the dry bulb or a "
                          "value outside -70 to 70 \u00b0C (" +
                          linesText(file.impossible) + ").");
    if (file.gaps.count)
        s.notes.push_back(hoursText(file.gaps.count) + " missing between rows (before " +
                          linesText(file.gaps) + ").");
    // The warning, when there is one, leads the notes.
    if (!s.warning.empty())
        s.notes.insert(s.notes.begin(), s.warning);
    if (file.nameWasCp1252)
        s.notes.push_back("The station's name was read as Windows-1252 text (its bytes are not "
                          "UTF-8).");
    s.firstDay = ResolveFirstDay(settings.firstDay, file.firstWeekday);
    // Weekday flags are found only when the schedule runs on weekdays. Otherwise the list stays
    // empty and Step never marks a day off.
    if (settings.days == Days::Weekdays)
        weekdays_ = HourWeekdays(file.hours, s.firstDay.day);
    // With a problem no engine is built and the year is finished at once. Step then returns false,
    // Progress gives 1, ComputeHour gives an empty result, and the totals stay at zero.
    if (!problem_)
        engine_ = std::make_unique<Engine>(base, *rotor, component, settings, site, s.derived);
    else
        Finish();
}

WeatherYear::WeatherYear(const CaseRunner& runner, hygrovex::_clsHygrovex& component,
                         const WeatherFile& file, const AirHandler& settings,
                         const WeatherSite& site)
    : WeatherYear(runner.Base(), runner.Model(), component, file, settings, site) {}

WeatherYear::~WeatherYear() = default;

bool WeatherYear::Done() const {
    return finished_;
}

// The share of the file's hours stepped so far. An empty file or a finished year reads as 1.
double WeatherYear::Progress() const {
    if (finished_ || file_.hours.empty())
        return 1.0;
    return static_cast<double>(next_) / static_cast<double>(file_.hours.size());
}

// Runs one hour outside the year, from a dry bulb and dew point in °F, and adds nothing to the
// totals. It gives an empty result when the settings have a problem.
WeatherHourResult WeatherYear::ComputeHour(double tOutF, double dewPointF, int clockHour) {
    if (!engine_)
        return {};
    return engine_->Hour(tOutF, MoistureAtDewPoint(dewPointF, summary_.patm), clockHour);
}

bool WeatherYear::Step(std::size_t maxHours) {
    if (finished_)
        return false;
    // Takes up to maxHours hours from where the last call stopped. The file labels hours 1 to 24,
    // so hour 14 runs as clock hour 13. next_ − 1 is the index of the hour just taken, which finds
    // its weekday.
    for (std::size_t i = 0; i < maxHours && next_ < file_.hours.size(); ++i) {
        const WeatherHour& hour = file_.hours[next_++];
        WeatherHourResult r = engine_->Hour(
            CelsiusToF(hour.dryBulbC),
            MoistureAtDewPoint(CelsiusToF(hour.dewPointC), summary_.patm),
            std::clamp(hour.hour - 1, 0, 23), !weekdays_.empty() && Weekend(weekdays_[next_ - 1]));
        r.hour = hour;
        summary_.total.Add(r);
        // Months 1 to 12 go to slots 0 to 11; the clamp keeps any month inside the twelve.
        summary_.months[static_cast<std::size_t>(std::clamp(hour.month, 1, 12) - 1)].Add(r);
        summary_.peakCoilOnlyBtuh = std::max(summary_.peakCoilOnlyBtuh, r.coilOnlyBtuh);
        summary_.peakCoilRotorBtuh = std::max(summary_.peakCoilRotorBtuh, r.coilSystemBtuh);
        // When set, the sink sees every hour's result in file order.
        if (sink_)
            sink_(r);
    }
    // The year finishes on its last hour, so the call that takes that hour already returns false.
    if (next_ >= file_.hours.size())
        Finish();
    return !finished_;
}

void WeatherYear::Run() {
    // Steps in batches of 1024 hours until the year is finished.
    while (Step(1024)) {
    }
}

void WeatherYear::Finish() {
    finished_ = true;
}

// ---------------------------------------------------------------------------
// The comparison over models

RotorYearComparison::RotorYearComparison(const DesignCase& base, std::vector<std::string> models,
                                         const WeatherFile& file, const AirHandler& settings,
                                         const WeatherSite& site,
                                         std::vector<hygrovex::_clsHygrovex*> components)
    : base_(base), models_(std::move(models)), file_(file), settings_(settings), site_(site),
      components_(std::move(components)) {
    // Gives one result per model in the given order, each named, with ran staying false until that
    // model's year has run through.
    results_.resize(models_.size());
    for (std::size_t i = 0; i < models_.size(); ++i)
        results_[i].model = models_[i];
    // At least one component is needed, since each thread works with its own.
    if (components_.empty())
        throw std::invalid_argument("RotorYearComparison needs one component per thread");
}

// Cancels and joins the threads before the members go, so no thread runs past the comparison's
// life.
RotorYearComparison::~RotorYearComparison() {
    Cancel();
    Wait();
}

void RotorYearComparison::Start() {
    if (started_)
        return;
    started_ = true;
    // Starts one thread per component, but no more threads than models (at least one). Each thread
    // takes the next model until none is left.
    const std::size_t n = std::min(components_.size(), std::max<std::size_t>(models_.size(), 1));
    running_ = n;
    for (std::size_t i = 0; i < n; ++i)
        threads_.emplace_back(&RotorYearComparison::Work, this, components_[i]);
}

void RotorYearComparison::Work(hygrovex::_clsHygrovex* component) {
    while (!cancel_) {
        // Takes the next model index; past the last, the thread stops.
        const std::size_t i = nextModel_++;
        if (i >= models_.size())
            break;
        // A model not in the catalogue counts its hours as done and keeps ran false, so
        // WeatherYear is never asked for it and cannot throw on this thread.
        if (!core::FindRotor(base_.Rotors, models_[i])) {
            hoursDone_ += file_.hours.size();
            ++modelsDone_;
            continue;
        }
        WeatherYear year(base_, models_[i], *component, file_, settings_, site_);
        std::size_t counted = 0;
        // Steps in 256-hour batches and adds only the newly stepped hours to the shared count.
        // After the loop the rest of the file's hours are added, so a cancelled year, or one
        // stopped by a settings problem, still counts in full and the count ends at models ×
        // hours.
        while (!cancel_ && year.Step(256)) {
            const auto done =
                static_cast<std::size_t>(year.Progress() * static_cast<double>(file_.hours.size()));
            hoursDone_ += done - counted;
            counted = done;
        }
        hoursDone_ += file_.hours.size() - counted;
        RotorYear& r = results_[i];
        // Results are kept only when the comparison was not cancelled and the settings have no
        // problem.
        if (!cancel_ && !year.Problem()) {
            const WeatherSummary& s = year.Summary();
            r.ran = true;
            r.total = s.total;
            r.peakCoilRotorBtuh = s.peakCoilRotorBtuh;
            r.costSaved = s.total.CostSaved(settings_);
            r.paybackYears = s.PaybackYears();
            r.economics = YearEconomics(s);
        }
        ++modelsDone_;
    }
    // The last thread to leave brings running_ to 0, which Done reads.
    --running_;
}

double RotorYearComparison::Progress() const {
    // The total work is models × hours. With no models or no hours, progress reads as done.
    const double all = static_cast<double>(models_.size() * file_.hours.size());
    return all > 0 ? Clamp01(static_cast<double>(hoursDone_.load()) / all) : 1.0;
}

// False before Start, even when there is nothing to run.
bool RotorYearComparison::Done() const {
    return started_ && running_.load() == 0;
}

// Threads see the flag between models and between batches of 256 hours, so a running year stops
// within one batch.
void RotorYearComparison::Cancel() {
    cancel_ = true;
}

// Joins every thread and clears the list, so a second call has nothing to join.
void RotorYearComparison::Wait() {
    for (std::thread& t : threads_)
        if (t.joinable())
            t.join();
    threads_.clear();
}

// Starts the threads, blocks until all of them finish, and returns one result per model in the
// models' order.
std::vector<RotorYear> RotorYearComparison::Run(const DesignCase& base,
                                                std::vector<std::string> models,
                                                const WeatherFile& file, const AirHandler& settings,
                                                const WeatherSite& site,
                                                std::vector<hygrovex::_clsHygrovex*> components) {
    RotorYearComparison c(base, std::move(models), file, settings, site, std::move(components));
    c.Start();
    c.Wait();
    return c.Results();
}

} // namespace kestrix::analysis
