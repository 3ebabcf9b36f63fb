// Names for the rows of parameterised tests: the row's own name made into a
// test name ("at 31 F the ice value alone" becomes at_31_F_the_ice_value_alone),
// so CTest lists the same readable name in every build.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace kestrix::test {

// A gtest name of a row's text: letters and digits kept, every other run of
// characters one underscore.
inline std::string RowTestName(const std::string& text) {
    std::string name;
    for (const char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            name += c;
        else if (!name.empty() && name.back() != '_')
            name += '_';
    }
    while (!name.empty() && name.back() == '_')
        name.pop_back();
    return name.empty() ? "unnamed" : name;
}

// The name generator of INSTANTIATE_TEST_SUITE_P for rows with a name member.
struct RowName {
    template <class Info> std::string operator()(const Info& info) const {
        return RowTestName(info.param.name);
    }
};

} // namespace kestrix::test
