// The words of a calculation's outcome: the warning each code of the core
// stands for and why a run was refused, as the window's message boxes show
// them. The analyses count and list the same texts.
#pragma once

#include "Calculation.h"
#include "Display.h"
#include "Units.h"

#include <string>

namespace kestrix {

// The warning's text; the RH order message carries its two values ("##0.0")
// with the given separators.
std::string WarningText(const core::Warning& warning, const Separators& separators);

// The refusal's text; empty for Refusal::None.
const char* RefusalText(core::Refusal refusal);

// What the report and the exports say of the pressure model under the label
// text::kPressureAtElevation: the standard atmosphere's formula, or null for
// the default fit, which they leave unsaid.
const char* PressureModelStatement(PressureModel model);
// The same in a summary table's value column: the model's name only.
const char* PressureModelName(PressureModel model);

} // namespace kestrix
