// What the comparison and sweep suites share: calc sessions over the shipped
// catalogue, a runner made from one, and kestrix-cli run as a script runs it.
#pragma once

#include "CalcOptions.h"
#include "CaseRunner.h"
#include "common/NumberText.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace kestrix::analysis::test {

// The calc options of a case: unit flags and the seven values, typed in the
// units in force (at most the display's decimals, so a second Calc reads back
// what the first one showed).
struct TypedCase {
    const char* name;
    bool si;
    bool acfm;
    InputValues values; // toa woa tra wra vsa vra elev
};

// Test names and failure traces show the case's name.
inline void PrintTo(const TypedCase& c, std::ostream* os) {
    *os << c.name;
}

inline cli::CalcOptions Options(const TypedCase& c, const std::string& model = {}) {
    cli::CalcOptions o;
    o.si = c.si;
    o.acfm = c.acfm;
    o.catalogue = KESTRIX_SHIPPED_CATALOGUE;
    for (std::size_t i = 0; i < c.values.size(); ++i)
        o.typed.emplace_back(kInputFields[i].control, common::PlainNumberText(c.values[i]));
    if (!model.empty()) {
        o.model = model;
        o.haveModel = true;
    }
    return o;
}

// A calc session that has run (the options live as long as the session).
struct Session {
    explicit Session(cli::CalcOptions o) : options(std::move(o)), calc(options, "calc") {
        status = calc.Run();
    }
    cli::CalcOptions options;
    cli::CalcSession calc;
    int status = -1;
};

inline Separators PortSeparators(cli::CalcSession& s) {
    return s.NumberSeparators();
}

struct CliRun {
    int status = -1;
    std::string out;
    std::string err;
};

inline std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// kestrix-cli with these arguments (single-quoted for the shell), its exit
// status and both outputs.
inline CliRun RunCli(const std::vector<std::string>& args) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path();
    const std::string tag = std::to_string(reinterpret_cast<std::uintptr_t>(&args));
    const std::filesystem::path out = dir / ("kestrix-analysis-out-" + tag);
    const std::filesystem::path err = dir / ("kestrix-analysis-err-" + tag);
    std::string command = "'" KESTRIX_CLI "'";
    for (const std::string& a : args)
        command += " '" + a + "'";
    command += " >'" + out.string() + "' 2>'" + err.string() + "'";
    const int raw = std::system(command.c_str());
    CliRun run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = ReadAll(out);
    run.err = ReadAll(err);
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    return run;
}

} // namespace kestrix::analysis::test
