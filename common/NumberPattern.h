// The one number-pattern rule of Kestrix and Hygrovex: turns a value into text
// with a pattern such as "##0.0", "###,###", "0.#0" or "#,###,###.0".
//
// In a pattern, '#' is a digit left out when it is a leading zero of the
// integer part, '0' is a digit always shown, ',' in the integer part groups the
// integer digits by thousands, and '.' is the decimal point. A pattern with n
// placeholders after the point shows n decimals; only '#' placeholders after
// the last '0' of the fraction drop their trailing zeros. The value is rounded
// half away from zero, judged on the shortest decimal form of the double (the
// digits a user reads), so 2.675 under "0.00" gives "2.68".
//
// A value that rounds to zero has no integer digits under a pattern without a
// '0' before the point (".0"), and gives the empty text under a pattern
// without any '0'. A negative value gets a leading minus sign unless it rounds
// to zero. Other characters in the pattern are copied as they stand.
#pragma once

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>

namespace kestrix::common {

namespace detail {

// A pattern taken apart into what the formatter needs. The texts point into
// the pattern.
struct PatternShape {
    std::string_view prefix;  // literal text before the first placeholder
    std::string_view suffix;  // literal text after the last placeholder
    int minIntDigits = 0;     // integer digits always shown ('0' and all after it)
    bool grouping = false;    // a ',' stands in the integer part
    bool hasPoint = false;    // the pattern has a decimal point
    int decimals = 0;         // placeholders after the point
    int requiredDecimals = 0; // decimals up to and including the last '0'
};

constexpr PatternShape ParsePattern(std::string_view pattern) {
    PatternShape shape;
    const auto isPlaceholder = [](char c) { return c == '#' || c == '0' || c == ',' || c == '.'; };
    std::size_t first = 0;
    while (first < pattern.size() && !isPlaceholder(pattern[first]))
        ++first;
    std::size_t last = pattern.size();
    while (last > first && !isPlaceholder(pattern[last - 1]))
        --last;
    shape.prefix = pattern.substr(0, first);
    shape.suffix = pattern.substr(last);

    bool inFraction = false;
    bool seenIntZero = false;
    for (std::size_t i = first; i < last; ++i) {
        const char c = pattern[i];
        if (c == '.') {
            if (!inFraction) {
                inFraction = true;
                shape.hasPoint = true;
            }
            continue;
        }
        if (!inFraction) {
            if (c == ',') {
                shape.grouping = true;
            } else if (c == '0') {
                seenIntZero = true;
                ++shape.minIntDigits;
            } else if (c == '#' && seenIntZero) {
                ++shape.minIntDigits; // a '#' after a '0' can no longer be a leading zero
            }
        } else if (c == '#' || c == '0') {
            ++shape.decimals;
            if (c == '0')
                shape.requiredDecimals = shape.decimals;
        }
    }
    return shape;
}

// The magnitude of a finite double as its shortest decimal digits: the value
// is 0.d1d2d3... x 10^(pointPos), i.e. pointPos digits stand before the point.
// A double needs at most 17 significant digits; rounding may carry one more.
struct DecimalDigits {
    char digits[20] = {}; // no leading zeros; none for zero
    int count = 0;
    int pointPos = 0;

    std::string_view Digits() const { return {digits, static_cast<std::size_t>(count)}; }
};

inline DecimalDigits ShortestDigits(double magnitude) {
    DecimalDigits out;
    if (magnitude == 0.0)
        return out;
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific);
    const std::string_view text(buf, static_cast<std::size_t>(res.ptr - buf));
    const std::size_t e = text.find('e');
    for (std::size_t i = 0; i < e; ++i) {
        if (text[i] != '.')
            out.digits[out.count++] = text[i];
    }
    int exponent = 0;
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(),
                    exponent);
    out.pointPos = exponent + 1;
    return out;
}

// Rounds half away from zero to `decimals` places, working on the digits.
inline DecimalDigits RoundDigits(DecimalDigits d, int decimals) {
    const long keep = static_cast<long>(d.pointPos) + decimals; // digits that stay
    if (keep >= static_cast<long>(d.count))
        return d;
    if (keep < 0)
        return {};
    const bool up = d.digits[keep] >= '5';
    d.count = static_cast<int>(keep);
    if (up) {
        long i = keep - 1;
        while (i >= 0 && d.digits[i] == '9') {
            d.digits[i] = '0';
            --i;
        }
        if (i >= 0) {
            ++d.digits[i];
        } else {
            for (int k = d.count; k > 0; --k)
                d.digits[k] = d.digits[k - 1];
            d.digits[0] = '1';
            ++d.count;
            ++d.pointPos;
        }
    }
    while (d.count > 0 && d.digits[d.count - 1] == '0')
        --d.count;
    if (d.count == 0)
        d.pointPos = 0;
    return d;
}

