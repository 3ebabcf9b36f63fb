// The module's runs: the steps of kestrix-cli's commands over a headless main
// window, with refusals as exceptions instead of exit statuses.
#include "Runs.h"

#include "Units.h"

#include "Catalogue.h"
#include "Compare.h"
#include "ComponentMessages.h"
#include "CsvText.h"
#include "HeadlessForm.h"
#include "InputReading.h"
#include "Period.h"
#include "PeriodCsv.h"
#include "PeriodOutput.h"
#include "ProjectFile.h"
#include "ProjectLoad.h"
#include "ResultTable.h"
#include "RotorForm.h"
#include "Sweep.h"

#include "calculator/modCalculator.h"
#include "common/NumberText.h"
#include "hygrovex/clsHygrovex.h"
#include "modPsych.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <type_traits>
#include <utility>

namespace kestrix::python {

namespace {

// The separators the module types and reads numbers with: the "C" form.
const Separators kSeparators{".", ","};

std::string Listed(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names)
        out += (out.empty() ? "" : ", ") + n;
    return out;
}

// The argument name of an input: the CLI option without its dashes ("toa").
std::string ArgumentName(const InputField& field) {
    return field.name;
}

// The component keeps one calculation record per thread, and after its range
// message the outputs hold what the record held before. A program starts with
// an empty record; every call of the module starts with one too, so what it
// gives never depends on what an earlier call on the same thread computed.
void StartWithAnEmptyRecord() {
    hygrovex::PsyState = {};
}

// Routes the component's range message to this thread's form for as long as
// it lives, and no longer.
struct MessageRoute {
    explicit MessageRoute(FormPort& port) { RouteComponentMessages(port); }
    ~MessageRoute() { HygrovexSetMessageHandler(nullptr, nullptr); }
    MessageRoute(const MessageRoute&) = delete;
    MessageRoute& operator=(const MessageRoute&) = delete;
};

// The component's properties, read and written through its interface, so a
// started window's component can be put back as start-up left it.
#define KESTRIX_COMPONENT_PROPERTIES(X)                                                            \
    X(MoistureI)                                                                                   \
    X(TemperatureI)                                                                                \
    X(VolumeI)                                                                                     \
    X(MoistUnitsI)                                                                                 \
    X(ElevationI)                                                                                  \
    X(StandardUnitsI)                                                                              \
    X(PosX)                                                                                        \
    X(PosY)                                                                                        \
    X(SI)                                                                                          \
    X(DBTempO)                                                                                     \
    X(WBTempO)                                                                                     \
    X(DPTempO)                                                                                     \
    X(RHO)                                                                                         \
    X(HumidRatio1O)                                                                                \
    X(HumidRatio2O)                                                                                \
    X(EnthalpyO)                                                                                   \
    X(SpecVolO)                                                                                    \
    X(AirVolStandO)                                                                                \
    X(AirVolActO)                                                                                  \
    X(DBTempUnits)                                                                                 \
    X(WBTempUnits)                                                                                 \
    X(DPTempUnits)                                                                                 \
    X(HumidRatio1Units)                                                                            \
    X(HumidRatio2Units)                                                                            \
    X(EnthalpyUnits)                                                                               \
    X(SpecVolUnits)                                                                                \
    X(AirVolStandUnits)                                                                            \
    X(AirVolActUnits)                                                                              \
    X(SuperSatFlag)                                                                                \
    X(PressureModelI)

struct ComponentProperties {
#define KESTRIX_MEMBER(name)                                                                       \
    std::remove_cvref_t<decltype(std::declval<const hygrovex::_clsHygrovex&>().name())> name{};
    KESTRIX_COMPONENT_PROPERTIES(KESTRIX_MEMBER)
#undef KESTRIX_MEMBER

