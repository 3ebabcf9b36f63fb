// The options of kestrix-cli calc and the run of a case as the main window's
// user would run it, shared by the commands that work on the same case (calc,
// report, compare, sweep, period): start-up with the unit settings, File >
// Open, typing the values, the Calc command, a pick in the model list, the
// title and File > Save, each step through the design (engine/Design.h).
#pragma once

#include "ComponentWetBulbs.h"
#include "Design.h"
#include "DesignSession.h"
#include "Units.h"
#include "hygrovex/clsHygrovex.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kestrix::cli {

struct CalcOptions {
    std::string project;
    bool si = false;
    bool acfm = false;
    std::vector<std::pair<Control, std::string>> typed; // field, text
    std::string model;
    bool haveModel = false;
    std::string catalogue;
    std::string title;
    bool haveTitle = false;
    std::string save;
    std::string format = "json";
    PressureModel pressure = PressureModel::Fit;
};

// The folder of the running program, from /proc/self/exe.
std::string ProgramDir();

// The values of --pressure: "fit" or "standard"; nullopt for anything else.
std::optional<PressureModel> PressureModelFromOption(const std::string& value);
// What the usage texts and the refusal say of --pressure's values.
extern const char* const kPressureValues;

// The calc options' part of a command's usage text.
extern const char* const kCalcOptionsUsage;

// A command's own options beside the calc options. Called for every argument
// before the calc options look at it, with i at the argument: returns -1 when
// the argument is not the command's own, 0 when the command took it (i moved
// past any value it read), or an exit status for a usage error it reported.
using ExtraOption = std::function<int(const std::vector<std::string>& args, std::size_t& i)>;

// Reads the calc options. Returns 0, or 2 after a one-line message on stderr
// that names the option ("kestrix-cli <command>: ...").
int ParseCalcOptions(const std::vector<std::string>& args, CalcOptions& options,
                     const std::string& command, const ExtraOption& extra = {});

// Exit-status helpers: a message on stderr prefixed "kestrix-cli <command>: ".
int UsageError(const std::string& command, const std::string& message);
int Failure(const std::string& command, const std::string& message);

// One case through the design, with the component object the program holds.
class CalcSession {
public:
    CalcSession(const CalcOptions& options, std::string command);
    ~CalcSession();
    CalcSession(const CalcSession&) = delete;
    CalcSession& operator=(const CalcSession&) = delete;

    // The separators the values are typed with and the display shows numbers
    // with ("." and "," unless set before Run).
    void SetSeparators(Separators separators) { separators_ = std::move(separators); }
    const Separators& NumberSeparators() const { return separators_; }

    // Runs the case through every step the options ask for. Returns 0, or the
    // exit status after a message on stderr: 2 for an option, a field or a
    // file it cannot read, 1 when the run ends without current results (then
    // nothing is saved) or the project cannot be saved.
    int Run();

    const CalcOptions& Options() const { return options_; }
    // After Run: the case, the model list and every notice since start-up.
    const DesignCase& Case() const { return design_->Case(); }
    DesignCase& Case() { return design_->Case(); }
    const ModelList& List() const { return design_->List(); }
    const std::vector<Notice>& Notices() const { return notices_; }
    hygrovex::_clsHygrovex& Component() { return *component_; }

private:
    struct ComponentDeleter {
        void operator()(hygrovex::_clsHygrovex* p) const { HygrovexReleaseObject(p); }
    };
    int SaveProject(const std::string& path);
    int NotCurrent();

    const CalcOptions& options_;
    std::string command_;
    Separators separators_;
    std::unique_ptr<hygrovex::_clsHygrovex, ComponentDeleter> component_;
    std::unique_ptr<ComponentWetBulbs> wetBulbs_;
    std::unique_ptr<Design> design_;
    NoticeRecorder recorder_;
    std::vector<Notice> notices_;
};

} // namespace kestrix::cli
