// The "Air Flow Units" dialog; positions are the design values in twips.
#include "dlgOptions.h"

#include "DisplayTexts.h"

namespace kestrix::ui {

namespace {

// ShowUnits replaces these captions through SetCaptions, naming the volume units of the system in
// force.
const UnitChoiceLayout kLayout = {
    .objectName = "dlgOptions",
    .title = "Air Flow Units",
    .clientTwips = QSize(2655, 1695),
    .frameTwips = QRect(120, 120, 2415, 975),
    .optionArray = "optVUnits",
    .captions = {"Standard (scfm)", "Actual (acfm)"},
    .optionLeft = 360,
    .optionTops = {240, 600},
    .okTwips = QRect(120, 1200, 1095, 375),
    .cancelTwips = QRect(1440, 1200, 1095, 375),
};

} // namespace

// The bool Apply receives is ignored. The choice is read from the buttons by Options and stored
// first; Recalculate runs only after that, so the calculation shows volumes in the new form.
// Either callback left unset is skipped.
dlgOptions::dlgOptions(QWidget* parent) : UnitChoiceDialog(kLayout, parent) {
    Apply = [this](bool) {
        Options();
        if (Recalculate)
            Recalculate();
    };
}

void dlgOptions::ShowUnits(bool si) {
    SetCaptions(QString("Standard (%1)").arg(InputUnit(InputKind::Volume, si, false)),
                QString("Actual (%1)").arg(InputUnit(InputKind::Volume, si, true)));
}

void dlgOptions::Options() {
    if (SetAcfmUnits)
        SetAcfmUnits(ActualChosen());
}

} // namespace kestrix::ui
