// A design run step by step, as the window's Calc runs it: the limits, the
// sizing or the list's model, the model with its warnings, the frost check,
// the guard, and the display's bookkeeping of the face velocity.
#include "Design.h"

#include "Controls.h"
#include "DisplayTexts.h"
#include "InputReading.h"
#include "ProjectRecord.h"
#include "Texts.h"

#include <common/NumberText.h>

#include <cmath>
#include <type_traits>

namespace kestrix {

namespace {

const auto kCopy = [](const char*, auto& to, const auto& from) { to = from; };

} // namespace

Design::Design(core::WetBulbSource& wetBulbs) : wetBulbs_(&wetBulbs) {}

void Design::LoadStartValues(bool si, bool acfm) {
    DesignCase& c = case_;
    c.SIUnits = si;
    c.Vsa = 600;
    c.Vra = 600;
    c.Voa = 600;
    c.Wra = 65;
    c.Tra = 75;
    c.Woa = 51.8;
    c.Toa = 50;
    c.Elev = 0;
    c.VelChanged = true;
    c.AcfmUnits = acfm;
    c.SelMode = SelectionMode::SizeAutomatically;
    WriteFields();
}

void Design::SetUnits(bool si) {
    case_.SIUnits = si;
    WriteFields();
}

void Design::FieldTextChanged(const InputField& field, const std::string& text) {
    if (field.kind != InputKind::Volume)
        return;
    case_.SelMode = SelectionMode::SizeAutomatically;
    volumeTexts_[InputIndex(field)] = text;
}

void Design::VolumeGiven(const InputField& field) {
    FieldTextChanged(field, std::string());
}

void Design::WriteFields() {
    for (const InputField& field : kInputFields) {
        if (field.kind != InputKind::Volume)
            continue;
        std::string text = InputFieldText(case_, field, separators_, case_.SIUnits);
        if (text != volumeTexts_[InputIndex(field)])
            FieldTextChanged(field, text);
    }
}

void Design::SetCatalogue(core::Catalogue rows) {
    case_.Rotors = std::move(rows);
    case_.RowCount = static_cast<std::int16_t>(case_.Rotors.size());
}

void Design::Open(const ProjectRecord& record) {
    StoreRecord(record, case_);
    case_.SelMode = SelectionMode::SizeAutomatically;
    OpenedModel = record.SavedModel;
}

// ---- Reading the inputs back ------------------------------------------------

std::optional<core::Inputs> Design::ShownInputs(std::string* warning) const {
    const DesignCase& c = case_;
    // Every field still holds what the display wrote, so each reads back as
    // the exact value behind its text; only the elevation is checked for its
    // range, as the field checks the number it shows.
    core::Inputs in = c;
    for (const InputField* field : InputsInOrder(&InputField::readPosition)) {
        if (field->kind != InputKind::Elevation)
            continue;
        const InputReading reading =
            ReadInputNumber(*field, ShownInputNumber(c, *field, c.SIUnits), c.SIUnits);
        if (!reading.Read()) {
            if (warning)
                *warning = reading.error;
            return std::nullopt;
        }
    }
    in.Patm = in.PressureAtSite();
    return in;
}

InputReader Design::ShownReader() {
    return [this] { return ShownInputs(); };
}

InputReader Design::Given(const core::Inputs& inputs) {
    return [this, inputs, first = true]() mutable -> std::optional<core::Inputs> {
        if (!first)
            return ShownInputs();
        first = false;
        return inputs;
    };
}

// ---- The Calc command and one run ---------------------------------------------

bool Design::Calc(const InputReader& read, bool& elevationChanged) {
    case_.FrostMsgDue = true;
    // A run that could not read its inputs has already said why; the
    // elevation notice waits for the run that uses the new elevation.
    if (Run(read) != RunResult::Current)
        return false;
    // At sea level the moistures need no second look.
    if (!elevationChanged || case_.Elev == 0) {
        elevationChanged = false;
        return true;
    }
    Tell(Notice::Of(Notice::Kind::Elevation));
    elevationChanged = false;
    return Run(read) == RunResult::Current;
}

bool Design::Calc(const core::Inputs& inputs, bool elevationChanged) {
    return Calc(Given(inputs), elevationChanged);
}

Design::RunResult Design::Run(const core::Inputs& inputs) {
    return Run(Given(inputs));
}

bool Design::ResultsFinite() const {
    bool finite = true;
    ForEachCalculationMember(
        [&finite]<class T>(const char*, const T& v) {
            if constexpr (std::is_same_v<T, double>)
                finite = finite && std::isfinite(v);
        },
        case_);
    return finite;
}

Design::RunResult Design::Run(const InputReader& read) {
    const std::optional<core::Inputs> inputs = read();
    if (!inputs)
        return RunResult::Unread;
    // Kept to put back should the run give results that cannot stand. A run
    // never changes the catalogue, so the scalar members are enough.
    ForEachCaseMember(kCopy, before_, case_);
    if (events_)
        events_->RunStarts();
    DesignCase& c = case_;
    static_cast<core::Inputs&>(c) = *inputs;
    c.Patm = c.PressureAtSite();

    satSearchWarned_ = false;
    // The run's steps (core::RunSteps) with the window's between them: the
    // limits told at once, the sizing before the model, the model's notices
    // and the frost check's.
    struct DesignSteps {
        Design& d;
        core::Report limits, model;
        core::Report& LimitsReport() { return limits; }
        void Limited(const core::Report& r) { d.Tell(r); }
        core::Rotor ChooseRotor() { return d.ChooseRotor(); }
        core::Report& ModelReport() {
            model.saturationWarned = d.satSearchWarned_;
            return model;
        }
        void Modelled(const core::Report& r) { d.Modelled(r); }
        void FrostChecked() { d.FrostCheck(); }
    } steps{*this, {}, {}};
    // A run the model cannot carry is never shown: the previous results stay,
    // and the user is told why.
    core::Refusal refusal = core::RunSteps(c, *wetBulbs_, steps);
    if (refusal == core::Refusal::None && !ResultsFinite())
        refusal = core::Refusal::NotFinite;
    if (refusal != core::Refusal::None) {
        ForEachCaseMember(kCopy, case_, before_);
        OpenedModel.clear();
        Tell(Notice::Of(refusal));
        return RunResult::Refused;
    }
    Shown();
    ReportOpenedModel();
    return RunResult::Current;
}

void Design::Shown() {
    DesignCase& c = case_;
    c.VelChanged = c.VelS != c.VelPrev;
    c.VelPrev = c.VelS;
    WriteFields();
    if (events_)
        events_->Show();
    if (c.VelChanged && c.VelS > core::kVelocityWarning)
        Tell(Notice::Of(core::Code::ExcessiveVelocity));
    c.VelChanged = false;
}

void Design::ReportOpenedModel() {
    if (OpenedModel.empty())
        return;
    Notice notice = Notice::Of(Notice::Kind::SavedModel);
    notice.savedModel = std::move(OpenedModel);
    OpenedModel.clear();
    if (case_.ModelName == notice.savedModel)
        return;
    notice.savedInCatalogue = core::FindRotor(case_.Rotors, notice.savedModel).has_value();
    notice.usedModel = case_.ModelName;
    Tell(notice);
}

void Design::Tell(const core::Report& report) {
    for (const core::Warning& warning : report.warnings)
        Tell(Notice::Of(warning));
}

void Design::Tell(const Notice& notice) {
    if (events_)
        events_->Tell(notice);
}

// ---- The model list -----------------------------------------------------------

bool Design::SelectListEntry(int index) {
    // A list that lost its selection has no model to use.
    if (index < 0 || index >= static_cast<int>(list_.entries.size()))
        return false;
    list_.selected = index;
    case_.SelMode = SelectionMode::UseListSelection;
    // The engine's own selection only records the choice, and so does a
    // user's pick right after an automatic sizing.
    return !case_.ListBusy;
}

std::optional<Design::RunResult> Design::Pick(int index, const InputReader& read) {
    if (!SelectListEntry(index))
        return std::nullopt;
    return Run(read);
}

// ---- Sizing and the model -------------------------------------------------------

void Design::RotorModel() {
    // The nested run of a no-match fallback: the rotor and the model, as a
    // whole run has them.
    const core::Rotor rotor = ChooseRotor();
    core::Report report;
    report.saturationWarned = satSearchWarned_;
    core::ExchangeModel(case_, rotor, *wetBulbs_, report);
    Modelled(report);
}

core::Rotor Design::ChooseRotor() {
    DesignCase& c = case_;
    c.VelMin = core::kVelocityMin;
    c.VelMax = core::kVelocityMax;
    c.ListBusy = false;
    // May run a complete nested model run (a no-match fallback); what follows
    // reads the design case as the selection left it.
    SelectRotor();
    return c.SelectedRotor();
}

void Design::Modelled(const core::Report& report) {
    DesignCase& c = case_;
    satSearchWarned_ = report.saturationWarned;
    Tell(report);
    if (events_)
        events_->CondensateShown(c.CondE >= core::kCondensateShown);
    c.PrevModel = c.ModelName;
    c.ModelCaption = c.CondS >= core::kCondensateShown
                         ? std::string(text::kParametersExceeded)
                         : std::string(text::kModelPrefix) + c.ModelName;
}

void Design::SelectRotor() {
    if (case_.SelMode == SelectionMode::SizeAutomatically)
        SizeRotor();
    if (case_.SelMode == SelectionMode::UseListSelection)
        UseListRotor();
}

void Design::SizeRotor() {
    DesignCase& c = case_;
    core::SelectionState state = c.Sizing();
    state.openedModel = OpenedModel;
    const core::Sizing sizing = core::SizeRotor(c.Rotors, c.Vsa, state, c.VelMin, c.VelMax);
    if (sizing.kind == core::SizingKind::NoCatalogue)
        return;
    c.AreaLo = sizing.areaLo;
    c.MinRow = static_cast<std::int16_t>(sizing.minRow);
    c.AreaHi = sizing.areaHi;
    c.MaxRow = static_cast<std::int16_t>(sizing.maxRow);
    switch (sizing.kind) {
    case core::SizingKind::ForcedLargest:
        Tell(Notice::Of(core::Code::NoMatchMax));
        c.MaxVol = sizing.forcedVolume;
        ForceRotor(sizing);
        return;
    case core::SizingKind::ForcedSmallest:
        Tell(Notice::Of(core::Code::NoMatchMin));
        c.MinVol = sizing.forcedVolume;
        ForceRotor(sizing);
        return;
    default:
        break;
    }
    list_.entries = sizing.listed;
    list_.selected = -1;
    if (sizing.kind == core::SizingKind::NearestOutside)
        Tell(Notice::Of(core::Code::NoModelInWindow));
    c.ModelName = sizing.modelName;
    c.ListPick = static_cast<std::int16_t>(sizing.pick);
    c.ListBusy = true;
    // Selecting the entry runs the list's handler, which only records the
    // choice while the list is busy.
    SelectListEntry(c.ListPick);
    if (events_)
        events_->ListFilled();
    UseListRotor();
}

void Design::UseListRotor() {
    const int index = list_.selected;
    if (index < 0 || index >= static_cast<int>(list_.entries.size()))
        return;
    if (const std::optional<core::Rotor> rotor =
            core::FindRotor(case_.Rotors, list_.entries[static_cast<std::size_t>(index)])) {
        case_.ModelName = rotor->name;
        case_.Area = rotor->area;
        case_.Depth = rotor->depth;
    }
}

// Both no-match fallbacks: force both volumes to the row's limit, make that row
// the list's only entry and run the model inside the current one, so the
// outer run completes with the same values.
void Design::ForceRotor(const core::Sizing& sizing) {
    DesignCase& c = case_;
    const core::CatalogueRow& row = c.Rotors[static_cast<std::size_t>(sizing.forcedRow)];
    c.Vsa = sizing.forcedVolume;
    c.Vra = sizing.forcedVolume;
    c.ModelName = row.name;
    c.Area = row.area;
    c.Depth = static_cast<std::int16_t>(std::lround(row.depth));
    list_.entries = {c.ModelName};
    list_.selected = -1;
    c.ListBusy = true;
    SelectListEntry(0);
    if (events_)
        events_->ListFilled();
    RotorModel();
    Shown();
}

void Design::FrostCheck() {
    DesignCase& c = case_;
    core::FrostCheck(c);
    if (c.Frost != 1)
        return;
    if (events_)
        events_->FrostShown();
    if (c.FrostMsgDue) {
        Tell(Notice::Of(core::Code::Icing));
        c.FrostMsgDue = false;
    }
}

} // namespace kestrix
