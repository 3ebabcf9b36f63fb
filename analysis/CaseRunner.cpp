// The runner: the base case's sizing once, then one run of the calculation
// core per set of values with the model fixed.
#include "CaseRunner.h"

#include "ComponentWetBulbs.h"
#include "InputReading.h"
#include "OutcomeTexts.h"
#include "Texts.h"
#include "Units.h"

#include <common/NumberText.h>

#include <cctype>

namespace kestrix::analysis {

namespace {

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

void RunOutcome::Append(const RunOutcome& more) {
    warnings.insert(warnings.end(), more.warnings.begin(), more.warnings.end());
    if (!more.fieldError.empty())
        fieldError = more.fieldError;
    if (more.refused != core::Refusal::None)
        refused = more.refused;
}

std::vector<std::string> RunMessages(const RunOutcome& outcome, const Separators& separators) {
    std::vector<std::string> out;
    out.reserve(outcome.warnings.size() + 1);
    for (const core::Warning& w : outcome.warnings)
        out.push_back(WarningText(w, separators));
    if (!outcome.fieldError.empty())
        out.push_back(outcome.fieldError);
    if (outcome.refused != core::Refusal::None)
        out.emplace_back(RefusalText(outcome.refused));
    return out;
}

bool SameWarning(const core::Warning& a, const core::Warning& b) {
    if (a.code != b.code)
        return false;
    return a.code != core::Code::RhOrder || (a.rhOa == b.rhOa && a.rhRa == b.rhRa);
}

std::string_view InputName(Input input) {
    return kInputFields[static_cast<std::size_t>(input)].name;
}

std::optional<Input> InputFromName(std::string_view name) {
    for (Input input : kInputs)
        if (EqualNoCase(name, InputName(input)))
            return input;
    return std::nullopt;
}

struct CaseRunner::State {
    State(hygrovex::_clsHygrovex& component, const Separators& s)
        : separators(s), wetBulbs(component) {}

    // The values as the fields would read them, in inch-pound units, or the
    // warning of the first field (in the window's reading order) that would
    // refuse its value.
    std::optional<core::Inputs> Read(const InputValues& values,
                                     const std::array<bool, kInputFieldCount>& inchPound,
                                     std::string& warning) const {
        core::Inputs in;
        for (const InputField* field : InputsInOrder(&InputField::readPosition)) {
            const std::size_t i = InputIndex(*field);
            const InputReading reading =
                inchPound[i] ? ReadInputNumber(*field, values[i], false)
                             : ReadInputNumber(*field, values[i], base.SIUnits, actualRatio[i]);
            // The value the field shows, rounded as it shows it or exact, is
            // the base case's own value: nothing was typed over it.
            const bool asShown =
                !inchPound[i] && (values[i] == shownNumber[i] || values[i] == exactNumber[i]);
            // An elevation's range is checked even when it is the one shown.
            if (asShown && field->kind != InputKind::Elevation) {
                in.*field->value = base.*field->value;
                continue;
            }
            if (!reading.Read()) {
                warning = reading.error;
                return std::nullopt;
            }
            in.*field->value = asShown ? base.*field->value : reading.value;
        }
        in.pressure = base.pressure;
        in.Patm = in.PressureAtSite();
        return in;
    }

    // The base case's own inputs (inch-pound), with its pressure.
    core::Inputs BaseInputs() const {
        core::Inputs in = base;
        in.Patm = in.PressureAtSite();
        return in;
    }

