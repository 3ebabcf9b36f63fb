// What an input field does with the number typed into it: the checks it makes
// and the inch-pound value it gives. The window reads its fields through it,
// and the analyses check the values of each run through it, so a value the
// window would refuse is refused everywhere with the window's words.
#pragma once

#include "Controls.h"

#include <optional>
#include <string>

namespace kestrix {

struct InputReading {
    double value = 0;  // inch-pound, when read
    std::string error; // the warning the field gives; empty when read

    bool Read() const { return error.empty(); }
};

// typed: the number in the units the field is in (°C, g/kg, m³/h, m in SI),
// or none when the text was no number. actualRatio: for a volume shown as an
// actual volume, shown over standard volume (1 for standard volumes).
InputReading ReadInputNumber(const InputField& field, std::optional<double> typed, bool si,
                             double actualRatio = 1.0);

} // namespace kestrix
