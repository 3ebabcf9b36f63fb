// Rotor sizing: the face-velocity window from the supply volume, the model
// list it gives and the fallbacks.
#include "Selection.h"

#include <cmath>
#include <cstddef>

namespace kestrix::core {

namespace {

constexpr double kPreferredVelocity = 600; // fpm

// Face velocity: the supply volume over half the total face area.
double FaceVelocity(double vsa, double area) {
    return vsa / area / 0.5;
}

} // namespace

Sizing SizeRotor(const Catalogue& catalogue, double vsa, const SelectionState& state, double velMin,
                 double velMax) {
    Sizing s;
    if (catalogue.empty())
        return s; // nothing to size from
    const auto area = [&](int row) { return catalogue[static_cast<std::size_t>(row - 1)].area; };
    const auto name = [&](int row) { return catalogue[static_cast<std::size_t>(row - 1)].name; };
    s.areaLo = vsa / velMax / 0.5;
    s.minRow = 1;
    s.areaHi = vsa / velMin / 0.5;
    s.maxRow = static_cast<int>(catalogue.size());
    const double vBig = FaceVelocity(vsa, area(s.maxRow));
    const double vSmall = FaceVelocity(vsa, area(s.minRow));
    if (vBig > velMax) {
        // Just under the highest velocity on the largest rotor.
        s.kind = SizingKind::ForcedLargest;
        s.forcedRow = s.maxRow - 1;
        s.forcedVolume = area(s.maxRow) * velMax * 0.5 - 0.5;
        return s;
    }
    if (vSmall < velMin) {
        // Just over the lowest velocity on the smallest rotor, so the volume
        // lies inside the window and the next sizing finds the model.
        s.kind = SizingKind::ForcedSmallest;
        s.forcedRow = s.minRow - 1;
        s.forcedVolume = area(s.minRow) * velMin * 0.5 + 0.5;
        return s;
    }

    s.kind = SizingKind::Listed;
    for (int i = s.minRow; i <= s.maxRow; ++i)
        if (s.areaLo <= area(i) && area(i) <= s.areaHi)
            s.listed.push_back(name(i));
    if (s.listed.empty()) {
        // No model runs between the limits (a gap in the catalogue): offer
        // the one whose face velocity lies nearest the preferred 600 fpm.
        int nearest = s.minRow;
        for (int i = s.minRow; i <= s.maxRow; ++i)
            if (std::fabs(FaceVelocity(vsa, area(i)) - kPreferredVelocity) <
                std::fabs(FaceVelocity(vsa, area(nearest)) - kPreferredVelocity))
                nearest = i;
        s.kind = SizingKind::NearestOutside;
        s.listed.push_back(name(nearest));
    }
    // The preferred model: the first, from the smallest, at 600 fpm or less.
    s.modelName = state.modelName;
    for (int i = s.minRow; i <= s.maxRow; ++i)
        if (FaceVelocity(vsa, area(i)) <= kPreferredVelocity) {
            s.modelName = name(i);
            break;
        }
    // A later entry matching any of the three names overrides an earlier one.
    const int count = static_cast<int>(s.listed.size());
    s.pick = state.listPick;
    for (int k = 0; k < count; ++k) {
        const std::string& entry = s.listed[static_cast<std::size_t>(k)];
        if (entry == state.prevModel || entry == state.savedModel || entry == s.modelName)
            s.pick = k;
    }
    // A project just opened shows the model it was saved with, when offered.
    if (!state.openedModel.empty())
        for (int k = 0; k < count; ++k)
            if (s.listed[static_cast<std::size_t>(k)] == state.openedModel)
                s.pick = k;
    if (s.pick < 0 || s.pick >= count)
        s.pick = 0;
    return s;
}

std::optional<Rotor> FindRotor(const Catalogue& catalogue, std::string_view name) {
    std::optional<Rotor> found;
    for (const CatalogueRow& row : catalogue)
        if (row.name == name)
            found = Rotor{row.name, row.area, static_cast<std::int16_t>(std::lround(row.depth))};
    return found;
}

Selection SelectRotor(const Catalogue& catalogue, double vsa, SelectionState state) {
    Selection out;
    Sizing s = SizeRotor(catalogue, vsa, state);
    if (s.kind == SizingKind::ForcedLargest || s.kind == SizingKind::ForcedSmallest) {
        out.warnings.push_back(
            {s.kind == SizingKind::ForcedLargest ? Code::NoMatchMax : Code::NoMatchMin});
        out.forcedVolume = s.forcedVolume;
        state.modelName = catalogue[static_cast<std::size_t>(s.forcedRow)].name;
        s = SizeRotor(catalogue, s.forcedVolume, state);
    }
    if (s.kind == SizingKind::NearestOutside)
        out.warnings.push_back({Code::NoModelInWindow});
    out.listed = s.listed;
    if (!s.listed.empty())
        out.model = s.listed[static_cast<std::size_t>(s.pick)];
    return out;
}

} // namespace kestrix::core
