// kestrix.psych over arrays. Each state is one Calculate of a component
// object set up as the scalar call sets up its fresh one, after the thread's
// calculation record is emptied as the scalar call empties it, so a state's
// outputs are those of the scalar call bit for bit. The component keeps its
// record and its message handler per thread: every thread of a run has its
// own object and its own route for the range message.
#include "ArrayPsych.h"

#include "ComponentWetBulbs.h"

#include "RangeMessage.h"
#include "hygrovex/OutputProperties.h"
#include "hygrovex/clsHygrovex.h"
#include "modPsych.h"

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>

namespace py = pybind11;

namespace kestrix::python {

namespace {

// Below this many states a run stays on the calling thread; above it each
// thread gets at least kMinStatesPerThread, so that starting a thread (some
// tens of microseconds) stays small beside its share.
constexpr std::size_t kMinStatesPerThread = kStatesPerThread / 2;
// What a caller may ask for: more threads than this only wait for cores.
constexpr unsigned kMaxThreads = 256;

struct ComponentDeleter {
    void operator()(hygrovex::_clsHygrovex* p) const { HygrovexReleaseObject(p); }
};
using Component = std::unique_ptr<hygrovex::_clsHygrovex, ComponentDeleter>;

void NoteRangeMessage(void* context, const hygrovex::Message&) {
    *static_cast<bool*>(context) = true;
}

// This thread's range messages set a flag for as long as it lives.
class RangeMessageFlag {
public:
    RangeMessageFlag() { HygrovexSetMessageHandler(&NoteRangeMessage, &shown_); }
    ~RangeMessageFlag() { HygrovexSetMessageHandler(nullptr, nullptr); }
    RangeMessageFlag(const RangeMessageFlag&) = delete;
    RangeMessageFlag& operator=(const RangeMessageFlag&) = delete;

    void Clear() { shown_ = false; }
    bool Shown() const { return shown_; }

private:
    bool shown_ = false;
};

// The checks the scalar call makes before it calculates (it raises
// ValueError for what fails them), in its order.
StateStatus Check(const PsychArrayRequest& r, double db, double moisture, double elevFt,
                  double volume) {
    if (!std::isfinite(db))
        return StateStatus::DbRefused;
    if (!std::isfinite(moisture))
        return StateStatus::MoistureRefused;
    if (!std::isfinite(volume) || !(volume > 0))
        return StateStatus::VolumeRefused;
    if (!std::isfinite(elevFt) || elevFt < r.minElevFt || elevFt > r.maxElevFt)
        return StateStatus::ElevationRefused;
    return StateStatus::Computed;
}

void NoResult(PsychArrayOutput& out, std::size_t i, StateStatus status) {
    for (double* column : out.values)
        if (column)
            column[i] = std::numeric_limits<double>::quiet_NaN();
    out.status[i] = static_cast<std::int8_t>(status);
}

using Failures = std::vector<std::pair<std::size_t, std::string>>;

// One thread's share of a run: its own component object and route for the
// range message, which it keeps from chunk to chunk.
class Worker {
public:
    Worker(const PsychArrayRequest& r, PsychArrayOutput& out, Failures& failures)
        : r_(r), out_(out), failures_(failures), psych_(HygrovexCreateObject(hygrovex::kClassId)) {
        if (!psych_)
            return;
        // The properties every state shares; Calculate only reads them.
        psych_->SI(r.si);
        psych_->MoistUnitsI(r.moistCode);
        psych_->StandardUnitsI(true);
        psych_->PressureModelI(ComponentPressureModel(r.pressure));
    }

