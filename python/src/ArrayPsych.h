// kestrix.psych over arrays: many moist-air states, each computed as the
// scalar call computes it (a Calculate of the component starting from an
// empty calculation record), in plain C++ so the loop runs without Python's
// interpreter lock and, for long arrays, on several threads.
#pragma once

#include "Units.h"

#include <array>
#include <cstddef>
#include <cstdint>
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

// What became of a state.
enum class StateStatus : std::int8_t {
    Computed = 0,
    RangeMessage = 1, // the component's range message: no result
    Refused = 2,      // an argument the scalar call refuses (not finite, out of range)
    Failed = 3,       // the calculation raised an error
};

struct PsychArrayRequest {
    std::size_t count = 0;
    PsychColumn db;       // °F, or °C with si
    PsychColumn moisture; // in the form of moistCode
    PsychColumn elevFt;
    PsychColumn volume; // standard volume, scfm or m³/h
    std::int16_t moistCode = 0;
    bool si = false;
    PressureModel pressure = PressureModel::Fit;
    unsigned threads = 0; // 0: by the count and the machine's cores
};

// The outputs, in the order of PsychOutputNames(); each holds count values.
inline constexpr std::size_t kPsychOutputCount = 10;
const std::array<const char*, kPsychOutputCount>& PsychOutputNames();

struct PsychArrayOutput {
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

// Computes every state. A state without a result gets NaN in every output
// and its status says why.
void PsychArray(const PsychArrayRequest& request, PsychArrayOutput& output);

// The unit texts of the outputs (DBTempUnits ... AirVolActUnits) in a unit system.
std::vector<std::pair<const char*, std::string>> PsychUnitTexts(bool si);

// Adds psych_arrays and its constants to the compiled module.
void RegisterArrayPsych(pybind11::module_& m);

} // namespace kestrix::python
