// Reading the calc options and running the case as the window's user would.
#include "CalcOptions.h"

#include "common/Utf8.h"

#include "Catalogue.h"
#include "ComponentMessages.h"
#include "OutcomeTexts.h"
#include "ProjectFile.h"

#include <cstdio>
#include <filesystem>
#include <set>
#include <variant>

namespace kestrix::cli {

std::string ProgramDir() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return (ec ? std::filesystem::current_path(ec) : exe.parent_path()).string();
}

const char* const kCalcOptionsUsage =
    "  --si          SI units (°C, g/kg, m³/h, m); IP units without it\n"
    "  --acfm        air volumes as actual volumes; standard volumes without it\n"
    "  --toa/--woa   off-coil dry bulb and moisture (°F, gr/lb; °C, g/kg with --si)\n"
    "  --tra/--wra   return/mixed dry bulb and moisture\n"
    "  --vsa/--vra   supply and return/mixed air volume (scfm; m³/h with --si)\n"
    "  --elev        site elevation (ft; m with --si)\n"
    "  --model       pick this model in the model list, then calculate again\n"
    "  --catalogue   the rotor catalogue file (default: qvdcmd121.dta beside the program)\n"
    "  --title       the project title\n"
    "  --save        save the project to this file afterwards\n"
    "  --pressure    pressure at elevation: fit (the quadratic fit, default) or\n"
    "                standard (the ASHRAE standard atmosphere)\n";

const char* const kPressureValues = "fit or standard";

std::optional<PressureModel> PressureModelFromOption(const std::string& value) {
    if (value == "fit")
        return PressureModel::Fit;
    if (value == "standard")
        return PressureModel::StandardAtmosphere;
    return std::nullopt;
}

int UsageError(const std::string& command, const std::string& message) {
    std::fprintf(stderr, "kestrix-cli %s: %s\n", command.c_str(), message.c_str());
    return 2;
}

int Failure(const std::string& command, const std::string& message) {
    std::fprintf(stderr, "kestrix-cli %s: %s\n", command.c_str(), message.c_str());
    return 1;
}

int ParseCalcOptions(const std::vector<std::string>& args, CalcOptions& o,
                     const std::string& command, const ExtraOption& extra) {
    std::set<std::string> given;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Which of two values would count is anyone's guess: an option is
        // given once.
        if (args[i].rfind("--", 0) == 0 && !given.insert(args[i]).second)
            return UsageError(command, args[i] + " is given twice; give it once");
        if (extra) {
            const int taken = extra(args, i);
            if (taken == 0)
                continue;
            if (taken > 0)
                return taken;
        }
        const std::string& arg = args[i];
        // A file option's value: an empty name names no file.
        const auto value = [&](std::string& out) {
            if (i + 1 >= args.size())
                return false;
            out = args[++i];
            return true;
        };
        const auto fileValue = [&](std::string& out) { return value(out) && !out.empty(); };
        if (arg == "--si") {
            o.si = true;
            continue;
        }
        if (arg == "--acfm") {
            o.acfm = true;
            continue;
        }
        bool isField = false;
        // The seven input fields, typed in the order the options are given.
        for (const InputField& f : kInputFields) {
            if (arg == f.option) {
                std::string text;
                if (!value(text))
                    return UsageError(command, arg + " needs a value");
                o.typed.emplace_back(f.control, text);
                isField = true;
            }
        }
        if (isField)
            continue;
        if (arg == "--model") {
            if (!value(o.model))
                return UsageError(command, "--model needs a model name");
            o.model = ::common::ToUtf8(o.model);
            o.haveModel = true;
        } else if (arg == "--catalogue") {
            if (!fileValue(o.catalogue))
                return UsageError(command, "--catalogue needs a file name");
        } else if (arg == "--title") {
            if (!value(o.title))
                return UsageError(command, "--title needs a text");
            // An argument in another encoding than UTF-8 (a Latin-1 terminal)
            // is read as Windows-1252, as the readers read files.
            o.title = ::common::ToUtf8(o.title);
            o.haveTitle = true;
        } else if (arg == "--save") {
            if (!fileValue(o.save))
                return UsageError(command, "--save needs a file name");
        } else if (arg == "--format") {
            if (!value(o.format))
                return UsageError(command, "--format needs json, text, excel or word");
        } else if (arg == "--pressure") {
            std::string text;
            if (!value(text))
                return UsageError(command, std::string("--pressure needs ") + kPressureValues);
            const std::optional<PressureModel> model = PressureModelFromOption(text);
            if (!model)
                return UsageError(command, std::string("--pressure must be ") + kPressureValues +
                                               ", not '" + text + "'");
            o.pressure = *model;
        } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
            return UsageError(command, "unknown option '" + arg + "'");
        } else if (arg.empty()) {
            return UsageError(command, "the project file name is empty");
        } else if (o.project.empty()) {
            o.project = arg;
        } else {
            return UsageError(command, "only one project file may be given ('" + arg + "')");
        }
    }
    return 0;
}

