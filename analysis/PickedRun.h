// A run as the main window makes it when a model is picked in its list after
// a Calc: the pick calculates again from the fields as the Calc left them.
// When the limits corrected an input, the fields show the corrected value at
// their own precision ("##0.0"), and that shown value is what the pick reads.
#pragma once

#include "CaseRunner.h"
#include "DisplayTexts.h"

namespace kestrix::analysis {

// The temperatures and moistures of values as their fields show them (the
// display's pattern, read back); volumes and elevation as given.
InputValues AsFieldsShow(const InputValues& values, const Separators& separators);

// One run of the runner's model with values; when a limit corrected an input
// and the fields cannot show the corrected temperatures and moistures
// exactly, a second run that reads them back (CaseRunner::RunAgain). The outcome holds the messages
// of both runs; corrected stays set.
RunOutcome RunAsPicked(CaseRunner& runner, const InputValues& values, const Separators& separators);

} // namespace kestrix::analysis
