// kestrix-cli's promises as a script sees them: exit 0 only for a result, 2
// for a usage error or an input it cannot read, 1 for any other failure, each
// with its message on stderr; no file replaced but a regular writable one.
#include "../HostileFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kestrix {
namespace {

using testing::HostileFolder;
using testing::HostileTarget;

// How the child's standard output is set up: a regular file; /dev/full, where each write fails
// with ENOSPC; or descriptor 1 closed, where each write fails with EBADF.
enum class Stdout { File, Full, Closed };

// status stays -1 when fork or waitpid fails or the child did not exit normally, for example when
// it was killed by a signal.
struct CliRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs kestrix-cli with args, its standard output a file, /dev/full or closed.
CliRun RunCli(const std::vector<std::string>& args, Stdout stdoutKind = Stdout::File) {
    // Each run gets its own folder for the captured output, so runs never see each other's text.
    HostileFolder folder;
    const std::string outPath = folder.Path("stdout"), errPath = folder.Path("stderr");
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Standard error always goes to a file, even when standard output is closed, so every
        // error message can be read back.
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(err, 2);
        if (stdoutKind == Stdout::Closed) {
            ::close(1);
        } else {
            const int out = ::open(stdoutKind == Stdout::Full ? "/dev/full" : outPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(out, 1);
        }
        // argv[0] is the binary's path; the other pointers borrow from `args`, which stays alive
        // until execv replaces the child image.
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(KESTRIX_CLI));
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        ::unsetenv("DISPLAY");
        ::execv(KESTRIX_CLI, argv.data());
        ::_exit(127);
    }
    // On a failed fork or wait, the run is returned with status -1 and empty texts.
    CliRun run;
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid)
        return run;
    // The files are read only after waitpid has returned, so the child has finished writing them.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = HostileFolder::Read(outPath);
    run.err = HostileFolder::Read(errPath);
    return run;
}

// `says` is looked for as a substring of stderr; an empty `says` is found at position 0 and so
// accepts any stderr.
struct Row {
    const char* name;
    std::vector<std::string> args;
    int status;
    const char* says; // on stderr
};

// Every row must exit with its status and show its text on stderr; a failing row must also print
// nothing on standard output.
void Check(const std::vector<Row>& rows, Stdout stdoutKind = Stdout::File) {
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const CliRun run = RunCli(row.args, stdoutKind);
        EXPECT_EQ(run.status, row.status) << run.err;
        EXPECT_NE(run.err.find(row.says), std::string::npos) << run.err;
        if (row.status != 0) {
            EXPECT_EQ(run.out, "") << "nothing is printed as a result";
        }
    }
}

// What a newcomer types first: the version, and the overview whose psych
// lines name every option psych takes.
TEST(CliContract, VersionAndTheOverview) {
    // The version goes to standard output exactly, with an empty stderr.
    const CliRun version = RunCli({"--version"});
    EXPECT_EQ(version.status, 0) << version.err;
    EXPECT_EQ(version.out, "kestrix-cli 1.2.3\n");
    EXPECT_EQ(version.err, "");

    const CliRun help = RunCli({"--help"});
    EXPECT_EQ(help.status, 0) << help.err;
    // Everything before the indented calc usage line must match exactly. If that line is missing,
    // find gives npos, substr keeps the whole text, and the mismatch prints all of it.
    EXPECT_EQ(help.out.substr(0, help.out.find("       kestrix-cli calc")),
              "usage: kestrix-cli psych [--si] --db T (--wb V | --dp V | --rh V | --gr V | --w V)\n"
              "                         [--elev Z] [--volume V] [--pressure fit|standard]\n"
              "                         [--format json|text]\n");
    // These lines only need to appear somewhere in the help text.
    for (const char* line : {"[--hold w|rh|dp]", "[--pdf OUT.pdf]", "kestrix-cli --version\n"})
        EXPECT_NE(help.out.find(line), std::string::npos) << line;
}

