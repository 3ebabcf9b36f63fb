// The window's steps without the window, each through the design.
#include "DesignSession.h"

#include "DisplayTexts.h"
#include "InputReading.h"
#include "ProjectLoad.h"
#include "Texts.h"

#include <common/NumberText.h>

namespace kestrix {

namespace {

// The text a field shows after the last display: the case's value in the
// field's pattern.
std::string FieldText(const Design& design, const InputField& field) {
    const DesignCase& c = design.Case();
    return InputFieldText(c, field, design.NumberSeparators(), c.SIUnits);
}

} // namespace

std::variant<TypedInputs, std::string> ReadTyped(const Design& design,
                                                 const std::vector<TypedValue>& typed) {
    const DesignCase& c = design.Case();
    const Separators& s = design.NumberSeparators();
    // What each field shows after the last display, and what it holds now:
    // the last typing of a field counts.
    std::array<std::string, kInputFieldCount> display;
    for (const InputField& field : kInputFields)
        display[InputIndex(field)] = FieldText(design, field);
    std::array<const std::string*, kInputFieldCount> texts{};
    TypedInputs out;
    for (const TypedValue& t : typed) {
        const std::size_t i = InputIndex(*t.field);
        const std::string& before = texts[i] ? *texts[i] : display[i];
        if (t.text != before) {
            if (t.field->kind == InputKind::Elevation)
                out.elevationChanged = true;
            else if (t.field->kind == InputKind::Volume)
                out.volumesChanged.emplace_back(t.field, t.text);
        }
        texts[i] = &t.text;
    }
    core::Inputs& in = out.inputs;
    in = c;
    for (const InputField* field : InputsInOrder(&InputField::readPosition)) {
        const std::size_t i = InputIndex(*field);
        const std::string& text = texts[i] ? *texts[i] : display[i];
        // A field still holding what the display wrote reads back as the
        // exact value behind its text; only the elevation's range is checked,
        // on the number it shows. A typed text is read as typed.
        const bool asShown = text == display[i];
        if (asShown && field->kind != InputKind::Elevation)
            continue; // the case's own value
        const double ratio = field->kind == InputKind::Volume && c.AcfmUnits
                                 ? ActualVolumeRatio(c, c.*field->streamT, c.*field->streamW)
                                 : 1.0;
        const InputReading reading =
            asShown
                ? ReadInputNumber(*field, ShownInputNumber(c, *field, c.SIUnits), c.SIUnits)
                : ReadInputNumber(*field,
                                  common::ParseNumberText(text, s.decimalPoint, s.groupSeparator),
                                  c.SIUnits, ratio);
        if (!reading.Read())
            return reading.error;
        if (!asShown)
            in.*field->value = reading.value;
    }
    in.Patm = in.PressureAtSite();
    return out;
}

bool StartUp(Design& design, bool si, bool acfm) {
    // The first calculation follows no elevation change.
    design.LoadStartValues(si, acfm);
    design.Case().ModelCaption = text::kInitialModelCaption;
    return design.Run(design.ShownReader()) == Design::RunResult::Current;
}

std::optional<std::string> OpenProject(Design& design, const ProjectRecord& record, bool& current) {
    if (auto problem = ProjectValueProblem(record))
        return problem;
    design.Open(record);
    design.SetUnits(record.SIUnits);
    current = design.Run(design.ShownReader()) == Design::RunResult::Current;
    return std::nullopt;
}

namespace {

// The Calc of inputs read, and the model picked with Calc again.
void CalcAndPick(Design& design, const std::variant<TypedInputs, std::string>& read,
                 const std::optional<std::string>& model, SessionOutcome& out) {
    if (const auto* warning = std::get_if<std::string>(&read)) {
        out.stop = SessionOutcome::Stop::Field;
        out.message = *warning;
        return;
    }
    const TypedInputs& in = std::get<TypedInputs>(read);
    for (const auto& [field, text] : in.volumesChanged)
        design.FieldTextChanged(*field, text);
    for (const InputField* field : in.volumesGiven)
        design.VolumeGiven(*field);
    // Pending until a Calc's first run completes.
    bool elevationChanged = in.elevationChanged;
    out.current = design.Calc(design.Given(in.inputs), elevationChanged);
    if (!model)
        return;
    // A pick in the model list, then Calc.
    const ModelList& list = design.List();
    int index = -1;
    for (std::size_t i = 0; i < list.entries.size(); ++i)
        if (list.entries[i] == *model)
            index = static_cast<int>(i);
    if (index < 0) {
        std::string listed;
        for (const std::string& m : list.entries)
            listed += (listed.empty() ? "" : ", ") + m;
        out.stop = SessionOutcome::Stop::Model;
        out.message = "no model named '" + *model + "' in the model list (" + listed + ")";
        return;
    }
    // The pick runs at once unless the list is busy after a sizing; the Calc
    // then runs in any case.
    design.Pick(index, design.ShownReader());
    out.current = design.Calc(design.ShownReader(), elevationChanged);
}

} // namespace

void TypeAndCalc(Design& design, const std::vector<TypedValue>& typed,
                 const std::optional<std::string>& model, SessionOutcome& out) {
    CalcAndPick(design, ReadTyped(design, typed), model, out);
}

void GiveAndCalc(Design& design, const std::vector<GivenValue>& given,
                 const std::optional<std::string>& model, SessionOutcome& out) {
    CalcAndPick(design, ReadGiven(design, given), model, out);
}

std::variant<TypedInputs, std::string> ReadGiven(const Design& design,
                                                 const std::vector<GivenValue>& given) {
    const DesignCase& c = design.Case();
    const bool si = c.SIUnits;
    // The last number given for a field counts.
    std::array<std::optional<double>, kInputFieldCount> values{};
    for (const GivenValue& g : given)
        values[InputIndex(*g.field)] = g.value;
    TypedInputs out;
    core::Inputs& in = out.inputs;
    in = c;
    for (const InputField* field : InputsInOrder(&InputField::readPosition)) {
        const std::optional<double>& v = values[InputIndex(*field)];
        const bool asShown =
            !v || *v == ShownInputNumber(c, *field, si) || *v == ShownInputValue(c, *field, si);
        if (asShown && field->kind != InputKind::Elevation)
            continue; // the case's own value
        const double ratio = field->kind == InputKind::Volume && c.AcfmUnits
                                 ? ActualVolumeRatio(c, c.*field->streamT, c.*field->streamW)
                                 : 1.0;
        // An elevation's range is checked on the number it shows.
        const InputReading reading =
            ReadInputNumber(*field, asShown ? ShownInputNumber(c, *field, si) : *v, si, ratio);
        if (!reading.Read())
            return reading.error;
        if (asShown)
            continue;
        in.*field->value = reading.value;
        if (field->kind == InputKind::Elevation)
            out.elevationChanged = true;
        else if (field->kind == InputKind::Volume)
            out.volumesGiven.push_back(field);
    }
    in.Patm = in.PressureAtSite();
    return out;
}

SessionOutcome RunSession(Design& design, const SessionRequest& request, NoticeRecorder& recorder) {
    SessionOutcome out;
    design.SetEvents(&recorder);
    design.SetSeparators(request.separators);
    design.SetPressure(request.pressure);
    out.current = StartUp(design, request.si, request.acfm);
    if (request.project) {
        if (auto problem = OpenProject(design, *request.project, out.current)) {
            out.stop = SessionOutcome::Stop::ProjectValue;
            out.message = *problem;
        }
    }
    if (out.stop == SessionOutcome::Stop::None)
        TypeAndCalc(design, request.typed, request.model, out);
    out.notices = recorder.notices;
    return out;
}

} // namespace kestrix
