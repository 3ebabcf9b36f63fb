// The main window's logic: load step, change tracking, the Calc command, the
// model list's selection handler, opening a project and switching units.
#include "RotorForm.h"

#include "Catalogue.h"
#include "OutcomeTexts.h"
#include "ProjectRecord.h"
#include "Texts.h"

#include <common/NumberText.h>

namespace kestrix {

namespace {

constexpr std::uint32_t kYellow = 0xFFFF00;

} // namespace

RotorForm::RotorForm(FormPort& port, hygrovex::_clsHygrovex& component)
    : port_(port), component_(component) {
    design_.SetEvents(this);
}

RotorForm::RotorForm(const RotorForm& other)
    : FormEvents(other), DesignEvents(other), ElevChanged(other.ElevChanged),
      FieldError(other.FieldError), CatalogueFile(other.CatalogueFile),
      SeedCalculator(other.SeedCalculator), port_(other.port_), component_(other.component_),
      design_(other.design_), volumesShown_(other.volumesShown_), fieldsShown_(other.fieldsShown_) {
    // The copied design runs on this form's wet-bulb source and tells this form.
    design_.Rebind(wetBulbs_);
    design_.SetEvents(this);
}

bool RotorForm::Form_Load(const StartupSettings& settings, const std::string& catalogueDir) {
    DesignCase& c = Case();
    c.SIUnits = settings.SIUnits;
    UnitLabels();

    design_.SetSeparators({port_.DecimalPoint(), port_.GroupSeparator()});
    design_.LoadStartValues(settings.SIUnits, false);
    c.ModelCaption = text::kInitialModelCaption;

    // These writes run the fields' change handlers.
    if (c.SIUnits)
        FillTextSI();
    else
        FillText();

    if (SeedCalculator) {
        SeedCalculator();
    } else {
        const CalculatorSeed seed = CalculatorSeeds(c.SIUnits);
        port_.SetText("txtM", common::PlainNumberText(seed.moisture));
        port_.SetText("txtT", common::PlainNumberText(seed.temperature));
    }

    c.AcfmUnits = settings.AcfmUnits;
    c.SelMode = SelectionMode::SizeAutomatically;
    if (!LoadCatalogue(catalogueDir))
        return false;
    RunCalc();
    // The load step's own write of "0" into the elevation field is no change
    // the user made: the first Calc shows no elevation warning.
    ElevChanged = false;
    return true;
}

bool RotorForm::LoadCatalogue(const std::string& catalogueDir) {
    const std::string path = CataloguePath(CatalogueFile, catalogueDir);
    CatalogueReading reading = ReadCatalogueFile(path);
    if (!reading.error.empty()) {
        port_.MessageBox(text::kErrorTitle, "Rotor catalogue " + path + ": " + reading.error,
                         MessageIcon::Critical);
        return false;
    }
    design_.SetCatalogue(std::move(reading.rows));
    return true;
}

void RotorForm::ChangeStatus() {
    port_.SetText("sbrStatus.Panel3", text::kRequiresCalculation);
    port_.SetEnabled("CmdCalc", true);
    port_.SetBackColor("CmdCalc", kYellow);
}

void RotorForm::TextChanged(Control control) {
    const InputField* field = FindInputField(control);
    if (!field)
        return;
    if (field->kind == InputKind::Elevation && !writingFields_) {
        // Only an elevation the user typed (or pasted) asks for the warning;
        // the display rewriting the same elevation in other units does not.
        ElevChanged = true;
    } else if (field->kind == InputKind::Volume) {
        // Size the rotor automatically at the next run.
        design_.FieldTextChanged(*field, port_.Text(control));
    }
    ChangeStatus();
}

void RotorForm::ListClicked(Control control) {
    // The design's own selections, while it runs, are already recorded.
    if (control != "lstRotor" || runDepth_ > 0)
        return;
    if (design_.SelectListEntry(port_.ListIndex(control))) {
        RunCalc();
        return;
    }
    // A user's pick right after an automatic sizing is recorded without a
    // run: the results shown are of another model until the next Calc.
    if (port_.ListIndex(control) >= 0)
        ChangeStatus();
}

void RotorForm::StoreProject(const ProjectRecord& record) {
    design_.Open(record);
    port_.SetText("lblTitle", Case().Title);
}

bool RotorForm::ApplyMainUnits(bool si, const CalculatorUnitSteps& calculator) {
    Case().SIUnits = si;
    UnitLabels();
    if (si) {
        FillCaptionsSI();
        FillTextSI();
    } else {
        FillCaptions();
        FillText();
    }
    if (calculator.reset)
        calculator.reset(si);
    const bool calculated = RunCalc();
    if (calculator.run)
        calculator.run();
    return calculated;
}

void RotorForm::CmdCalc_Click() {
    // A run that could not read the fields has already said why; the elevation
    // warning waits for the run that uses the new elevation.
    ++runDepth_;
    const bool calculated = design_.Calc(FieldReader(), ElevChanged);
    --runDepth_;
    if (!calculated)
        ChangeStatus();
}

} // namespace kestrix
