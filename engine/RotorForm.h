// The behaviour of the main window frmRotor without any widget: its load step,
// change tracking, the Calc command, the model list's selection handler and the
// display procedures. It reads its fields into numbers, runs them through the
// design (Design.h) and shows what the design tells: message boxes, the model
// list, labels. It reaches the controls only through a FormPort, so the Qt
// window and the tests run exactly the same steps.
#pragma once

#include "ComponentWetBulbs.h"
#include "Design.h"
#include "DesignCase.h"
#include "FormPort.h"
#include "InputReading.h"
#include "Texts.h"

#include <array>
#include <functional>
#include <optional>
#include <string>

namespace hygrovex {
class _clsHygrovex;
}

namespace kestrix {

// The values of the per-user settings store that the load step reads.
struct StartupSettings {
    bool SIUnits = false;
    bool AcfmUnits = false;
};

struct ProjectRecord;

// What the load step writes into the moisture calculator's boxes: a dry bulb
// and a wet bulb (°F in IP, °C in SI).
struct CalculatorSeed {
    double temperature;
    double moisture;
};
constexpr CalculatorSeed CalculatorSeeds(bool si) {
    return si ? CalculatorSeed{35, 23.9} : CalculatorSeed{95, 75};
}

// The moisture calculator's part of confirming the Main Units choice.
struct CalculatorUnitSteps {
    // Selects the wet-bulb form and writes 75 °F / 60 °F (or their metric
    // equivalents) into the calculator's boxes; given the unit system.
    std::function<void(bool si)> reset;
    // Runs the calculator.
    std::function<void()> run;
};

class RotorForm : public FormEvents, private DesignEvents {
public:
    // The port and the component object must outlive the form.
    RotorForm(FormPort& port, hygrovex::_clsHygrovex& component);
    // A copy works on its own design and wet-bulb source over the same port
    // and component.
    RotorForm(const RotorForm& other);
    RotorForm& operator=(const RotorForm&) = delete;

    DesignCase& Case() { return design_.Case(); }
    const DesignCase& Case() const { return design_.Case(); }
    // The design behind the window: its runs, its model list.
    Design& Calculation() { return design_; }
    const Design& Calculation() const { return design_; }
    FormPort& Port() { return port_; }
    hygrovex::_clsHygrovex& Component() { return component_; }

    // Start-up as the window's load step runs it (the component object already
    // exists). catalogueDir is the folder holding "qvdcmd121.dta". Returns false
    // when the catalogue cannot be loaded (a message has been shown).
    bool Form_Load(const StartupSettings& settings, const std::string& catalogueDir);

    // Commands.
    void CmdCalc_Click();
    // Numbers (inch-pound) entered into input fields as a user would type
    // them, shown in the field's pattern and read back by the next run as
    // exactly these values. The moistures entered with an elevation are taken
    // to be at its pressure: a new elevation entered here asks for no
    // elevation warning. The caller then runs the Calc command.
    void EnterInputs(const std::vector<std::pair<const InputField*, double>>& values);
    // One calculation from the fields to the display. Returns false when the
    // fields could not be read or the run could not complete (a warning has
    // been shown, the previous results stay and stay marked stale).
    bool RunCalc();
    void ShowResults();

    // Opening a project, as the window does it: stores the
    // record in the design case (ModelName = SavedModel), shows the title in
    // lblTitle and lets the next run size the rotor automatically (SelMode =
    // SizeAutomatically). The caller then sets the unit dialogs' choices and applies the Main
    // Units choice.
    void StoreProject(const ProjectRecord& record);
    // What OK of the Main Units dialog does, and the last step of opening a
    // project: sets SIUnits, rewrites the unit captions, the results and the
    // input fields in that unit system, resets the moisture calculator, runs
    // the calculation and then the calculator. Returns what RunCalc returned.
    bool ApplyMainUnits(bool si, const CalculatorUnitSteps& calculator);

    // FormEvents: the seven change handlers and lstRotor_Click.
    void TextChanged(Control control) override;
    void ListClicked(Control control) override;
    // Marks the shown results stale.
    void ChangeStatus();

    bool ElevChanged = false;

    // The warning of the last run that could not read the fields (empty when
    // the last run read them), for scripted callers that must name the field.
    std::string FieldError;
    // When set, the load step reads this catalogue file instead of
    // catalogueDir + "/qvdcmd121.dta" (kestrix-cli --catalogue).
    std::string CatalogueFile;

    // Extension points filled by the layers above the engine (calculator, settings).
    // Called by Form_Load at the step where the load step seeds and runs the
    // moisture calculator. When empty, the load step writes the calculator's
    // seeds (CalculatorSeeds) into txtM and txtT itself.
    std::function<void()> SeedCalculator;

    // Catalogue (Catalogue.cpp): reads catalogueDir + "/qvdcmd121.dta". Returns
    // false after a message naming the file, the line and the problem.
    bool LoadCatalogue(const std::string& catalogueDir);

    // Display procedures (RotorFormDisplay.cpp).
    void UnitLabels();
    void FillText();
    void FillTextSI();
    void FillCaptions();
    void FillCaptionsSI();
    void VelCheckMsg();

private:
    // What the display last wrote into a volume field, so that a field read
    // back unchanged gives the standard volume it showed, and a volume typed in
    // actual units is turned back into standard at the state the display used.
    struct VolumeShown {
        std::string text;       // the text written
        double standard = 0;    // the standard volume it showed, scfm
        double actualRatio = 1; // shown volume / standard volume (1: standard shown)
    };
    // What the display last wrote into a temperature, moisture or elevation
    // field: a field still holding that text reads back as the exact value it
    // showed, so rewriting the fields (a unit switch) never changes an input.
    struct FieldShown {
        std::string text;
        double value = 0; // inch-pound
        bool si = false;  // the unit system the text was written in
        bool written = false;
    };
    // The exact value behind a field's text, when the display wrote that text
    // in the unit system now in force.
    std::optional<double> ShownValue(Control control, const std::string& text) const;
    // DesignEvents: what a run tells, shown as it happens.
    void RunStarts() override;
    void Tell(const Notice& notice) override;
    void ListFilled() override;
    void CondensateShown(bool shown) override;
    void FrostShown() override;
    void Show() override;
    // The inputs as the fields hold them, or none after a field's warning.
    std::optional<core::Inputs> ReadInputs();
    InputReader FieldReader();
    bool ReadVolumeField(const InputField& field, const VolumeShown& shown, double& scfm);
    // Records and shows a field's warning; false.
    bool FieldRefused(const std::string& warning);
    // The input fields one by one through the port, so each write that changes
    // a field runs its change handler, exactly as the window does.
    void WriteInputFields(bool si);
    void WriteResults(bool si);
    void WriteVolumeField(Control control, VolumeShown& shown, double standard, double actualRatio);

    FormPort& port_;
    hygrovex::_clsHygrovex& component_;
    ComponentWetBulbs wetBulbs_{component_};
    Design design_{wetBulbs_};
    // By the input's place in kInputFields.
    std::array<VolumeShown, kInputFieldCount> volumesShown_;
    std::array<FieldShown, kInputFieldCount> fieldsShown_;
    bool writingFields_ = false;
    // A design run is under way: the model list it fills is the engine's own.
    int runDepth_ = 0;
    // The volume fields' bookkeeping as the run found it, put back when the
    // run is refused.
    std::array<VolumeShown, kInputFieldCount> volumesBeforeRun_;
};

} // namespace kestrix
