// The calculation driver: reads the seven fields into numbers, runs them
// through the design and shows what the design tells as it tells it.
#include "DisplayTexts.h"
#include "OutcomeTexts.h"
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
    const DesignCase& c = Case();
    const bool actualShown = c.AcfmUnits || shown.actualRatio != 1.0;
    if (!shown.text.empty() && text == shown.text) {
        // Unchanged since the display wrote it: the exact standard volume
        // behind the rounded text, so neither repeated runs nor a switch of
        // units or of the volume basis moves the volume.
        scfm = shown.standard;
        return true;
    }
    const InputReading reading = ReadInputNumber(
        field, common::ParseNumberText(text, port_.DecimalPoint(), port_.GroupSeparator()),
        c.SIUnits, actualShown ? shown.actualRatio : 1.0);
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
    if (!shown.written || shown.si != Case().SIUnits || shown.text != text)
        return std::nullopt;
    return shown.value;
}

std::optional<core::Inputs> RotorForm::ReadInputs() {
    FieldError.clear();
    // Read in the window's order; nothing is used unless all seven are good.
    const DesignCase& c = Case();
    core::Inputs in = c;
    for (const InputField* field : InputsInOrder(&InputField::readPosition)) {
        const std::size_t index = InputIndex(*field);
        if (field->kind == InputKind::Volume) {
            if (!ReadVolumeField(*field, volumesShown_[index], in.*field->value))
                return std::nullopt;
            continue;
        }
        // The exact value the display wrote, else the number typed, checked
        // and in inch-pound units.
        const std::string text = port_.Text(field->control);
        const std::optional<double> shown = ShownValue(field->control, text);
        // An elevation's range is checked on the text even when it is the one shown.
        if (shown && field->kind != InputKind::Elevation) {
            in.*field->value = *shown;
            continue;
        }
        const std::optional<double> typed =
            common::ParseNumberText(text, port_.DecimalPoint(), port_.GroupSeparator());
        const InputReading reading = ReadInputNumber(*field, typed, c.SIUnits);
        if (!reading.Read()) {
            FieldRefused(reading.error);
            return std::nullopt;
        }
        in.*field->value = shown ? *shown : reading.value;
    }
    return in;
}

InputReader RotorForm::FieldReader() {
    return [this] { return ReadInputs(); };
}

void RotorForm::EnterInputs(const std::vector<std::pair<const InputField*, double>>& values) {
    const Separators separators{port_.DecimalPoint(), port_.GroupSeparator()};
    const bool si = Case().SIUnits;
    for (const auto& [field, value] : values) {
        DesignCase shown = Case();
        shown.*field->value = value;
        const std::size_t index = InputIndex(*field);
        port_.SetText(field->control, InputFieldText(shown, *field, separators, si));
        if (field->kind == InputKind::Volume)
            WriteVolumeField(field->control, volumesShown_[index], value,
                             shown.AcfmUnits ? ActualVolumeRatio(shown, shown.*field->streamT,
                                                                 shown.*field->streamW)
                                             : 1.0);
        else
            fieldsShown_[index] = {port_.Text(field->control), value, si, true};
    }
    // The moistures entered with an elevation are at its pressure already.
    for (const auto& entered : values)
        if (entered.first->kind == InputKind::Elevation)
            ElevChanged = false;
}

bool RotorForm::RunCalc() {
    ++runDepth_;
    const Design::RunResult result = design_.Run(FieldReader());
    --runDepth_;
    if (result == Design::RunResult::Current)
        return true;
    ChangeStatus();
    return false;
}

void RotorForm::RunStarts() {
    volumesBeforeRun_ = volumesShown_;
}

void RotorForm::Tell(const Notice& notice) {
    // A refused run puts the case back; the volumes it showed go with it.
    if (notice.kind == Notice::Kind::Refusal)
        volumesShown_ = volumesBeforeRun_;
    const NoticeWords words = NoticeMessage(notice, {port_.DecimalPoint(), port_.GroupSeparator()});
    port_.MessageBox(words.title, words.text, words.icon, words.helpFile, words.helpTopic);
}

void RotorForm::ListFilled() {
    const ModelList& list = design_.List();
    port_.ListClear(ctl::lstRotor);
    for (const std::string& entry : list.entries)
        port_.ListAdd(ctl::lstRotor, entry);
    port_.SetListIndex(ctl::lstRotor, list.selected);
}

void RotorForm::CondensateShown(bool shown) {
    port_.SetVisible("lblWsaCondensed", false);
    if (shown)
        port_.SetText("lblWeaCondensed",
                      CondensateText(Case(), {port_.DecimalPoint(), port_.GroupSeparator()}));
    port_.SetVisible("lblWeaCondensed", shown);
    port_.SetVisible("lblCondensate", shown);
}

void RotorForm::FrostShown() {
    port_.SetVisible("lblWeaCondensed", false);
    port_.SetVisible("lblCondensate", false);
}

void RotorForm::Show() {
    const DesignCase& c = Case();
    UnitLabels();
    if (c.SIUnits) {
        FillTextSI();
        FillCaptionsSI();
    } else {
        FillText();
        FillCaptions();
    }
}

void RotorForm::ShowResults() {
    DesignCase& c = Case();
    c.VelChanged = c.VelS != c.VelPrev;
    c.VelPrev = c.VelS;
    Show();
    VelCheckMsg();
}

} // namespace kestrix
