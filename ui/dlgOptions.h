// The "Air Flow Units" dialog: air volumes shown as standard or as actual
// volumes. OK applies the choice (Options, then a calculation).
#pragma once

#include "UnitChoiceDialog.h"

namespace kestrix::ui {

class dlgOptions : public UnitChoiceDialog {
    Q_OBJECT
public:
    explicit dlgOptions(QWidget* parent = nullptr);

    // Sets the volume flag of the design case: true for actual volumes.
    std::function<void(bool acfm)> SetAcfmUnits;
    // Runs the main calculation, which shows the volumes in the chosen form.
    std::function<void()> Recalculate;

    // Names the volume units of the unit system in force in the option
    // captions: "Standard (scfm)" and "Actual (acfm)", or in SI "Standard
    // (scmh)" and "Actual (acmh)".
    void ShowUnits(bool si);

    // The choice the option buttons show: true for the actual volumes.
    bool ActualChosen() const { return SecondChosen(); }

    // Sets the volume flag from the options: actual exactly when "Standard
    // (scfm)" is not selected.
    void Options();
};

} // namespace kestrix::ui
