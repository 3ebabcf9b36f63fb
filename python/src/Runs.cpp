// The module's runs: the steps of kestrix-cli's commands through the design,
// with refusals as exceptions instead of exit statuses.
#include "Runs.h"

#include "Units.h"

#include "Catalogue.h"
#include "Compare.h"
#include "ComponentMessages.h"
#include "ComponentWetBulbs.h"
#include "CsvText.h"
#include "Design.h"
#include "DesignSession.h"
#include "InputReading.h"
#include "OutcomeTexts.h"
#include "Period.h"
#include "PeriodColumns.h"
#include "PeriodCsv.h"
#include "PeriodOutput.h"
#include "ProjectFile.h"
#include "ResultTable.h"
#include "Sweep.h"

#include "common/NumberText.h"
#include "hygrovex/OutputProperties.h"
#include "hygrovex/clsHygrovex.h"
#include "modPsych.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <mutex>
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

// A component object with the wet-bulb source over it; one call at a time
// uses it.
struct PooledComponent {
    struct Deleter {
        void operator()(hygrovex::_clsHygrovex* p) const { HygrovexReleaseObject(p); }
    };
    std::unique_ptr<hygrovex::_clsHygrovex, Deleter> object;
    std::unique_ptr<ComponentWetBulbs> wetBulbs;
};

// The component objects no call is using: a call takes one (a new one when
// none is free) and gives it back when it ends, so a script's calls reuse as
// many objects as ever ran at once, on whatever thread.
class ComponentPool {
public:
    std::unique_ptr<PooledComponent> Take() {
        {
            const std::lock_guard lock(mutex_);
            if (!free_.empty()) {
                std::unique_ptr<PooledComponent> c = std::move(free_.back());
                free_.pop_back();
                return c;
            }
        }
        auto c = std::make_unique<PooledComponent>();
        c->object.reset(HygrovexCreateObject(hygrovex::kClassId));
        if (!c->object)
            throw std::runtime_error("the psychrometric component could not be created");
        c->wetBulbs = std::make_unique<ComponentWetBulbs>(*c->object);
        return c;
    }
    void Give(std::unique_ptr<PooledComponent> c) {
        const std::lock_guard lock(mutex_);
        free_.push_back(std::move(c));
    }

private:
    std::mutex mutex_;
    std::vector<std::unique_ptr<PooledComponent>> free_;
};

// A design right after start-up with no project: the start-up values and
// calculation depend only on the units, the pressure model and the
// catalogue, so a script's many cases alike copy it instead of running it
// again. Kept as the load step left it and never changed after; its design's
// wet bulbs are rebound to the copying call's component.
struct KeptStart {
    bool si = false;
    bool acfm = false;
    PressureModel pressure = PressureModel::Fit;
    // The catalogue cache's reading: the same object for as long as the file
    // is unchanged on disk.
    std::shared_ptr<const CatalogueReading> catalogue;
    std::optional<Design> design;
    bool current = false;
    std::vector<Notice> notices;
    hygrovex::PsyStateRecord record;

    bool Fits(const CaseSetup& setup, const CatalogueReading* reading) const {
        return si == setup.si && acfm == setup.acfm && pressure == setup.pressure &&
               catalogue.get() == reading;
    }
};

// The start-ups kept, the latest few unit settings and catalogues.
class StartUps {
public:
    static constexpr std::size_t kKept = 8;

    std::shared_ptr<const KeptStart> Find(const CaseSetup& setup,
                                          const CatalogueReading* catalogue) {
        const std::lock_guard lock(mutex_);
        for (const auto& kept : kept_)
            if (kept->Fits(setup, catalogue))
                return kept;
        return nullptr;
    }
    void Keep(std::shared_ptr<const KeptStart> start) {
        const std::lock_guard lock(mutex_);
        // A start-up over a catalogue that changed since is of no more use.
        std::erase_if(kept_, [&start](const auto& k) {
            return k->si == start->si && k->acfm == start->acfm && k->pressure == start->pressure &&
                   k->catalogue != start->catalogue;
        });
        if (kept_.size() >= kKept)
            kept_.erase(kept_.begin());
        kept_.push_back(std::move(start));
    }

private:
    std::mutex mutex_;
    std::vector<std::shared_ptr<const KeptStart>> kept_;
};

// What the module's calls share, on every thread, for as long as the module
// is loaded: the catalogue readings (read again only when a file changed on
// disk), the start-ups kept and the component objects not in use. Each
// guards itself; what a call takes from them it copies or has to itself.
struct Shared {
    CatalogueCache catalogues;
    StartUps startUps;
    ComponentPool components;
};

Shared& Kept() {
    static Shared shared;
    return shared;
}

