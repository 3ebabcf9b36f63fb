// What the commands that run one model over many cases (period, weather)
// share: the case set up as calc sets it up, then a runner with the model
// fixed, from the whole catalogue rather than the sizing's list.
#pragma once

#include "CalcOptions.h"

#include "analysis/CaseRunner.h"

#include <memory>
#include <string>

namespace kestrix::cli {

struct FixedModelRun {
    std::unique_ptr<CalcSession> session;
    std::unique_ptr<analysis::CaseRunner> runner;
    Separators separators;
    int status = 0; // the exit status when the runner could not be made
};

// options.model (when given) is the model to fix; it is not picked in the
// model list. what names what the model is for ("the rows", "the year").
FixedModelRun StartFixedModel(CalcOptions& options, const std::string& command, const char* what);

} // namespace kestrix::cli
