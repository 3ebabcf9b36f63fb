// Period analysis speed: 8,760 hourly rows of a humid year as CSV text, read,
// run with the model fixed and summed (target: 100 ms of CPU for the whole
// year), a year of EPW weather through the air handler, and the runner's
// single run on its own.
//
// Peak memory is measured on the command over a generated million-row file:
//   python3 -c 'import sys; print("toa,woa,tra,wra"); [print(f"{45+i%15},{40+i%20},75,{60+i%30}")
//   for i in range(1000000)]' > /tmp/m.csv /usr/bin/time -v build/bin/kestrix-cli period /tmp/m.csv
//   --rows /tmp/m-rows.csv
// ("Maximum resident set size"; target under 60 MB).
#include "CalcOptions.h"
#include "CaseRunner.h"
#include "Period.h"
#include "PeriodCsv.h"
#include "WeatherSensitivity.h"
#include "WeatherYear.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <time.h>

namespace {

using namespace kestrix;

// A year of hours: off-coil air near saturation after a cooling coil,
// return air of an occupied building, both swinging by day and by season.
std::string HumidYear() {
    std::string csv = "time,toa,woa,tra,wra\n";
    char line[160];
    for (int h = 0; h < 8760; ++h) {
        const double day = h / 24.0, hour = h % 24;
        const double season = std::sin((day - 100) / 365.0 * 2 * M_PI);
        const double daily = std::sin((hour - 9) / 24.0 * 2 * M_PI);
        const int month = 1 + static_cast<int>(day / 30.42) % 12;
        std::snprintf(line, sizeof line, "2026-%02d-%02dT%02d:00,%.1f,%.1f,%.1f,%.1f\n", month,
                      1 + static_cast<int>(day) % 28, h % 24, 50 + 6 * season + 2 * daily,
                      52 + 8 * season + 2 * daily, 75 + 2 * daily, 65 + 15 * season);
        csv += line;
    }
    return csv;
}

struct Window {
    cli::CalcOptions options;
    std::unique_ptr<cli::CalcSession> session;
    Window() {
        options.catalogue = KESTRIX_CATALOGUE_FILE;
        options.typed = {{ctl::txtVsa, "3000"}, {ctl::txtVra, "3000"}};
        session = std::make_unique<cli::CalcSession>(options, "bench");
        if (session->Run() != 0)
            throw std::runtime_error("start-up");
    }
};

void PeriodYearFromCsv(benchmark::State& state) {
    Window w;
    const std::string csv = HumidYear();
    analysis::CaseRunner runner(w.session->Case(), w.session->Component());
    for (auto _ : state) {
        std::istringstream in(csv);
        analysis::PeriodCsvReader reader(in, runner.BaseInputs());
        analysis::PeriodAnalysis period(runner, reader);
        period.Run();
        if (period.Summary().rows != 8760)
            state.SkipWithError("rows skipped");
        benchmark::DoNotOptimize(period.Summary().moistureLb);
    }
    state.SetItemsProcessed(state.iterations() * 8760);
}
BENCHMARK(PeriodYearFromCsv)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The same year's rows as values, each run through the runner on its own: the
// calculation the period analysis cannot do without.
std::vector<analysis::InputValues> YearValues(const std::string& csv,
                                              const analysis::InputValues& defaults) {
    std::istringstream in(csv);
    analysis::PeriodCsvReader reader(in, defaults);
    std::vector<analysis::InputValues> rows;
    analysis::PeriodRow row;
    std::string reason;
    while (reader.Next(row, reason) == analysis::PeriodRows::Result::Row)
        rows.push_back(row.values);
    return rows;
}

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The year from CSV text and its 8,760 row runs, timed in turn in each
// iteration: csv_ms and runs_ms are CPU time per year, ratio is the first over
// the second (target: at most 1.15).
void PeriodCsvOverRowRuns(benchmark::State& state) {
    Window w;
    const std::string csv = HumidYear();
    analysis::CaseRunner runner(w.session->Case(), w.session->Component());
    const std::vector<analysis::InputValues> rows = YearValues(csv, runner.BaseInputs());
    if (rows.size() != 8760)
        state.SkipWithError("rows skipped");
    double csvSeconds = 0, runSeconds = 0;
    for (auto _ : state) {
        const double start = ProcessCpuSeconds();
        std::istringstream in(csv);
        analysis::PeriodCsvReader reader(in, runner.BaseInputs());
        analysis::PeriodAnalysis period(runner, reader);
        period.Run();
        benchmark::DoNotOptimize(period.Summary().moistureLb);
        const double read = ProcessCpuSeconds();
        double moisture = 0;
        for (const analysis::InputValues& v : rows)
            if (runner.Run(v).valid)
                moisture += runner.Case().MoistRate;
        benchmark::DoNotOptimize(moisture);
        const double ran = ProcessCpuSeconds();
        csvSeconds += read - start;
        runSeconds += ran - read;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["csv_ms"] = 1000 * csvSeconds / n;
    state.counters["runs_ms"] = 1000 * runSeconds / n;
    state.counters["ratio"] = runSeconds > 0 ? csvSeconds / runSeconds : 0;
}
BENCHMARK(PeriodCsvOverRowRuns)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// A year of hourly weather as an EPW file's text: a humid coastal site,
// swinging by day and by season.
std::string HumidEpwYear() {
    std::string epw = "LOCATION,Harbour Point,XX,USA,Made-up,999999,29.95,-90.07,-6.0,3.0\n"
                      "DESIGN CONDITIONS,0\nTYPICAL/EXTREME PERIODS,0\nGROUND TEMPERATURES,0\n"
                      "HOLIDAYS/DAYLIGHT SAVINGS,No,0,0,0\nCOMMENTS 1,\nCOMMENTS 2,\n"
                      "DATA PERIODS,1,1,Data,Sunday, 1/ 1,12/31\n";
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    char line[320];
    int n = 0;
    for (int month = 1; month <= 12; ++month)
        for (int day = 1; day <= kDays[month - 1]; ++day)
            for (int hour = 1; hour <= 24; ++hour, ++n) {
                const double season = -std::cos(2 * M_PI * (n / 8760.0 - 0.03));
                const double daily = -std::cos(2 * M_PI * (hour - 4) / 24.0);
                const double dry = 19 + 11 * season + 4.5 * daily;
                const double dew = std::min(dry - 3 - 2.5 * (1 - season), 14 + 10 * season);
                std::snprintf(line, sizeof line,
                              "1999,%d,%d,%d,60,?9?9?9?9E0?9?9?9,%.1f,%.1f,63,101290,0,0,300,0,0,"
                              "0,0,0,0,0,180,3.1,5,5,16.1,77777,9,999999999,0,0.1,0,88,0.0,0.0,"
                              "0.0\n",
                              month, day, hour, dry, dew);
                epw += line;
            }
    return epw;
}

// A year of a humid climate from the EPW text to the summary through the air
// handler at 5,000 scfm with the defaults (target: 150 ms of CPU).
void WeatherYearFromEpw(benchmark::State& state) {
    Window w;
    const std::string epw = HumidEpwYear();
    analysis::CaseRunner runner(w.session->Case(), w.session->Component());
    analysis::WeatherSite site;
    site.elevationFt = 10;
    site.volumeScfm = 5000;
    for (auto _ : state) {
        const analysis::WeatherReading reading = analysis::ParseWeather(epw);
        if (!reading.file)
            state.SkipWithError(reading.error.c_str());
        analysis::WeatherYear year(runner, w.session->Component(), *reading.file, {}, site);
        year.Run();
        if (year.Summary().total.dehumHours < 3000)
            state.SkipWithError("not a humid year");
        benchmark::DoNotOptimize(year.Summary().total.kwhRotor);
    }
    state.SetItemsProcessed(state.iterations() * 8760);
}
BENCHMARK(WeatherYearFromEpw)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The year for ten models, each thread with its own component object
// (target: 1.5 s of wall time on two cores).
void WeatherYearTenModels(benchmark::State& state) {
    Window w;
    const analysis::WeatherReading reading = analysis::ParseWeather(HumidEpwYear());
    analysis::CaseRunner runner(w.session->Case(), w.session->Component());
    std::vector<std::string> models = runner.CatalogueModels();
    models.resize(std::min<std::size_t>(models.size(), 10));
    analysis::WeatherSite site;
    site.elevationFt = 10;
    site.volumeScfm = 5000;
    struct Release {
        void operator()(hygrovex::_clsHygrovex* p) const { HygrovexReleaseObject(p); }
    };
    std::vector<std::unique_ptr<hygrovex::_clsHygrovex, Release>> owned;
    std::vector<hygrovex::_clsHygrovex*> components;
    for (int i = 0; i < state.range(0); ++i) {
        owned.emplace_back(HygrovexCreateObject(hygrovex::kClassId));
        components.push_back(owned.back().get());
    }
    for (auto _ : state) {
        const std::vector<analysis::RotorYear> years = analysis::RotorYearComparison::Run(
            runner.Base(), models, *reading.file, {}, site, components);
        benchmark::DoNotOptimize(years.back().total.kwhRotor);
    }
    state.counters["models"] = static_cast<double>(models.size());
}
BENCHMARK(WeatherYearTenModels)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The purchase decision's settings: a price for every model, the economics
// and the wheel left in the airstream (its fans in every scheduled hour).
analysis::AirHandler DecisionSettings(const std::vector<std::string>& models) {
    analysis::AirHandler h;
    h.price = 0.12;
    h.firstCost = 25000;
    h.bypass = analysis::Bypass::None;
    h.economics.demandCharge = 12;
    h.economics.chillerCost = 1500;
    for (std::size_t i = 0; i < models.size(); ++i)
        h.prices.Set(models[i], 15000 + 1000.0 * static_cast<double>(i));
    return h;
}

struct Release {
    void operator()(hygrovex::_clsHygrovex* p) const { HygrovexReleaseObject(p); }
};

// kestrix-cli weather --compare with each model's own price and its economics
// (target: 1.0 s of wall time on two cores for ten models).
void WeatherCompareTenModelsPriced(benchmark::State& state) {
    Window w;
    const analysis::WeatherReading reading = analysis::ParseWeather(HumidEpwYear());
    analysis::CaseRunner runner(w.session->Case(), w.session->Component());
    std::vector<std::string> models = runner.CatalogueModels();
    models.resize(std::min<std::size_t>(models.size(), 10));
    const analysis::AirHandler h = DecisionSettings(models);
    analysis::WeatherSite site;
    site.elevationFt = 10;
    site.volumeScfm = 5000;
    std::vector<std::unique_ptr<hygrovex::_clsHygrovex, Release>> owned;
    std::vector<hygrovex::_clsHygrovex*> components;
    for (int i = 0; i < state.range(0); ++i) {
        owned.emplace_back(HygrovexCreateObject(hygrovex::kClassId));
        components.push_back(owned.back().get());
    }
    for (auto _ : state) {
        const std::vector<analysis::RotorYear> years = analysis::RotorYearComparison::Run(
            runner.Base(), models, *reading.file, h, site, components);
        if (!years.front().economics.npv)
            state.SkipWithError("no NPV");
        benchmark::DoNotOptimize(years.back().economics.npv);
    }
    state.counters["models"] = static_cast<double>(models.size());
}
BENCHMARK(WeatherCompareTenModelsPriced)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// kestrix-cli weather --sensitivity: the year in force and its moved runs
// (target: 1.5 s of wall time on two cores).
void WeatherSensitivity(benchmark::State& state) {
    Window w;
    const analysis::WeatherReading reading = analysis::ParseWeather(HumidEpwYear());
    analysis::CaseRunner runner(w.session->Case(), w.session->Component());
    const analysis::AirHandler h = DecisionSettings({runner.Model()});
    analysis::WeatherSite site;
    site.elevationFt = 10;
    site.volumeScfm = 5000;
    std::vector<std::unique_ptr<hygrovex::_clsHygrovex, Release>> owned;
    std::vector<hygrovex::_clsHygrovex*> components;
    for (int i = 0; i < state.range(0); ++i) {
        owned.emplace_back(HygrovexCreateObject(hygrovex::kClassId));
        components.push_back(owned.back().get());
    }
    for (auto _ : state) {
        analysis::WeatherYear year(runner, *components.front(), *reading.file, h, site);
        year.Run();
        const analysis::Sensitivity s = analysis::RunSensitivity(runner.Base(), *reading.file, site,
                                                                 year.Summary(), components);
        if (!s.byNpv)
            state.SkipWithError("no NPV");
        benchmark::DoNotOptimize(s.rows.front().swing);
    }
}
BENCHMARK(WeatherSensitivity)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The runner made once from the window's case, as a window opening a file does.
void RunnerSetUp(benchmark::State& state) {
    Window w;
    for (auto _ : state) {
        analysis::CaseRunner runner(w.session->Case(), w.session->Component());
        benchmark::DoNotOptimize(runner.Model());
    }
}
BENCHMARK(RunnerSetUp)->Unit(benchmark::kMicrosecond);

void RunnerRun(benchmark::State& state) {
    Window w;
    analysis::CaseRunner runner(w.session->Case(), w.session->Component());
    analysis::InputValues v = runner.BaseInputs();
    int i = 0;
    for (auto _ : state) {
        v[0] = 45 + (i++ % 15);
        benchmark::DoNotOptimize(runner.Run(v).valid);
    }
}
BENCHMARK(RunnerRun)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
