// The session and the runner of a command that fixes one model.
#include "FixedModel.h"

namespace kestrix::cli {

// The model is copied and haveModel cleared before the session is made. The session keeps a
// reference to options, so Run sees no model and does not pick one in the model list. The model is
// fixed later on the runner instead.
FixedModelRun StartFixedModel(CalcOptions& options, const std::string& command, const char* what) {
    FixedModelRun run;
    const std::string model = options.model;
    const bool haveModel = options.haveModel;
    options.haveModel = false;
    run.session = std::make_unique<CalcSession>(options, command);
    if ((run.status = run.session->Run()) != 0)
        return run;
    CalcSession& session = *run.session;
    run.separators = session.NumberSeparators();
    run.runner =
        std::make_unique<analysis::CaseRunner>(session.Case(), session.Component(), run.separators);
    // An unknown --model name is a usage error that lists the catalogue, joined with ", " (for
    // example "A, B"). Without --model, the runner's own model is used, and an empty one is a
    // failure.
    if (haveModel && !run.runner->UseModel(model)) {
        std::string all;
        for (const std::string& m : run.runner->CatalogueModels())
            all += (all.empty() ? "" : ", ") + m;
        run.status = UsageError(command, "--model: no model named '" + model +
                                             "' in the catalogue (" + all + ")");
    } else if (run.runner->Model().empty()) {
        run.status = Failure(command, std::string("no rotor model to run ") + what + " with");
    }
    return run;
}

} // namespace kestrix::cli
