// kestrix.psych over arrays. Each state is the calculation of the
// component's Calculate on a record of its own that starts empty, as the
// scalar call's record does, and its outputs are converted as Calculate
// converts them, so they are the scalar call's bit for bit. What makes it
// cheaper than a Calculate per state is all around that calculation: no
// object, no unit texts and no message per state, the inputs checked a block
// at a time before any is calculated, the wet bulb and the dew point left
// out when they are not asked for (where leaving them out cannot change
// whether the state has a result), and each thread writing its own
// contiguous share of the outputs with nothing shared between threads but
// the flag that stops them.
#include "ArrayPsych.h"

#include "ComponentWetBulbs.h"

#include "ObjectOutputs.h"
#include "RangeMessage.h"
#include "hygrovex/OutputProperties.h"
#include "hygrovex/clsHygrovex.h"
#include "modPsych.h"

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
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

void IgnoreRangeMessage(void*, const hygrovex::Message&) {}

// This thread's range messages go nowhere for as long as it lives (the
// calculation of the states shows none; the unit texts' Calculate might).
class QuietRangeMessage {
public:
    QuietRangeMessage() { HygrovexSetMessageHandler(&IgnoreRangeMessage, nullptr); }
    ~QuietRangeMessage() { HygrovexSetMessageHandler(nullptr, nullptr); }
    QuietRangeMessage(const QuietRangeMessage&) = delete;
    QuietRangeMessage& operator=(const QuietRangeMessage&) = delete;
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

void NoResult(const PsychArrayOutput& out, std::size_t i, StateStatus status) {
    for (double* column : out.values)
        if (column)
            column[i] = std::numeric_limits<double>::quiet_NaN();
    out.status[i] = static_cast<std::int8_t>(status);
}

using Failures = std::vector<std::pair<std::size_t, std::string>>;

// The fields a run must fill for the outputs it gives.
hygrovex::PsyFields FieldsFor(const PsychArrayOutput& out) {
    return {.dewPoint = out.values[2] != nullptr, .wetBulb = out.values[1] != nullptr};
}

// The states [begin, end): their refusals first, a pass over the inputs
// alone, then the calculation of each state that passed.
void ComputeBlock(const PsychArrayRequest& r, const PsychArrayOutput& out, std::size_t begin,
                  std::size_t end) {
    std::int8_t* status = out.status;
    for (std::size_t i = begin; i < end; ++i)
        status[i] =
            static_cast<std::int8_t>(Check(r, r.db[i], r.moisture[i], r.elevFt[i], r.volume[i]));
    const hygrovex::PsyFields fields = FieldsFor(out);
    const std::int16_t pressureModel =
        ComponentPressureModel(r.pressure) == hygrovex::kPressureStandardAtmosphere ? 1 : 0;
    const auto& v = out.values;
    for (std::size_t i = begin; i < end; ++i) {
        if (status[i] != static_cast<std::int8_t>(StateStatus::Computed)) {
            NoResult(out, i, static_cast<StateStatus>(status[i]));
            continue;
        }
        // As Calculate fills the scalar call's emptied record.
        hygrovex::PsyStateRecord s;
        s.Moisture = r.moisture[i];
        s.Volume = r.volume[i];
        s.DryBulb = r.db[i];
        s.MoistUnits = r.moistCode;
        s.Elevation = r.elevFt[i];
        s.Metric = r.si ? 1 : 0;
        s.VolumeIsActual = 0; // standard volumes
        s.PressureModel = pressureModel;
        if (!hygrovex::CalcRecordOf(s, fields)) {
            NoResult(out, i, StateStatus::RangeMessage);
            continue;
        }
        if (v[0])
            v[0][i] = hygrovex::DBTempOf(s);
        if (v[1])
            v[1][i] = hygrovex::WBTempOf(s);
        if (v[2])
            v[2][i] = hygrovex::DPTempOf(s);
        if (v[3])
            v[3][i] = hygrovex::RHOf(s);
        if (v[4])
            v[4][i] = hygrovex::HumidRatio1Of(s);
        if (v[5])
            v[5][i] = hygrovex::HumidRatio2Of(s);
        if (v[6])
            v[6][i] = hygrovex::EnthalpyOf(s);
        if (v[7])
            v[7][i] = hygrovex::SpecVolOf(s);
        if (v[8])
            v[8][i] = hygrovex::AirVolStandOf(s);
        if (v[9])
            v[9][i] = hygrovex::AirVolActOf(s);
    }
}

// The states are computed in blocks of this many: about a millisecond of
// work, so the calling thread asks about interruption often enough, and a
// block's inputs stay in the cache between its two passes.
constexpr std::size_t kBlock = 4096;
// A thread's share starts at a multiple of this many states: in an output
// that starts on a page (every large one), no cache line is written by two
// threads; in any other array at most the one at each share's edge, once.
constexpr std::size_t kShareAlign = 512;

// One thread's part of a run, on cache lines of its own.
struct alignas(64) Share {
    std::size_t begin = 0;
    std::size_t end = 0;
    Failures failures;
    bool done = false; // under the run's mutex
};

// A thread's share, a block at a time, until it is done or the run is
// stopped. An error that escapes (memory) marks the block's states as
// failed instead of ending the process. `between` runs after each block
// (the calling thread's check for interruption).
void ComputeShare(const PsychArrayRequest& r, const PsychArrayOutput& out, Share& share,
                  const std::atomic<bool>& stop, const std::function<void()>& between) noexcept {
    for (std::size_t begin = share.begin; begin < share.end; begin += kBlock) {
        if (stop.load(std::memory_order_relaxed))
            break;
        const std::size_t end = std::min(share.end, begin + kBlock);
        try {
            ComputeBlock(r, out, begin, end);
        } catch (...) {
            for (std::size_t i = begin; i < end; ++i)
                NoResult(out, i, StateStatus::Failed);
            try {
                share.failures.emplace_back(begin, "the states could not be computed");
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
    // Contiguous shares, as even as their alignment allows; the calling
    // thread takes the first.
    std::vector<Share> shares(threads);
    for (unsigned t = 0; t < threads; ++t) {
        const auto edge = [&](unsigned k) {
            if (k == threads)
                return r.count;
            return std::min(r.count, r.count / threads * k / kShareAlign * kShareAlign);
        };
        shares[t].begin = edge(t);
        shares[t].end = edge(t + 1);
    }
    std::atomic<bool> stop{false};
    bool stopped = false;
    using Clock = std::chrono::steady_clock;
    auto asked = Clock::now();
    const auto askNow = [&] {
        asked = Clock::now();
        if (interrupted && interrupted()) {
            stopped = true;
            stop.store(true, std::memory_order_relaxed);
        }
    };
    const std::function<void()> check = [&] {
        if (interrupted &&
            Clock::now() - asked >= std::chrono::milliseconds(kPsychInterruptCheckMs))
            askNow();
    };
    std::mutex doneMutex;
    std::condition_variable doneSignal;
    const std::function<void()> none;
    std::vector<std::thread> workers;
    workers.reserve(threads - 1);
    unsigned started = 1;
    try {
        for (; started < threads; ++started)
            workers.emplace_back([&, t = started] {
                ComputeShare(r, out, shares[t], stop, none);
                const std::lock_guard lock(doneMutex);
                shares[t].done = true;
                doneSignal.notify_one();
            });
    } catch (const std::exception&) {
        // No more threads to be had: the calling thread takes the shares
        // of those not started.
    }
    ComputeShare(r, out, shares[0], stop, check);
    for (unsigned t = started; t < threads; ++t)
        ComputeShare(r, out, shares[t], stop, check);
    // Waits for the others, still asking about interruption.
    {
        std::unique_lock lock(doneMutex);
        const auto allDone = [&] {
            return std::all_of(shares.begin() + 1, shares.begin() + started,
                               [](const Share& s) { return s.done; });
        };
        while (!doneSignal.wait_for(lock, std::chrono::milliseconds(kPsychInterruptCheckMs),
                                    allDone)) {
            if (stopped)
                continue; // asked once: the run is stopping
            lock.unlock();
            askNow();
            lock.lock();
        }
    }
    for (std::thread& w : workers)
        w.join();
    out.failures.clear();
    for (Share& share : shares)
        for (auto& f : share.failures)
            out.failures.push_back(std::move(f));
    return !stopped;
}

std::vector<std::pair<const char*, std::string>> PsychUnitTexts(bool si) {
    // Calculate writes the texts; any state gives them.
    hygrovex::PsyState = {};
    Component psych(HygrovexCreateObject(hygrovex::kClassId));
    if (!psych)
        throw std::runtime_error("the Hygrovex object could not be created");
    const QuietRangeMessage quiet;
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

// The size of a huge page of the memory manager.
constexpr std::size_t kHugePage = std::size_t{2} << 20;
// From this size on an output is given huge pages.
constexpr std::size_t kHugePageOutput = kHugePage / 2;

// An output array of n values. A large one lies on huge pages: the kernel
// then maps a fresh array in a few hundred steps rather than one per 4 KiB,
// which otherwise costs about a tenth of a state's time. A last part of at
// least half a huge page is rounded up to a whole one (under 1 MiB unused);
// a smaller one keeps ordinary pages.
py::array_t<double> OutputArray(std::size_t n) {
    const std::size_t bytes = n * sizeof(double);
    if (bytes < kHugePageOutput)
        return py::array_t<double>(static_cast<py::ssize_t>(n));
    std::size_t huge = bytes / kHugePage * kHugePage;
    if (bytes - huge >= kHugePageOutput)
        huge += kHugePage;
    void* memory = nullptr;
    if (posix_memalign(&memory, kHugePage, std::max(bytes, huge)) != 0)
        throw std::bad_alloc();
    // Only advice: without huge pages the array is an ordinary one.
    madvise(memory, huge, MADV_HUGEPAGE);
    const py::capsule owner(memory, [](void* p) { std::free(p); });
    return py::array_t<double>({static_cast<py::ssize_t>(n)}, {sizeof(double)},
                               static_cast<double*>(memory), owner);
}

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
        values[k] = OutputArray(count);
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