    Separators separators;
    ComponentWetBulbs wetBulbs;
    DesignCase base;
    std::vector<std::string> listed;
    std::string sized;
    std::string model;
    core::Rotor rotor;
    // The drops a depth without a correlation keeps: the base case's.
    core::KeptDrops kept;
    // Shown over standard volume for each volume input while actual volumes
    // are in force (the base case's streams); 1 otherwise.
    std::array<double, kInputFieldCount> actualRatio{};
    // What each of the base case's fields shows, in the units in force: the
    // number its text reads back as, and the exact value behind it. A row
    // giving either has typed nothing over the field, so the value is the
    // base case's own, whatever the units in force.
    std::array<double, kInputFieldCount> shownNumber{};
    std::array<double, kInputFieldCount> exactNumber{};
    // The case of the last valid run.
    DesignCase current;
};

CaseRunner::CaseRunner(const DesignCase& base, hygrovex::_clsHygrovex& component,
                       Separators separators)
    : state_(std::make_unique<State>(component, separators)) {
    State& s = *state_;
    s.base = base;
    s.base.FrostMsgDue = false;
    s.base.ListBusy = false;
    s.kept = {base.DPs, base.DPr};
    for (const InputField& field : kInputFields)
        s.actualRatio[InputIndex(field)] =
            field.kind == InputKind::Volume && base.AcfmUnits
                ? ActualVolumeRatio(base, base.*field.streamT, base.*field.streamW)
                : 1.0;

    const bool si = base.SIUnits;
    for (const InputField& field : kInputFields) {
        s.shownNumber[InputIndex(field)] = ShownInputNumber(base, field, si);
        s.exactNumber[InputIndex(field)] = ShownInputValue(base, field, si);
    }

    // The automatic sizing of the base inputs, as a Calc of them would make
    // it; a run that would give no results sizes nothing.
    const core::Selection selection = core::SelectRotor(s.base.Rotors, s.base.Vsa, s.base.Sizing());
    if (const std::optional<core::Rotor> rotor = core::FindRotor(s.base.Rotors, selection.model)) {
        core::Inputs inputs = s.BaseInputs();
        if (selection.forcedVolume)
            inputs.Vsa = inputs.Vra = *selection.forcedVolume;
        if (core::Run(inputs, *rotor, s.wetBulbs, s.kept).Valid()) {
            s.listed = selection.listed;
            s.sized = selection.model;
        }
    }
    if (s.sized.empty() && !base.Rotors.empty()) {
        // Inputs the model cannot take: the base case's own model, else the
        // catalogue's first.
        s.sized = UseModel(base.ModelName) ? base.ModelName : base.Rotors.front().name;
    }
    if (!UseModel(s.sized)) {
        // No catalogue: every run fails as a Calc would.
        s.current = s.base;
        s.rotor = s.base.SelectedRotor();
    }
}

CaseRunner::~CaseRunner() = default;

const std::vector<std::string>& CaseRunner::ListedModels() const {
    return state_->listed;
}

const std::string& CaseRunner::SizedModel() const {
    return state_->sized;
}

std::vector<std::string> CaseRunner::CatalogueModels() const {
    std::vector<std::string> out;
    for (const core::CatalogueRow& row : state_->base.Rotors)
        out.push_back(row.name);
    return out;
}

bool CaseRunner::UseModel(const std::string& name) {
    State& s = *state_;
    const std::optional<core::Rotor> rotor = core::FindRotor(s.base.Rotors, name);
    if (name.empty() || !rotor)
        return false;
    s.model = name;
    s.rotor = *rotor;
    // The base case with the model picked, as after a pick in the list.
    s.current = s.base;
    s.current.ModelName = rotor->name;
    s.current.Area = rotor->area;
    s.current.Depth = rotor->depth;
    s.current.SelMode = SelectionMode::UseListSelection;
    return true;
}

const std::string& CaseRunner::Model() const {
    return state_->model;
}

double CaseRunner::BasePressure() const {
    return state_->BaseInputs().Patm;
}

const DesignCase& CaseRunner::Base() const {
    return state_->base;
}

const Separators& CaseRunner::NumberSeparators() const {
    return state_->separators;
}

InputValues CaseRunner::BaseInputs() const {
    const DesignCase& c = state_->base;
    InputValues values{};
    for (Input input : kInputs)
        values[static_cast<std::size_t>(input)] = ShownInputValue(c, FieldOf(input), c.SIUnits);
    return values;
}

RunOutcome CaseRunner::Run(const InputValues& values) {
    return RunRead(values, false);
}

RunOutcome CaseRunner::RunAgain(const InputValues& values) {
    return RunRead(values, true);
}

RunOutcome CaseRunner::Run(const InputValues& values,
                           const std::array<bool, kInputFieldCount>& inchPound) {
    return RunRead(values, false, inchPound);
}

RunOutcome CaseRunner::RunRead(const InputValues& values, bool temperaturesAsShown,
                               const std::array<bool, kInputFieldCount>& inchPound) {
    State& s = *state_;
    std::string warning;
    std::optional<core::Inputs> inputs = s.Read(values, inchPound, warning);
    if (!inputs) {
        RunOutcome outcome;
        outcome.fieldError = std::move(warning);
        return outcome;
    }
    if (temperaturesAsShown)
        for (const InputField& field : kInputFields)
            if (field.kind == InputKind::Temperature || field.kind == InputKind::Moisture)
                (*inputs).*field.value = s.current.*field.value;
    return RunInchPound(*inputs);
}

RunOutcome CaseRunner::RunInchPound(const core::Inputs& inputs) {
    State& s = *state_;
    RunOutcome outcome;
    const core::Outcome run = core::Run(inputs, s.rotor, s.wetBulbs, s.kept);
    outcome.warnings = run.warnings;
    outcome.corrected = run.Corrected();
    for (const core::Correction& c : run.corrections)
        outcome.limits.push_back(c.limit);
    outcome.valid = run.Valid();
    if (!outcome.valid) {
        outcome.refused = run.refused;
        return outcome;
    }
    DesignCase& c = s.current;
    static_cast<core::State&>(c) = run.state;
    c.PrevModel = c.ModelName;
    c.ModelCaption = c.CondS >= core::kCondensateShown
                         ? std::string(text::kParametersExceeded)
                         : std::string(text::kModelPrefix) + c.ModelName;
    return outcome;
}

const DesignCase& CaseRunner::Case() const {
    return state_->current;
}

std::string CaseRunner::Shown(Control control) const {
    const State& s = *state_;
    const DesignCase& c = s.current;
    for (const ControlText& t : ResultTexts(c, s.separators, c.SIUnits))
        if (t.control == control)
            return t.text;
    for (const ControlText& t : InputFieldTexts(c, s.separators, c.SIUnits))
        if (t.control == control)
            return t.text;
    for (const ControlText& t : UnitCaptionTexts(c))
        if (t.control == control)
            return t.text;
    return {};
}

} // namespace kestrix::analysis
