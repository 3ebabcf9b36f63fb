// The "Main Units" dialog: inch-pound or metric inputs and results, and how
// the barometric pressure follows the elevation. OK applies both choices
// (ChangePref).
#pragma once

#include "UnitChoiceDialog.h"
#include "Units.h"

class QGroupBox;
class QRadioButton;

namespace kestrix::ui {

class frmPref : public UnitChoiceDialog {
    Q_OBJECT
public:
    explicit frmPref(QWidget* parent = nullptr);

    // What confirming a unit system does to the main window: set the unit
    // flag, rewrite the display, reset the moisture calculator, recalculate.
    std::function<void(bool si)> ApplyUnits;
    // What confirming a pressure model does: put it in force and keep it in
    // the settings. Runs before ApplyUnits, whose calculation then uses it.
    std::function<void(PressureModel model)> ApplyPressure;

    // The choice the option buttons show: true for "SI (metric)".
    bool SIChosen() const { return SecondChosen(); }

    // The pressure model the option buttons show, and setting them.
    PressureModel PressureChosen() const;
    void SetPressureChoice(PressureModel model);

public slots:
    // OK: applies the unit system and the pressure model the options show,
    // then hides the dialog.
    void ChangePref() { Accept(); }

private:
    QGroupBox* pressureFrame_ = nullptr;
    QRadioButton* pressureOptions_[2] = {nullptr, nullptr};
};

} // namespace kestrix::ui