    static ComponentProperties Of(const hygrovex::_clsHygrovex& c) {
        ComponentProperties p;
#define KESTRIX_READ(name) p.name = c.name();
        KESTRIX_COMPONENT_PROPERTIES(KESTRIX_READ)
#undef KESTRIX_READ
        return p;
    }
    void WriteTo(hygrovex::_clsHygrovex& c) const {
#define KESTRIX_WRITE(name) c.name(name);
        KESTRIX_COMPONENT_PROPERTIES(KESTRIX_WRITE)
#undef KESTRIX_WRITE
    }
};
#undef KESTRIX_COMPONENT_PROPERTIES

// Which version of a file is on disk: a file rewritten, replaced or touched
// since has another stamp.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::int64_t modifiedNs = 0;
    std::int64_t changedNs = 0;
    bool operator==(const FileStamp&) const = default;
};

std::optional<FileStamp> StampOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    const auto ns = [](const timespec& t) {
        return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
    };
    return FileStamp{st.st_dev, st.st_ino, st.st_size, ns(st.st_mtim), ns(st.st_ctim)};
}

// The pressure model a call asked for, in force on its thread while it runs;
// the thread's model before it comes back after.
class PressureInForce {
public:
    explicit PressureInForce(PressureModel model) : before_(PressureModelInForce()) {
        SetPressureModel(model);
    }
    ~PressureInForce() { SetPressureModel(before_); }
    PressureInForce(const PressureInForce&) = delete;
    PressureInForce& operator=(const PressureInForce&) = delete;

private:
    PressureModel before_;
};

// A main window right after start-up with no project: the start-up values,
// calculation and display, and the calculator's seeds depend only on the
// units and the catalogue. A script runs many cases alike, so each thread
// keeps the last start-up and copies it instead of replaying it, for as long
// as the catalogue file is the one that start-up read.
struct StartUp {
    bool si = false;
    bool acfm = false;
    PressureModel pressure = PressureModel::Fit;
    std::string catalogueFile;
    std::string catalogueDir;
    FileStamp catalogue;
    HeadlessForm port;
    std::unique_ptr<RotorForm> form; // drives the thread's window; only copied
    hygrovex::PsyStateRecord record;
    ComponentProperties component;

    bool Fits(const CaseSetup& setup, const FileStamp& stamp) const {
        return si == setup.si && acfm == setup.acfm && pressure == setup.pressure &&
               catalogueFile == setup.catalogue && catalogueDir == setup.catalogueDir &&
               catalogue == stamp;
    }
};

// The one headless main window of a thread: its controls, its component
// object, and the last start-up. A call of the module uses it from start to
// end; calls on one thread never overlap.
struct ThreadWindow {
    struct ComponentDeleter {
        void operator()(hygrovex::_clsHygrovex* p) const { HygrovexReleaseObject(p); }
    };
    HeadlessForm port;
    std::unique_ptr<hygrovex::_clsHygrovex, ComponentDeleter> component;
    ComponentProperties fresh; // a new component object's properties
    std::optional<StartUp> start;
    bool inUse = false;
};

ThreadWindow& ClaimThreadWindow() {
    thread_local ThreadWindow window;
    if (window.inUse)
        throw std::logic_error("a second case was started on a thread while one runs");
    if (!window.component) {
        window.component.reset(HygrovexCreateObject(hygrovex::kClassId));
        if (!window.component)
            throw std::runtime_error("the psychrometric component could not be created");
        window.fresh = ComponentProperties::Of(*window.component);
    }
    window.inUse = true;
    return window;
}

