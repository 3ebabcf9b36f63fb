// Reading the calc options and running the case as the window's user would.
#include "CalcOptions.h"

#include "Catalogue.h"
#include "ComponentMessages.h"
#include "ProjectFile.h"
#include "ProjectLoad.h"

#include <cstdio>
#include <filesystem>
#include <set>
#include <variant>

namespace kestrix::cli {

namespace {

// The folder of the running program, from /proc/self/exe.
std::filesystem::path ProgramDir() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path(ec) : exe.parent_path();
}

} // namespace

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
            o.haveModel = true;
        } else if (arg == "--catalogue") {
            if (!fileValue(o.catalogue))
                return UsageError(command, "--catalogue needs a file name");
        } else if (arg == "--title") {
            if (!value(o.title))
                return UsageError(command, "--title needs a text");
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
    // The command's every calculation, its own and the analyses', uses the
    // pressure model asked for.
    SetPressureModel(o.pressure);
    return 0;
}

CalcSession::CalcSession(const CalcOptions& options, std::string command)
    : options_(options), command_(std::move(command)) {}

CalcSession::~CalcSession() {
    if (form_)
        HygrovexSetMessageHandler(nullptr, nullptr);
}

// Opens PROJECT as File > Open does: the whole record is read and checked
// before anything is stored, then the Main Units choice it holds is applied
// (display, calculator reset, calculation). A file that is not a project is
// an input that cannot be read: exit 2.
int CalcSession::OpenProject(const std::string& path) {
    const auto opened = OpenProjectFile(path);
    if (const auto* error = std::get_if<std::string>(&opened))
        return UsageError(command_, *error);
    const ProjectRecord& record = std::get<ProjectRecord>(opened);
    if (const auto problem = LoadProjectIntoForm(*form_, record))
        return UsageError(command_, path + ": " + *problem);
    modCalculator& calculator = *calculator_;
    form_->ApplyMainUnits(record.SIUnits,
                          {[&calculator](bool si) { calculator.ResetCalculatorForUnits(si); },
                           [&calculator] { calculator.RunCalculator(); }});
    return 0;
}

// Saves the project as File > Save does, to the file named as given: the
// model in use becomes the saved model, and an existing file is replaced only
// by a complete new one. A failure: exit 1 with the message.
int CalcSession::SaveProject(const std::string& path) {
    DesignCase& dc = form_->Case();
    dc.SavedModel = dc.ModelName;
    if (const auto error = SaveProjectFile(path, RecordFromCase(dc)))
        return Failure(command_, *error);
    return 0;
}

// The window shows current results when its Calc button is off again; a run
// that was refused or rolled back leaves it on, with the earlier results
// marked stale. Those are no answer for these inputs: exit 1, with the
// warning and what was not used, and nothing is printed or saved.
int CalcSession::CheckResultsCurrent() {
    if (!port_.Enabled("CmdCalc"))
        return 0;
    std::string message = port_.Messages().empty() ? "the inputs could not be calculated"
                                                   : port_.Messages().back().text;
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

    form_ = std::make_unique<RotorForm>(port_, *component_);
    RotorForm& form = *form_;
    port_.SetEvents(&form);
    RouteComponentMessages(port_);
    calculator_ = AttachCalculator(form);

    form.CatalogueFile = options_.catalogue;
    // The load step fails only on a catalogue it cannot read: an input.
    if (!form.Form_Load({options_.si, options_.acfm}, DefaultCatalogueDir(ProgramDir().string()))) {
        const std::string why =
            port_.Messages().empty() ? "start-up failed" : port_.Messages().back().text;
        return UsageError(command_, why);
    }
    if (!options_.project.empty())
        if (const int status = OpenProject(options_.project))
            return status;

    for (const auto& [field, text] : options_.typed)
        port_.SetText(field, text);
    form.CmdCalc_Click();
    if (!form.FieldError.empty())
        return UsageError(command_, form.FieldError);

    if (options_.haveModel) {
        const std::vector<std::string> models = port_.ListItems("lstRotor");
        int index = -1;
        for (std::size_t i = 0; i < models.size(); ++i)
            if (models[i] == options_.model)
                index = static_cast<int>(i);
        if (index < 0) {
            std::string listed;
            for (const std::string& m : models)
                listed += (listed.empty() ? "" : ", ") + m;
            return UsageError(command_, "--model: no model named '" + options_.model +
                                            "' in the model list (" + listed + ")");
        }
        port_.SetListIndex("lstRotor", index);
        form.CmdCalc_Click();
    }

    if (const int status = CheckResultsCurrent())
        return status;

    if (options_.haveTitle) {
        // As the title dialog's OK does: a title a project file cannot carry
        // is refused with the dialog's hint.
        if (const auto problem = TitleProblem(options_.title))
            return UsageError(command_, "--title: " + *problem);
        form.Case().Title = options_.title;
        port_.SetText("lblTitle", options_.title);
    }
    if (!options_.save.empty())
        if (const int status = SaveProject(options_.save))
            return status;
    return 0;
}

} // namespace kestrix::cli
