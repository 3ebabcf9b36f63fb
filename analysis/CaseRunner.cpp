// The runner: one headless form of its own, set up once from the caller's
// case, and one Calc per run with the model fixed in the list.
#include "CaseRunner.h"

#include "HeadlessForm.h"
#include "RotorForm.h"
#include "Texts.h"
#include "Units.h"

#include <common/NumberText.h>

#include <cctype>
#include <cmath>
#include <limits>

namespace kestrix::analysis {

namespace {

constexpr const char* kList = "lstRotor";

// The input fields in the order of Input.

// The warnings that mean a limit or a correction changed an input.
bool IsCorrection(const std::string& message) {
    static const char* const kCorrections[] = {
        text::kTraMax,           text::kWraMax,      text::kToaMax,
        text::kToaMin,           text::kToaAboveTra, text::kOaSupersaturated,
        text::kRaSupersaturated, text::kNoMatchMax,  text::kNoMatchMin};
    for (const char* c : kCorrections)
        if (message == c)
            return true;
    return message.rfind(text::kRhOrder1, 0) == 0;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

std::string_view InputName(Input input) {
    return kInputFields[static_cast<std::size_t>(input)].name;
}

std::optional<Input> InputFromName(std::string_view name) {
    for (Input input : kInputs)
        if (EqualNoCase(name, InputName(input)))
            return input;
    return std::nullopt;
}

struct CaseRunner::State {
    State(hygrovex::_clsHygrovex& component, const Separators& s)
        : separators(s), form(port, component) {}

    // Writes the input fields from the form's case, as the display does, so
    // a volume typed in actual units is read at the state the fields show.
    void WriteFields() {
        form.UnitLabels();
        if (form.Case().SIUnits)
            form.FillTextSI();
        else
            form.FillText();
    }

    // The number as a user types it with the display's decimal point: the
    // shortest text that reads back to the same value.
    std::string TypedText(double value) const {
        std::string t = common::PlainNumberText(value);
        if (separators.decimalPoint != ".")
            if (const std::size_t dot = t.find('.'); dot != std::string::npos)
                t.replace(dot, 1, separators.decimalPoint);
        return t;
    }

    Separators separators;
    HeadlessForm port;
    RotorForm form;
    DesignCase base;
    std::vector<std::string> listed;
    std::string sized;
    std::string model;
    // The case every run starts from: the base inputs shown in the fields and
    // the model fixed. Restored before each run when volumes are shown in
    // actual units, so each row reads its volumes at the same shown state.
    DesignCase start;
    // The case of the last valid run, kept while a run starts from `start`.
    DesignCase previous;
};

CaseRunner::CaseRunner(const DesignCase& base, hygrovex::_clsHygrovex& component,
                       Separators separators)
    : state_(std::make_unique<State>(component, separators)) {
    State& s = *state_;
    s.port.SetSeparators(separators.decimalPoint, separators.groupSeparator);
    s.port.SetEvents(&s.form);
    s.base = base;
    s.base.FrostMsgDue = false;
    s.base.ListBusy = false;

    // The automatic sizing of the base inputs, as a Calc after typing them.
    s.form.Case() = s.base;
    s.WriteFields();
    s.form.Case().SelMode = 0;
    if (s.form.RunCalc()) {
        s.listed = s.port.ListItems(kList);
        s.sized = s.form.Case().ModelName;
    }
    if (s.sized.empty() && base.RowCount >= 1) {
        // Inputs the fields cannot take: the base case's own model, else the
        // catalogue's first.
        s.sized = UseModel(base.ModelName) ? base.ModelName : base.CatName[1];
    }
    if (!UseModel(s.sized)) {
        // No catalogue: runs read the fields and fail as a Calc would.
        s.form.Case() = s.base;
        s.WriteFields();
        s.start = s.form.Case();
    }
}

CaseRunner::~CaseRunner() = default;

const std::vector<std::string>& CaseRunner::ListedModels() const {
    return state_->listed;
}

const std::string& CaseRunner::SizedModel() const {
    return state_->sized;
}

std::vector<std::string> CaseRunner::CatalogueModels() const {
    const DesignCase& c = state_->base;
    std::vector<std::string> out;
    for (int i = 1; i <= c.RowCount && i <= kCatalogueCapacity; ++i)
        out.push_back(c.CatName[static_cast<std::size_t>(i)]);
    return out;
}

bool CaseRunner::UseModel(const std::string& name) {
    State& s = *state_;
    bool found = false;
    for (int i = 1; i <= s.base.RowCount && i <= kCatalogueCapacity; ++i)
        found = found || s.base.CatName[static_cast<std::size_t>(i)] == name;
    if (name.empty() || !found)
        return false;

    // The base inputs in the fields, then the model picked in the list; the
    // engine's own selection only records the choice, as after a list pick.
    DesignCase& c = s.form.Case();
    c = s.base;
    s.WriteFields();
    s.port.ListClear(kList);
    s.port.ListAdd(kList, name);
    c.ListBusy = true;
    s.port.SetListIndex(kList, 0);
    s.form.UseListRotor();
    c.SelMode = 1;
    s.model = name;
    s.start = c;
    s.previous = c;
    return true;
}

const std::string& CaseRunner::Model() const {
    return state_->model;
}

InputValues CaseRunner::BaseInputs() const {
    const DesignCase& c = state_->base;
    InputValues values{};
    for (Input input : kInputs)
        values[static_cast<std::size_t>(input)] = ShownInputValue(c, FieldOf(input), c.SIUnits);
    return values;
}

RunOutcome CaseRunner::Run(const InputValues& values) {
    State& s = *state_;
    RotorForm& form = s.form;
    const bool restart = s.start.AcfmUnits;
    if (restart) {
        s.previous = form.Case();
        form.Case() = s.start;
        s.WriteFields();
    } else {
        // Results the model keeps when it cannot compute them anew start from
        // the same values in every run.
        form.Case().DPs = s.start.DPs;
        form.Case().DPr = s.start.DPr;
    }

    for (std::size_t i = 0; i < values.size(); ++i)
        s.port.SetText(kInputFields[i].control, s.TypedText(values[i]));

    DesignCase& c = form.Case();
    // Typing a volume asks for sizing at the next run; the model stays fixed.
    c.SelMode = 1;
    // As the Calc command arms it: the icing warning once per run.
    c.FrostMsgDue = true;
    // Every run reports an excessive velocity, not only a changed one.
    c.VelPrev = std::numeric_limits<double>::quiet_NaN();
    s.port.ClearMessages();

    RunOutcome outcome;
    outcome.valid = form.RunCalc();
    outcome.messages.reserve(s.port.Messages().size());
    for (const MessageRecord& m : s.port.Messages()) {
        outcome.messages.push_back(m.text);
        outcome.corrected = outcome.corrected || IsCorrection(m.text);
    }
    if (!outcome.valid && restart)
        form.Case() = s.previous;
    return outcome;
}

const DesignCase& CaseRunner::Case() const {
    return state_->form.Case();
}

std::string CaseRunner::Shown(Control control) const {
    const State& s = *state_;
    const DesignCase& c = s.form.Case();
    for (const ControlText& t : ResultTexts(c, s.separators, c.SIUnits))
        if (t.control == control)
            return t.text;
    for (const ControlText& t : InputFieldTexts(c, s.separators, c.SIUnits))
        if (t.control == control)
            return t.text;
    for (const ControlText& t : UnitCaptionTexts(c))
        if (t.control == control)
            return t.text;
    return s.port.Text(control);
}

} // namespace kestrix::analysis
