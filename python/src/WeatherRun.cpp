// The weather year for the module: the case calculated through the design,
// then the same site, case and year as kestrix-cli weather.
#include "WeatherRun.h"

#include "CaseRunner.h"
#include "InputReading.h"
#include "RotorYearThreads.h"
#include "WeatherFile.h"
#include "WeatherOutput.h"
#include "WeatherSensitivity.h"

#include <hygrovex/clsHygrovex.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <future>
#include <memory>
#include <thread>
#include <vector>

namespace kestrix::python {

namespace {

// The separators every CaseRunner in this file is built with; the runs here always pass this one
// pair.
const Separators kSeparators{".", ","};

// Joins the names with ", " between them for the refusal message, e.g. {"A", "B"} gives "A, B"; an
// empty list gives an empty string.
std::string Listed(const std::vector<std::string>& models) {
    std::string all;
    for (const std::string& m : models)
        all += (all.empty() ? "" : ", ") + m;
    return all;
}

// A scheduled hour as the rows CSV writes it, kept as numbers.
void KeepHour(const analysis::WeatherHourResult& r, WeatherHours& hours) {
    // Hours the schedule turns off are dropped, so modes, rotors and years hold one entry per kept
    // hour, index for index, while numbers grows by the whole row of numbers each kept hour gives.
    if (r.mode == analysis::HourMode::Off)
        return;
    const auto numbers = analysis::WeatherRowsCsv::Numbers(r);
    hours.numbers.insert(hours.numbers.end(), numbers.begin(), numbers.end());
    hours.modes.push_back(static_cast<std::int8_t>(r.mode));
    hours.rotors.push_back(static_cast<std::int8_t>(r.rotor));
    // An hour with no source record is kept with year 0.
    hours.years.push_back(r.hour ? r.hour->year : 0);
}

// Asks request.interrupted at most every kInterruptCheckMs; when it answers
// true, stop() ends what runs and Interrupted is thrown.
class Asking {
public:
    // Only a reference is kept: the function given must outlive this object, as
    // request.interrupted outlives the Weather call.
    explicit Asking(const std::function<bool()>& interrupted) : interrupted_(interrupted) {}

    void Now(const std::function<void()>& stop = [] {}) {
        // An empty function is never asked. asked_ starts at construction, so calls at 10 ms and
        // 30 ms return at once and the first real question comes at 50 ms or later.
        if (!interrupted_ || Clock::now() - asked_ < std::chrono::milliseconds(kInterruptCheckMs))
            return;
        asked_ = Clock::now();
        if (interrupted_()) {
            // stop runs before the throw so that worker threads are ended before unwinding
            // destroys the locals they use.
            stop();
            throw Interrupted();
        }
    }

