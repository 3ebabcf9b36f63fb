// kestrix-cli compare: the case run as calc runs it, then every listed (or
// every catalogue) model computed with the same inputs, side by side.
#include "CalcOptions.h"
#include "Commands.h"
#include "ResultJson.h"

#include "analysis/Compare.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace kestrix::cli {

namespace {

// The help prints this text, then the shared calc options, then kCompareFormatUsage, which
// describes --format and the exit status.
constexpr const char* kCompareUsage =
    "usage: kestrix-cli compare [PROJECT.pjt] [calc options] [--all] [--format json|text|csv]\n"
    "\n"
    "Runs the case as calc does, then computes every model of the model list with\n"
    "the same inputs, as the window shows each after it is picked in the list.\n"
    "  --all         every model of the catalogue, not only the listed ones\n";
constexpr const char* kCompareFormatUsage =
    "  --format      json (default; design-case values, inch-pound, full precision),\n"
    "                text (the table in the units in force) or csv (as json)\n"
    "\n"
    "Exit status: 0 success; 2 a usage error or a value the fields cannot take\n"
    "(named on stderr); 1 any other failure.\n";

// Prints {"models": [...]} on stdout with a trailing newline. The array puts one inline object on
// each line, and WriteResultRowMembers fills each object from one comparison row.
void PrintJson(const analysis::Comparison& comparison) {
    using Layout = common::JsonWriter::Layout;
    common::JsonWriter w;
    w.BeginObject(Layout::Inline).Key("models").BeginArray(Layout::Lines);
    for (const analysis::ResultRow& row : comparison.rows) {
        w.BeginObject(Layout::Inline);
        WriteResultRowMembers(w, row);
        w.EndObject();
    }
    w.EndArray().EndObject();
    std::fputs((w.Text() + "\n").c_str(), stdout);
}

} // namespace

// Help is found before parsing, so it wins over any argument that would be refused.
int RunCompare(const std::vector<std::string>& args) {
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            std::fputs(kCompareUsage, stdout);
            std::fputs(kCalcOptionsUsage, stdout);
            std::fputs(kCompareFormatUsage, stdout);
            return 0;
        }
    }
    bool all = false;
    CalcOptions options;
    // --all takes no value, so i is left where it is, and giving --all twice leaves the same
    // result.
    const auto extra = [&all](const std::vector<std::string>& a, std::size_t& i) {
        if (a[i] != "--all")
            return -1;
        all = true;
        return 0;
    };
    if (const int status = ParseCalcOptions(args, options, "compare", extra))
        return status;
    // ParseCalcOptions stores any --format text and defaults to "json", so the values compare
    // accepts are checked here.
    if (options.format != "json" && options.format != "text" && options.format != "csv")
        return UsageError("compare",
                          "--format must be json, text or csv, not '" + options.format + "'");

    // A nonzero status has already been reported. No comparison is made when the case ends without
    // current results.
    CalcSession session(options, "compare");
    if (const int status = session.Run())
        return status;
    // The runner and the comparison use a copy of the session's separators, so numbers are read
    // and shown as the session reads and shows them.
    const Separators separators{session.NumberSeparators()};
    analysis::CaseRunner runner(session.Case(), session.Component(), separators);
    const analysis::Comparison comparison = analysis::CompareModels(
        runner, all ? analysis::CompareScope::AllModels : analysis::CompareScope::ListedModels,
        separators);

    if (options.format == "json")
        PrintJson(comparison);
    else if (options.format == "text")
        std::fputs(analysis::ComparisonText(comparison).c_str(), stdout);
    else
        std::fputs(analysis::ComparisonCsv(comparison).c_str(), stdout);
    return 0;
}

} // namespace kestrix::cli
