// Runs the calculation core many times for a design case, as the main window
// runs a Calc with a model picked in its list: each run takes the seven
// values in the units in force, checks them as the fields would, and runs the
// core with the model fixed (no sizing step); the limits and corrections
// apply as in the window, and every warning the window would show is
// collected as its text instead.
//
// Period analysis, rotor comparison and sweeps are built on this one runner,
// so a row, a column or a point always equals what the window (and
// `kestrix-cli calc ... --model NAME`) shows for the same values and model.
// The caller's case is only copied from. The wet bulbs come from the caller's
// component object, so the runner runs on the thread that owns that object.
#pragma once

#include "DesignCase.h"
#include "DisplayTexts.h"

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
    // True when the run ended with current results: the values were read, the
    // run completed and the results are finite. False leaves Case() as it was
    // before the run.
    bool valid = false;
    // True when a limit or correction changed an input.
    bool corrected = false;
    // What the window would tell, in its order: the warnings of the run as
    // codes, then a value a field refuses (in the field's own words), then
    // why the results could not stand.
    std::vector<core::Warning> warnings;
    std::string fieldError;
    core::Refusal refused = core::Refusal::None;
    // The input limits that changed an input, in the order they arose.
    std::vector<core::Code> limits;

    bool Quiet() const {
        return warnings.empty() && fieldError.empty() && refused == core::Refusal::None;
    }
    // Another run's messages after these (a pick's second run).
    void Append(const RunOutcome& more);
};

// The outcome's messages in the window's words, in order.
std::vector<std::string> RunMessages(const RunOutcome& outcome, const Separators& separators);

// Two warnings say the same: the same code, and for the RH order the same
// two humidities.
bool SameWarning(const core::Warning& a, const core::Warning& b);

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
    // The barometric pressure the runs take at the base case's elevation, psia.
    double BasePressure() const;
    // The case the runs start from.
    const DesignCase& Base() const;
    // The separators the runs read values and word messages with.
    const Separators& NumberSeparators() const;

    // One Calc with these values (units in force).
    RunOutcome Run(const InputValues& values);
    // The same with some values already in inch-pound units (a period's
    // column that declared another unit): the fields' checks apply to them
    // in inch-pound units.
    RunOutcome Run(const InputValues& values, const std::array<bool, kInputFieldCount>& inchPound);
    // The Calc a pick in the model list makes after a valid run: the fields
    // show that run's temperatures and moistures and read back as exactly
    // its (corrected) values; the volumes and the elevation are the values
    // given.
    RunOutcome RunAgain(const InputValues& values);

    // The design case after the last valid run (inch-pound, full precision).
    const DesignCase& Case() const;
    // What the window shows after the last valid run, by control name
    // ("lblTsa", "lblVels", "lbldWh", ...), in the units in force.
    std::string Shown(Control control) const;

    // One run with inch-pound inputs computed elsewhere (Patm set), as a row
    // of values the fields would take: the limits and corrections apply.
    RunOutcome RunInchPound(const core::Inputs& inputs);

private:
    // A run of values read as the fields read them; with temperaturesAsShown
    // the temperatures and moistures are the last valid run's own.
    RunOutcome RunRead(const InputValues& values, bool temperaturesAsShown,
                       const std::array<bool, kInputFieldCount>& inchPound = {});

    struct State;
    std::unique_ptr<State> state_;
};

} // namespace kestrix::analysis
