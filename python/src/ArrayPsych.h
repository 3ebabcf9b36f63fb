// kestrix.psych over arrays: many moist-air states, each computed as the
// scalar call computes it (the calculation of the component's Calculate on
// an empty calculation record), in plain C++ so the loop runs without
// Python's interpreter lock and, for long arrays, on several threads.
#pragma once

#include "Units.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace pybind11 {
class module_;
}

namespace kestrix::python {

// One input of the states: a value per state, or one value for all of them.
struct PsychColumn {
    const double* values = nullptr;
    bool repeated = false; // values[0] stands for every state

    double operator[](std::size_t i) const { return values[repeated ? 0 : i]; }
};

// The elevations the scalar call takes, ft (both unit systems).
inline constexpr double kPsychMinElevationFt = -2000;
inline constexpr double kPsychMaxElevationFt = 20000;

// What became of a state: computed, or why it has no result. The refusals
// of an argument are checked in the scalar call's order (db, moisture,
// volume, elevation); the first one a state fails is its reason.
enum class StateStatus : std::int8_t {
    Computed = 0,
    RangeMessage = 1,     // the component's range message
    Failed = 2,           // the calculation raised an error
    DbRefused = 3,        // the dry bulb is not finite
    MoistureRefused = 4,  // the moisture is not finite
    VolumeRefused = 5,    // the volume is not finite or not above zero
    ElevationRefused = 6, // the elevation is not finite or out of range
};

struct PsychArrayRequest {
    std::size_t count = 0;
    PsychColumn db;       // °F, or °C with si
    PsychColumn moisture; // in the form of moistCode
    PsychColumn elevFt;
    PsychColumn volume; // standard volume, scfm or m³/h
    // The elevations taken, ft (the metres' range when the caller gave
    // metres); a state outside is refused.
    double minElevFt = kPsychMinElevationFt;
    double maxElevFt = kPsychMaxElevationFt;
    std::int16_t moistCode = 0;
    bool si = false;
    PressureModel pressure = PressureModel::Fit;
    unsigned threads = 0; // 0: by the count and the machine's cores
};

// The outputs, in the order of PsychOutputNames(); each holds count values.
inline constexpr std::size_t kPsychOutputCount = 10;
const std::array<const char*, kPsychOutputCount>& PsychOutputNames();

struct PsychArrayOutput {
    // Where each output goes; an output not asked for is null.
    std::array<double*, kPsychOutputCount> values{};
    std::int8_t* status = nullptr; // a StateStatus per state
    // The error text of each Failed state, by index, in index order.
    std::vector<std::pair<std::size_t, std::string>> failures;
};

// From this many states on, the automatic choice splits the work.
inline constexpr std::size_t kStatesPerThread = 10000;

// The threads a run of count states uses when asked for `asked` (0: as
// many as the machine has cores, one per kStatesPerThread states); never
// more than the states.
unsigned PsychThreads(std::size_t count, unsigned asked);

// Asked now and then by the thread that called PsychArray while the states
// are computed; true stops the run (the states not reached keep their
// outputs unset, and PsychArray returns false).
using PsychInterrupted = std::function<bool()>;

// How often the calling thread asks, at most.
inline constexpr int kPsychInterruptCheckMs = 50;

// Computes every state. A state without a result gets NaN in every output
// and its status says why. Each thread takes one contiguous share of the
// states, its own lines of every output. Returns false when interrupted.
bool PsychArray(const PsychArrayRequest& request, PsychArrayOutput& output,
                const PsychInterrupted& interrupted = {});

// The unit texts of the outputs (DBTempUnits ... AirVolActUnits) in a unit system.
std::vector<std::pair<const char*, std::string>> PsychUnitTexts(bool si);

// Adds psych_arrays and its constants to the compiled module.
void RegisterArrayPsych(pybind11::module_& m);

} // namespace kestrix::python
