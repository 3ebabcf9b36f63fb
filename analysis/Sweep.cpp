// Stepping one input over a range for one or more models.
#include "Sweep.h"

#include "CsvText.h"
#include "PickedRun.h"
#include "Texts.h"

#include "MoistAir.h"
#include "Units.h"

#include "common/NumberText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace kestrix::analysis {

namespace {

// Rounding room when a whole number of steps reaches the end.
constexpr double kStepTolerance = 1e-9;

std::optional<double> ReadNumber(std::string_view text) {
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string Number(double v) {
    return common::PlainNumberText(v);
}

// The number of steps from start to end, within rounding.
double StepCount(const SweepRange& r) {
    return std::floor((r.end - r.start) / r.step + kStepTolerance);
}

// A value rounded to twelve significant digits.
double TwelveDigits(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.12g", v);
    double rounded = v;
    std::from_chars(text, text + std::strlen(text), rounded);
    return rounded;
}

struct HoldRow {
    Hold hold;
    const char* name;    // as --hold takes it
    const char* caption; // the choice's text; before the unit, the value's name
};
constexpr HoldRow kHoldRows[] = {
    {Hold::Moisture, "w", "Moisture"},
    {Hold::RelHumidity, "rh", "Relative humidity"},
    {Hold::DewPoint, "dp", "Dew point"},
};

const HoldRow& RowOf(Hold hold) {
    return kHoldRows[static_cast<std::size_t>(hold)];
}

// The moisture (units in force) a held value gives at dry bulb t (units in
// force). The relative humidity and the dew point held are the base case's
// own, from its exact inch-pound state, not from the fields' rounded texts.
struct HeldState {
    Hold hold = Hold::Moisture;
    bool si = false;
    double pressure = 0; // psia
    double dryBulbF = 0; // the base case's, exact
    double grlb = 0;     // the base case's moisture, exact
    double shown = 0;    // the base case's moisture as its field shows it, units in force
    double rh = 0;       // the base case's, %

    double Exact() const { return si ? GrlbToGkg(grlb) : grlb; }

    double MoistureAt(double t) const {
        switch (hold) {
        case Hold::Moisture:
            return shown;
        case Hold::DewPoint:
            // At one pressure the dew point follows from the moisture alone.
            return Exact();
        case Hold::RelHumidity:
            break;
        }
        const double tF = si ? CelsiusToF(t) : t;
        // At the base case's own dry bulb, its own moisture: no rounding
        // noise from the way through the relative humidity.
        if (tF == dryBulbF)
            return Exact();
        const double w = MoistAtRelHumidity(rh, tF, pressure);
        return si ? GrlbToGkg(w) : w;
    }
};

// "toa [°F]": a column's name with its unit, if it has one.
std::string WithUnit(std::string name, const char* unit) {
    if (unit && *unit)
        name += std::string(" [") + unit + "]";
    return name;
}

// Why a point of a sweep at constant relative humidity has no moisture: at
// its dry bulb the vapour pressure would reach the barometric pressure.
std::string NoMoistureText(const SweepResult& sweep, double dryBulb, const Separators& separators) {
    return "no air at " + FormatNumber(dryBulb, "##0.0", separators) + " " +
           InputUnit(InputKind::Temperature, sweep.si, false) + " holds " +
           FormatNumber(sweep.held, "##0.0", separators) +
           " % relative humidity at the case's elevation";
}

} // namespace

std::string_view HoldName(Hold hold) {
    return RowOf(hold).name;
}

std::optional<Hold> HoldFromName(std::string_view name) {
    for (const HoldRow& row : kHoldRows) {
        const std::string_view candidate = row.name;
        if (candidate.size() == name.size() &&
            std::equal(name.begin(), name.end(), candidate.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) == b;
            }))
            return row.hold;
    }
    return std::nullopt;
}

std::optional<Input> PairedMoisture(Input input) {
    if (input == Input::Toa)
        return Input::Woa;
    if (input == Input::Tra)
        return Input::Wra;
    return std::nullopt;
}

