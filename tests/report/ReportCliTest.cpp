// kestrix-cli report and calc --format excel|word, run as a script runs them:
// the exit status, the one-line message, the PDF and the clipboard texts.
#include "StartupForm.h"
#include "report/CopyResults.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace kestrix::report {
namespace {

// status stays -1 when the command does not finish or does not exit normally, so that case cannot
// pass for an exit status of 0.
struct CliRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the command with the test's own environment; a given locale sets both LC_ALL and LANG so
// that it takes effect.
CliRun RunCli(const QStringList& args, const QString& locale = {}) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!locale.isEmpty()) {
        env.insert("LC_ALL", locale);
        env.insert("LANG", locale);
    }
    env.remove("QT_QPA_PLATFORM"); // the command chooses the offscreen platform itself
    // Without DISPLAY the command cannot reach a display server, so it runs as a script on a
    // machine without one would run it.
    env.remove("DISPLAY");
    process.setProcessEnvironment(env);
    process.start(KESTRIX_CLI, args);
    CliRun run;
    // Waits up to 60 seconds; after that the result has status -1 and no output.
    if (!process.waitForFinished(60000))
        return run;
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput().toStdString();
    run.err = process.readAllStandardError().toStdString();
    return run;
}

TEST(ReportCli, WritesTheReportAsAOnePagePdf) {
    QTemporaryDir folder;
    const QString pdf = folder.filePath("AHU-2.pdf");
    const CliRun run = RunCli({"report", "--title", "AHU-2", "--pdf", pdf});
    EXPECT_EQ(run.status, 0) << run.err;
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
    // Counting "/Type /Page" only when a newline or space follows leaves out "/Type /Pages", so
    // exactly one page object is counted.
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page "), 1);
}

TEST(ReportCli, UsageErrorsAndFailuresHaveTheirExitStatus) {
    QTemporaryDir folder;
    struct Row {
        const char* name;
        QStringList args;
        int status;
        const char* message;
    };
    // Status 2 for usage and input errors, 1 for a report that could not be written; each message
    // is matched as part of standard error.
    const Row rows[] = {
        {"no --pdf", {"report"}, 2, "kestrix-cli report: --pdf FILE is required"},
        {"--pdf without a file", {"report", "--pdf"}, 2, "kestrix-cli report: --pdf needs a file"},
        {"unknown option",
         {"report", "--colour", "--pdf", "x.pdf"},
         2,
         "unknown option '--colour'"},
        {"unreadable field",
         {"report", "--vsa", "lots", "--pdf", folder.filePath("x.pdf")},
         2,
         "kestrix-cli report: "},
        {"missing folder",
         {"report", "--pdf", folder.filePath("no/x.pdf")},
         1,
         "the report could not be written"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const CliRun run = RunCli(row.args);
        EXPECT_EQ(run.status, row.status);
        EXPECT_NE(run.err.find(row.message), std::string::npos) << run.err;
    }
    // Neither the unreadable-field run nor the unknown-option run may leave a PDF in the folder.
    EXPECT_FALSE(QFile::exists(folder.filePath("x.pdf")));
}

TEST(ReportCli, CalcPrintsExactlyTheClipboardTexts) {
    // Both unit systems with both layouts, so four runs in all.
    for (bool si : {false, true}) {
        for (int layout : {kExcelLayout, kWordLayout}) {
            SCOPED_TRACE(std::string(si ? "SI " : "IP ") +
                         (layout == kExcelLayout ? "excel" : "word"));
            QStringList args = {"calc", "--format", layout == kExcelLayout ? "excel" : "word"};
            if (si)
                args << "--si";
            const CliRun run = RunCli(args);
            EXPECT_EQ(run.status, 0) << run.err;
            testing::StartupForm startup(si);
            // Standard output must equal the copy text of the start-up case in the same units,
            // byte for byte.
            EXPECT_EQ(run.out, CopyResults(startup.form, layout).value());
        }
    }
}

// In a locale with a decimal comma the CLI copies what the window's Edit >
// Copy copies there: "0,49" and "-5.927", not "0.49" and "-5,927".
TEST(ReportCli, CalcCopiesWithTheLocaleOfTheEnvironment) {
    for (int layout : {kExcelLayout, kWordLayout}) {
        SCOPED_TRACE(layout == kExcelLayout ? "excel" : "word");
        // "50,5" is read with the decimal comma of the German locale.
        const CliRun run =
            RunCli({"calc", "--format", layout == kExcelLayout ? "excel" : "word", "--toa", "50,5"},
                   "de_DE.UTF-8");
        ASSERT_EQ(run.status, 0) << run.err;
        testing::StartupForm startup;
        // The in-process form is given the same separators and the same typed value, then
        // calculated, so that its copy is the expected output.
        startup.port.SetSeparators(",", ".");
        startup.port.SetText("txtToa", "50,5");
        startup.form.CmdCalc_Click();
        const std::string expected = CopyResults(startup.form, layout).value();
        EXPECT_EQ(run.out, expected);
        EXPECT_NE(expected.find("50,5"), std::string::npos);
        // Requires a point in the text, as the grouping separator in "-5.927".
        EXPECT_NE(expected.find("-5."), std::string::npos);

        // LC_ALL=C gives the "C" form.
        const CliRun c =
            RunCli({"calc", "--format", layout == kExcelLayout ? "excel" : "word"}, "C");
        testing::StartupForm plain;
        EXPECT_EQ(c.out, CopyResults(plain.form, layout).value());
    }
}

} // namespace
} // namespace kestrix::report
