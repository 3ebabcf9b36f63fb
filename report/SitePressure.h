// What the printed report and the main window say of the barometric pressure
// a case ran at, and of the model that gave it. At sea level with the default
// fit they say nothing: the pressure is the standard 14.696 psia.
#pragma once

#include "NumberFormat.h"

#include <string>

namespace kestrix {
struct DesignCase;
}

namespace kestrix::report {

// Whether the pressure is worth stating: away from sea level, where the
// models differ, or with the standard atmosphere chosen.
bool StatesSitePressure(const DesignCase& dc);

// The pressure at the case's elevation in the units in force (psia or kPa)
// and its model: "10.47 psia, quadratic fit (default)". At sea level the
// model alone. The model is stated as the report states it (the standard
// atmosphere with its formula), or by its name alone where room is short.
enum class ModelWords { Statement, Name };
std::string SitePressureText(const DesignCase& dc, const Separators& separators,
                             ModelWords words = ModelWords::Statement);

} // namespace kestrix::report