    // Waits until done(), asking meanwhile.
    void Until(const std::function<bool()>& done, const std::function<void()>& stop) {
        while (!done()) {
            // The short sleep keeps the wait responsive to done(), while Now still limits the
            // questions to one every kInterruptCheckMs.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            Now(stop);
        }
    }

private:
    using Clock = std::chrono::steady_clock;
    const std::function<bool()>& interrupted_;
    Clock::time_point asked_ = Clock::now();
};

} // namespace

WeatherOutcome Weather(const CaseSetup& given, const WeatherRequest& request) {
    analysis::AirHandler h = request.settings;
    // The settings and the decision are checked before any file is read, so a bad argument fails
    // quickly.
    if (const auto problem = h.Problem())
        throw ArgumentError(analysis::SettingArgument(problem->setting), problem->message);
    // The purchase decision's settings and the price list.
    if (const auto problem = h.economics.Problem())
        throw ArgumentError(analysis::DecisionArgument(problem->setting), problem->message);
    if (request.prices) {
        analysis::PriceListReading prices = analysis::ReadPriceList(*request.prices);
        if (!prices.list)
            throw FileProblem(prices.error);
        h.prices = std::move(*prices.list);
    }
    // The design point is optional; when it is given, only these three names pass.
    if (request.design && *request.design != "dp04" && *request.design != "dp1" &&
        *request.design != "dp2")
        throw ArgumentError("design", "must be dp04, dp1 or dp2, not '" + *request.design + "'");
    // A table of measured hours converts its moisture at the site's
    // elevation, which elev gives (units in force).
    analysis::WeatherReadOptions options;
    options.year = request.year;
    options.member = request.member;
    options.askYear = "year=Y";
    options.askMember = "member=NAME";
    if (const std::optional<double> elev =
            given.values[static_cast<std::size_t>(analysis::Input::Elev)])
        options.elevationM = given.si ? *elev : *elev * 0.3048;
    const analysis::WeatherReading reading = analysis::ReadWeatherFile(request.path, options);
    if (!reading.file)
        throw FileProblem(reading.error);
    const analysis::WeatherFile& file = *reading.file;

    CaseSetup setup = given;
    const auto at = [&setup](analysis::Input input) -> std::optional<double>& {
        return setup.values[static_cast<std::size_t>(input)];
    };
    // A return volume of its own is refused. Copying vsa into vra makes both streams one volume;
    // when vsa is absent, vra stays unset too.
    if (at(analysis::Input::Vra))
        throw ArgumentError("vra", "one air stream goes round the loop: vsa sets both volumes");
    at(analysis::Input::Vra) = at(analysis::Input::Vsa);
    // Both are taken from the setup before the calculation, since the calculated case holds values
    // whether or not they were given.
    const bool elevGiven = at(analysis::Input::Elev).has_value();
    const std::optional<double> vsaGiven = at(analysis::Input::Vsa);

    WeatherOutcome outcome;
    WithCalculatedCase(setup, [&](const DesignCase& calculated, hygrovex::_clsHygrovex& component) {
        analysis::WeatherSite site;
        // With no elevation given, the file's elevation is rounded to whole feet: 304.8 m gives
        // 1000 ft.
        site.elevationFt = elevGiven ? calculated.Elev : std::round(file.elevationM / 0.3048);
        site.pressure = setup.pressure;
        site.volumeScfm = calculated.Vsa;
        // The given vsa is read again through the field's own reading, scaled by the actual-volume
        // ratio when acfm units are in force. requestedVolumeScfm is set only when that reading
        // differs from the calculated volume by more than a relative 1e-9 (for 1000 scfm, 1e-6).
        if (vsaGiven) {
            const double ratio = calculated.AcfmUnits
                                     ? ActualVolumeRatio(calculated, calculated.Toa, calculated.Woa)
                                     : 1.0;
            const InputReading asked =
                ReadInputNumber(*FindInputField(ctl::txtVsa), *vsaGiven, setup.si, ratio);
            if (asked.Read() && std::fabs(asked.value - site.volumeScfm) >
                                    1e-9 * std::max(1.0, std::fabs(site.volumeScfm)))
                site.requestedVolumeScfm = asked.value;
        }
        // The design points are chosen at the site's pressure, which depends on the elevation
        // settled above.
        const std::optional<analysis::DesignPoints> chosen =
            analysis::ChosenDesignPoints(file, site.Patm(), h);
        if (!chosen)
            throw ArgumentError("design_source", "published: " + analysis::NoPublishedDesignText(
                                                                     request.path, file));
        const analysis::DesignPoints& points = *chosen;
        analysis::Derivation derivation = analysis::DeriveAirHandler(h, site, points, setup.si);
        // A part year's own design dry bulb is refused as no year's, as the
        // command refuses it.
        if (const auto partYear = analysis::PartYearProblem(h, points);
            partYear &&
            (!derivation.problem || derivation.problem->setting == analysis::Setting::DesignDb))
            derivation.problem = partYear;
        if (derivation.problem)
            throw ArgumentError(analysis::SettingArgument(derivation.problem->setting),
                                derivation.problem->message);

        // The year runs on a copy of the calculated case. Elevation and both volumes are the
        // site's, and with a design point the outdoor and return conditions are that point's.
        DesignCase base = calculated;
        base.Elev = site.elevationFt;
        base.Vsa = base.Vra = site.volumeScfm;
        if (request.design) {
            const std::string& d = *request.design;
            const core::Inputs in = analysis::DesignCaseInputs(d == "dp04"  ? points.dp04
                                                               : d == "dp1" ? points.dp1
                                                                            : points.dp2,
                                                               h, site);
            base.Toa = in.Toa;
            base.Woa = in.Woa;
            base.Tra = in.Tra;
            base.Wra = in.Wra;
        }
        analysis::CaseRunner runner(base, component, kSeparators);
        // An unknown model is refused with the catalogue's names listed.
        if (request.model && !runner.UseModel(*request.model))
            throw ArgumentError("model", "no model named '" + *request.model +
                                             "' in the catalogue (" +
                                             Listed(runner.CatalogueModels()) + ")");
        if (runner.Model().empty())
            throw std::runtime_error("no rotor model to run the year with");
        analysis::WeatherYear year(runner, component, file, h, site);
        if (request.rows) {
            // At most one line an hour of the file.
            outcome.hours.numbers.reserve(file.hours.size() * analysis::WeatherRowsCsv::kColumns);
            year.SetHourSink([&hours = outcome.hours](const analysis::WeatherHourResult& r) {
                KeepHour(r, hours);
            });
        }
        Asking asking(request.interrupted);
        // The year advances in batches of 256 steps, so an interruption is noticed only between
        // batches.
        while (year.Step(256))
            asking.Now();

        // The comparison and the sensitivity run on threads of their own,
        // while this one waits and asks.
        if (request.compare) {
            analysis::RotorYearThreads threads;
            // Each model in the comparison needs its own component and thread; a failed
            // preparation ends the run.
            if (!threads.Prepare(runner))
                throw std::runtime_error("the psychrometric component could not be created");
            analysis::RotorYearComparison comparison(base, threads.models, file, h, site,
                                                     threads.components);
            comparison.Start();
            // On interruption, Cancel is called before Interrupted is thrown. Otherwise Wait joins
            // the finished threads before their results are read.
            asking.Until([&comparison] { return comparison.Done(); },
                         [&comparison] { comparison.Cancel(); });
            comparison.Wait();
            outcome.rotors = comparison.Results();
        }
        if (request.sensitivity) {
            analysis::RotorYearThreads threads;
            if (!threads.PrepareCores())
                throw std::runtime_error("the psychrometric component could not be created");
            // The task captures locals by reference. The stop function therefore sets cancel and
            // waits for the task, so it ends before those locals go away.
            std::atomic<bool> cancel{false};
            std::future<analysis::Sensitivity> running = std::async(std::launch::async, [&] {
                return analysis::RunSensitivity(runner.Base(), file, site, year.Summary(),
                                                threads.components, &cancel);
            });
            asking.Until(
                [&running] {
                    return running.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
                },
                [&] {
                    cancel = true;
                    running.wait();
                });
            outcome.sensitivity = running.get();
        }
        // The summary is stored last, after the comparison and the sensitivity have used the
        // stepped year.
        outcome.summary = year.Summary();
    });
    return outcome;
}

} // namespace kestrix::python