// One case over a headless main window, run as kestrix-cli calc runs it:
// start-up with the unit settings, File > Open, each value typed into its
// field in the units in force, the Calc command, then a pick in the model
// list and the Calc command again.
class Session {
public:
    explicit Session(const CaseSetup& setup)
        : setup_(setup), pressure_(setup.pressure), window_(ClaimThreadWindow()) {
        StartWithAnEmptyRecord();
        route_.emplace(window_.port);
    }
    ~Session() {
        window_.port.SetEvents(nullptr);
        calculator_.reset();
        form_.reset();
        window_.inUse = false;
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Start-up and, when a project is given, File > Open.
    void Start() {
        if (setup_.project.empty()) {
            // Stamped before the load reads it: a file changed in between
            // only makes the next call start afresh.
            const std::optional<FileStamp> catalogue =
                StampOf(CataloguePath(setup_.catalogue, setup_.catalogueDir));
            if (catalogue && window_.start && window_.start->Fits(setup_, *catalogue))
                return CopyStart(*window_.start);
            Load();
            if (catalogue)
                KeepStart(*catalogue);
            return;
        }
        Load();
        OpenProject(setup_.project);
    }

    // The values typed and the Calc command; then the model picked.
    void Calculate(bool pickModel) {
        RefuseValues();
        RotorForm& form = *form_;
        for (const InputField& f : kInputFields)
            if (const auto& v = setup_.values[InputIndex(f)])
                window_.port.SetText(f.control, analysis::TypedText(*v, kSeparators));
        form.CmdCalc_Click();
        if (!form.FieldError.empty())
            throw ArgumentError(FieldArgument(), form.FieldError);
        if (!pickModel || !setup_.model)
            return;
        const std::vector<std::string> models = window_.port.ListItems("lstRotor");
        const auto found = std::find(models.begin(), models.end(), *setup_.model);
        if (found == models.end())
            throw ArgumentError("model", "no model named '" + *setup_.model +
                                             "' in the model list (" + Listed(models) + ")");
        window_.port.SetListIndex("lstRotor", static_cast<int>(found - models.begin()));
        form.CmdCalc_Click();
    }

    // Why the window shows no current results (its Calc button stays on), or
    // none when it does.
    std::optional<std::string> Refused() const {
        if (!window_.port.Enabled("CmdCalc"))
            return std::nullopt;
        return LastMessage("the inputs could not be calculated");
    }

    RotorForm& Form() { return *form_; }
    HeadlessForm& Port() { return window_.port; }

private:
    // The window's load step from nothing: a new window, its calculator, the
    // start-up calculation.
    void Load() {
        HeadlessForm& port = window_.port;
        port = HeadlessForm();
        window_.fresh.WriteTo(*window_.component);
        form_.emplace(port, *window_.component);
        port.SetEvents(&*form_);
        calculator_ = AttachCalculator(*form_);
        RotorForm& form = *form_;
        form.CatalogueFile = setup_.catalogue;
        if (!form.Form_Load({setup_.si, setup_.acfm}, setup_.catalogueDir))
            throw FileProblem(LastMessage("the rotor catalogue could not be read"));
    }

    // Keeps what the load step just left as the thread's start-up. The
    // calculator is not kept: a run without a project never uses it again.
    void KeepStart(const FileStamp& catalogue) {
        StartUp& kept = window_.start.emplace();
        kept.si = setup_.si;
        kept.acfm = setup_.acfm;
        kept.pressure = setup_.pressure;
        kept.catalogueFile = setup_.catalogue;
        kept.catalogueDir = setup_.catalogueDir;
        kept.catalogue = catalogue;
        kept.port = window_.port;
        kept.port.SetEvents(nullptr);
        kept.form = std::make_unique<RotorForm>(*form_);
        kept.form->SeedCalculator = nullptr;
        kept.record = hygrovex::PsyState;
        kept.component = ComponentProperties::Of(*window_.component);
    }

    void CopyStart(const StartUp& kept) {
        window_.port = kept.port;
        form_.emplace(*kept.form);
        window_.port.SetEvents(&*form_);
        hygrovex::PsyState = kept.record;
        kept.component.WriteTo(*window_.component);
    }

    std::string LastMessage(const std::string& otherwise) const {
        return window_.port.Messages().empty() ? otherwise : window_.port.Messages().back().text;
    }

    void OpenProject(const std::string& path) {
        const auto opened = OpenProjectFile(path);
        if (const auto* error = std::get_if<std::string>(&opened))
            throw FileProblem(*error);
        const ProjectRecord& record = std::get<ProjectRecord>(opened);
        if (const auto problem = LoadProjectIntoForm(*form_, record))
            throw FileProblem(path + ": " + *problem);
        modCalculator& calculator = *calculator_;
        form_->ApplyMainUnits(record.SIUnits,
                              {[&calculator](bool si) { calculator.ResetCalculatorForUnits(si); },
                               [&calculator] { calculator.RunCalculator(); }});
    }

    // A value no field takes (not finite) is refused before anything is typed;
    // the field's own checks follow in the Calc.
    void RefuseValues() const {
        for (const InputField& f : kInputFields)
            if (const auto& v = setup_.values[InputIndex(f)]; v && !std::isfinite(*v))
                throw ArgumentError(ArgumentName(f), "must be a finite number");
    }

    // The argument whose field refused its value: the first given value, in
    // the order the run reads the fields, that its field's check refuses.
    std::string FieldArgument() const {
        for (const InputField* f : InputsInOrder(&InputField::readPosition))
            if (const auto& v = setup_.values[InputIndex(*f)])
                if (!ReadInputNumber(*f, *v, setup_.si).Read())
                    return ArgumentName(*f);
        return setup_.project.empty() ? "inputs" : "project";
    }

    const CaseSetup& setup_;
    PressureInForce pressure_;
    ThreadWindow& window_;
    std::optional<MessageRoute> route_;
    std::optional<RotorForm> form_;
    std::unique_ptr<modCalculator> calculator_;
};

// A session whose run ended with current results; a refused run raises
// ArgumentError naming the inputs, as kestrix-cli exits 1 for it.
std::unique_ptr<Session> CalculatedSession(const CaseSetup& setup, bool pickModel) {
    auto session = std::make_unique<Session>(setup);
    session->Start();
    session->Calculate(pickModel);
    if (const auto refused = session->Refused())
        throw ArgumentError("inputs", *refused);
    return session;
}

} // namespace