// A volume of 1e-300 fails with status 1 in all three forms, and the folder's snapshot must stay
// empty, so neither the project nor the PDF was written.
TEST(CliContract, ARunWithoutCurrentResultsFailsAndSavesNothing) {
    HostileFolder folder;
    const std::string project = folder.Path("refused.pjt");
    const std::string pdf = folder.Path("refused.pdf");
    Check({
        {"a volume the model cannot take",
         {"calc", "--vra", "1e-300", "--format", "text"},
         1,
         "Not used: --vra 1e-300."},
        {"the same with a save", {"calc", "--vra", "1e-300", "--save", project}, 1, "outside what"},
        {"the same as a report", {"report", "--vra", "1e-300", "--pdf", pdf}, 1, "outside what"},
    });
    EXPECT_EQ(folder.Snapshot(), "");
}

// Each row runs twice, once with /dev/full and once with a closed standard output; both must end
// with status 1 and the write-failure message.
TEST(CliContract, OutputThatCannotBeWrittenFails) {
    const std::vector<Row> rows = {
        {"calc as text", {"calc", "--format", "text"}, 1, "the output could not be written"},
        {"calc as JSON", {"calc"}, 1, "the output could not be written"},
        {"psych", {"psych", "--db", "75", "--rh", "50"}, 1, "the output could not be written"},
    };
    {
        SCOPED_TRACE("a full disk");
        Check(rows, Stdout::Full);
    }
    {
        SCOPED_TRACE("a closed standard output");
        Check(rows, Stdout::Closed);
    }
}

// The boundaries are checked from both sides: 20,000 ft passes and 20,001 fails; with --si, 6,096
// m passes while 6,097 and 10,000 fail as metres. Zero and negative volumes both fail. Rows that
// exit 0 use an empty text, which matches any stderr.
TEST(CliContract, UsageErrorsExitTwo) {
    Check({
        {"an empty save name", {"calc", "--save", ""}, 2, "--save needs a file name"},
        {"an empty project name", {"calc", ""}, 2, "the project file name is empty"},
        {"an empty catalogue name", {"calc", "--catalogue", ""}, 2, "--catalogue needs a file"},
        {"a repeated field", {"calc", "--toa", "50", "--toa", "60"}, 2, "--toa is given twice"},
        {"a repeated flag", {"calc", "--si", "--si"}, 2, "--si is given twice"},
        {"a repeated PDF",
         {"report", "--pdf", "a.pdf", "--pdf", "b.pdf"},
         2,
         "--pdf is given twice"},
        {"a repeated dry bulb",
         {"psych", "--db", "75", "--db", "80", "--rh", "50"},
         2,
         "--db is given twice"},
        {"a negative volume",
         {"psych", "--db", "75", "--rh", "50", "--volume", "-1000"},
         2,
         "--volume must be a number greater than zero"},
        {"no volume", {"psych", "--db", "75", "--rh", "50", "--volume", "0"}, 2, "--volume"},
        {"an elevation above the window's",
         {"psych", "--db", "75", "--rh", "50", "--elev", "20001"},
         2,
         "between -2,000 and 20,000 ft"},
        {"an elevation below the window's",
         {"psych", "--db", "75", "--rh", "50", "--elev", "-2500"},
         2,
         "--elev"},
        {"the window's highest elevation",
         {"psych", "--db", "75", "--rh", "50", "--elev", "20000"},
         0,
         ""},
        {"with --si, an elevation above the window's in metres",
         {"psych", "--si", "--db", "20", "--rh", "50", "--elev", "6097"},
         2,
         "option --elev: Elevation must be a number between -610 and 6,096 m."},
        {"with --si, feet taken for metres",
         {"psych", "--si", "--db", "20", "--rh", "50", "--elev", "10000"},
         2,
         "between -610 and 6,096 m"},
        {"with --si, the window's highest elevation in metres",
         {"psych", "--si", "--db", "20", "--rh", "50", "--elev", "6096"},
         0,
         ""},
    });
}

