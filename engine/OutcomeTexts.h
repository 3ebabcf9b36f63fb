// The words of a calculation's outcome: the warning each code of the core
// stands for, why a run was refused and the design's other notices, as the
// window's message boxes show them. Every output that writes a warning takes
// its words from here.
#pragma once

#include "Calculation.h"
#include "Design.h"
#include "FormPort.h"
#include "NumberFormat.h"
#include "Units.h"

#include <string>

namespace kestrix {

// The warning's text; the RH order message carries its two values ("##0.0")
// with the given separators.
std::string WarningText(const core::Warning& warning, const Separators& separators);

// The refusal's text; empty for Refusal::None.
const char* RefusalText(core::Refusal refusal);

// A design notice as the window's message box shows it.
struct NoticeWords {
    std::string title;
    std::string text;
    MessageIcon icon = MessageIcon::Exclamation;
    std::string helpFile; // empty: no Help button
    int helpTopic = 0;
};
NoticeWords NoticeMessage(const Notice& notice, const Separators& separators);

// What the summaries and the exports say of the pressure model under the
// label text::kPressureAtElevation: the standard atmosphere with its formula,
// or the default fit.
const char* PressureModelStatement(PressureModel model);
// The same in a summary table's value column: the model's name only.
const char* PressureModelName(PressureModel model);

} // namespace kestrix