// ---- psych ----------------------------------------------------------------

namespace {
void RecordMessage(void* context, const hygrovex::Message& message) {
    *static_cast<std::optional<std::string>*>(context) = message.text;
}
} // namespace

PsychResult Psych(const PsychRequest& r) {
    StartWithAnEmptyRecord();
    std::unique_ptr<hygrovex::_clsHygrovex, decltype(&HygrovexReleaseObject)> psych(
        HygrovexCreateObject(hygrovex::kClassId), &HygrovexReleaseObject);
    if (!psych)
        throw std::runtime_error("the Hygrovex object could not be created");
    PsychResult out;
    HygrovexSetMessageHandler(&RecordMessage, &out.error);
    psych->SI(r.si);
    psych->MoistUnitsI(r.moistCode);
    psych->MoistureI(r.moisture);
    psych->TemperatureI(r.db);
    psych->StandardUnitsI(true);
    psych->ElevationI(r.elevFt);
    psych->PressureModelI(ComponentPressureModel(r.pressure));
    psych->VolumeI(r.volume);
    psych->Calculate();
    HygrovexSetMessageHandler(nullptr, nullptr);
    out.numbers = {
        {"DBTempO", psych->DBTempO()},           {"WBTempO", psych->WBTempO()},
        {"DPTempO", psych->DPTempO()},           {"RHO", psych->RHO()},
        {"HumidRatio1O", psych->HumidRatio1O()}, {"HumidRatio2O", psych->HumidRatio2O()},
        {"EnthalpyO", psych->EnthalpyO()},       {"SpecVolO", psych->SpecVolO()},
        {"AirVolStandO", psych->AirVolStandO()}, {"AirVolActO", psych->AirVolActO()},
    };
    out.texts = {
        {"DBTempUnits", psych->DBTempUnits()},
        {"WBTempUnits", psych->WBTempUnits()},
        {"DPTempUnits", psych->DPTempUnits()},
        {"HumidRatio1Units", psych->HumidRatio1Units()},
        {"HumidRatio2Units", psych->HumidRatio2Units()},
        {"EnthalpyUnits", psych->EnthalpyUnits()},
        {"SpecVolUnits", psych->SpecVolUnits()},
        {"AirVolStandUnits", psych->AirVolStandUnits()},
        {"AirVolActUnits", psych->AirVolActUnits()},
    };
    return out;
}

// ---- calc -----------------------------------------------------------------

CalcResult Calc(const CaseSetup& setup) {
    Session session(setup);
    session.Start();
    session.Calculate(true);
    CalcResult out;
    ForEachCaseMember(
        [&out]<class T>(const char* name, const T& v) { out.caseMembers.emplace_back(name, v); },
        session.Form().Case());
    out.models = session.Port().ListItems("lstRotor");
    out.selected = session.Port().ListIndex("lstRotor");
    for (const MessageRecord& m : session.Port().Messages())
        out.messages.emplace_back(m.title, m.text);
    out.refused = session.Refused();
    return out;
}

