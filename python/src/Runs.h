// What the Python module computes, in plain C++: each call runs its case as
// kestrix-cli does, on a design of its own (the start-up copied from one kept
// for calls alike) with a component object no other call uses meanwhile, so
// calls on many threads can run side by side with Python's interpreter lock
// released. What calls share (catalogue readings, start-ups kept, component
// objects not in use) is kept in Runs.cpp, each guarded by a mutex.
// The pybind11 glue (KestrixModule.cpp) only turns these results into Python
// objects.
#pragma once

#include "CaseRunner.h"
#include "Controls.h"
#include "Design.h"
#include "DesignCase.h"
#include "Period.h"
#include "ResultFields.h"
#include "Sweep.h"
#include "Units.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace kestrix::python {

// An argument the caller gave that the fields or the command refuse; the
// glue raises ValueError with "argument: message".
class ArgumentError : public std::runtime_error {
public:
    ArgumentError(const std::string& argument, const std::string& message)
        : std::runtime_error(argument + ": " + message) {}
};

// A catalogue or project file that cannot be used (not readable, not in the
// format); the glue raises OSError.
class FileProblem : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// How a case is set up, as kestrix-cli calc's options set it up.
struct CaseSetup {
    // By kInputFields order; none: the field keeps what start-up (or the
    // project) put there. Units in force.
    std::array<std::optional<double>, kInputFieldCount> values{};
    bool si = false;
    bool acfm = false;
    std::optional<std::string> model; // picked in the model list after the Calc
    std::string catalogue;            // a catalogue file; empty: the one in catalogueDir
    std::string catalogueDir;         // where the default catalogue is
    std::string project;              // a project file opened after start-up; may be empty
    PressureModel pressure = PressureModel::Fit; // how the pressure follows the elevation
};

// ---- psych ----------------------------------------------------------------

struct PsychRequest {
    double db = 0;
    std::int16_t moistCode = 0; // the component's moisture code
    double moisture = 0;
    double elevFt = 0;
    double volume = 1000;
    bool si = false;
    PressureModel pressure = PressureModel::Fit;
};
struct PsychResult {
    std::vector<std::pair<const char*, double>> numbers;
    std::vector<std::pair<const char*, std::string>> texts;
    std::optional<std::string> error; // the component's range message
};
PsychResult Psych(const PsychRequest& request);

// ---- calc -----------------------------------------------------------------

// A Calc's outcome as the engine left it; the glue turns it into Python
// objects when they are read.
struct CalcResult {
    DesignCase calculated;           // the design case
    std::vector<std::string> models; // the model list
    int selected = -1;
    std::vector<Notice> notices;        // the message boxes the run showed, in order
    std::optional<std::string> refused; // why the case holds no current results

    // The notices' words: title and text of each.
    std::vector<std::pair<std::string, std::string>> Messages() const;
};
// Fills out (a result made empty), in place: the caller's object holds the
// case without a copy.
void Calc(const CaseSetup& setup, CalcResult& out);

// ---- models ---------------------------------------------------------------

struct CatalogueModel {
    std::string name;
    double depth = 0; // mm
    double area = 0;  // ft²
};
std::vector<CatalogueModel> Models(const std::string& catalogue, const std::string& catalogueDir);

// ---- compare and sweep ----------------------------------------------------

std::vector<analysis::ResultRow> Compare(const CaseSetup& setup, bool all);

struct SweepRequest {
    std::string vary;
    double start = 0, end = 0, step = 1;
    bool allListed = false;
    std::string hold = "w"; // w, rh or dp: what a varied dry bulb keeps beside it
};
std::vector<analysis::SweepPoint> Sweep(const CaseSetup& setup, const SweepRequest& request);

// ---- period ---------------------------------------------------------------

// One column of inputs: a value per row, or none (the design case's value).
struct PeriodRequest {
    std::size_t rows = 0;
    std::array<const double*, kInputFieldCount> columns{}; // null: no column
    const double* hours = nullptr;                         // null: 1 h each
    const std::vector<std::string>* times = nullptr;       // null: no time column
    // The unit each column's name declares, as a period file's header may
    // ("°C", "acfm"); empty: the units in force.
    std::array<std::string, kInputFieldCount> units{};
    std::optional<std::string> model; // any catalogue model; none: the sized one
    // Asked now and then between rows (at most every kInterruptCheckMs);
    // true stops the run with Interrupted.
    std::function<bool()> interrupted;
};

// A run stopped because its caller asked (Ctrl-C).
class Interrupted : public std::runtime_error {
public:
    Interrupted() : std::runtime_error("interrupted") {}
};

// How often a long run asks whether to stop, at most.
inline constexpr int kInterruptCheckMs = 50;

struct PeriodResult {
    analysis::PeriodSummary summary;
    // The rows CSV's columns: numbers by name (line, hours, the inputs, the
    // results) and the two text columns.
    std::vector<std::string> numberColumns;
    std::vector<std::vector<double>> numbers;
    std::vector<std::string> time;
    std::vector<std::string> warnings;
};
// setup's values are typed into the design case as calc options; the model
// is not picked from the list (setup.model is ignored: request.model).
PeriodResult Period(const CaseSetup& setup, const PeriodRequest& request);

// ---- a calculated case, for the runs in other files -------------------------

// Calls f with the form of a case calculated as kestrix-cli calc runs it (the
// model not picked from the list) on the thread's window, which lives as long
// as the call. A refused run raises ArgumentError naming the inputs.
void WithCalculatedCase(const CaseSetup& setup,
                        const std::function<void(const DesignCase&, hygrovex::_clsHygrovex&)>& f);

} // namespace kestrix::python
