// The air-handler year: the Cromer loop per hour, the coil-alone comparison,
// the energy totals and the design points.
#include "WeatherYear.h"

#include "MoistAir.h"
#include "Units.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace kestrix::analysis {

namespace {

// Fan power: cfm × in. w.c. ÷ 6356 gives air horsepower; 0.7457 kW per hp.
constexpr double kCfmInWcPerHp = 6356;
constexpr double kKwPerHp = 0.7457;
constexpr double kBtuPerKwh = 3412;
// The coincident dry bulb is the mean over the hours within this of the dew point, °F.
constexpr double kCoincidentBand = 0.5;

double CToF(double c) {
    return CelsiusToF(c);
}

// Moisture at a dew point, gr/lb.
double MoistureAtDewPoint(double dewPointF, double patm) {
    return HumRatio(SatPressure(dewPointF), patm) * kGrainsPerLb;
}

} // namespace

std::optional<std::string> AirHandler::Problem() const {
    if (!(outdoorFraction >= 0 && outdoorFraction <= 1))
        return "the outdoor-air fraction must lie between 0 and 1";
    if (!(roomRh > 0 && roomRh <= 100))
        return "the room relative humidity must lie above 0 and at most 100 %";
    if (!(coilRh > 0 && coilRh <= 100))
        return "the coil leaving relative humidity must lie above 0 and at most 100 %";
    if (!(roomDb > -40 && roomDb < 140) || !(coilDb > -40 && coilDb < 140))
        return "the room and coil dry bulbs must lie between -40 and 140 °F";
    if (!(scheduleStart >= 0 && scheduleStart < scheduleEnd && scheduleEnd <= 24))
        return "the schedule must be H1-H2 with 0 <= H1 < H2 <= 24";
    if (!(fanEfficiency > 0 && fanEfficiency <= 1))
        return "the fan efficiency must lie above 0 and at most 1";
    if (!(cop > 0 && cop < 100))
        return "the cooling COP must be a number above 0";
    if (!(heatEfficiency > 0 && heatEfficiency < 100))
        return "the reheat efficiency must be a number above 0";
    if (price && !(*price >= 0 && std::isfinite(*price)))
        return "the price must be a number of at least 0";
    return std::nullopt;
}

double CoilMoisture(double t, const AirHandler& handler, double patm) {
    return HumRatio(SatPressure(t) * handler.coilRh / 100, patm) * kGrainsPerLb;
}

double CoilDryBulbFor(double w, const AirHandler& handler, double patm) {
    // The coil's leaving moisture rises with its dry bulb.
    double lo = -100, hi = 200;
    while (hi - lo > 0.001) {
        const double mid = (lo + hi) / 2;
        if (CoilMoisture(mid, handler, patm) < w)
            lo = mid;
        else
            hi = mid;
    }
    return (lo + hi) / 2;
}

DesignPoints FindDesignPoints(const WeatherFile& file, double patm) {
    std::vector<double> dewPoints;
    dewPoints.reserve(file.hours.size());
    for (const WeatherHour& h : file.hours)
        dewPoints.push_back(CToF(h.dewPointC));
    std::vector<double> sorted = dewPoints;
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    const auto point = [&](double share) {
        DesignPoint p;
        if (sorted.empty())
            return p;
        const auto rank =
            static_cast<std::size_t>(std::ceil(share * static_cast<double>(sorted.size()) - 1e-9));
        p.dewPoint = sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
        double sum = 0;
        std::size_t count = 0;
        for (std::size_t i = 0; i < file.hours.size(); ++i)
            if (std::fabs(dewPoints[i] - p.dewPoint) <= kCoincidentBand) {
                sum += CToF(file.hours[i].dryBulbC);
                ++count;
            }
        p.mcdb = count ? sum / static_cast<double>(count) : std::nan("");
        p.w = MoistureAtDewPoint(p.dewPoint, patm);
        return p;
    };
    return {point(0.004), point(0.01), point(0.02)};
}

DesignInputs DesignCaseInputs(const DesignPoint& point, const AirHandler& h, double patm) {
    const double f = h.outdoorFraction;
    const double wRoom = HumRatio(SatPressure(h.roomDb) * h.roomRh / 100, patm) * kGrainsPerLb;
    return {h.coilDb, CoilMoisture(h.coilDb, h, patm), f * point.mcdb + (1 - f) * h.roomDb,
            f * point.w + (1 - f) * wRoom};
}

double EnergyTotals::NetKwhSaved(const AirHandler& h) const {
    return (coilOnlyBtu - coilRotorBtu) / kBtuPerKwh / h.cop +
           reheatAvoidedBtu / kBtuPerKwh / h.heatEfficiency - fanKwh;
}