// ---- models ---------------------------------------------------------------

std::vector<CatalogueModel> Models(const std::string& catalogue, const std::string& catalogueDir) {
    CaseSetup setup;
    setup.catalogue = catalogue;
    setup.catalogueDir = catalogueDir;
    Session session(setup);
    session.Start();
    std::vector<CatalogueModel> out;
    for (const core::CatalogueRow& row : session.Form().Case().Rotors)
        out.push_back({row.name, row.depth, row.area});
    return out;
}

// ---- compare and sweep ----------------------------------------------------

std::vector<analysis::ResultRow> Compare(const CaseSetup& setup, bool all) {
    const auto session = CalculatedSession(setup, true);
    analysis::CaseRunner runner(session->Form().Case(), session->Form().Component(), kSeparators);
    return analysis::CompareModels(runner,
                                   all ? analysis::CompareScope::AllModels
                                       : analysis::CompareScope::ListedModels,
                                   kSeparators)
        .rows;
}

std::vector<analysis::SweepPoint> Sweep(const CaseSetup& setup, const SweepRequest& request) {
    const std::optional<analysis::Input> input = analysis::InputFromName(request.vary);
    if (!input)
        throw ArgumentError("vary", "unknown input '" + request.vary +
                                        "'; one of toa, woa, tra, wra, vsa, vra, elev");
    const std::optional<analysis::Hold> hold = analysis::HoldFromName(request.hold);
    if (!hold)
        throw ArgumentError("hold", "must be w, rh or dp, not '" + request.hold + "'");
    if (*hold != analysis::Hold::Moisture && !analysis::PairedMoisture(*input))
        throw ArgumentError("hold", "applies only while a dry bulb (toa, tra) is varied");
    const analysis::SweepRange range{*input, request.start, request.end, request.step, *hold};
    if (const auto problem = analysis::RangeProblem(range))
        throw ArgumentError(!std::isfinite(request.start) ? "start"
                            : !std::isfinite(request.end) ? "end"
                            : !(request.step > 0)         ? "step"
                            : request.end < request.start ? "end"
                                                          : "step",
                            *problem);
    if (request.allListed && setup.model)
        throw ArgumentError("all_listed", "model and all_listed cannot both be given");
    const auto session = CalculatedSession(setup, true);
    analysis::CaseRunner runner(session->Form().Case(), session->Form().Component(), kSeparators);
    const std::vector<std::string> models =
        request.allListed ? runner.ListedModels()
                          : std::vector<std::string>{session->Form().Case().ModelName};
    return analysis::RunSweep(runner, range, models, kSeparators).points;
}

// ---- period ---------------------------------------------------------------

