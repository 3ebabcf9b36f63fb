// Comparison and sweeps over the analysis runner with the real Hygrovex object
// and the shipped catalogue: every catalogue model side by side (target 1 ms
// of CPU), and 100 points for each of five models (target 5 ms).
#include "CaseRunner.h"
#include "Compare.h"
#include "RotorForm.h"
#include "StartedWindow.h"
#include "Sweep.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace {

using namespace kestrix;

// The window after start-up: its case is what the runs start from.
struct Window : bench::StartedWindow {
    Window() : StartedWindow(KESTRIX_CATALOGUE_DIR) {}
};

void CompareWholeCatalogue(benchmark::State& state) {
    Window w;
    analysis::CaseRunner runner(w.form.Case(), *w.component);
    for (auto _ : state) {
        const analysis::Comparison c =
            analysis::CompareModels(runner, analysis::CompareScope::AllModels);
        benchmark::DoNotOptimize(c.rows.data());
    }
    state.counters["models"] = static_cast<double>(runner.CatalogueModels().size());
}
BENCHMARK(CompareWholeCatalogue)->Unit(benchmark::kMicrosecond);

// range: 0 the return/mixed dry bulb from 70 to 89.8 °F (no point corrected);
// 1 the off-coil dry bulb from 40 to 59.8 °F (below about 49 °F the off-coil
// moisture is supersaturated and corrected, so those points run twice).
void SweepHundredPointsFiveModels(benchmark::State& state) {
    Window w;
    analysis::CaseRunner runner(w.form.Case(), *w.component);
    const std::vector<std::string> all = runner.CatalogueModels();
    // The model the sizing picks and the four after it in the catalogue.
    std::size_t first = 0;
    while (first < all.size() && all[first] != runner.SizedModel())
        ++first;
    first = std::min(first, all.size() - 5);
    const std::vector<std::string> five(all.begin() + static_cast<std::ptrdiff_t>(first),
                                        all.begin() + static_cast<std::ptrdiff_t>(first + 5));
    const analysis::SweepRange range =
        state.range(0) == 0 ? analysis::SweepRange{analysis::Input::Tra, 70, 89.8, 0.2}
                            : analysis::SweepRange{analysis::Input::Toa, 40, 59.8, 0.2};
    for (auto _ : state) {
        const analysis::SweepResult s = analysis::RunSweep(runner, range, five);
        benchmark::DoNotOptimize(s.points.data());
    }
    state.counters["points"] =
        static_cast<double>(analysis::SweepValues(range).size() * five.size());
}
BENCHMARK(SweepHundredPointsFiveModels)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One bare run of the runner, for the share of a sweep point the runner takes.
void RunnerRun(benchmark::State& state) {
    Window w;
    analysis::CaseRunner runner(w.form.Case(), *w.component);
    analysis::InputValues values = runner.BaseInputs();
    double tra = 70;
    for (auto _ : state) {
        values[static_cast<std::size_t>(analysis::Input::Tra)] = tra;
        tra = tra >= 89.8 ? 70 : tra + 0.2;
        benchmark::DoNotOptimize(runner.Run(values).valid);
    }
}
BENCHMARK(RunnerRun)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