WeatherYear::WeatherYear(CaseRunner& runner, const WeatherFile& file, const AirHandler& handler,
                         double elevationFt, double volumeScfm)
    : runner_(runner), file_(file), handler_(handler), elevationFt_(elevationFt),
      volume_(volumeScfm), massFlow_(DryAirMassFlow(volumeScfm)) {
    summary_.station = file.name;
    summary_.format = file.format;
    summary_.elevationFt = elevationFt;
    summary_.patm = PressureAtElevation(elevationFt, runner.Base().pressure);
    summary_.period.pressure = runner.Base().pressure;
    summary_.fileHours = file.hours.size();
    summary_.design = FindDesignPoints(file, summary_.patm);
    summary_.period.model = runner.Model();
    summary_.period.si = runner.Case().SIUnits;
    summary_.period.acfm = runner.Case().AcfmUnits;
    summary_.coilOnlyMinDb = std::numeric_limits<double>::quiet_NaN();
    wCoil_ = CoilMoisture(handler.coilDb, handler, summary_.patm);
    wRoom_ =
        HumRatio(SatPressure(handler.roomDb) * handler.roomRh / 100, summary_.patm) * kGrainsPerLb;
}

double WeatherYear::Progress() const {
    return file_.hours.empty()
               ? 1.0
               : static_cast<double>(next_) / static_cast<double>(file_.hours.size());
}

void WeatherYear::RunHour(const WeatherHour& hour) {
    const double p = summary_.patm;
    const AirHandler& h = handler_;
    WeatherHourResult r;
    r.hour = &hour;
    r.tOut = CToF(hour.dryBulbC);
    r.wOut = MoistureAtDewPoint(CToF(hour.dewPointC), p);
    r.tMix = h.outdoorFraction * r.tOut + (1 - h.outdoorFraction) * h.roomDb;
    r.wMix = h.outdoorFraction * r.wOut + (1 - h.outdoorFraction) * wRoom_;
    // The settled run's outcome, which the sink reads after the loop.
    RunOutcome outcome;
    EnergyTotals& month = summary_.months[static_cast<std::size_t>(hour.month - 1)];
    EnergyTotals& total = summary_.total;

    // The hour that starts at hour - 1.
    const int startsAt = hour.hour - 1;
    if (startsAt < h.scheduleStart || startsAt >= h.scheduleEnd) {
        r.state = WeatherHourResult::State::OutsideSchedule;
    } else if (!(r.wMix > wCoil_)) {
        r.state = WeatherHourResult::State::Idle;
        total.idleHours += 1;
        month.idleHours += 1;
    } else {
        // The Cromer loop: the rotor's exhaust goes to the coil, whose leaving
        // state is the rotor's next off-coil air.
        double tOa = std::min(h.coilDb, r.tMix);
        double wOa = std::min(r.wMix, CoilMoisture(tOa, h, p));
        bool settled = false;
        for (int pass = 1; pass <= kMaxPasses; ++pass) {
            r.iterations = pass;
            outcome = runner_.RunInchPound({tOa, wOa, r.tMix, r.wMix, volume_, volume_,
                                            elevationFt_, p, runner_.Base().pressure});
            if (!outcome.valid)
                break;
            const DesignCase& c = runner_.Case();
            const double tNext = std::min(h.coilDb, c.Tea);
            const double wNext = std::min(c.Wea, CoilMoisture(tNext, h, p));
            if (std::fabs(tNext - tOa) <= kSettled && std::fabs(wNext - wOa) <= kSettled) {
                settled = true;
                break;
            }
            tOa = tNext;
            wOa = wNext;
        }
        r.tOa = tOa;
        r.wOa = wOa;
        if (!settled) {
            r.state = WeatherHourResult::State::NotConverged;
            total.notConvergedHours += 1;
            month.notConvergedHours += 1;
        } else {
            r.state = WeatherHourResult::State::Running;
            const DesignCase& c = runner_.Case();
            r.coilRotorBtu = massFlow_ * (Enthalpy(c.Tea, c.Wea) - Enthalpy(tOa, wOa));
            r.coilOnlyDb = CoilDryBulbFor(c.Wsa, h, p);
            r.coilOnlyBtu = massFlow_ * (Enthalpy(r.tMix, r.wMix) - Enthalpy(r.coilOnlyDb, c.Wsa));
            r.reheatBtu = massFlow_ * (Enthalpy(c.Tsa, c.Wsa) - Enthalpy(r.coilOnlyDb, c.Wsa));
            r.fanKwh =
                (volume_ * c.DPs + volume_ * c.DPr) / (kCfmInWcPerHp * h.fanEfficiency) * kKwPerHp;
            for (EnergyTotals* t : {&total, &month}) {
                t->runningHours += 1;
                t->moistureLb += c.MoistRate;
                t->coilRotorBtu += r.coilRotorBtu;
                t->coilOnlyBtu += r.coilOnlyBtu;
                t->reheatAvoidedBtu += r.reheatBtu;
                t->fanKwh += r.fanKwh;
            }
            if (!(summary_.coilOnlyMinDb <= r.coilOnlyDb))
                summary_.coilOnlyMinDb = r.coilOnlyDb;
            AddRun(summary_.period, 1.0, c, outcome);
            r.c = &c;
            r.outcome = &outcome;
        }
    }
    if (sink_)
        sink_(r);
}

bool WeatherYear::Step(std::size_t maxHours) {
    for (std::size_t i = 0; i < maxHours && !Done(); ++i)
        RunHour(file_.hours[next_++]);
    return !Done();
}

void WeatherYear::Run() {
    while (Step(1024)) {
    }
}

} // namespace kestrix::analysis
