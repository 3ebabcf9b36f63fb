// kestrix-cli calc: the main window's start-up, typing and Calc command run
// through the design, printed as JSON or as a short summary.
#include "CalcOptions.h"
#include "Commands.h"
#include "DisplayTexts.h"
#include "Json.h"
#include "OutcomeTexts.h"
#include "ResultTable.h"
#include "ShownWindow.h"
#include "Texts.h"

#include "common/JsonWriter.h"

#include "common/NumberText.h"
#include "report/CopyResults.h"

#include <QLocale>

#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace kestrix::cli {

namespace {

// Printed on --help ahead of kCalcOptionsUsage and kCalcFormatUsage; the three texts together make
// the command's full help.
constexpr const char* kCalcUsage =
    "usage: kestrix-cli calc [PROJECT.pjt] [--si] [--acfm] [--toa X] [--woa X] [--tra X]\n"
    "                        [--wra X] [--vsa X] [--vra X] [--elev X] [--model NAME]\n"
    "                        [--catalogue FILE] [--title TEXT] [--save FILE]\n"
    "                        [--pressure fit|standard]\n"
    "                        [--format json|text|excel|word]\n"
    "\n"
    "Runs the rotor selection as the main window does: start-up with the unit\n"
    "settings from --si and --acfm, each value typed as given into its field in\n"
    "the units in force, then the Calc command; --model then picks that entry in\n"
    "the model list and runs the Calc command again.\n";
// The exit statuses listed here come from the helpers RunCalc relies on: UsageError returns 2,
// while Failure and the session's not-current path return 1.
constexpr const char* kCalcFormatUsage =
    "  --format      json (default), text, excel or word (excel and word: exactly the\n"
    "                text Edit > Copy (Excel) and Copy (Word) put on the clipboard, with\n"
    "                the locale's decimal point and grouping, in which the values given\n"
    "                are read too; LC_ALL=C gives \"1,234.5\")\n"
    "\n"
    "Exit status: 0 success; 2 a usage error, a value the fields cannot take or a\n"
    "file it cannot read (named on stderr); 1 when the run ends without current\n"
    "results (the warning on stderr; nothing printed or saved), when the output\n"
    "cannot be written, or on any other failure.\n";

// ---- Output ---------------------------------------------------------------

// Every scalar member of the design case, by name, in the record's order.
void WriteCase(common::JsonWriter& w, const DesignCase& c) {
    // Each member that ForEachCaseMember hands to the lambda becomes one JSON member under the
    // name it gives, so the object follows the case record's own order.
    w.BeginObject();
    ForEachCaseMember([&w](const char* name, const auto& v) { w.Member(name, v); }, c);
    w.EndObject();
}

// The case, the model list and the messages from the design; what the window
// shows from the window replayed.
int PrintJson(CalcSession& s, std::FILE* out) {
    // The window is replayed before anything is written, so a run that fails returns its status
    // with nothing on stdout.
    ShownWindow window(s.Options(), "calc", s.NumberSeparators());
    if (const int status = window.Run())
        return status;
    // The whole JSON text is built in memory and written once at the end, so output is all or
    // nothing.
    common::JsonWriter w;
    w.BeginObject();
    w.Key("case");
    WriteCase(w, s.Case());
    // The model list entries, followed by the list's selected value exactly as the list holds it.
    w.Key("models").BeginArray();
    for (const std::string& model : s.List().entries)
        w.Value(model);
    w.EndArray();
    w.Member("selected", s.List().selected);
    // One message object per line, each object kept on a single line.
    w.Key("messages").BeginArray(common::JsonWriter::Layout::Lines);
    for (const Notice& notice : s.Notices()) {
        // Messages are worded with the session's separators, so numbers in them match the decimal
        // point used for the typed values.
        const NoticeWords words = NoticeMessage(notice, s.NumberSeparators());
        w.BeginObject(common::JsonWriter::Layout::Inline)
            .Member("title", words.title)
            .Member("text", words.text)
            .EndObject();
    }
    w.EndArray();
    // Each control's value is already JSON text from the replayed window and is inserted raw,
    // without being quoted again.
    w.Key("display").BeginObject();
    for (const auto& [control, json] : window.Display())
        w.Key(control).Raw(json);
    w.EndObject();
    w.EndObject();
    std::fputs(w.Text().c_str(), out);
    std::fputs("\n", out);
    return 0;
}

int PrintText(CalcSession& s, std::FILE* out) {
    // The inputs as their fields hold them after the run; the results and the
    // unit captions as the window shows them for the case.
    const DesignCase& c = s.Case();
    const Separators& separators = s.NumberSeparators();
    // A control that is not an input field yields an empty string, so its column prints blank.
    const auto t = [&](Control control) {
        const InputField* field = FindInputField(control);
        return field ? InputFieldText(c, *field, separators, c.SIUnits) : std::string();
    };
    const auto r = [&](Result result) { return ResultText(c, result, separators, c.SIUnits); };
    const auto u = [&c](Control control) { return UnitCaption(c, control); };
    std::fprintf(out, "%s\n", c.ModelCaption.c_str());
    // The rows mix typed and computed values. Off-coil volume is a result but its dry bulb and
    // moisture are typed; supply volume is typed but its state is computed; return/mixed is all
    // typed; exhaust is all computed. Caption indices follow the labels (off-coil 0, return 1,
    // supply 2, exhaust 3), not the row order.
    std::fprintf(out, "Off-coil air     %8s %s %8s%s %8s %s\n", r(Result::Voa).c_str(),
                 u("lblscfm(0)").c_str(), t("txtToa").c_str(), u("lblFDB(0)").c_str(),
                 t("txtWoa").c_str(), u("lblGrlb(0)").c_str());
    std::fprintf(out, "Supply air       %8s %s %8s%s %8s %s\n", t("txtVsa").c_str(),
                 u("lblscfm(2)").c_str(), r(Result::Tsa).c_str(), u("lblFDB(2)").c_str(),
                 r(Result::Wsa).c_str(), u("lblGrlb(2)").c_str());
    std::fprintf(out, "Return/mixed air %8s %s %8s%s %8s %s\n", t("txtVra").c_str(),
                 u("lblscfm(1)").c_str(), t("txtTra").c_str(), u("lblFDB(1)").c_str(),
                 t("txtWra").c_str(), u("lblGrlb(1)").c_str());
    std::fprintf(out, "Exhaust air      %8s %s %8s%s %8s %s\n", r(Result::Vea).c_str(),
                 u("lblscfm(3)").c_str(), r(Result::Tea).c_str(), u("lblFDB(3)").c_str(),
                 r(Result::Wea).c_str(), u("lblGrlb(3)").c_str());
    std::fprintf(out, "Elevation %s %s\n", t("txtElev").c_str(), u("lblElev").c_str());
    std::fprintf(out, "%s: %s\n", text::kPressureAtElevation, PressureModelStatement(c.pressure));
    std::fprintf(out, "Face velocity    supply %s %s, exhaust %s %s\n", r(Result::VelSa).c_str(),
                 u("lblFPM(0)").c_str(), r(Result::VelEa).c_str(), u("lblFPM(1)").c_str());
    std::fprintf(out, "Pressure drop    supply %s %s, exhaust %s %s\n", r(Result::DPs).c_str(),
                 u("lblInWC(0)").c_str(), r(Result::DPr).c_str(), u("lblInWC(1)").c_str());
    std::fprintf(out, "Moisture removed %s %s\n", r(Result::MoistRate).c_str(),
                 u("lbllbh").c_str());
    std::fprintf(out, "%s: sensible %s, latent %s, total %s\n", HeatCaption(c.SIUnits),
                 r(Result::HeatS).c_str(), r(Result::HeatL).c_str(), r(Result::HeatT).c_str());
    // The frost warning takes precedence. Condensate is printed only when Frost is not 1 and CondE
    // reaches core::kCondensateShown.
    if (c.Frost == 1)
        std::fprintf(out, "%s\n", text::kFrostWarning);
    else if (c.CondE >= core::kCondensateShown)
        std::fprintf(out, "Exhaust condensate %s\n", CondensateText(c, separators).c_str());
    // Notices come last, one "title: text" line each, in the order the session recorded them.
    for (const Notice& notice : s.Notices()) {
        const NoticeWords words = NoticeMessage(notice, separators);
        std::fprintf(out, "%s: %s\n", words.title.c_str(), words.text.c_str());
    }
    return 0;
}

// What Edit > Copy (Excel) and Copy (Word) put on the clipboard: the copy
// command calculates and builds the text, exactly as in the window.
int PrintCopy(CalcSession& s, std::FILE* out, int layout) {
    // The copy is made in the replayed window, which calculates first; an empty result means no
    // current results and exits 1.
    ShownWindow window(s.Options(), "calc", s.NumberSeparators());
    if (const int status = window.Run())
        return status;
    const std::optional<std::string> text = window.Copy(layout);
    if (!text)
        return cli::Failure("calc", "the results could not be calculated");
    // The clipboard text is written byte for byte, with no newline added, so the output matches
    // what the copy command puts on the clipboard.
    std::fwrite(text->data(), 1, text->size(), out);
    return 0;
}
int PrintExcel(CalcSession& s, std::FILE* out) {
    return PrintCopy(s, out, report::kExcelLayout);
}
int PrintWord(CalcSession& s, std::FILE* out) {
    return PrintCopy(s, out, report::kWordLayout);
}

// The decimal point and digit grouping of the locale the environment names
// (LC_ALL, LC_NUMERIC, LANG), as the window takes them.
Separators EnvironmentSeparators() {
    // QLocale::system() takes its locale from the environment, so LC_ALL=C gives "." and ",".
    const QLocale locale = QLocale::system();
    return {locale.decimalPoint().toStdString(), locale.groupSeparator().toStdString()};
}

// A single table pairs each --format name with its printer; RunCalc uses it both to check the name
// and to dispatch.
struct OutputFormat {
    const char* name;
    std::function<int(CalcSession&, std::FILE*)> print;
};
const std::vector<OutputFormat>& OutputFormats() {
    static const std::vector<OutputFormat> formats = {
        {"json", PrintJson}, {"text", PrintText}, {"excel", PrintExcel}, {"word", PrintWord}};
    return formats;
}

} // namespace

