// Rotor sizing and selection over the catalogue: which models run between the
// face-velocity limits at a supply volume, which of them the model list
// selects, and the fallbacks when none does. Pure: the window logic fills its
// model list and shows the warnings from what these return.
#pragma once

#include "Calculation.h"
#include "Rotors.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrix::core {

// The face velocities the sizing keeps a rotor between, fpm.
inline constexpr double kVelocityMin = 400;
inline constexpr double kVelocityMax = 800;

// What the sizing remembers from run to run.
struct SelectionState {
    std::string modelName;   // the model of the last run
    std::string prevModel;   // the model the last model run used
    std::string savedModel;  // the model the opened project was saved with
    std::string openedModel; // a project just opened: its model, when offered
    int listPick = 0;        // the list entry selected last
};

enum class SizingKind {
    NoCatalogue,
    Listed,         // the models between the limits
    NearestOutside, // none between the limits: the one nearest 600 fpm
    ForcedLargest,  // too much air for the largest: its maximum volume
    ForcedSmallest, // too little for the smallest: its minimum volume
};

// One sizing step for a supply volume.
struct Sizing {
    SizingKind kind = SizingKind::NoCatalogue;
    // The face areas that keep the velocity between the limits (ft²), and
    // the rows searched (1-based, as the design case records them).
    double areaLo = 0, areaHi = 0;
    int minRow = 0, maxRow = 0;
    // Listed and NearestOutside: the model list's entries, the one it selects,
    // and the preferred model (the first at 600 fpm or less; unchanged when
    // none is).
    std::vector<std::string> listed;
    int pick = 0;
    std::string modelName;
    // ForcedLargest and ForcedSmallest: the catalogue row (0-based) and the
    // volume both streams are forced to, scfm.
    int forcedRow = -1;
    double forcedVolume = 0;
};

Sizing SizeRotor(const Catalogue& catalogue, double vsa, const SelectionState& state,
                 double velMin = kVelocityMin, double velMax = kVelocityMax);

// The catalogue's rotor of that name (the last row of the name wins), or none.
std::optional<Rotor> FindRotor(const Catalogue& catalogue, std::string_view name);

// The automatic sizing as a Calc leaves it: one step, and after a no-match
// fallback the step again at the forced volume.
struct Selection {
    std::vector<std::string> listed;
    std::string model; // the model selected; empty without a catalogue
    std::vector<Warning> warnings;
    std::optional<double> forcedVolume; // scfm, both streams
};
Selection SelectRotor(const Catalogue& catalogue, double vsa, SelectionState state);

} // namespace kestrix::core
