// The display procedures of the main window: unit captions, input fields and
// result labels written through the port, from the texts of DisplayTexts.
#include "DisplayTexts.h"
#include "ResultTable.h"
#include "RotorForm.h"
#include "Texts.h"

namespace kestrix {

namespace {

DesignCase WithUnits(bool si, bool acfm) {
    DesignCase c;
    c.SIUnits = si;
    c.AcfmUnits = acfm;
    return c;
}

Separators PortSeparators(const FormPort& port) {
    return {port.DecimalPoint(), port.GroupSeparator()};
}

} // namespace

void RotorForm::UnitLabels() {
    // Four fixed sets of captions; built once, written at every display.
    static const std::vector<ControlText> sets[2][2] = {
        {UnitCaptionTexts(WithUnits(false, false)), UnitCaptionTexts(WithUnits(false, true))},
        {UnitCaptionTexts(WithUnits(true, false)), UnitCaptionTexts(WithUnits(true, true))}};
    for (const ControlText& t : sets[Case().SIUnits ? 1 : 0][Case().AcfmUnits ? 1 : 0])
        port_.SetText(t.control, t.text);
}

void RotorForm::WriteVolumeField(Control control, VolumeShown& shown, double standard,
                                 double actualRatio) {
    shown.standard = standard;
    shown.actualRatio = actualRatio;
    shown.text = port_.Text(control);
}

void RotorForm::WriteInputFields(bool si) {
    writingFields_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{writingFields_};
    // As InputFieldTexts gives them, written one by one.
    const Separators separators = PortSeparators(port_);
    port_.SetText(ctl::txtTitle, Case().Title);
    for (const InputField* field : InputsInOrder(&InputField::writePosition))
        port_.SetText(field->control, InputFieldText(Case(), *field, separators, si));
    // The exact values behind the rounded texts just written; a volume
    // field also keeps the actual-volume ratio it was shown at.
    const DesignCase& c = Case();
    for (const InputField& field : kInputFields) {
        const std::size_t index = InputIndex(field);
        if (field.kind == InputKind::Volume)
            WriteVolumeField(field.control, volumesShown_[index], c.*field.value,
                             c.AcfmUnits ? ActualVolumeRatio(c, c.*field.streamT, c.*field.streamW)
                                         : 1.0);
        else
            fieldsShown_[index] = {port_.Text(field.control), c.*field.value, si, true};
    }
}

void RotorForm::FillText() {
    WriteInputFields(false);
}

void RotorForm::FillTextSI() {
    WriteInputFields(true);
}

void RotorForm::WriteResults(bool si) {
    // As ResultTexts gives them, written one by one.
    const Separators separators = PortSeparators(port_);
    port_.SetText(ctl::fmeHeat, HeatCaption(si));
    for (const ResultInfo& row : kResults)
        if (row.label)
            port_.SetText(*row.label, ResultText(Case(), row.result, separators, si));
    port_.SetText(ctl::sbrStatus_Panel3, Case().ModelCaption);
    port_.SetVisible("lblFrost", Case().Frost == 1);
    // The shown results are current again.
    port_.SetEnabled("CmdCalc", false);
    port_.SetBackColor("CmdCalc", FormPort::kButtonFace);
    port_.ResultsShown();
}

void RotorForm::FillCaptions() {
    WriteResults(false);
}

void RotorForm::FillCaptionsSI() {
    WriteResults(true);
}

void RotorForm::VelCheckMsg() {
    if (Case().VelChanged && Case().VelS > 800)
        port_.MessageBox(text::kWarningTitle, text::kExcessiveVelocity, MessageIcon::Exclamation);
    Case().VelChanged = false;
}

} // namespace kestrix