// The steps run in order: help, option parsing, format check, session run, print. Each step's
// non-zero status ends the command.
int RunCalc(const std::vector<std::string>& args) {
    // --help or -h anywhere in the arguments wins before any parsing, so help prints and exits 0
    // even when other options are wrong.
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            std::fputs(kCalcUsage, stdout);
            std::fputs(kCalcOptionsUsage, stdout);
            std::fputs(kCalcFormatUsage, stdout);
            return 0;
        }
    }
    CalcOptions options;
    if (const int status = ParseCalcOptions(args, options, "calc"))
        return status;
    // The format is checked before the session runs, so a wrong --format costs no calculation and
    // exits 2.
    bool known = false;
    for (const OutputFormat& f : OutputFormats())
        known = known || options.format == f.name;
    if (!known)
        return UsageError("calc", "--format must be json, text, excel or word, not '" +
                                      options.format + "'");

    CalcSession session(options, "calc");
    // The clipboard texts are the window's: numbers with the separators of
    // the user's locale, so the values given are typed in that locale too.
    if (options.format == "excel" || options.format == "word")
        session.SetSeparators(EnvironmentSeparators());
    // Usage errors (2) and runs without current results (1) return here before anything is
    // printed.
    if (const int status = session.Run())
        return status;
    for (const OutputFormat& f : OutputFormats())
        if (options.format == f.name)
            return f.print(session, stdout);
    // Reached only if no format matched, which the earlier check excludes; it returns the general
    // failure status.
    return 1;
}

} // namespace kestrix::cli