// Routes the component's range message into the session's notices for as
// long as it lives, and no longer.
struct NoticeRoute {
    explicit NoticeRoute(NoticeRecorder& recorder) { RouteComponentNotices(recorder); }
    ~NoticeRoute() { HygrovexSetMessageHandler(nullptr, nullptr); }
    NoticeRoute(const NoticeRoute&) = delete;
    NoticeRoute& operator=(const NoticeRoute&) = delete;
};

// One case through the design, run as kestrix-cli calc runs it: start-up with
// the unit settings, File > Open, each value typed into its field in the
// units in force, the Calc command, then a pick in the model list and the
// Calc command again.
class Session {
public:
    explicit Session(const CaseSetup& setup) : setup_(setup), component_(Kept().components.Take()) {
        StartWithAnEmptyRecord();
        route_.emplace(recorder_);
    }
    ~Session() { Kept().components.Give(std::move(component_)); }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Start-up and, when a project is given, File > Open.
    void Start() {
        const std::string path = CataloguePath(setup_.catalogue, setup_.catalogueDir);
        std::shared_ptr<const CatalogueReading> catalogue = Kept().catalogues.Read(path);
        if (!catalogue->error.empty())
            throw FileProblem("Rotor catalogue " + path + ": " + catalogue->error);
        if (!setup_.project.empty()) {
            Load(*catalogue);
            OpenProject(setup_.project);
        } else if (const auto kept = Kept().startUps.Find(setup_, catalogue.get())) {
            CopyStart(*kept);
        } else {
            Load(*catalogue);
            KeepStart(std::move(catalogue));
        }
    }

    // The values typed and the Calc command; then the model picked.
    void Calculate(bool pickModel) {
        RefuseValues();
        // The numbers as given: no text is made of them.
        std::vector<GivenValue> given;
        for (const InputField& f : kInputFields)
            if (const auto& v = setup_.values[InputIndex(f)])
                given.push_back({&f, *v});
        SessionOutcome out;
        out.current = current_;
        GiveAndCalc(*design_, given, pickModel ? setup_.model : std::nullopt, out);
        current_ = out.current;
        if (out.stop == SessionOutcome::Stop::Field)
            throw ArgumentError(FieldArgument(), out.message);
        if (out.stop == SessionOutcome::Stop::Model)
            throw ArgumentError("model", out.message);
    }

    // Why the case holds no current results, or none when it does.
    std::optional<std::string> Refused() const {
        if (current_)
            return std::nullopt;
        const std::vector<Notice>& notices = recorder_.notices;
        return notices.empty() ? std::string("the inputs could not be calculated")
                               : NoticeMessage(notices.back(), kSeparators).text;
    }

    const DesignCase& Case() const { return design_->Case(); }
    // The case itself, for a caller that keeps it past the session.
    DesignCase TakeCase() { return std::move(design_->Case()); }
    const ModelList& List() const { return design_->List(); }
    const std::vector<Notice>& Notices() const { return recorder_.notices; }
    hygrovex::_clsHygrovex& Component() { return *component_->object; }

private:
    // The load step from nothing: the start-up values and calculation over
    // the catalogue read.
    void Load(const CatalogueReading& catalogue) {
        design_.emplace(*component_->wetBulbs);
        design_->SetCatalogue(catalogue.rows);
        design_->SetEvents(&recorder_);
        design_->SetSeparators(kSeparators);
        design_->SetPressure(setup_.pressure);
        current_ = StartUp(*design_, setup_.si, setup_.acfm);
    }

    // Keeps what the load step just left for the calls to come.
    void KeepStart(std::shared_ptr<const CatalogueReading> catalogue) {
        auto start = std::make_shared<KeptStart>();
        KeptStart& kept = *start;
        kept.si = setup_.si;
        kept.acfm = setup_.acfm;
        kept.pressure = setup_.pressure;
        kept.catalogue = std::move(catalogue);
        kept.design.emplace(*design_);
        kept.design->SetEvents(nullptr);
        kept.current = current_;
        kept.notices = recorder_.notices;
        kept.record = hygrovex::PsyState;
        Kept().startUps.Keep(std::move(start));
    }

    void CopyStart(const KeptStart& kept) {
        design_.emplace(*kept.design);
        design_->Rebind(*component_->wetBulbs);
        design_->SetEvents(&recorder_);
        current_ = kept.current;
        recorder_.notices = kept.notices;
        hygrovex::PsyState = kept.record;
    }

