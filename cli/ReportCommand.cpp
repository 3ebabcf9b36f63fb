// kestrix-cli report: runs the case as kestrix-cli calc does and writes the
// printed report as a one-page PDF. Painting needs a QGuiApplication; the
// offscreen platform serves when none is chosen, so no display server is used.
#include "Commands.h"

#ifdef KESTRIX_CLI_REPORT
#include "CalcOptions.h"
#include "OffscreenApplication.h"
#include "ShownWindow.h"
#include "report/ReportCommands.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace kestrix::cli {

namespace {

// The usage text is printed first, then the shared calc options usage, then kReportExit, so the
// help reads as one text whose calc options sit between the report's own lines and its exit
// statuses.
constexpr const char* kReportUsage =
    "usage: kestrix-cli report [PROJECT.pjt] [calc options] --pdf FILE\n"
    "\n"
    "Runs the case as `kestrix-cli calc` does with the same options and writes\n"
    "the printed report (File > Print) as a one-page PDF.\n"
    "  --pdf FILE    the PDF file to write (replaced when it exists)\n";
constexpr const char* kReportExit =
    "\n"
    "Exit status: 0 success; 2 a usage error or a value the fields cannot take\n"
    "(named on stderr); 1 any other failure (the PDF could not be written).\n";

} // namespace

// Any argument equal to --help or -h, wherever it stands, prints the help and returns 0 before
// anything is parsed. An invalid option placed before it therefore still gives help rather than an
// error.
int RunReport(const std::vector<std::string>& args) {
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            std::fputs(kReportUsage, stdout);
            std::fputs(kCalcOptionsUsage, stdout);
            std::fputs(kReportExit, stdout);
            return 0;
        }
    }
    std::string pdf;
    bool havePdf = false;
    // ParseCalcOptions calls this for each option with i at its index. It returns -1 to leave the
    // option to the parser, 0 when taken, or a usage status. The ++i on --pdf consumes the file
    // name so the parser does not see it again.
    const ExtraOption reportOptions = [&](const std::vector<std::string>& a, std::size_t& i) {
        if (a[i] == "--format")
            return UsageError("report", "--format is not a report option; the report is a PDF");
        if (a[i] != "--pdf")
            return -1;
        // An empty argument after --pdf counts as a missing file. A later --pdf replaces the
        // earlier one.
        if (i + 1 >= a.size() || a[i + 1].empty())
            return UsageError("report", "--pdf needs a file");
        pdf = a[++i];
        havePdf = true;
        return 0;
    };
    CalcOptions options;
    if (const int status = ParseCalcOptions(args, options, "report", reportOptions))
        return status;
    if (!havePdf)
        return UsageError("report", "--pdf FILE is required");

    // The application is held until the function returns, so it is still alive while WritePdf
    // paints the page.
    const auto app = StartOffscreenApplication();

    // The session runs first and its number separators are handed to the window, so the window
    // reads typed numbers with the same decimal point and group separator.
    CalcSession session(options, "report");
    if (const int status = session.Run())
        return status;
    ShownWindow window(options, "report", session.NumberSeparators());
    if (const int status = window.Run())
        return status;
    // The path bytes are taken in the local 8-bit encoding; an empty returned text means the PDF
    // was written.
    const QString error = window.WritePdf(QString::fromLocal8Bit(pdf.c_str()));
    if (!error.isEmpty())
        return Failure("report", "the report could not be written: " + error.toStdString());
    return 0;
}

} // namespace kestrix::cli

#else // built without Qt: no printer service to draw the page

#include <cstdio>

namespace kestrix::cli {

// In this build every call, including one with --help, prints the message on stderr and returns 1.
int RunReport(const std::vector<std::string>&) {
    std::fputs("kestrix-cli report: this build has no report (built without Qt)\n", stderr);
    return 1;
}

} // namespace kestrix::cli

#endif
