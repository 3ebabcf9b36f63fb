// kestrix-cli period: a period file's rows run through the design case with
// the rotor model fixed, the summary printed as JSON or text, the rows and a
// workbook written on request.
#include "CalcOptions.h"
#include "Commands.h"
#include "FixedModel.h"
#include "Json.h"

#include "common/JsonWriter.h"

#include "analysis/CaseRunner.h"
#include "analysis/Period.h"
#include "analysis/PeriodCsv.h"
#include "analysis/PeriodOutput.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kestrix::cli {

namespace {

// The text ends with "calc options:" so that the filtered calc usage follows as its list, with
// kPeriodOwnUsage after it.
constexpr const char* kPeriodUsage =
    "usage: kestrix-cli period FILE.csv [PROJECT.pjt] [calc options] [--model NAME]\n"
    "                          [--rows OUT.csv] [--xlsx OUT.xlsx] [--format json|text]\n"
    "\n"
    "Runs every row of FILE.csv (a header naming its columns: toa, woa, tra, wra,\n"
    "vsa, vra, elev, time, hours) as a Calc with the rotor model fixed, and sums\n"
    "the results by the hours each row stands for. The calc options set up the\n"
    "design case; an input the file has no column for takes its value. Values\n"
    "are in the units in force (--si) unless the column's name gives its unit in\n"
    "brackets: \"toa [°C]\", \"woa [gr/lb]\", \"vsa [m³/h]\", \"elev [ft]\".\n"
    "\n"
    "calc options:\n";
constexpr const char* kPeriodOwnUsage =
    "\n"
    "period options:\n"
    "  --model       the rotor model for every row (any catalogue model; default:\n"
    "                the model the automatic sizing picks for the design case)\n"
    "  --rows        write one line per computed row to this CSV file\n"
    "  --xlsx        write the Summary and Hours sheets to this workbook\n"
    "  --format      json (default) or text\n"
    "\n"
    "Exit status: 0 success; 2 a usage error, a value the fields cannot take or a\n"
    "file that cannot be analysed (named on stderr); 1 any other failure.\n";

// The calc options' usage without --model, which period lists with its own
// meaning, and --save, which it refuses.
std::string CalcUsageForPeriod() {
    // The calc usage is split into lines, each with its own '\n'. With no further newline, end is
    // clamped to the last index, so a final unterminated line is still copied whole.
    const std::string usage = kCalcOptionsUsage;
    std::string out;
    for (std::size_t pos = 0; pos < usage.size();) {
        // Example: with pos 0 and the first '\n' at index 20, the line is characters 0 to 20, and
        // pos moves to 21.
        const std::size_t end = std::min(usage.find('\n', pos), usage.size() - 1);
        const std::string line = usage.substr(pos, end + 1 - pos);
        // A line is dropped only when it starts with "  --model" or "  --save". Every other line
        // is kept in order.
        if (line.rfind("  --model", 0) != 0 && line.rfind("  --save", 0) != 0)
            out += line;
        pos = end + 1;
    }
    return out;
}

// csv is the period file, taken from the first bare argument. rows and xlsx stay empty unless
// those outputs are asked for.
struct PeriodOptions {
    std::string csv;
    std::string rows;
    std::string xlsx;
};

// The output shape is {"model", "summary": {summary members, "notes": [...]}, "skipped": [...]}.
// The notes sit inside the summary object, and each skipped row is an inline object with line and
// reason on its own line.
void PrintJson(const analysis::PeriodSummary& s, std::FILE* out) {
    using Layout = common::JsonWriter::Layout;
    common::JsonWriter w;
    w.BeginObject().Member("model", s.model);
    w.Key("summary").BeginObject();
    analysis::WritePeriodSummaryMembers(w, s);
    w.Key("notes").BeginArray();
    for (const std::string& note : s.notes)
        w.Value(note);
    w.EndArray().EndObject();
    w.Key("skipped").BeginArray(Layout::Lines);
    for (const analysis::SkippedRow& row : s.skipped)
        w.BeginObject(Layout::Inline)
            .Member("line", row.line)
            .Member("reason", row.reason)
            .EndObject();
    w.EndArray().EndObject();
    std::fputs((w.Text() + "\n").c_str(), out);
}

} // namespace

