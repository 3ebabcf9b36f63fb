// kestrix-cli: the Kestrix engine without a display, for scripts and checks.
#include "Commands.h"
#include "common/ProductVersion.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Written to stdout when help is asked for (exit 0) and to stderr beside a usage error (exit 2).
void PrintUsage(std::FILE* out) {
    std::fputs(
        "usage: kestrix-cli psych [--si] --db T (--wb V | --dp V | --rh V | --gr V | --w V)\n"
        "                         [--elev Z] [--volume V] [--pressure fit|standard]\n"
        "                         [--format json|text]\n"
        "       kestrix-cli calc [PROJECT.pjt] [options] [--format json|text|excel|word]\n"
        "       kestrix-cli report [PROJECT.pjt] [calc options] --pdf FILE\n"
        "       kestrix-cli chart [PROJECT.pjt] [calc options] (--png FILE | --svg FILE)\n"
        "       kestrix-cli period FILE.csv [PROJECT.pjt] [calc options] [--rows OUT.csv]\n"
        "                          [--xlsx OUT.xlsx] [--format json|text]\n"
        "       kestrix-cli compare [PROJECT.pjt] [calc options] [--all] [--format json|text|csv]\n"
        "       kestrix-cli sweep [PROJECT.pjt] [calc options] --vary NAME=START:END:STEP\n"
        "                         [--hold w|rh|dp] [--model NAME | --all-listed]\n"
        "                         [--format json|csv]\n"
        "       kestrix-cli weather FILE.epw|FILE.csv [PROJECT.pjt] [calc options]\n"
        "                           [air-handler options] [--rows OUT.csv] [--xlsx OUT.xlsx]\n"
        "                           [--pdf OUT.pdf] [--format json|text]\n"
        "       kestrix-cli --version\n"
        "The calc options include --pressure fit|standard (how the elevation sets the\n"
        "barometric pressure; fit by default). kestrix-cli COMMAND --help describes one\n"
        "command.\n",
        out);
}

// Output that never reached standard output (a full disk, a closed pipe or
// descriptor) is a failure, whatever the command itself returned.
int CheckedOutput(const char* command, int status) {
    // errno is cleared first, so a value left by an earlier call is not named as the cause; when
    // the flush fails without setting errno, the message gives no reason.
    errno = 0;
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return status;
    // errno is copied before fprintf, which may change it.
    const int err = errno;
    std::fprintf(stderr, "kestrix-cli %s: the output could not be written%s%s\n", command,
                 err ? ": " : "", err ? std::strerror(err) : "");
    // A failing command keeps its own status; a command that succeeded but whose output was lost
    // exits with 1.
    return status == 0 ? 1 : status;
}

// Returns 2 for a usage error (no command or an unknown one), 1 for a command left out of this
// build, and otherwise the command's own status. For "kestrix-cli calc a.pjt --format json", args
// holds {"a.pjt", "--format", "json"}.
int Dispatch(int argc, char** argv) {
    if (argc < 2) {
        PrintUsage(stderr);
        return 2;
    }
    const std::string command = argv[1];
    const std::vector<std::string> args(argv + 2, argv + argc);
    if (command == "psych")
        return kestrix::cli::RunPsych(args);
    if (command == "calc")
        return kestrix::cli::RunCalc(args);
    if (command == "period")
        return kestrix::cli::RunPeriod(args);
    if (command == "report")
        return kestrix::cli::RunReport(args);
    if (command == "chart") {
#ifdef KESTRIX_CLI_CHART
        return kestrix::cli::RunChart(args);
#else
        std::fputs("kestrix-cli: 'chart' is not in this build (it needs Qt)\n", stderr);
        return 1;
#endif
    }
    if (command == "compare")
        return kestrix::cli::RunCompare(args);
    if (command == "sweep")
        return kestrix::cli::RunSweep(args);
    if (command == "weather")
        return kestrix::cli::RunWeather(args);
    // --version and the help words are checked only as the first argument, so "kestrix-cli calc
    // --help" goes to RunCalc.
    if (command == "--version") {
        std::printf("kestrix-cli %d.%d.%d\n", kestrix::kVersionMajor, kestrix::kVersionMinor,
                    kestrix::kVersionRevision);
        return 0;
    }
    if (command == "--help" || command == "-h" || command == "help") {
        PrintUsage(stdout);
        return 0;
    }
    std::fprintf(stderr, "kestrix-cli: unknown command '%s'\n", command.c_str());
    PrintUsage(stderr);
    return 2;
}

// A standard stream the caller closed keeps its number taken by a read-only
// /dev/null, so no file the command opens lands on it and every write to it
// still fails.
void HoldClosedStandardStreams() {
    for (int fd = 0; fd <= 2; ++fd) {
        // Only EBADF, a number with no open descriptor, counts as closed.
        if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
            const int held = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
            // open takes the lowest free number, so if fd is the lowest closed one, held is
            // already fd and stays there; otherwise dup2 copies held onto fd and the extra
            // descriptor is closed.
            if (held >= 0 && held != fd) {
                ::dup2(held, fd);
                ::close(held);
            }
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    // This must run before Dispatch opens any file; otherwise a file could take number 0, 1 or 2
    // and stdout writes would land in it.
    HoldClosedStandardStreams();
    // A write to a closed pipe is an error to report, not a reason to die.
    std::signal(SIGPIPE, SIG_IGN);
    const int status = Dispatch(argc, argv);
    // argv[1] names the command in the failure message; with no command it is empty.
    return CheckedOutput(argc >= 2 ? argv[1] : "", status);
}
