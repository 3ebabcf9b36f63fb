// Rotor sizing and selection as the window runs it: the core's sizing fills
// the model list, or the model the user picked in the list is used. Every
// change of the list's selection runs the list's handler before the call
// returns; ListBusy, set just before the engine selects, keeps that from
// starting a nested calculation.
#include "RotorForm.h"
#include "Texts.h"

#include <cmath>

namespace kestrix {

void RotorForm::SelectRotor() {
    if (case_.SelMode == 0)
        SizeRotor();
    if (case_.SelMode == 1)
        UseListRotor();
}

void RotorForm::SizeRotor() {
    DesignCase& c = case_;
    core::SelectionState state = c.Sizing();
    state.openedModel = OpenedModel;
    const core::Sizing sizing = core::SizeRotor(c.Rotors, c.Vsa, state, c.VelMin, c.VelMax);
    if (sizing.kind == core::SizingKind::NoCatalogue)
        return;
    c.AreaLo = sizing.areaLo;
    c.MinRow = static_cast<std::int16_t>(sizing.minRow);
    c.AreaHi = sizing.areaHi;
    c.MaxRow = static_cast<std::int16_t>(sizing.maxRow);
    switch (sizing.kind) {
    case core::SizingKind::ForcedLargest:
        port_.MessageBox(text::kWarningTitle, text::kNoMatchMax, MessageIcon::Exclamation);
        c.MaxVol = sizing.forcedVolume;
        ForceRotor(sizing);
        return;
    case core::SizingKind::ForcedSmallest:
        port_.MessageBox(text::kWarningTitle, text::kNoMatchMin, MessageIcon::Exclamation);
        c.MinVol = sizing.forcedVolume;
        ForceRotor(sizing);
        return;
    default:
        break;
    }
    port_.ListClear(ctl::lstRotor);
    for (const std::string& entry : sizing.listed)
        port_.ListAdd(ctl::lstRotor, entry);
    if (sizing.kind == core::SizingKind::NearestOutside)
        port_.MessageBox(text::kWarningTitle, text::kNoModelInWindow, MessageIcon::Exclamation);
    c.ModelName = sizing.modelName;
    c.ListPick = static_cast<std::int16_t>(sizing.pick);
    c.ListBusy = true;
    port_.SetListIndex(ctl::lstRotor, c.ListPick);
    UseListRotor();
}

void RotorForm::UseListRotor() {
    const int index = port_.ListIndex(ctl::lstRotor);
    if (index < 0)
        return;
    if (const std::optional<core::Rotor> rotor =
            core::FindRotor(case_.Rotors, port_.ListItem(ctl::lstRotor, index))) {
        case_.ModelName = rotor->name;
        case_.Area = rotor->area;
        case_.Depth = rotor->depth;
    }
}

// Both no-match fallbacks: force both volumes to the row's limit, make that row
// the list's only entry and run the model inside the current one, so the
// outer run completes with the same values.
void RotorForm::ForceRotor(const core::Sizing& sizing) {
    DesignCase& c = case_;
    const core::CatalogueRow& row = c.Rotors[static_cast<std::size_t>(sizing.forcedRow)];
    c.Vsa = sizing.forcedVolume;
    c.Vra = sizing.forcedVolume;
    c.ModelName = row.name;
    c.Area = row.area;
    c.Depth = static_cast<std::int16_t>(std::lround(row.depth));
    port_.ListClear(ctl::lstRotor);
    port_.ListAdd(ctl::lstRotor, c.ModelName);
    c.ListBusy = true;
    port_.SetListIndex(ctl::lstRotor, 0);
    RotorModel();
    ShowResults();
}

} // namespace kestrix
