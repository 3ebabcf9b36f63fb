// The exchange model as the window runs it: the rotor selected first, then the
// core's model with its warnings shown, the condensate labels and the frost
// check.
#include "RotorForm.h"
#include "Texts.h"
#include "Units.h"

#include <hygrovex/clsHygrovex.h>

#include <limits>

namespace kestrix {

std::int16_t ComponentPressureModel(PressureModel model) {
    return model == PressureModel::StandardAtmosphere ? hygrovex::kPressureStandardAtmosphere
                                                      : hygrovex::kPressureFit;
}

std::int16_t ComponentPressureModel() {
    return ComponentPressureModel(PressureModelInForce());
}

double ComponentWetBulbs::WetBulb(double T, double W, double elevFt) {
    hygrovex::_clsHygrovex& h = component_;
    h.SI(false);
    h.MoistUnitsI(hygrovex::kGrains);
    h.MoistureI(W);
    h.TemperatureI(T);
    h.StandardUnitsI(true);
    h.ElevationI(elevFt);
    h.PressureModelI(ComponentPressureModel());
    h.Calculate();
    // A state the component could not compute leaves its outputs as an
    // earlier calculation left them: this stream has no wet bulb, and the
    // run that needs one cannot complete.
    if (h.LastCalculateFailed())
        return std::numeric_limits<double>::quiet_NaN();
    return h.WBTempO();
}

void RotorForm::RotorModel() {
    DesignCase& c = case_;
    c.VelMin = core::kVelocityMin;
    c.VelMax = core::kVelocityMax;
    c.ListBusy = false;
    // Selections made while this run lasts are the engine's own.
    ++runDepth_;
    struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{runDepth_};

    // May run a complete nested model run (a no-match fallback); what follows
    // reads the design case as the selection left it.
    SelectRotor();

    core::Report report;
    report.saturationWarned = satSearchWarned_;
    core::ExchangeModel(c, c.SelectedRotor(), wetBulbs_, report);
    satSearchWarned_ = report.saturationWarned;
    Tell(report);
    ShowCondensate();

    c.PrevModel = c.ModelName;
    c.ModelCaption = std::string(text::kModelPrefix) + c.ModelName;
    if (c.CondS >= core::kCondensateShown)
        c.ModelCaption = text::kParametersExceeded;
}

void RotorForm::Condensation() {
    core::Report report;
    report.saturationWarned = satSearchWarned_;
    core::Condensation(case_, report);
    satSearchWarned_ = report.saturationWarned;
    Tell(report);
    ShowCondensate();
}

void RotorForm::ShowCondensate() {
    const DesignCase& c = case_;
    port_.SetVisible("lblWsaCondensed", false);
    if (c.CondE >= core::kCondensateShown) {
        port_.SetText("lblWeaCondensed",
                      CondensateText(c, {port_.DecimalPoint(), port_.GroupSeparator()}));
        port_.SetVisible("lblWeaCondensed", true);
        port_.SetVisible("lblCondensate", true);
    } else {
        port_.SetVisible("lblWeaCondensed", false);
        port_.SetVisible("lblCondensate", false);
    }
}

void RotorForm::FrostCheck() {
    DesignCase& c = case_;
    core::FrostCheck(c);
    if (c.Frost != 1)
        return;
    port_.SetVisible("lblWeaCondensed", false);
    port_.SetVisible("lblCondensate", false);
    if (c.FrostMsgDue) {
        port_.MessageBox(text::kWarningTitle, text::kIcing, MessageIcon::Exclamation);
        c.FrostMsgDue = false;
    }
}

} // namespace kestrix
