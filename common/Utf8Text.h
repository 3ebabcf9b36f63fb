// Text from files into the program once, at the edge: bytes that are valid
// UTF-8 as they are, else read as Windows-1252 (the code page older Western
// files were written in), so every text inside the program is valid UTF-8.
#pragma once

#include "Utf8.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace common {

// The bytes as UTF-8: themselves when valid UTF-8, else each byte a
// Windows-1252 character (its five unassigned bytes U+FFFD). wasCp1252, when
// given, says which.
inline std::string ToUtf8(std::string_view bytes, bool* wasCp1252 = nullptr) {
    const bool utf8 = IsValidUtf8(bytes);
    if (wasCp1252)
        *wasCp1252 = !utf8;
    if (utf8)
        return std::string(bytes);
    // 0x80-0x9F, where Windows-1252 differs from Latin-1.
    static constexpr std::uint16_t kHigh[32] = {
        0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        const std::uint32_t cp = c >= 0x80 && c <= 0x9F ? kHigh[c - 0x80] : c;
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

} // namespace common
