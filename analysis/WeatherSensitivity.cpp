// The sensitivity runs of a weather year.
#include "WeatherSensitivity.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <thread>

namespace kestrix::analysis {

namespace {

// The humidity limit moves by this many points with no bound checked here; a side the model
// refuses gets its reason when its year is built.
constexpr double kRhStep = 5;
constexpr double kShrStep = 0.05;
constexpr double kFractionStep = 0.1;
constexpr double kCopStep = 1;
constexpr double kCopLeast = 1;
// Price factors: a price of 0.10 runs as 0.08 on the low side and 0.12 on the high side.
constexpr double kPriceLow = 0.8, kPriceHigh = 1.2;

// Copies the three answers a row compares from a summary into one side; used both for years run on
// the threads and for sides worked from the year in force without a run of their own.
void Results(SensitivitySide& side, const WeatherSummary& s) {
    side.netKwhSaved = s.total.NetKwhSaved();
    side.yearlySaving = YearlySaving(s);
    side.npv = YearEconomics(s).npv;
}

// A year to run for one side.
struct Job {
    // Points into the rows of the Sensitivity being built, so those rows must neither move nor be
    // reordered until every job has finished.
    SensitivitySide* side;
    AirHandler settings;
};

// A value kept within (0, 1]: the low side cannot move at or below 0, the
// high side is held at 1 and cannot move from 1.
void UnitInterval(SensitivityRow& row, double value, double step, const char* what,
                  const std::function<void(AirHandler&, double)>& set, const AirHandler& h,
                  std::vector<Job>& jobs) {
    // The high side is clamped to 1 but a low side at or below 0 is refused: with value 0.95 and
    // step 0.1 the sides are 0.85 and 1; with value 0.05 the low side keeps -0.05 as its number
    // for display and gets a reason instead of a job.
    const double low = value - step, high = std::min(1.0, value + step);
    row.low.number = low;
    row.high.number = high;
    if (low <= 0)
        row.low.reason = std::string("cannot move: ") + what + " must stay above 0";
    else {
        AirHandler moved = h;
        set(moved, low);
        jobs.push_back({&row.low, moved});
    }
    // Written as not-less-than, so a value already at 1 or above gets a reason rather than a high
    // run that would repeat the value in force.
    if (!(value < 1))
        row.high.reason = std::string("cannot move: ") + what + " is already 1, its upper bound";
    else {
        AirHandler moved = h;
        set(moved, high);
        jobs.push_back({&row.high, moved});
    }
}

// Fills the sides of a Schedule row: the day set and the hour text.
void Scheduled(SensitivitySide& side, const AirHandler& h) {
    side.days = h.days;
    side.hours = h.ScheduleText();
}

// A side counts only when it ran and, when the swing is by NPV, has an NPV; otherwise have is
// false and the 0 returned is not to be used.
double Metric(const SensitivitySide& side, bool byNpv, bool& have) {
    if (!side.Ran() || (byNpv && !side.npv)) {
        have = false;
        return 0;
    }
    have = true;
    return byNpv ? *side.npv : side.netKwhSaved;
}

} // namespace

// Toggles between the two schedules the schedule row compares: every day 0-24 becomes weekdays
// 7-19, and any other schedule, such as every day 6-22, becomes every day 0-24.
void SwapSchedule(AirHandler& h) {
    if (h.days == Days::All && h.scheduleStart == 0 && h.scheduleEnd == 24) {
        h.days = Days::Weekdays;
        h.scheduleStart = 7;
        h.scheduleEnd = 19;
    } else {
        h.days = Days::All;
        h.scheduleStart = 0;
        h.scheduleEnd = 24;
    }
}

// Fills the eight rows in table order. Each side that needs a year of its own is queued as a Job,
// and the rest are worked at once: the price sides from the year in force with a scaled price, and
// the low side of each swap from the year in force itself. The queue is then run on the
// components' threads. The swings are worked out and the rows sorted only after every thread is
// joined, because the jobs point into the rows.
Sensitivity RunSensitivity(const DesignCase& base, const WeatherFile& file, const WeatherSite& site,
                           const WeatherSummary& inForce,
                           const std::vector<hygrovex::_clsHygrovex*>& components,
                           const std::atomic<bool>* cancel) {
    const AirHandler& h = inForce.settings;
    Sensitivity out;
    out.netKwhSaved = inForce.total.NetKwhSaved();
    out.yearlySaving = YearlySaving(inForce);
    out.npv = YearEconomics(inForce).npv;
    // The swing is of the NPV only when the year in force has one; a side without an NPV then
    // counts as not run.
    out.byNpv = out.npv.has_value();

    // Sized once, before any reference or job pointer into it is taken; growing it later could
    // reallocate and leave the jobs pointing at freed rows.
    out.rows.resize(8);
    std::vector<Job> jobs;
    SensitivityRow& rh = out.rows[0];
    rh.setting = "room_rh";
    rh.label = "Room humidity limit";
    // Two runs with no bound: a limit of 50 gives 45 and 55.
    for (auto [side, value] :
         {std::pair{&rh.low, h.roomRh - kRhStep}, {&rh.high, h.roomRh + kRhStep}}) {
        side->number = value;
        AirHandler moved = h;
        moved.roomRh = value;
        jobs.push_back({side, moved});
    }
    SensitivityRow& shr = out.rows[1];
    shr.setting = "room_shr";
    shr.label = "Room sensible heat ratio";
    UnitInterval(
        shr, h.roomShr, kShrStep, "the room sensible heat ratio",
        [](AirHandler& a, double v) { a.roomShr = v; }, h, jobs);
    SensitivityRow& oa = out.rows[2];
    oa.setting = "oa";
    oa.label = "Outdoor-air fraction";
    UnitInterval(
        oa, h.outdoorFraction, kFractionStep, "the outdoor-air fraction",
        [](AirHandler& a, double v) { a.outdoorFraction = v; }, h, jobs);
    SensitivityRow& cop = out.rows[3];
    cop.setting = "cop";
    cop.label = "Cooling COP";
    // The low side cannot go below kCopLeast: a COP of 1.5 runs low at 1, while a COP of 1 or less
    // keeps 1 as its number and gets a reason; the high side always runs.
    cop.low.number = std::max(kCopLeast, h.cop - kCopStep);
    cop.high.number = h.cop + kCopStep;
    if (!(kCopLeast < h.cop))
        cop.low.reason = "cannot move: the COP is held at 1 at least";
    else {
        AirHandler moved = h;
        moved.cop = cop.low.number;
        jobs.push_back({&cop.low, moved});
    }
    {
        AirHandler moved = h;
        moved.cop = cop.high.number;
        jobs.push_back({&cop.high, moved});
    }
    // The price moves no hour: the year in force with another price.
    SensitivityRow& price = out.rows[4];
    price.setting = "price";
    price.label = "Price of electricity";
    // The price changes no hour of the year, so its sides copy the summary in force, rescale its
    // price and take the economics again without a run; an absent or zero price gives both sides a
    // reason and leaves the row's swing at 0.
    if (!h.price) {
        price.low.reason = price.high.reason = "cannot move: no price given";
    } else if (*h.price == 0) {
        price.low.reason = price.high.reason = "cannot move: the price is 0";
    } else {
        for (auto [side, factor] : {std::pair{&price.low, kPriceLow}, {&price.high, kPriceHigh}}) {
            WeatherSummary moved = inForce;
            moved.settings.price = *h.price * factor;
            side->number = *moved.settings.price;
            Results(*side, moved);
        }
    }
    // The swaps: low is the year in force, high the swapped one.
    const auto swap = [&](SensitivityRow& row, const char* setting, const char* label,
                          SensitivityValue kind, const std::function<void(AirHandler&)>& change,
                          const std::function<void(SensitivitySide&, const AirHandler&)>& value) {
        row.setting = setting;
        row.label = label;
        row.kind = kind;
        value(row.low, h);
        Results(row.low, inForce);
        AirHandler moved = h;
        change(moved);
        value(row.high, moved);
        jobs.push_back({&row.high, moved});
    };
    swap(
        out.rows[5], "reheat", "Reheat source", SensitivityValue::Name,
        [](AirHandler& a) {
            // New becomes Recovered; any other source becomes New.
            a.reheat = a.reheat == ReheatSource::New ? ReheatSource::Recovered : ReheatSource::New;
        },
        [](SensitivitySide& s, const AirHandler& a) { s.name = ReheatSourceName(a.reheat); });
    swap(out.rows[6], "schedule", "Schedule", SensitivityValue::Schedule, SwapSchedule, Scheduled);
    swap(
        out.rows[7], "bypass", "Wheel bypass", SensitivityValue::Name,
        [](AirHandler& a) { a.bypass = a.bypass == Bypass::None ? Bypass::Damper : Bypass::None; },
        [](SensitivitySide& s, const AirHandler& a) { s.name = BypassName(a.bypass); });

    // The years, on every component's thread.
    std::atomic<std::size_t> next{0};
    // Each thread claims the next job index from the shared atomic counter, so every job runs once
    // on whichever thread is free, and each thread keeps to its own component; cancellation is
    // checked before each claim and between steps.
    const auto work = [&](hygrovex::_clsHygrovex* component) {
        const auto cancelled = [cancel] { return cancel && cancel->load(); };
        for (std::size_t i = next++; i < jobs.size() && !cancelled(); i = next++) {
            Job& job = jobs[i];
            // A year the model refuses when it is built records the problem as the side's reason,
            // so the side counts as not run, and the thread goes on to the next job.
            WeatherYear year(base, inForce.model, *component, file, job.settings, site);
            if (const auto& problem = year.Problem()) {
                job.side->reason = "the model refuses it: " + problem->message;
                continue;
            }
            // Steps of 1024 until Step returns false or cancel is set; after a cancel, the results
            // written next come from a year cut short.
            while (!cancelled() && year.Step(1024)) {
            }
            Results(*job.side, year.Summary());
        }
    };
    std::vector<std::thread> threads;
    // At most one worker per job: with 4 components and 3 jobs, components 1 and 2 get threads and
    // the calling thread works with component 0. With no components, no queued year runs.
    const std::size_t n = std::min(components.size(), jobs.size());
    for (std::size_t i = 1; i < n; ++i)
        threads.emplace_back(work, components[i]);
    if (!components.empty())
        work(components[0]);
    for (std::thread& t : threads)
        t.join();

    // The swing: both sides' spread, else one side's from the year in force.
    const double baseMetric = out.byNpv ? *out.npv : out.netKwhSaved;
    for (SensitivityRow& row : out.rows) {
        bool haveLow = false, haveHigh = false;
        const double low = Metric(row.low, out.byNpv, haveLow);
        const double high = Metric(row.high, out.byNpv, haveHigh);
        row.swing = haveLow && haveHigh ? std::fabs(high - low)
                    : haveLow           ? std::fabs(low - baseMetric)
                    : haveHigh          ? std::fabs(high - baseMetric)
                                        : 0;
    }
    // Largest swing first; the sort is stable, so rows with equal swings keep the order in which
    // they were filled.
    std::stable_sort(
        out.rows.begin(), out.rows.end(),
        [](const SensitivityRow& a, const SensitivityRow& b) { return a.swing > b.swing; });
    return out;
}

} // namespace kestrix::analysis