// RoundDigits(ShortestDigits(magnitude), decimals) computed from the scaled
// value instead, when that is sure to give the same digits: the scaled value
// x = magnitude * 10^decimals is then below 2^40, where x and the shortest
// decimal form scaled alike differ by less than 2^-12, and x lies farther
// than that from a rounding tie. Otherwise false, and the digits are left.
inline bool RoundDigitsFast(double magnitude, int decimals, DecimalDigits& out) {
    constexpr double kPowers[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10};
    if (decimals < 0 || decimals >= static_cast<int>(std::size(kPowers)))
        return false;
    const double x = magnitude * kPowers[decimals];
    if (!(x < 1099511627776.0)) // 2^40
        return false;
    const double whole = std::floor(x);
    const double fraction = x - whole;
    if (std::fabs(fraction - 0.5) < 1e-3)
        return false;
    const auto rounded = static_cast<std::uint64_t>(whole) + (fraction > 0.5 ? 1 : 0);
    out = DecimalDigits{};
    if (rounded == 0)
        return true;
    const auto res = std::to_chars(out.digits, out.digits + sizeof out.digits, rounded);
    out.count = static_cast<int>(res.ptr - out.digits);
    out.pointPos = out.count - decimals;
    while (out.count > 0 && out.digits[out.count - 1] == '0')
        --out.count;
    return true;
}

} // namespace detail

// A pattern taken apart once, for a caller that formats with it often:
// constexpr Pattern kVolume("###,###").
struct Pattern {
    detail::PatternShape shape;
    constexpr explicit Pattern(std::string_view pattern) : shape(detail::ParsePattern(pattern)) {}
};

// Formats value with a pattern taken apart; decimalPoint and groupSeparator
// are the user's locale separators (UTF-8). NaN and infinities give "NaN",
// "Inf" or "-Inf".
inline std::string FormatPattern(double value, const Pattern& pattern,
                                 std::string_view decimalPoint = ".",
                                 std::string_view groupSeparator = ",") {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value < 0 ? "-Inf" : "Inf";

    const detail::PatternShape& shape = pattern.shape;
    detail::DecimalDigits d;
    if (!detail::RoundDigitsFast(std::fabs(value), shape.decimals, d))
        d = detail::RoundDigits(detail::ShortestDigits(std::fabs(value)), shape.decimals);
    const auto digitAt = [&d](long index) {
        return index >= 0 && index < d.count ? d.digits[index] : '0';
    };

    std::string out; // most texts fit the string's own buffer
    if (value < 0 && d.count > 0)
        out.push_back('-');
    out += shape.prefix;

    // Integer digits: the significant ones, padded to the pattern's minimum,
    // grouped by thousands when the pattern groups.
    const long intCount = std::max<long>(d.pointPos, shape.minIntDigits);
    const long padding = intCount - std::max(d.pointPos, 0);
    for (long i = 0; i < intCount; ++i) {
        if (shape.grouping && i > 0 && (intCount - i) % 3 == 0)
            out += groupSeparator;
        out.push_back(i < padding ? '0' : digitAt(i - padding));
    }

    // Fraction digits, without the trailing zeros the pattern lets drop.
    int decimals = shape.decimals;
    while (decimals > shape.requiredDecimals &&
           digitAt(static_cast<long>(d.pointPos) + decimals - 1) == '0')
        --decimals;
    if (shape.hasPoint &&
        !(intCount == 0 && decimals == 0 && shape.requiredDecimals == 0 && d.count == 0)) {
        out += decimalPoint;
        for (int q = 0; q < decimals; ++q)
            out.push_back(digitAt(static_cast<long>(d.pointPos) + q));
    }
    out += shape.suffix;
    return out;
}

// Formats value with pattern, as above.
inline std::string FormatPattern(double value, std::string_view pattern,
                                 std::string_view decimalPoint = ".",
                                 std::string_view groupSeparator = ",") {
    return FormatPattern(value, Pattern(pattern), decimalPoint, groupSeparator);
}

// The number the text FormatPattern gives reads back as, computed from the
// rounded digits with no text in between: the value "as shown" under the
// pattern. NaN and infinities are returned as they are.
inline double RoundedByPattern(double value, const Pattern& pattern) {
    if (!std::isfinite(value))
        return value;
    detail::DecimalDigits d;
    if (!detail::RoundDigitsFast(std::fabs(value), pattern.shape.decimals, d))
        d = detail::RoundDigits(detail::ShortestDigits(std::fabs(value)), pattern.shape.decimals);
    if (d.count == 0)
        return 0.0;
    // The digits with their exponent, converted once (correctly rounded).
    char buf[64];
    char* p = std::copy(d.digits, d.digits + d.count, buf);
    *p++ = 'e';
    const auto res = std::to_chars(p, buf + sizeof buf, d.pointPos - d.count);
    double magnitude = 0;
    std::from_chars(buf, res.ptr, magnitude);
    return value < 0 ? -magnitude : magnitude;
}

inline double RoundedByPattern(double value, std::string_view pattern) {
    return RoundedByPattern(value, Pattern(pattern));
}

} // namespace kestrix::common
