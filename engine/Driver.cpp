// The calculation driver: reads the seven fields into the design case, runs
// the input checks, the exchange model and the frost check, then the display.
#include "MoistAir.h"
#include "RotorForm.h"
#include "Texts.h"
#include "Units.h"

#include <common/NumberText.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <type_traits>

namespace kestrix {

bool RotorForm::ReadVolumeField(const InputField& field, const VolumeShown& shown, double& scfm) {
    const std::string text = port_.Text(field.control);
    // The field holds actual volumes while they are in force, and also right
    // after Air Flow Units switched back to standard, until the display
    // rewrites it.
    const bool actualShown = case_.AcfmUnits || shown.actualRatio != 1.0;
    if (actualShown && !shown.text.empty() && text == shown.text) {
        // Unchanged since the display wrote it: the standard volume it showed,
        // so repeated runs in actual units do not drift the volume.
        scfm = shown.standard;
        return true;
    }
    const InputReading reading = ReadInputNumber(
        field, common::ParseNumberText(text, port_.DecimalPoint(), port_.GroupSeparator()),
        case_.SIUnits, actualShown ? shown.actualRatio : 1.0);
    if (!reading.Read())
        return FieldRefused(reading.error);
    scfm = reading.value;
    return true;
}

bool RotorForm::FieldRefused(const std::string& warning) {
    FieldError = warning;
    port_.MessageBox(text::kWarningTitle, FieldError, MessageIcon::Exclamation);
    return false;
}

std::optional<double> RotorForm::ShownValue(Control control, const std::string& text) const {
    const InputField* field = FindInputField(control);
    if (!field)
        return std::nullopt;
    const FieldShown& shown = fieldsShown_[InputIndex(*field)];
    if (!shown.written || shown.si != case_.SIUnits || shown.text != text)
        return std::nullopt;
    return shown.value;
}

bool RotorForm::ReadFields() {
    FieldError.clear();
    // Read in the window's order; nothing is stored unless all seven are good.
    double values[kInputFieldCount] = {};
    for (const InputField* field : InputsInOrder(&InputField::readPosition)) {
        const std::size_t index = InputIndex(*field);
        if (field->kind == InputKind::Volume) {
            if (!ReadVolumeField(*field, volumesShown_[index], values[index]))
                return false;
            continue;
        }
        // The exact value the display wrote, else the number typed, checked
        // and in inch-pound units.
        const std::string text = port_.Text(field->control);
        const std::optional<double> shown = ShownValue(field->control, text);
        const std::optional<double> typed =
            common::ParseNumberText(text, port_.DecimalPoint(), port_.GroupSeparator());
        const InputReading reading = ReadInputNumber(*field, typed, case_.SIUnits);
        // An elevation's range is checked on the text even when it is the one shown.
        if (shown && field->kind != InputKind::Elevation) {
            values[index] = *shown;
            continue;
        }
        if (!reading.Read())
            return FieldRefused(reading.error);
        values[index] = shown ? *shown : reading.value;
    }
    DesignCase& c = case_;
    for (const InputField& field : kInputFields)
        c.*field.value = values[InputIndex(field)];
    // The pressure of the elevation just read, so a run after an elevation
    // change already works at the new site.
    c.Patm = PressureAtElevation(c.Elev);
    return true;
}

bool RotorForm::ResultsFinite() const {
    bool finite = true;
    ForEachCalculationMember(
        [&finite]<class T>(const char*, const T& v) {
            if constexpr (std::is_same_v<T, double>)
                finite = finite && std::isfinite(v);
        },
        case_);
    return finite;
}

bool RotorForm::RunCalc() {
    // Kept to put back should the inputs carry the model outside finite
    // numbers. A run never changes the catalogue, so the case's scalar members
    // are enough; they go into storage kept from run to run, one per level,
    // since the model list's handler may start a run inside a run.
    const auto copy = [](const char*, auto& to, const auto& from) { to = from; };
    if (rollback_.size() <= static_cast<std::size_t>(calcDepth_))
        rollback_.emplace_back();
    DesignCase& before = rollback_[static_cast<std::size_t>(calcDepth_)];
    ForEachCaseMember(copy, before, case_);
    ++calcDepth_;
    struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{calcDepth_};

    if (!ReadFields()) {
        ChangeStatus();
        return false;
    }
    const auto volumesBefore = volumesShown_;
    satSearchWarned_ = false;
    CheckLimits();
    RotorModel();
    FrostCheck();
    // A run the model cannot carry is never shown, printed or copied: the
    // previous results stay, marked stale, and the user is told why.
    core::Refusal refusal = core::Guard(case_);
    if (refusal == core::Refusal::None && !ResultsFinite())
        refusal = core::Refusal::NotFinite;
    if (refusal != core::Refusal::None) {
        ForEachCaseMember(copy, case_, before);
        volumesShown_ = volumesBefore;
        OpenedModel.clear();
        port_.MessageBox(text::kWarningTitle, RefusalText(refusal), MessageIcon::Exclamation);
        ChangeStatus();
        return false;
    }
    ShowResults();
    ReportOpenedModel();
    return true;
}

void RotorForm::ReportOpenedModel() {
    if (OpenedModel.empty())
        return;
    const std::string saved = std::move(OpenedModel);
    OpenedModel.clear();
    const DesignCase& c = case_;
    if (c.ModelName == saved)
        return;
    const bool inCatalogue = core::FindRotor(c.Rotors, saved).has_value();
    port_.MessageBox(
        text::kWarningTitle,
        text::kSavedModel1 + saved +
            (inCatalogue ? text::kSavedModelOutsideWindow : text::kSavedModelNotInCatalogue) +
            c.ModelName + text::kSavedModel2,
        MessageIcon::Exclamation);
}

void RotorForm::ShowResults() {
    DesignCase& c = case_;
    c.VelChanged = c.VelS != c.VelPrev;
    c.VelPrev = c.VelS;
    UnitLabels();
    if (c.SIUnits) {
        FillTextSI();
        FillCaptionsSI();
    } else {
        FillText();
        FillCaptions();
    }
    VelCheckMsg();
}

} // namespace kestrix