namespace {

// The rows as a period file: a header naming the given columns, then a line
// per row. The reader then checks every value as it checks a file's.
std::string PeriodCsvText(const PeriodRequest& r) {
    std::vector<std::pair<std::string, const double*>> columns;
    for (analysis::Input input : analysis::kInputs)
        if (const double* c = r.columns[static_cast<std::size_t>(input)])
            columns.emplace_back(analysis::InputName(input), c);
    // The hours are always written, so that a row is never a blank line
    // (which a file passes over) even when its only value is missing.
    const std::vector<double> oneHourEach(r.hours ? 0 : r.rows, 1.0);
    columns.emplace_back("hours", r.hours ? r.hours : oneHourEach.data());
    std::string text;
    text.reserve((columns.size() + 1) * 12 * (r.rows + 1));
    for (const auto& [name, values] : columns)
        text += (text.empty() ? "" : ",") + name;
    if (r.times)
        text += std::string(text.empty() ? "" : ",") + "time";
    text += '\n';
    for (std::size_t i = 0; i < r.rows; ++i) {
        bool first = true;
        for (const auto& [name, values] : columns) {
            if (!first)
                text += ',';
            first = false;
            // NaN, numpy's and pandas' missing value, is an empty cell.
            if (!std::isnan(values[i]))
                text += common::PlainNumberText(values[i]);
        }
        if (r.times) {
            if (!first)
                text += ',';
            text += analysis::CsvCell((*r.times)[i]);
        }
        text += '\n';
    }
    return text;
}

// Where each numeric column of the rows CSV comes from.
struct RowColumn {
    enum class From { Line, Hours, Input, Result } from;
    const InputField* input = nullptr;
    Result result = Result::Tsa;
};

std::vector<RowColumn> NumberColumns(std::vector<std::string>& names) {
    std::vector<RowColumn> out;
    for (const std::string& name : analysis::PeriodRowsCsvColumns()) {
        if (name == "time" || name == "warnings")
            continue;
        RowColumn column{RowColumn::From::Line};
        if (name == "hours") {
            column.from = RowColumn::From::Hours;
        } else if (name != "line") {
            const InputField* input = nullptr;
            for (const InputField& f : kInputFields) {
                std::string key = f.name;
                key[0] = static_cast<char>(key[0] - 'a' + 'A');
                if (key == name)
                    input = &f;
            }
            if (input) {
                column = {RowColumn::From::Input, input};
            } else if (const ResultInfo* info = FindResult(name)) {
                column = {RowColumn::From::Result, nullptr, info->result};
            } else {
                throw std::logic_error("rows column '" + name + "' has no source");
            }
        }
        names.push_back(name);
        out.push_back(column);
    }
    return out;
}

} // namespace

namespace {

// Fixes the runner's model to the one asked for (the design case's when
// none), or refuses; what names what the model is to run.
void UseModel(analysis::CaseRunner& runner, const std::optional<std::string>& model,
              const char* what) {
    if (model && !runner.UseModel(*model))
        throw ArgumentError("model", "no model named '" + *model + "' in the catalogue (" +
                                         Listed(runner.CatalogueModels()) + ")");
    if (runner.Model().empty())
        throw std::runtime_error(std::string("no rotor model to run the ") + what + " with");
}

} // namespace

PeriodResult Period(const CaseSetup& setup, const PeriodRequest& request) {
    const auto session = CalculatedSession(setup, false);
    analysis::CaseRunner runner(session->Form().Case(), session->Form().Component(), kSeparators);
    UseModel(runner, request.model, "rows");

    std::istringstream csv(PeriodCsvText(request));
    analysis::PeriodCsvReader reader(csv, runner.BaseInputs());
    if (reader.Error())
        throw ArgumentError("rows", *reader.Error());

    PeriodResult out;
    const std::vector<RowColumn> columns = NumberColumns(out.numberColumns);
    out.numbers.assign(columns.size(), {});
    for (auto& c : out.numbers)
        c.reserve(request.rows);
    analysis::PeriodAnalysis analysis(runner, reader);
    analysis.SetRowSink([&](const analysis::PeriodRow& row, const DesignCase& c,
                            const analysis::RunOutcome& outcome) {
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const RowColumn& col = columns[i];
            double v = 0;
            switch (col.from) {
            case RowColumn::From::Line:
                v = static_cast<double>(row.line - 2); // the header is line 1
                break;
            case RowColumn::From::Hours:
                v = row.hours;
                break;
            case RowColumn::From::Input:
                v = c.*col.input->value;
                break;
            case RowColumn::From::Result:
                v = ResultValue(c, col.result);
                break;
            }
            out.numbers[i].push_back(v);
        }
        out.time.push_back(row.time);
        out.warnings.push_back(analysis::JoinMessages(outcome.messages));
    });
    analysis.Run();
    if (const auto error = analysis.Error()) {
        std::string why = *error;
        for (const analysis::SkippedRow& r : analysis.Summary().skipped)
            why += "\n  row " + std::to_string(r.line - 2) + ": " + r.reason;
        throw ArgumentError("rows", why);
    }
    out.summary = analysis.Summary();
    for (analysis::SkippedRow& r : out.summary.skipped)
        r.line -= 2;
    return out;
}

void WithCalculatedCase(const CaseSetup& setup, const std::function<void(RotorForm&)>& f) {
    const auto session = CalculatedSession(setup, false);
    f(session->Form());
}

} // namespace kestrix::python
