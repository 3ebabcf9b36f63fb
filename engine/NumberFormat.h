// Numbers as the window writes them: a display pattern ("##0.0", "###,###",
// ...) with the user's decimal point and digit grouping. Plain functions, for
// every output that shows a number as the window does.
#pragma once

#include <common/NumberPattern.h>

#include <string>

namespace kestrix {

struct Separators {
    std::string decimalPoint = ".";
    std::string groupSeparator = ",";
};

inline std::string FormatNumber(double value, const char* pattern, const Separators& separators) {
    return common::FormatPattern(value, pattern, separators.decimalPoint,
                                 separators.groupSeparator);
}

inline std::string FormatNumber(double value, const common::Pattern& pattern,
                                const Separators& separators) {
    return common::FormatPattern(value, pattern, separators.decimalPoint,
                                 separators.groupSeparator);
}

} // namespace kestrix