std::optional<std::string> RangeProblem(const SweepRange& r) {
    if (!std::isfinite(r.start) || !std::isfinite(r.end) || !std::isfinite(r.step))
        return "the start, end and step must be numbers";
    if (r.step <= 0)
        return "the step must be greater than zero (" + Number(r.step) + ")";
    if (r.end < r.start)
        return "the end (" + Number(r.end) + ") is before the start (" + Number(r.start) + ")";
    const double steps = StepCount(r);
    if (!std::isfinite(steps) || steps + 1 > static_cast<double>(kMaxSweepPoints))
        return "the range gives more than " + std::to_string(kMaxSweepPoints) +
               " points; use a larger step";
    if (r.hold != Hold::Moisture && !PairedMoisture(r.input))
        return "a relative humidity or dew point is held only while a dry bulb (toa, tra) "
               "is varied, not " +
               std::string(InputName(r.input));
    return std::nullopt;
}

std::variant<SweepRange, std::string> ParseSweepRange(std::string_view text) {
    const std::string usage = "expected NAME=START:END:STEP, as toa=40:90:5";
    const std::size_t eq = text.find('=');
    if (eq == std::string_view::npos)
        return usage + " (not '" + std::string(text) + "')";
    const std::string_view name = text.substr(0, eq);
    const std::optional<Input> input = InputFromName(name);
    if (!input)
        return "unknown input '" + std::string(name) +
               "'; one of toa, woa, tra, wra, vsa, vra, elev";
    std::string_view rest = text.substr(eq + 1);
    double numbers[3] = {0, 0, 0};
    const char* what[3] = {"start", "end", "step"};
    for (int i = 0; i < 3; ++i) {
        const std::size_t colon = i < 2 ? rest.find(':') : rest.size();
        if (colon == std::string_view::npos)
            return usage + " (not '" + std::string(text) + "')";
        const std::string_view part = rest.substr(0, colon);
        const std::optional<double> v = ReadNumber(part);
        if (!v)
            return "the " + std::string(what[i]) + " '" + std::string(part) + "' is not a number";
        numbers[i] = *v;
        rest = i < 2 ? rest.substr(colon + 1) : std::string_view();
    }
    const SweepRange range{*input, numbers[0], numbers[1], numbers[2]};
    if (std::optional<std::string> problem = RangeProblem(range))
        return *problem;
    return range;
}

std::vector<double> SweepValues(const SweepRange& r) {
    std::vector<double> values;
    if (RangeProblem(r))
        return values;
    const auto count = static_cast<std::size_t>(StepCount(r)) + 1;
    values.reserve(count);
    // Each value as a user would type it: start + i × step without the
    // binary fraction's noise (40 + 3 × 0.1 is 40.3, not 40.300000000000004).
    for (std::size_t i = 0; i < count; ++i)
        values.push_back(TwelveDigits(r.start + static_cast<double>(i) * r.step));
    // A last step that reaches the end within rounding lands on it exactly.
    if (std::fabs(values.back() - r.end) <= kStepTolerance * r.step)
        values.back() = r.end;
    return values;
}

SweepResult RunSweep(CaseRunner& runner, const SweepRange& range,
                     const std::vector<std::string>& models, const Separators& separators) {
    SweepResult sweep;
    sweep.range = range;
    sweep.si = runner.Case().SIUnits;
    sweep.acfm = runner.Case().AcfmUnits;
    const std::string kept = runner.Model();
    const std::vector<double> values = SweepValues(range);
    InputValues inputs = AsFieldsShow(runner.BaseInputs(), separators);
    const auto varied = static_cast<std::size_t>(range.input);
    const std::optional<Input> paired = PairedMoisture(range.input);
    HeldState held;
    if (paired) {
        const DesignCase& base = runner.Base();
        held.hold = range.hold;
        held.si = sweep.si;
        held.pressure = runner.BasePressure();
        held.dryBulbF = base.*FieldOf(range.input).value;
        held.grlb = base.*FieldOf(*paired).value;
        held.shown = inputs[static_cast<std::size_t>(*paired)];
        held.rh = RelHumidity(held.pressure, held.grlb, held.dryBulbF);
        const double dewF = DewPoint(held.grlb, held.pressure);
        sweep.held = range.hold == Hold::RelHumidity ? held.rh
                     : range.hold == Hold::DewPoint  ? (sweep.si ? FToCelsius(dewF) : dewF)
                                                     : held.shown;
    }
    for (const std::string& model : models.empty() ? std::vector<std::string>{kept} : models) {
        if (!runner.UseModel(model))
            continue;
        sweep.models.push_back(model);
        for (const double value : values) {
            SweepPoint point;
            point.value = inputs[varied] = value;
            if (paired)
                point.moisture = inputs[static_cast<std::size_t>(*paired)] = held.MoistureAt(value);
            point.row = RowFromRun(runner, RunAsPicked(runner, inputs, separators));
            // The moisture field would only say it needs a number.
            if (paired && !std::isfinite(point.moisture))
                point.row.messages = {NoMoistureText(sweep, value, separators)};
            sweep.points.push_back(std::move(point));
        }
    }
    if (!kept.empty())
        runner.UseModel(kept);
    return sweep;
}