    void OpenProject(const std::string& path) {
        const auto opened = OpenProjectFile(path);
        if (const auto* error = std::get_if<std::string>(&opened))
            throw FileProblem(*error);
        const ProjectRecord& record = std::get<ProjectRecord>(opened);
        if (const auto problem = kestrix::OpenProject(*design_, record, current_))
            throw FileProblem(path + ": " + *problem);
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
    std::unique_ptr<PooledComponent> component_;
    NoticeRecorder recorder_;
    std::optional<NoticeRoute> route_;
    std::optional<Design> design_;
    bool current_ = false;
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
    hygrovex::ForEachOutputNumber(
        *psych, [&out](const char* name, double v) { out.numbers.emplace_back(name, v); });
    hygrovex::ForEachOutputUnits(
        *psych, [&out](const char* name, const auto& text) { out.texts.emplace_back(name, text); });
    return out;
}

// ---- calc -----------------------------------------------------------------

void Calc(const CaseSetup& setup, CalcResult& out) {
    Session session(setup);
    session.Start();
    session.Calculate(true);
    out.models = session.List().entries;
    out.selected = session.List().selected;
    out.notices = session.Notices();
    out.refused = session.Refused();
    out.calculated = session.TakeCase();
}

std::vector<std::pair<std::string, std::string>> CalcResult::Messages() const {
    std::vector<std::pair<std::string, std::string>> out;
    out.reserve(notices.size());
    for (const Notice& notice : notices) {
        NoticeWords words = NoticeMessage(notice, kSeparators);
        out.emplace_back(std::move(words.title), std::move(words.text));
    }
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
    for (const core::CatalogueRow& row : session.Case().Rotors)
        out.push_back({row.name, row.depth, row.area});
    return out;
}

// ---- compare and sweep ----------------------------------------------------

std::vector<analysis::ResultRow> Compare(const CaseSetup& setup, bool all) {
    const auto session = CalculatedSession(setup, true);
    analysis::CaseRunner runner(session->Case(), session->Component(), kSeparators);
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
    analysis::CaseRunner runner(session->Case(), session->Component(), kSeparators);
    const std::vector<std::string> models =
        request.allListed ? runner.ListedModels()
                          : std::vector<std::string>{session->Case().ModelName};
    return analysis::RunSweep(runner, range, models, kSeparators).points;
}

// ---- period ---------------------------------------------------------------

namespace {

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
    analysis::CaseRunner runner(session->Case(), session->Component(), kSeparators);
    UseModel(runner, request.model, "rows");

    // The numbers go to the runs as they are: no text in between.
    analysis::PeriodColumns::Columns given;
    given.rows = request.rows;
    given.hours = request.hours;
    given.times = request.times;
    for (const analysis::Input input : analysis::kInputs) {
        const std::size_t i = static_cast<std::size_t>(input);
        given.values[i] = request.columns[i];
        if (!request.columns[i] || request.units[i].empty())
            continue;
        given.units[i] = analysis::UnitOf(input, request.units[i]);
        if (given.units[i] == analysis::HeaderUnit::None)
            throw ArgumentError("rows", analysis::UnknownUnitProblem(input, request.units[i]));
    }
    analysis::PeriodColumns reader(given, runner.BaseInputs());

    PeriodResult out;
    const std::vector<RowColumn> columns = NumberColumns(out.numberColumns);
    out.numbers.assign(columns.size(), {});
    for (auto& c : out.numbers)
        c.reserve(request.rows);
    analysis::PeriodAnalysis analysis(runner, reader);
    using Clock = std::chrono::steady_clock;
    auto asked = Clock::now();
    std::size_t sinceAsked = 0;
    analysis.SetRowSink([&](const analysis::PeriodRow& row, const DesignCase& c,
                            const analysis::RunOutcome& outcome) {
        // The clock read every 64 rows (a row is some microseconds).
        if (request.interrupted && ++sinceAsked % 64 == 0 &&
            Clock::now() - asked >= std::chrono::milliseconds(kInterruptCheckMs)) {
            asked = Clock::now();
            if (request.interrupted())
                throw Interrupted();
        }
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const RowColumn& col = columns[i];
            double v = 0;
            switch (col.from) {
            case RowColumn::From::Line:
                v = static_cast<double>(row.line);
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
        out.warnings.push_back(analysis::JoinMessages(analysis::RunMessages(outcome, kSeparators)));
    });
    analysis.Run();
    if (const auto error = analysis.Error()) {
        std::string why = *error;
        for (const analysis::SkippedRow& r : analysis.Summary().skipped)
            why += "\n  row " + std::to_string(r.line) + ": " + r.reason;
        throw ArgumentError("rows", why);
    }
    out.summary = analysis.Summary();
    return out;
}

void WithCalculatedCase(const CaseSetup& setup,
                        const std::function<void(const DesignCase&, hygrovex::_clsHygrovex&)>& f) {
    const auto session = CalculatedSession(setup, false);
    f(session->Case(), session->Component());
}

} // namespace kestrix::python
