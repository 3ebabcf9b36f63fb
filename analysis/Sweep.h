// A sweep: one of the seven inputs stepped from a start to an end value (in
// the units in force) with the other inputs as they stand, for one model or
// for every listed model; each point is a run as the window would make it.
#pragma once

#include "CaseRunner.h"
#include "ResultFields.h"

#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kestrix::analysis {

inline constexpr std::size_t kMaxSweepPoints = 10000;

// What a sweep of a dry bulb (toa, tra) keeps constant of the air beside it:
// its moisture (as its field shows it), its relative humidity or its dew
// point (of the base case's exact state). At one elevation the dew point
// follows from the moisture alone, so holding it runs the case's exact
// moisture at every point; the sweep then names the dew point it held.
enum class Hold { Moisture, RelHumidity, DewPoint };
// "w", "rh", "dp".
std::string_view HoldName(Hold hold);
// The hold named (case-insensitive), or none.
std::optional<Hold> HoldFromName(std::string_view name);
// The hold as a choice: "Moisture", "Relative humidity", "Dew point".
const char* HoldCaption(Hold hold);
// Every hold, in the order they are offered.
inline constexpr Hold kHolds[] = {Hold::Moisture, Hold::RelHumidity, Hold::DewPoint};
// The moisture input beside a dry bulb: woa for toa, wra for tra; none for
// the other inputs, which take no hold but the moisture.
std::optional<Input> PairedMoisture(Input input);

struct SweepRange {
    Input input = Input::Toa;
    double start = 0;
    double end = 0;
    double step = 1;
    Hold hold = Hold::Moisture;
};

// What is wrong with a range, or nothing: a step that is not greater than
// zero, an end before the start, more than kMaxSweepPoints points, a value
// that is not finite, a relative humidity or dew point held for an input
// that is not a dry bulb.
std::optional<std::string> RangeProblem(const SweepRange& range);

// Reads "NAME=START:END:STEP" (NAME one of toa woa tra wra vsa vra elev,
// numbers with "." as decimal point) and checks it. A range, or the text of
// what is wrong.
std::variant<SweepRange, std::string> ParseSweepRange(std::string_view text);

// The values of a checked range: start, start + step, ... up to the end (the
// end itself when a whole number of steps reaches it, within rounding).
std::vector<double> SweepValues(const SweepRange& range);

struct SweepPoint {
    double value = 0; // the varied input, units in force
    // The moisture beside a varied dry bulb the point ran with (gr/lb or
    // g/kg, units in force); NaN for the other inputs.
    double moisture = std::numeric_limits<double>::quiet_NaN();
    ResultRow row;
};

struct SweepResult {
    SweepRange range;
    bool si = false;
    bool acfm = false;
    // The value the hold kept, units in force: the moisture (gr/lb, g/kg),
    // the relative humidity (%) or the dew point (°F, °C) of the base case's
    // state; NaN for inputs other than a dry bulb.
    double held = std::numeric_limits<double>::quiet_NaN();
    std::vector<std::string> models;
    // Model by model in the order of models, each over every value in order.
    std::vector<SweepPoint> points;
};

// Runs every value of a checked range for each model (the runner's model when
// models is empty). Models the catalogue does not hold are left out. The
// runner's model is restored afterwards. The other inputs are the base case's
// as its fields show them; the varied one is typed as given, and beside a
// varied dry bulb the moisture the hold gives at that dry bulb (at full
// precision; where no air holds that relative humidity at the base case's
// pressure, no number, which the moisture field refuses). A point whose
// inputs the limits corrected is calculated again from the corrected values
// as the fields show them, as a pick in the model list does.
SweepResult RunSweep(CaseRunner& runner, const SweepRange& range,
                     const std::vector<std::string>& models, const Separators& separators = {});

// The name of the value a hold keeps with its unit in the units in force:
// "Off-coil moisture (gr/lb)", "Relative humidity (%)", "Dew point (°C)".
std::string HeldCaption(Input input, Hold hold, bool si);

// What a sweep of a dry bulb held, for a status line: "Relative humidity
// held at 97.0 %", "Off-coil moisture held at 51.8 gr/lb"; empty for the
// other inputs.
std::string HeldText(const SweepResult& sweep, const Separators& separators);

// The name of an input with its unit in the units in force, for an axis or a
// choice: "Off-coil dry bulb (°F)", "Supply air volume (acmh)".
std::string InputCaption(Input input, bool si, bool acfm);

// The results a sweep can plot, in the order they are offered.
const std::vector<Column>& PlotResults();

// One model's line of a plotted result, in the units in force: the runs with
// a result as segments (a point without a result breaks the line), and the
// points where a limit corrected an input, to be marked.
struct PlotPoint {
    double x = 0;
    double y = 0;
};
struct PlotLine {
    std::string model;
    std::vector<std::vector<PlotPoint>> segments;
    std::vector<PlotPoint> corrected;
    std::size_t missing = 0; // points without a result
};
std::vector<PlotLine> PlotLines(const SweepResult& sweep, Result result);

// The points as CSV in the units in force: the varied input ("toa [°F]",
// "toa [°C]"; an actual volume in acfm or acmh), for a dry bulb the moisture
// the point ran with beside it ("woa [gr/lb]"), "ModelName", the design-case
// fields at full precision with their units ("Tsa [°F]", "Tsa [°C]"),
// "valid", "corrected", "messages".
std::string SweepCsv(const SweepResult& sweep);

} // namespace kestrix::analysis
