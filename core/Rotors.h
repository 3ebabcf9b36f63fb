// The rotor catalogue as the calculation sees it: one row per model, in
// increasing face area, and the rotor a run is made with.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kestrix::core {

struct CatalogueRow {
    double depth = 0; // mm
    std::string name;
    double area = 0; // ft², total face area
};

using Catalogue = std::vector<CatalogueRow>;

// The rotor one run uses.
struct Rotor {
    std::string name;
    double area = 0;        // ft², total face area
    std::int16_t depth = 0; // mm
};

} // namespace kestrix::core