int RunPeriod(const std::vector<std::string>& args) {
    const std::string command = "period";
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            std::fputs(kPeriodUsage, stdout);
            std::fputs(CalcUsageForPeriod().c_str(), stdout);
            std::fputs(kPeriodOwnUsage, stdout);
            return 0;
        }
    }
    PeriodOptions period;
    CalcOptions options;
    // This runs before the calc options see an argument. --rows and --xlsx take the next argument
    // as a file even when it starts with '-', and a missing one is a usage error. The first
    // non-empty argument that does not start with '-' becomes the period file. Later bare
    // arguments fall through with -1 to the calc options, which matches the usage order FILE.csv
    // [PROJECT.pjt].
    const ExtraOption extra = [&](const std::vector<std::string>& a, std::size_t& i) {
        const std::string& arg = a[i];
        const auto value = [&](std::string& out, const char* what) {
            if (i + 1 >= a.size())
                return UsageError(command, arg + " needs " + what);
            out = a[++i];
            return 0;
        };
        if (arg == "--rows")
            return value(period.rows, "a file");
        if (arg == "--xlsx")
            return value(period.xlsx, "a file");
        if (period.csv.empty() && !arg.empty() && arg[0] != '-') {
            period.csv = arg;
            return 0;
        }
        return -1;
    };
    if (const int status = ParseCalcOptions(args, options, command, extra))
        return status;
    // Parsing accepts a run without a period file, so it is required here.
    if (period.csv.empty())
        return UsageError(command, "no period file given (kestrix-cli period FILE.csv ...)");
    if (options.format != "json" && options.format != "text")
        return UsageError(command, "--format must be json or text, not '" + options.format + "'");
    // --save is refused after parsing, because the calc options have already read it into
    // options.save.
    if (!options.save.empty())
        return UsageError(command, "--save is not an option of period");

    // StartFixedModel clears options.haveModel and fixes --model on the runner. A nonzero status
    // has already been reported on stderr.
    FixedModelRun fixed = StartFixedModel(options, command, "the rows");
    if (fixed.status)
        return fixed.status;
    analysis::CaseRunner& runner = *fixed.runner;
    const Separators& separators = fixed.separators;

    // The reader gets the design case's base inputs, so a column the file lacks takes the case's
    // value. A file it cannot read is a usage error (status 2), prefixed with the file name.
    const std::unique_ptr<analysis::PeriodCsvReader> reader =
        analysis::PeriodCsvReader::Open(period.csv, runner.BaseInputs());
    if (reader->Error())
        return UsageError(command, period.csv + ": " + *reader->Error());

    std::optional<analysis::PeriodRowsCsv> rows;
    std::optional<analysis::PeriodWorkbook> book;
    // The rows file is opened before any row is computed, so an output it cannot open stops the
    // run early. Both outputs take the case's unit choices.
    if (!period.rows.empty()) {
        rows.emplace(period.rows, runner.Case().SIUnits, runner.Case().AcfmUnits);
        if (rows->Error())
            return Failure(command, *rows->Error());
    }
    if (!period.xlsx.empty())
        book.emplace(period.xlsx, runner.Case().SIUnits, runner.Case().AcfmUnits);

    analysis::PeriodAnalysis analysis(runner, *reader);
    // The sink is called once for each computed row and writes that row to whichever outputs were
    // asked for.
    analysis.SetRowSink([&](const analysis::PeriodRow& row, const DesignCase& c,
                            const analysis::RunOutcome& outcome) {
        if (rows)
            rows->Write(row, c, outcome);
        if (book)
            book->Write(row, c, outcome);
    });
    analysis.Run();
    // An analysis error is a usage error. Each skipped row is appended on its own indented line
    // below the message.
    if (const auto error = analysis.Error()) {
        std::string why = period.csv + ": " + *error;
        for (const analysis::SkippedRow& r : analysis.Summary().skipped)
            why += "\n  " + analysis::SkippedText(r);
        return UsageError(command, why);
    }
    // The rows file is committed and the workbook finished only after the analysis succeeded. The
    // workbook gets the summary and the session's separators.
    if (rows)
        if (const auto error = rows->Commit())
            return Failure(command, *error);
    if (book)
        if (const auto error = book->Finish(analysis.Summary(), separators))
            return Failure(command, *error);

    if (options.format == "text")
        std::fputs(analysis::PeriodSummaryText(analysis.Summary(), separators).c_str(), stdout);
    else
        PrintJson(analysis.Summary(), stdout);
    return 0;
}

} // namespace kestrix::cli