CalcSession::CalcSession(const CalcOptions& options, std::string command)
    : options_(options), command_(std::move(command)) {}

CalcSession::~CalcSession() {
    if (design_)
        HygrovexSetMessageHandler(nullptr, nullptr);
}

// Saves the project as File > Save does, to the file named as given: the
// model in use becomes the saved model, and an existing file is replaced only
// by a complete new one. A failure: exit 1 with the message.
int CalcSession::SaveProject(const std::string& path) {
    DesignCase& dc = design_->Case();
    dc.SavedModel = dc.ModelName;
    if (const auto error = SaveProjectFile(path, RecordFromCase(dc)))
        return Failure(command_, *error);
    return 0;
}

// A run that was refused, or rolled back, leaves the earlier results marked
// stale. Those are no answer for these inputs: exit 1, with the warning and
// what was not used, and nothing is printed or saved.
int CalcSession::NotCurrent() {
    std::string message = notices_.empty() ? "the inputs could not be calculated"
                                           : NoticeMessage(notices_.back(), separators_).text;
    std::string refused;
    for (const auto& [field, text] : options_.typed) {
        if (const InputField* f = FindInputField(field))
            refused += std::string(refused.empty() ? "" : ", ") + f->option + " " + text;
    }
    if (options_.haveModel)
        refused += std::string(refused.empty() ? "" : ", ") + "--model " + options_.model;
    if (refused.empty() && !options_.project.empty())
        refused = "the values of " + options_.project;
    if (!refused.empty())
        message += " Not used: " + refused + ".";
    return Failure(command_, message);
}

int CalcSession::Run() {
    component_.reset(HygrovexCreateObject(hygrovex::kClassId));
    if (!component_)
        return Failure(command_, "the psychrometric component could not be created");
    wetBulbs_ = std::make_unique<ComponentWetBulbs>(*component_);
    design_ = std::make_unique<Design>(*wetBulbs_);
    RouteComponentNotices(recorder_);

    // A catalogue it cannot read is an input.
    const std::string path = CataloguePath(options_.catalogue, DefaultCatalogueDir(ProgramDir()));
    CatalogueReading catalogue = ReadCatalogueFile(path);
    if (!catalogue.error.empty())
        return UsageError(command_, "Rotor catalogue " + path + ": " + catalogue.error);
    design_->SetCatalogue(std::move(catalogue.rows));

    SessionRequest request;
    request.si = options_.si;
    request.acfm = options_.acfm;
    request.pressure = options_.pressure;
    request.separators = separators_;
    // A file that is not a project is an input that cannot be read: exit 2.
    if (!options_.project.empty()) {
        auto opened = OpenProjectFile(options_.project);
        if (const auto* error = std::get_if<std::string>(&opened))
            return UsageError(command_, *error);
        request.project = std::move(std::get<ProjectRecord>(opened));
    }
    for (const auto& [control, text] : options_.typed)
        request.typed.push_back({FindInputField(control), text});
    if (options_.haveModel)
        request.model = options_.model;

    const SessionOutcome outcome = RunSession(*design_, request, recorder_);
    notices_ = outcome.notices;
    switch (outcome.stop) {
    case SessionOutcome::Stop::ProjectValue:
        return UsageError(command_, options_.project + ": " + outcome.message);
    case SessionOutcome::Stop::Field:
        return UsageError(command_, outcome.message);
    case SessionOutcome::Stop::Model:
        return UsageError(command_, "--model: " + outcome.message);
    case SessionOutcome::Stop::None:
        break;
    }
    if (!outcome.current)
        return NotCurrent();

    if (options_.haveTitle) {
        // As the title dialog's OK does: a title a project file cannot carry
        // is refused with the dialog's hint.
        if (const auto problem = TitleProblem(options_.title))
            return UsageError(command_, "--title: " + *problem);
        design_->Case().Title = options_.title;
    }
    if (!options_.save.empty())
        if (const int status = SaveProject(options_.save))
            return status;
    return 0;
}

} // namespace kestrix::cli
