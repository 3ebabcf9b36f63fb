// The "Main Units" dialog: inch-pound or metric inputs and results. OK
// applies the choice (ChangePref).
#pragma once

#include "UnitChoiceDialog.h"

namespace kestrix::ui {

class frmPref : public UnitChoiceDialog {
    Q_OBJECT
public:
    explicit frmPref(QWidget* parent = nullptr);

    // What confirming a unit system does to the main window: set the unit
    // flag, rewrite the display, reset the moisture calculator, recalculate.
    std::function<void(bool si)> ApplyUnits;

    // The choice the option buttons show: true for "SI (metric)".
    bool SIChosen() const { return SecondChosen(); }

public slots:
    // OK: applies the unit system the options show, then hides the dialog.
    void ChangePref() { Accept(); }
};

} // namespace kestrix::ui