// period and weather fix the model for their runs: their help lists --model
// once, among their own options, and leaves out --save, which they refuse.
TEST(CliContract, HelpListsAnOptionOnceWithTheCommandsMeaning) {
    // `modelSays` must begin the one --model line, right after its newline.
    const struct {
        const char* command;
        const char* modelSays;
    } rows[] = {
        {"period", "  --model       the rotor model for every row"},
        {"weather", "  --model            the rotor model (default: the sizing's"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.command);
        const CliRun run = RunCli({row.command, "--help"});
        ASSERT_EQ(run.status, 0) << run.err;
        // A second --model line, searched for from one past the first, must not exist. The
        // expected text must start exactly at model + 1, and the line must come after the
        // command's own "options:" heading.
        const std::size_t model = run.out.find("\n  --model");
        ASSERT_NE(model, std::string::npos);
        EXPECT_EQ(run.out.find("\n  --model", model + 1), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find(row.modelSays), model + 1) << run.out;
        EXPECT_GT(model, run.out.find(std::string("\n") + row.command + " options:\n"));
        // Neither --save nor the phrase "pick this model" may appear in the help.
        EXPECT_EQ(run.out.find("\n  --save"), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("pick this model"), std::string::npos);
    }
}

// --pressure: every command that calculates takes fit or standard and refuses
// anything else by the option's name; fit is the default, byte for byte; the
// standard atmosphere changes a calculation at 8,000 ft; the summaries (calc
// and period text, period JSON) name the model in force, the fit included.
TEST(CliContract, PressureOptionChoosesTheModel) {
    // Values are matched exactly: "Standard", "iso", "1" and an empty value all fail with status
    // 2, and the message names the option.
    Check({
        {"calc", {"calc", "--pressure", "standrad"}, 2, "--pressure must be fit or standard"},
        {"psych",
         {"psych", "--db", "95", "--wb", "75", "--pressure", "Standard"},
         2,
         "--pressure must be fit or standard, not 'Standard'"},
        {"period", {"period", "rows.csv", "--pressure", "iso"}, 2, "--pressure must be fit"},
        {"compare", {"compare", "--pressure", ""}, 2, "--pressure must be fit"},
        {"sweep", {"sweep", "--vary", "toa=40:60:10", "--pressure", "1"}, 2, "--pressure must"},
        {"weather", {"weather", "year.epw", "--pressure", "x"}, 2, "--pressure must"},
        {"report", {"report", "--pdf", "r.pdf", "--pressure", "x"}, 2, "--pressure must"},
        {"no value", {"calc", "--pressure"}, 2, "--pressure needs fit or standard"},
        {"given twice",
         {"calc", "--pressure", "fit", "--pressure", "standard"},
         2,
         "--pressure is given twice"},
    });

    // The examples folder sits beside the CLI binary: a binary at "/b/kestrix-cli" gives
    // "/b/examples".
    const std::string examples =
        std::string(KESTRIX_CLI).substr(0, std::string(KESTRIX_CLI).rfind('/')) + "/examples";
    // A nullptr text skips that check for its model; the compare case checks only that the output
    // changes.
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* standardSays; // only with --pressure standard
        const char* fitSays;      // with the fit, given or by default
    };
    const Case cases[] = {
        {"calc",
         {"calc", "--elev", "8000", "--format", "text"},
         "\nPressure at elevation: ASHRAE standard atmosphere, p = 14.696 (1 − 6.8754·10⁻⁶ "
         "Z)^5.2559 psia\n",
         "\nPressure at elevation: quadratic fit (default)\n"},
        {"psych",
         {"psych", "--db", "95", "--wb", "75", "--elev", "8000"},
         "\"HumidRatio1O\": 145.3827959",
         nullptr},
        {"period",
         {"period", examples + "/period-bins.csv", "--elev", "8000", "--format", "json"},
         "\"pressure_at_elevation\": \"ASHRAE standard atmosphere, p = 14.696 (1 − "
         "6.8754·10⁻⁶ Z)^5.2559 psia\"",
         "\"pressure_at_elevation\": \"quadratic fit (default)\""},
        {"period text",
         {"period", examples + "/period-bins.csv", "--elev", "8000", "--format", "text"},
         "\nPressure at elevation:     ASHRAE standard atmosphere\n",
         "\nPressure at elevation:     quadratic fit (default)\n"},
        {"compare", {"compare", "--elev", "8000", "--format", "csv"}, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Appends --pressure and the model unless the model is nullptr, which gives the default
        // run.
        const auto with = [&c](const char* model) {
            std::vector<std::string> args = c.args;
            if (model) {
                args.push_back("--pressure");
                args.push_back(model);
            }
            return RunCli(args);
        };
        // Each case runs three times: without the option, with fit and with standard.
        const CliRun byDefault = with(nullptr), fit = with("fit"), standard = with("standard");
        ASSERT_EQ(byDefault.status, 0) << byDefault.err;
        EXPECT_EQ(fit.status, 0);
        EXPECT_EQ(standard.status, 0) << standard.err;
        // Fit must equal the default byte for byte, standard must differ from it at 8,000 ft, and
        // the default output must not mention the standard atmosphere.
        EXPECT_EQ(fit.out, byDefault.out);
        EXPECT_NE(standard.out, byDefault.out);
        EXPECT_EQ(byDefault.out.find("standard atmosphere"), std::string::npos);
        if (c.standardSays) {
            EXPECT_NE(standard.out.find(c.standardSays), std::string::npos) << standard.out;
        }
        if (c.fitSays) {
            EXPECT_NE(byDefault.out.find(c.fitSays), std::string::npos) << byDefault.out;
        }
    }
}