    // The states [begin, end).
    void Compute(std::size_t begin, std::size_t end) {
        if (!psych_) {
            for (std::size_t i = begin; i < end; ++i) {
                NoResult(out_, i, StateStatus::Failed);
                failures_.emplace_back(i, "the Hygrovex object could not be created");
            }
            return;
        }
        hygrovex::_clsHygrovex& c = *psych_;
        const PsychArrayRequest& r = r_;
        const auto& v = out_.values;
        for (std::size_t i = begin; i < end; ++i) {
            const double db = r.db[i];
            const double moisture = r.moisture[i];
            const double elevFt = r.elevFt[i];
            const double volume = r.volume[i];
            if (const StateStatus refused = Check(r, db, moisture, elevFt, volume);
                refused != StateStatus::Computed) {
                NoResult(out_, i, refused);
                continue;
            }
            // As the scalar call: an empty record, so nothing a state leaves
            // in it reaches the next one.
            hygrovex::PsyState = {};
            message_.Clear();
            c.MoistureI(moisture);
            c.TemperatureI(db);
            c.ElevationI(elevFt);
            c.VolumeI(volume);
            try {
                c.Calculate();
            } catch (const std::exception& e) {
                NoResult(out_, i, StateStatus::Failed);
                failures_.emplace_back(i, e.what());
                continue;
            }
            if (message_.Shown()) {
                NoResult(out_, i, StateStatus::RangeMessage);
                continue;
            }
            if (v[0])
                v[0][i] = c.DBTempO();
            if (v[1])
                v[1][i] = c.WBTempO();
            if (v[2])
                v[2][i] = c.DPTempO();
            if (v[3])
                v[3][i] = c.RHO();
            if (v[4])
                v[4][i] = c.HumidRatio1O();
            if (v[5])
                v[5][i] = c.HumidRatio2O();
            if (v[6])
                v[6][i] = c.EnthalpyO();
            if (v[7])
                v[7][i] = c.SpecVolO();
            if (v[8])
                v[8][i] = c.AirVolStandO();
            if (v[9])
                v[9][i] = c.AirVolActO();
            out_.status[i] = static_cast<std::int8_t>(StateStatus::Computed);
        }
    }

private:
    const PsychArrayRequest& r_;
    PsychArrayOutput& out_;
    Failures& failures_;
    Component psych_;
    RangeMessageFlag message_;
};

// The states are handed out in chunks of this many: about a millisecond of
// work, so the calling thread asks about interruption often enough and the
// threads finish together.
constexpr std::size_t kChunk = 4096;

// A thread's loop: chunks until none is left or the run is stopped. An
// error that escapes (memory) marks the chunk's states as failed instead of
// ending the process. `between` runs after each chunk (the calling
// thread's check for interruption).
void TakeChunks(const PsychArrayRequest& r, PsychArrayOutput& out, Failures& failures,
                std::atomic<std::size_t>& next, std::atomic<bool>& stop,
                const std::function<void()>& between) noexcept {
    std::optional<Worker> worker;
    try {
        worker.emplace(r, out, failures);
    } catch (...) {
    }
    while (!stop.load(std::memory_order_relaxed)) {
        const std::size_t begin = next.fetch_add(kChunk, std::memory_order_relaxed);
        if (begin >= r.count)
            break;
        const std::size_t end = std::min(r.count, begin + kChunk);
        try {
            if (!worker)
                throw std::bad_alloc();
            worker->Compute(begin, end);
        } catch (...) {
            std::erase_if(failures, [begin, end](const auto& f) {
                return f.first >= begin && f.first < end;
            });
            for (std::size_t i = begin; i < end; ++i)
                NoResult(out, i, StateStatus::Failed);
            try {
                failures.emplace_back(begin, "the states could not be computed (out of memory)");
            } catch (...) {
            }
        }
        if (between)
            between();
    }
}

} // namespace

const std::array<const char*, kPsychOutputCount>& PsychOutputNames() {
    static constexpr std::array<const char*, kPsychOutputCount> names = {
        "DBTempO",      "WBTempO",   "DPTempO",  "RHO",          "HumidRatio1O",
        "HumidRatio2O", "EnthalpyO", "SpecVolO", "AirVolStandO", "AirVolActO"};
    return names;
}

unsigned PsychThreads(std::size_t count, unsigned asked) {
    if (count == 0)
        return 1;
    std::size_t threads = asked;
    if (asked == 0) {
        const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
        threads = count < kStatesPerThread ? 1 : std::min(cores, count / kMinStatesPerThread);
    }
    threads = std::clamp<std::size_t>(threads, 1, std::min<std::size_t>(count, kMaxThreads));
    return static_cast<unsigned>(threads);
}

bool PsychArray(const PsychArrayRequest& r, PsychArrayOutput& out,
                const PsychInterrupted& interrupted) {
    const unsigned threads = PsychThreads(r.count, r.threads);
    std::vector<Failures> failures(threads);
    std::atomic<std::size_t> next{0};
    std::atomic<bool> stop{false};
    bool stopped = false;
    using Clock = std::chrono::steady_clock;
    auto asked = Clock::now();
    const std::function<void()> check = [&] {
        if (!interrupted ||
            Clock::now() - asked < std::chrono::milliseconds(kPsychInterruptCheckMs))
            return;
        asked = Clock::now();
        if (interrupted()) {
            stopped = true;
            stop.store(true, std::memory_order_relaxed);
        }
    };
    const std::function<void()> none;
    std::vector<std::thread> workers;
    workers.reserve(threads - 1);
    try {
        for (unsigned t = 1; t < threads; ++t)
            workers.emplace_back(TakeChunks, std::cref(r), std::ref(out), std::ref(failures[t]),
                                 std::ref(next), std::ref(stop), std::cref(none));
    } catch (const std::exception&) {
        // No more threads to be had: those started and the calling thread
        // take the chunks.
    }
    TakeChunks(r, out, failures[0], next, stop, check);
    for (std::thread& w : workers)
        w.join();
    out.failures.clear();
    for (auto& share : failures)
        for (auto& f : share)
            out.failures.push_back(std::move(f));
    std::sort(out.failures.begin(), out.failures.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    return !stopped;
}

std::vector<std::pair<const char*, std::string>> PsychUnitTexts(bool si) {
    // Calculate writes the texts; any state gives them.
    hygrovex::PsyState = {};
    Component psych(HygrovexCreateObject(hygrovex::kClassId));
    if (!psych)
        throw std::runtime_error("the Hygrovex object could not be created");
    const RangeMessageFlag quiet;
    psych->SI(si);
    psych->MoistUnitsI(hygrovex::kRelHum);
    psych->MoistureI(50);
    psych->TemperatureI(si ? 20 : 70);
    psych->StandardUnitsI(true);
    psych->VolumeI(1000);
    psych->Calculate();
    std::vector<std::pair<const char*, std::string>> texts;
    hygrovex::ForEachOutputUnits(
        *psych, [&texts](const char* name, const auto& text) { texts.emplace_back(name, text); });
    return texts;
}

namespace {

using Values = py::array_t<double, py::array::c_style | py::array::forcecast>;

PsychColumn ColumnOf(const Values& a, std::size_t count, const char* name) {
    if (a.ndim() != 1)
        throw std::invalid_argument(std::string(name) + ": expected a 1-d array");
    const auto n = static_cast<std::size_t>(a.shape(0));
    if (n != count && n != 1)
        throw std::invalid_argument(std::string(name) + ": " + std::to_string(n) +
                                    " values where " + std::to_string(count) +
                                    " or 1 are expected");
    return {a.data(), n == 1};
}

// The states as flat arrays (a state's value, or one for all) and the
// outputs asked for (a flag per output, in PsychOutputNames() order);
// returns those outputs by name with the unit texts, the status of every
// state and the failures' texts. Ctrl-C stops the run within a fraction of
// a second (KeyboardInterrupt).
py::tuple PsychArraysCall(std::size_t count, const Values& db, const Values& moisture,
                          const Values& elevFt, const Values& volume, std::int16_t moistCode,
                          double minElevFt, double maxElevFt, bool si, bool standardAtmosphere,
                          unsigned threads, const std::vector<bool>& wanted) {
    PsychArrayRequest request;
    request.count = count;
    request.db = ColumnOf(db, count, "db");
    request.moisture = ColumnOf(moisture, count, "moisture");
    request.elevFt = ColumnOf(elevFt, count, "elev");
    request.volume = ColumnOf(volume, count, "volume");
    request.moistCode = moistCode;
    request.minElevFt = minElevFt;
    request.maxElevFt = maxElevFt;
    request.si = si;
    request.pressure = standardAtmosphere ? PressureModel::StandardAtmosphere : PressureModel::Fit;
    request.threads = threads;
    if (wanted.size() != kPsychOutputCount)
        throw std::invalid_argument("outputs: one flag per output is expected");

    const auto n = static_cast<py::ssize_t>(count);
    std::array<py::array_t<double>, kPsychOutputCount> values;
    PsychArrayOutput out;
    for (std::size_t k = 0; k < kPsychOutputCount; ++k) {
        if (!wanted[k])
            continue;
        values[k] = py::array_t<double>(n);
        out.values[k] = values[k].mutable_data();
    }
    py::array_t<std::int8_t> status(n);
    out.status = status.mutable_data();
    std::vector<std::pair<const char*, std::string>> units;
    // Asked with the interpreter lock taken back for a moment: the signal
    // handlers run only there.
    const PsychInterrupted interrupted = [] {
        const py::gil_scoped_acquire locked;
        return PyErr_CheckSignals() != 0;
    };
    bool finished = false;
    {
        py::gil_scoped_release unlocked;
        finished = PsychArray(request, out, interrupted);
        if (finished)
            units = PsychUnitTexts(si);
    }
    if (!finished)
        throw py::error_already_set();
    py::dict result;
    for (std::size_t k = 0; k < kPsychOutputCount; ++k)
        if (wanted[k])
            result[PsychOutputNames()[k]] = values[k];
    for (const auto& [name, text] : units)
        result[name] = text;
    return py::make_tuple(result, status, py::cast(out.failures));
}

} // namespace

void RegisterArrayPsych(py::module_& m) {
    m.def("psych_arrays", &PsychArraysCall);
    m.attr("PSYCH_ELEVATION_FT") = py::make_tuple(kPsychMinElevationFt, kPsychMaxElevationFt);
    m.attr("PSYCH_STATES_PER_THREAD") = kStatesPerThread;
    m.attr("PSYCH_RANGE_MESSAGE") = hygrovex::kRangeMessageText;
    m.attr("PSYCH_OUTPUTS") = py::tuple(py::cast(PsychOutputNames()));
}

} // namespace kestrix::python