std::string SweepCsv(const SweepResult& sweep) {
    const bool si = sweep.si;
    const InputField& varied = FieldOf(sweep.range.input);
    const std::optional<Input> paired = PairedMoisture(sweep.range.input);
    // The varied input and the moisture beside it as they ran; the results
    // in the units in force.
    std::vector<std::string> heading = {WithUnit(std::string(InputName(sweep.range.input)),
                                                 InputUnit(varied.kind, si, sweep.acfm))};
    if (paired)
        heading.push_back(
            WithUnit(std::string(InputName(*paired)), InputUnit(InputKind::Moisture, si, false)));
    // The row's columns (RowCsvHeading's), the results with their units.
    heading.emplace_back("ModelName");
    for (const Result result : kRowResults)
        heading.push_back(WithUnit(Info(result).key, UnitText(Info(result).quantity, si)));
    heading.insert(heading.end(), {"valid", "corrected", "messages"});
    std::string text = CsvLine(heading);
    for (const SweepPoint& p : sweep.points) {
        std::vector<std::string> line = {CsvNumber(p.value)};
        if (paired)
            line.push_back(CsvNumber(p.moisture));
        ResultRow shown = p.row;
        for (std::size_t i = 0; i < kRowResultCount; ++i)
            shown.values[i] = InUnits(Info(kRowResults[i]).quantity, shown.values[i], si);
        const std::vector<std::string> cells = RowCsvCells(shown);
        line.insert(line.end(), cells.begin(), cells.end());
        text += CsvLine(line);
    }
    return text;
}

const char* HoldCaption(Hold hold) {
    return RowOf(hold).caption;
}

std::string HeldCaption(Input input, Hold hold, bool si) {
    if (hold == Hold::RelHumidity)
        return std::string(HoldCaption(hold)) + " (%)";
    if (hold == Hold::DewPoint)
        return std::string(HoldCaption(hold)) + " (" +
               InputUnit(InputKind::Temperature, si, false) + ")";
    const std::optional<Input> paired = PairedMoisture(input);
    return InputCaption(paired ? *paired : input, si, false);
}

std::string HeldText(const SweepResult& sweep, const Separators& separators) {
    if (!PairedMoisture(sweep.range.input) || !std::isfinite(sweep.held))
        return {};
    // "Dew point (°F)" becomes "Dew point held at 49.3 °F".
    const std::string caption = HeldCaption(sweep.range.input, sweep.range.hold, sweep.si);
    const std::size_t open = caption.rfind(" (");
    return caption.substr(0, open) + " held at " + FormatNumber(sweep.held, "##0.0", separators) +
           " " + caption.substr(open + 2, caption.size() - open - 3);
}

std::string InputCaption(Input input, bool si, bool acfm) {
    const InputField& field = FieldOf(input);
    const char* unit = InputUnit(field.kind, si, acfm);
    return std::string(field.heading) + " (" + unit + ")";
}

const std::vector<Column>& PlotResults() {
    static const std::vector<Column> results = [] {
        std::vector<Column> out;
        for (const Result result : {Result::Wsa, Result::MoistRate, Result::HeatT, Result::Tsa,
                                    Result::DPs, Result::VelSa})
            out.push_back({result, Info(result).caption});
        return out;
    }();
    return results;
}

std::vector<PlotLine> PlotLines(const SweepResult& sweep, Result result) {
    std::vector<PlotLine> lines;
    for (const std::string& model : sweep.models) {
        PlotLine line;
        line.model = model;
        bool open = false;
        for (const SweepPoint& p : sweep.points) {
            if (p.row.model != model)
                continue;
            const double y = InUnits(Info(result).quantity, p.row.Value(result), sweep.si);
            if (!p.row.valid || !std::isfinite(y)) {
                ++line.missing;
                open = false;
                continue;
            }
            if (!open)
                line.segments.emplace_back();
            open = true;
            line.segments.back().push_back({p.value, y});
            if (p.row.corrected)
                line.corrected.push_back({p.value, y});
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

} // namespace kestrix::analysis