// Inputs that are not regular files must fail with status 2 and a message naming what they are,
// and the whole table must finish within 30 seconds.
TEST(CliContract, InputsItCannotReadExitTwoWithoutWaiting) {
    HostileFolder folder;
    const std::string fifo = folder.Path("pipe.dta");
    ::mkfifo(fifo.c_str(), 0666);
    const std::string hugeLine = folder.Path("huge-line.dta");
    // A single line over 600 KiB long, so the first line alone is out of bounds.
    std::ofstream(hugeLine, std::ios::binary) << std::string(600 * 1024, '\x02') << ",RW,8\n";
    std::vector<Row> rows = {
        {"a catalogue that is a named pipe", {"calc", "--catalogue", fifo}, 2, "is a named pipe"},
        {"a catalogue that is a folder",
         {"calc", "--catalogue", folder.Path("")},
         2,
         "is a folder"},
        {"a catalogue of one huge line", {"calc", "--catalogue", hugeLine}, 2, "line 1: the depth"},
        {"a project that is a named pipe", {"calc", fifo}, 2, "is a named pipe"},
    };
    const std::string zero = folder.Path("zero.dta");
    // Making a device node needs privilege; if mknod fails, that row is left out rather than
    // failing the test.
    if (::mknod(zero.c_str(), S_IFCHR | 0666, makedev(1, 5)) == 0)
        rows.push_back({"an endless device", {"calc", "--catalogue", zero}, 2, "is a device"});
    const auto started = std::chrono::steady_clock::now();
    Check(rows);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));
    // Run once more to check that the message quotes under 400 bytes of the huge line, not all of
    // it.
    const CliRun huge = RunCli({"calc", "--catalogue", hugeLine});
    EXPECT_LT(huge.err.size(), 400u) << "a short excerpt, not the line";
}

// Each hostile target, for each of the four writers, must fail with status 1 and that target's own
// message. The folder's snapshot must be the same afterwards, so nothing was created, replaced or
// removed.
TEST(CliContract, EveryWriterRefusesWhatIsNoRegularWritableFile) {
    HostileFolder folder;
    const std::vector<HostileTarget> targets = folder.Targets("out");
    const std::string before = folder.Snapshot();
    for (const HostileTarget& target : targets) {
        Check({
            {"calc --save", {"calc", "--save", target.path}, 1, target.says},
            {"report --pdf", {"report", "--pdf", target.path}, 1, target.says},
            {"chart --png", {"chart", "--png", target.path}, 1, target.says},
            {"chart --svg", {"chart", "--svg", target.path}, 1, target.says},
        });
    }
    EXPECT_EQ(folder.Snapshot(), before);
}

} // namespace
} // namespace kestrix
