// Runs the engine many times over a design case of its own, as the main window
// runs a Calc with a model picked in its list: each run types the seven values
// into the fields in the units in force and runs the Calc command with the
// model fixed (no sizing step); the limits and corrections apply as in the
// window, but every message box is collected instead of shown.
//
// Period analysis, rotor comparison and sweeps are built on this one runner,
// so a row, a column or a point always equals what the window (and
// `kestrix-cli calc ... --model NAME`) shows for the same values and model.
// The runner owns its own headless form and design case; the caller's case is
// only copied from. It uses the caller's component object, so it runs on the
// thread that owns that object.
#pragma once

#include "DesignCase.h"
#include "Display.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hygrovex {
class _clsHygrovex;
}

namespace kestrix::analysis {

// The inputs, by their place in the table of input fields (kInputFields),
// named as the CLI options. The names are for code that means one of them.
enum class Input { Toa, Woa, Tra, Wra, Vsa, Vra, Elev };
static_assert(kInputFields[static_cast<int>(Input::Elev)].control == ctl::txtElev,
              "Input follows the order of kInputFields");
inline constexpr std::array<Input, kInputFieldCount> kInputs = [] {
    std::array<Input, kInputFieldCount> inputs{};
    for (int i = 0; i < kInputFieldCount; ++i)
        inputs[static_cast<std::size_t>(i)] = static_cast<Input>(i);
    return inputs;
}();
// The input's row of the table.
constexpr const InputField& FieldOf(Input input) {
    return kInputFields[static_cast<std::size_t>(input)];
}
// "toa", "woa", ... "elev".
std::string_view InputName(Input input);
// The input named (case-insensitive), or none.
std::optional<Input> InputFromName(std::string_view name);

// The values in the units in force (the values a user types).
using InputValues = std::array<double, kInputFieldCount>;

// The outcome of one run.
struct RunOutcome {
    // True when the run ended with current results: the fields were read, the
    // run completed and the results are finite. False leaves Case() as it was
    // before the run.
    bool valid = false;
    // True when a limit or correction changed an input (a warning of the
    // limits, or a volume forced by a no-match fallback).
    bool corrected = false;
    // The texts of every message box the run showed, in order.
    std::vector<std::string> messages;
};

class CaseRunner {
public:
    // base: the case to start from (catalogue, unit flags, inputs, title).
    // separators: the number separators the display writes and reads.
    CaseRunner(const DesignCase& base, hygrovex::_clsHygrovex& component,
               Separators separators = {});
    ~CaseRunner();
    CaseRunner(const CaseRunner&) = delete;
    CaseRunner& operator=(const CaseRunner&) = delete;

    // The models the automatic sizing lists for the base case's inputs, in
    // list order (the window's model list after a Calc), and the one it picks.
    const std::vector<std::string>& ListedModels() const;
    const std::string& SizedModel() const;
    // Every model of the catalogue, in catalogue order.
    std::vector<std::string> CatalogueModels() const;

    // Fixes the model for the following runs. False when the catalogue holds
    // no model of that name.
    bool UseModel(const std::string& name);
    const std::string& Model() const;

    // The base case's inputs in the units in force.
    InputValues BaseInputs() const;

    // One Calc with these values typed into the fields (units in force).
    RunOutcome Run(const InputValues& values);

    // The design case after the last valid run (inch-pound, full precision).
    const DesignCase& Case() const;
    // What the window shows after the last valid run, by control name
    // ("lblTsa", "lblVels", "lbldWh", ...), in the units in force.
    std::string Shown(Control control) const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace kestrix::analysis
