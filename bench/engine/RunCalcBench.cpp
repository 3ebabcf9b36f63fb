// RunCalc over a headless form with the real Hygrovex object and the shipped
// catalogue: the start-up inputs sized automatically, a list pick, and the
// parts of a run measured on their own to show where the time goes.
#include "DesignSession.h"
#include "MoistAir.h"
#include "RotorForm.h"
#include "StartedWindow.h"

#include <benchmark/benchmark.h>

#include <memory>

#include <time.h>

namespace {

using namespace kestrix;

// The window after start-up: its case is what the runs start from.
struct Window : bench::StartedWindow {
    Window() : StartedWindow(KESTRIX_CATALOGUE_DIR) {}
};

// The start-up inputs sized automatically: sizing, list fill and selection, model,
// display. The volume field's handler is what asks for the sizing in the window.
void RunCalcWithSizing(benchmark::State& state) {
    Window w;
    for (auto _ : state) {
        w.form.Case().SelMode = SelectionMode::SizeAutomatically;
        w.form.RunCalc();
        benchmark::DoNotOptimize(w.form.Case().Tsa);
    }
}
BENCHMARK(RunCalcWithSizing);

// A click on another list entry after a run that used the list: one RunCalc.
void ListPickRun(benchmark::State& state) {
    Window w;
    w.form.Case().SelMode = SelectionMode::UseListSelection;
    w.form.RunCalc(); // the next pick runs at once
    int index = 0;
    for (auto _ : state) {
        index = 1 - index;
        w.port.SetListIndex("lstRotor", index);
        benchmark::DoNotOptimize(w.form.Case().Tsa);
    }
}
BENCHMARK(ListPickRun);

// The design's run with sizing, as kestrix-cli and the Python module call
// it: limits, sizing over the catalogue, model, frost check, guard, and the
// roll-back copy; no display.
void DesignRunWithSizing(benchmark::State& state) {
    Window w;
    Design design = w.form.Calculation();
    ComponentWetBulbs wetBulbs(*w.component);
    design.Rebind(wetBulbs);
    design.SetEvents(nullptr);
    const core::Inputs inputs = design.Case();
    for (auto _ : state) {
        design.Case().SelMode = SelectionMode::SizeAutomatically;
        design.Run(inputs);
        benchmark::DoNotOptimize(design.Case().Tsa);
    }
}
BENCHMARK(DesignRunWithSizing);

// What kestrix-cli calc and kestrix.calc do after start-up: a copy of the
// started design, a value typed into its field, the Calc command.
void SessionCalc(benchmark::State& state) {
    Window w;
    ComponentWetBulbs wetBulbs(*w.component);
    Design started = w.form.Calculation();
    started.Rebind(wetBulbs);
    started.SetEvents(nullptr);
    int i = 0;
    for (auto _ : state) {
        Design design = started;
        NoticeRecorder recorder;
        design.SetEvents(&recorder);
        SessionOutcome out;
        const std::string toa = std::to_string(50 + (i++ % 20) / 2);
        TypeAndCalc(design,
                    {{FindInputField(ctl::txtToa), toa}, {FindInputField(ctl::txtWoa), "52"}},
                    std::nullopt, out);
        benchmark::DoNotOptimize(design.Case().Tsa);
    }
}
BENCHMARK(SessionCalc);

// The parts of a run: the exchange model alone for the selected rotor.
void ModelOnly(benchmark::State& state) {
    Window w;
    ComponentWetBulbs wetBulbs(*w.component);
    DesignCase c = w.form.Case();
    for (auto _ : state) {
        core::Report report;
        core::ExchangeModel(c, c.SelectedRotor(), wetBulbs, report);
        benchmark::DoNotOptimize(c.Tsa);
    }
}
BENCHMARK(ModelOnly);

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The design's run with sizing and the model alone, timed in turn in blocks
// of runs: design_us and model_us are CPU time per run, ratio is the first
// over the second (target: at most 1.5).
void DesignRunOverModel(benchmark::State& state) {
    Window w;
    Design design = w.form.Calculation();
    ComponentWetBulbs wetBulbs(*w.component);
    design.Rebind(wetBulbs);
    design.SetEvents(nullptr);
    const core::Inputs inputs = design.Case();
    DesignCase c = w.form.Case();
    constexpr int kRuns = 200;
    double designSeconds = 0, modelSeconds = 0;
    for (auto _ : state) {
        const double start = ProcessCpuSeconds();
        for (int i = 0; i < kRuns; ++i) {
            design.Case().SelMode = SelectionMode::SizeAutomatically;
            design.Run(inputs);
            benchmark::DoNotOptimize(design.Case().Tsa);
        }
        const double designed = ProcessCpuSeconds();
        for (int i = 0; i < kRuns; ++i) {
            core::Report report;
            core::ExchangeModel(c, c.SelectedRotor(), wetBulbs, report);
            benchmark::DoNotOptimize(c.Tsa);
        }
        const double modelled = ProcessCpuSeconds();
        designSeconds += designed - start;
        modelSeconds += modelled - designed;
    }
    const double runs = static_cast<double>(state.iterations()) * kRuns;
    state.counters["design_us"] = 1e6 * designSeconds / runs;
    state.counters["model_us"] = 1e6 * modelSeconds / runs;
    state.counters["ratio"] = modelSeconds > 0 ? designSeconds / modelSeconds : 0;
}
BENCHMARK(DesignRunOverModel)->MeasureProcessCPUTime();

void DisplayOnly(benchmark::State& state) {
    Window w;
    for (auto _ : state) {
        w.form.ShowResults();
        benchmark::DoNotOptimize(w.port.Text("lblHeatT"));
    }
}
BENCHMARK(DisplayOnly);

void FourWetBulbs(benchmark::State& state) {
    Window w;
    hygrovex::_clsHygrovex& h = *w.component;
    for (auto _ : state) {
        for (int i = 0; i < 4; ++i) {
            h.SI(false);
            h.MoistUnitsI(hygrovex::kGrains);
            h.MoistureI(50 + i);
            h.TemperatureI(60 + i);
            h.StandardUnitsI(true);
            h.ElevationI(0);
            h.Calculate();
            benchmark::DoNotOptimize(h.WBTempO());
        }
    }
}
BENCHMARK(FourWetBulbs);

void TwoSaturationSearches(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(SatMoistAtEnthalpy(25.3, 14.696));
        benchmark::DoNotOptimize(SatMoistAtEnthalpy(20.9, 14.696));
    }
}
BENCHMARK(TwoSaturationSearches);

void CopyDesignCase(benchmark::State& state) {
    Window w;
    for (auto _ : state) {
        DesignCase copy = w.form.Case();
        benchmark::DoNotOptimize(copy.Tsa);
    }
}
BENCHMARK(CopyDesignCase);

} // namespace

BENCHMARK_MAIN();
