// Input limits and corrections: the core's limits applied to the freshly read
// inputs, with a warning for each correction.
#include "RotorForm.h"

namespace kestrix {

void RotorForm::CheckLimits() {
    core::Report report;
    core::ApplyLimits(case_, report);
    Tell(report);
}

void RotorForm::Tell(const core::Report& report) {
    const Separators separators{port_.DecimalPoint(), port_.GroupSeparator()};
    for (const core::Warning& warning : report.warnings)
        port_.MessageBox(text::kWarningTitle, WarningText(warning, separators),
                         MessageIcon::Exclamation);
}

} // namespace kestrix
