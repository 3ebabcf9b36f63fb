// kestrix-cli sweep: the case run as calc runs it, then one input stepped over
// a range for the model in use or for every listed model.
#include "CalcOptions.h"
#include "Commands.h"
#include "ResultJson.h"

#include "analysis/Sweep.h"

#include "common/NumberText.h"

#include <cstdio>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace kestrix::cli {

namespace {

// Printed before the shared calc options usage, with kSweepFormatUsage after it.
constexpr const char* kSweepUsage =
    "usage: kestrix-cli sweep [PROJECT.pjt] [calc options] --vary NAME=START:END:STEP\n"
    "                         [--hold w|rh|dp] [--model NAME | --all-listed]\n"
    "                         [--format json|csv]\n"
    "\n"
    "Runs the case as calc does, then steps one input from START to END by STEP\n"
    "(in the units in force; NAME one of toa woa tra wra vsa vra elev; at most\n"
    "10000 points) with the other inputs as they stand, for the model in use\n"
    "(--model picks it in the list first) or for every listed model.\n"
    "  --vary        the input and its range, as toa=40:90:5\n"
    "  --hold        while a dry bulb (toa, tra) is varied, what stays as in the\n"
    "                case beside it: w its moisture (the default), rh its relative\n"
    "                humidity, dp its dew point; each point gives the moisture it\n"
    "                ran with\n"
    "  --all-listed  every model of the model list\n";
constexpr const char* kSweepFormatUsage =
    "  --format      json (default) or csv: design-case values, inch-pound, full precision\n"
    "\n"
    "Exit status: 0 success; 2 a usage error or a value the fields cannot take\n"
    "(named on stderr); 1 any other failure.\n";

// A sweep of a dry bulb names its hold and the value held, and each point
// the moisture it ran with.
void PrintJson(const analysis::SweepResult& sweep) {
    using Layout = common::JsonWriter::Layout;
    // A value here means a dry bulb is varied. It switches on the hold and held members and each
    // point's moisture member, keyed by the paired input's name.
    const std::optional<analysis::Input> paired = analysis::PairedMoisture(sweep.range.input);
    common::JsonWriter w;
    w.BeginObject(Layout::Inline).Member("vary", analysis::InputName(sweep.range.input));
    if (paired)
        w.Member("hold", analysis::HoldName(sweep.range.hold)).Member("held", sweep.held);
    // Points go one per line, each point's members on a single line.
    w.Key("points").BeginArray(Layout::Lines);
    for (const analysis::SweepPoint& p : sweep.points) {
        w.BeginObject(Layout::Inline).Member("value", p.value);
        if (paired)
            w.Member(analysis::InputName(*paired), p.moisture);
        WriteResultRowMembers(w, p.row);
        w.EndObject();
    }
    w.EndArray().EndObject();
    // The JSON text is written with a trailing newline.
    std::fputs((w.Text() + "\n").c_str(), stdout);
}

} // namespace

// Help is checked over all arguments first, as in report, so -h anywhere prints the three usage
// parts and returns 0.
int RunSweep(const std::vector<std::string>& args) {
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            std::fputs(kSweepUsage, stdout);
            std::fputs(kCalcOptionsUsage, stdout);
            std::fputs(kSweepFormatUsage, stdout);
            return 0;
        }
    }
    bool allListed = false;
    bool haveRange = false;
    // The hold is kept apart from the range and checked only after all options are read, since
    // --hold may come before or after --vary.
    std::optional<analysis::Hold> hold;
    analysis::SweepRange range;
    CalcOptions options;
    // The callback returns -1 for an option not its own so ParseCalcOptions handles it; ++i
    // consumes a value so the parser skips it.
    const auto extra = [&](const std::vector<std::string>& a, std::size_t& i) {
        if (a[i] == "--all-listed") {
            allListed = true;
            return 0;
        }
        if (a[i] == "--hold") {
            if (i + 1 >= a.size())
                return UsageError("sweep", "--hold needs w, rh or dp");
            // After ++i, a[i] is the hold's name, which the refusal quotes when HoldFromName does
            // not know it.
            hold = analysis::HoldFromName(a[++i]);
            if (!hold)
                return UsageError("sweep", "--hold must be w, rh or dp, not '" + a[i] + "'");
            return 0;
        }
        if (a[i] != "--vary")
            return -1;
        if (i + 1 >= a.size())
            return UsageError("sweep", "--vary needs NAME=START:END:STEP, as toa=40:90:5");
        // The parsed result holds either a range or a problem text; the problem is quoted after
        // "--vary: ".
        const auto parsed = analysis::ParseSweepRange(a[++i]);
        if (const auto* problem = std::get_if<std::string>(&parsed))
            return UsageError("sweep", "--vary: " + *problem);
        // A second --vary replaces the first range.
        range = std::get<analysis::SweepRange>(parsed);
        haveRange = true;
        return 0;
    };
    if (const int status = ParseCalcOptions(args, options, "sweep", extra))
        return status;
    if (!haveRange)
        return UsageError("sweep", "--vary NAME=START:END:STEP is required");
    // --hold with a varied input that has no paired moisture (one not a dry bulb) is refused.
    // Otherwise the range keeps whatever hold it already has.
    if (hold) {
        if (!analysis::PairedMoisture(range.input))
            return UsageError("sweep", "--hold applies only while a dry bulb (toa, tra) is "
                                       "varied, not " +
                                           std::string(analysis::InputName(range.input)));
        range.hold = *hold;
    }
    // The two model choices are refused together, because --model would pick a model the
    // all-listed run ignores.
    if (allListed && options.haveModel)
        return UsageError("sweep", "--model and --all-listed cannot both be given");
    // Format is checked after parsing, so the printing below only has json or csv to tell apart.
    if (options.format != "json" && options.format != "csv")
        return UsageError("sweep", "--format must be json or csv, not '" + options.format + "'");

    // The case is run as calc runs it. A usage error or failure there ends the sweep with that
    // status, before any point is run.
    CalcSession session(options, "sweep");
    if (const int status = session.Run())
        return status;
    const Separators separators{session.NumberSeparators()};
    // The runner starts from the session's case and component, with the same separators, so the
    // sweep steps the case calc would report.
    analysis::CaseRunner runner(session.Case(), session.Component(), separators);
    // Either every listed model or a one-model list holding the case's ModelName.
    const analysis::SweepResult sweep = analysis::RunSweep(
        runner, range,
        allListed ? runner.ListedModels() : std::vector<std::string>{session.Case().ModelName},
        separators);

    // Any format other than json reaching here is csv, because of the check above.
    if (options.format == "json")
        PrintJson(sweep);
    else
        std::fputs(analysis::SweepCsv(sweep).c_str(), stdout);
    return 0;
}

} // namespace kestrix::cli
