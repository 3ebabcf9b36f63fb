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
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

namespace kestrix::python {

namespace {

const Separators kSeparators{".", ","};

std::string Listed(const std::vector<std::string>& models) {
    std::string all;
    for (const std::string& m : models)
        all += (all.empty() ? "" : ", ") + m;
    return all;
}

// A scheduled hour as the rows CSV writes it, kept as numbers.
void KeepHour(const analysis::WeatherHourResult& r, WeatherHours& hours) {
    if (r.mode == analysis::HourMode::Off)
        return;
    const auto numbers = analysis::WeatherRowsCsv::Numbers(r);
    hours.numbers.insert(hours.numbers.end(), numbers.begin(), numbers.end());
    hours.modes.push_back(static_cast<std::int8_t>(r.mode));
    hours.rotors.push_back(static_cast<std::int8_t>(r.rotor));
    hours.years.push_back(r.hour ? r.hour->year : 0);
}

} // namespace

WeatherOutcome Weather(const CaseSetup& given, const WeatherRequest& request) {
    analysis::AirHandler h = request.settings;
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
    if (at(analysis::Input::Vra))
        throw ArgumentError("vra", "one air stream goes round the loop: vsa sets both volumes");
    at(analysis::Input::Vra) = at(analysis::Input::Vsa);
    const bool elevGiven = at(analysis::Input::Elev).has_value();
    const std::optional<double> vsaGiven = at(analysis::Input::Vsa);

    WeatherOutcome outcome;
    WithCalculatedCase(setup, [&](const DesignCase& calculated, hygrovex::_clsHygrovex& component) {
        analysis::WeatherSite site;
        site.elevationFt = elevGiven ? calculated.Elev : std::round(file.elevationM / 0.3048);
        site.pressure = setup.pressure;
        site.volumeScfm = calculated.Vsa;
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
        year.Run();

        std::vector<analysis::RotorYear> rotors;
        if (request.compare) {
            analysis::RotorYearThreads threads;
            if (!threads.Prepare(runner))
                throw std::runtime_error("the psychrometric component could not be created");
            rotors = analysis::RotorYearComparison::Run(base, threads.models, file, h, site,
                                                        threads.components);
        }
        std::optional<analysis::Sensitivity> sensitivity;
        if (request.sensitivity) {
            analysis::RotorYearThreads threads;
            if (!threads.PrepareCores())
                throw std::runtime_error("the psychrometric component could not be created");
            sensitivity = analysis::RunSensitivity(runner.Base(), file, site, year.Summary(),
                                                   threads.components);
        }
        outcome.json = analysis::WeatherJson(year.Summary(), request.compare ? &rotors : nullptr,
                                             sensitivity ? &*sensitivity : nullptr);
    });
    return outcome;
}

} // namespace kestrix::python
