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
#include <cmath>
#include <exception>
#include <limits>
#include <memory>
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
// ValueError for what fails them).
bool Acceptable(double db, double moisture, double elevFt, double volume) {
    return std::isfinite(db) && std::isfinite(moisture) && std::isfinite(volume) && volume > 0 &&
           std::isfinite(elevFt) && elevFt >= kPsychMinElevationFt &&
           elevFt <= kPsychMaxElevationFt;
}

void NoResult(PsychArrayOutput& out, std::size_t i, StateStatus status) {
    for (double* column : out.values)
        column[i] = std::numeric_limits<double>::quiet_NaN();
    out.status[i] = static_cast<std::int8_t>(status);
}

// The states [begin, end) on the calling thread; failures receives the
// error texts of the states that raised one.
void ComputeStates(const PsychArrayRequest& r, PsychArrayOutput& out, std::size_t begin,
                   std::size_t end, std::vector<std::pair<std::size_t, std::string>>& failures) {
    Component psych(HygrovexCreateObject(hygrovex::kClassId));
    if (!psych) {
        for (std::size_t i = begin; i < end; ++i) {
            NoResult(out, i, StateStatus::Failed);
            failures.emplace_back(i, "the Hygrovex object could not be created");
        }
        return;
    }
    RangeMessageFlag message;
    // The properties every state shares; Calculate only reads them.
    psych->SI(r.si);
    psych->MoistUnitsI(r.moistCode);
    psych->StandardUnitsI(true);
    psych->PressureModelI(ComponentPressureModel(r.pressure));
    hygrovex::_clsHygrovex& c = *psych;
    for (std::size_t i = begin; i < end; ++i) {
        const double db = r.db[i];
        const double moisture = r.moisture[i];
        const double elevFt = r.elevFt[i];
        const double volume = r.volume[i];
        if (!Acceptable(db, moisture, elevFt, volume)) {
            NoResult(out, i, StateStatus::Refused);
            continue;
        }
        // As the scalar call: an empty record, so nothing a state leaves in
        // it reaches the next one.
        hygrovex::PsyState = {};
        message.Clear();
        c.MoistureI(moisture);
        c.TemperatureI(db);
        c.ElevationI(elevFt);
        c.VolumeI(volume);
        try {
            c.Calculate();
        } catch (const std::exception& e) {
            NoResult(out, i, StateStatus::Failed);
            failures.emplace_back(i, e.what());
            continue;
        }
        if (message.Shown()) {
            NoResult(out, i, StateStatus::RangeMessage);
            continue;
        }
        out.values[0][i] = c.DBTempO();
        out.values[1][i] = c.WBTempO();
        out.values[2][i] = c.DPTempO();
        out.values[3][i] = c.RHO();
        out.values[4][i] = c.HumidRatio1O();
        out.values[5][i] = c.HumidRatio2O();
        out.values[6][i] = c.EnthalpyO();
        out.values[7][i] = c.SpecVolO();
        out.values[8][i] = c.AirVolStandO();
        out.values[9][i] = c.AirVolActO();
        out.status[i] = static_cast<std::int8_t>(StateStatus::Computed);
    }
}

// ComputeStates for a worker thread: an error that escapes (memory) marks
// the states left as failed instead of ending the process.
void ComputeStatesSafely(const PsychArrayRequest& r, PsychArrayOutput& out, std::size_t begin,
                         std::size_t end,
                         std::vector<std::pair<std::size_t, std::string>>& failures) noexcept {
    try {
        ComputeStates(r, out, begin, end, failures);
    } catch (...) {
        std::erase_if(failures,
                      [begin, end](const auto& f) { return f.first >= begin && f.first < end; });
        for (std::size_t i = begin; i < end; ++i)
            NoResult(out, i, StateStatus::Failed);
        try {
            failures.emplace_back(begin, "the states could not be computed (out of memory)");
        } catch (...) {
        }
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

void PsychArray(const PsychArrayRequest& r, PsychArrayOutput& out) {
    const unsigned threads = PsychThreads(r.count, r.threads);
    std::vector<std::vector<std::pair<std::size_t, std::string>>> failures(threads);
    // Equal shares; the calling thread takes the first.
    const auto bound = [&r, threads](unsigned t) { return r.count * t / threads; };
    std::vector<std::thread> workers;
    workers.reserve(threads - 1);
    unsigned started = 1;
    try {
        for (unsigned t = 1; t < threads; ++t, ++started)
            workers.emplace_back(ComputeStatesSafely, std::cref(r), std::ref(out), bound(t),
                                 bound(t + 1), std::ref(failures[t]));
    } catch (const std::exception&) {
        // No more threads to be had: the calling thread takes the shares left.
    }
    ComputeStatesSafely(r, out, 0, bound(1), failures[0]);
    if (started < threads)
        ComputeStatesSafely(r, out, bound(started), r.count, failures[0]);
    for (std::thread& w : workers)
        w.join();
    out.failures.clear();
    for (auto& share : failures)
        for (auto& f : share)
            out.failures.push_back(std::move(f));
    std::sort(out.failures.begin(), out.failures.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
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

// The states as flat arrays (a state's value, or one for all); returns the
// outputs by name, the status of every state and the failures' texts.
py::tuple PsychArraysCall(std::size_t count, const Values& db, const Values& moisture,
                          const Values& elevFt, const Values& volume, std::int16_t moistCode,
                          bool si, bool standardAtmosphere, unsigned threads) {
    PsychArrayRequest request;
    request.count = count;
    request.db = ColumnOf(db, count, "db");
    request.moisture = ColumnOf(moisture, count, "moisture");
    request.elevFt = ColumnOf(elevFt, count, "elev");
    request.volume = ColumnOf(volume, count, "volume");
    request.moistCode = moistCode;
    request.si = si;
    request.pressure = standardAtmosphere ? PressureModel::StandardAtmosphere : PressureModel::Fit;
    request.threads = threads;

    const auto n = static_cast<py::ssize_t>(count);
    std::array<py::array_t<double>, kPsychOutputCount> values;
    PsychArrayOutput out;
    for (std::size_t k = 0; k < kPsychOutputCount; ++k) {
        values[k] = py::array_t<double>(n);
        out.values[k] = values[k].mutable_data();
    }
    py::array_t<std::int8_t> status(n);
    out.status = status.mutable_data();
    std::vector<std::pair<const char*, std::string>> units;
    {
        py::gil_scoped_release unlocked;
        PsychArray(request, out);
        units = PsychUnitTexts(si);
    }
    py::dict result;
    for (std::size_t k = 0; k < kPsychOutputCount; ++k)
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
}

} // namespace kestrix::python
