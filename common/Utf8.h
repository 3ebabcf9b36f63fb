// UTF-8 as the program's files and messages need it: one sequence decoded at a
// time, whether a text is UTF-8 at all, Latin-1 and Windows-1252 text brought to
// UTF-8, and text made fit for a JSON or XML writer. Overlong forms, surrogates
// and values beyond Unicode are not UTF-8.
//
// Text enters the program once, at the edge: every reader of a file or an
// argument passes its bytes through ToUtf8, so everything after it holds valid
// UTF-8; the writers still pass what they are given through the checks below,
// so that no output can be broken by a text that slipped past a reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace common {

// The length of the UTF-8 sequence at text[i] (1 to 4) with its code point in
// codePoint, or 0 when the bytes there are not UTF-8.
inline std::size_t DecodeUtf8(std::string_view text, std::size_t i, std::uint32_t& codePoint) {
    const auto c = static_cast<unsigned char>(text[i]);
    std::size_t len = 0;
    std::uint32_t cp = 0;
    if (c < 0x80) {
        codePoint = c;
        return 1;
    }
    if ((c & 0xE0) == 0xC0) {
        len = 2;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        len = 3;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        len = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    if (i + len > text.size())
        return 0;
    for (std::size_t k = 1; k < len; ++k) {
        const auto cc = static_cast<unsigned char>(text[i + k]);
        if ((cc & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (cc & 0x3F);
    }
    const bool overlong =
        (len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
    if (overlong || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
        return 0;
    codePoint = cp;
    return len;
}

inline bool IsValidUtf8(std::string_view text) {
    std::uint32_t cp = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t len = DecodeUtf8(text, i, cp);
        if (len == 0)
            return false;
        i += len;
    }
    return true;
}

// Bytes of a single-byte Western code page, taken as Latin-1, in UTF-8.
inline std::string Latin1ToUtf8(std::string_view text) {
    std::string out;
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out.push_back(ch);
        } else {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

// Windows-1252's characters for the bytes 0x80 to 0x9F (0 where the code page
// has none); every other byte above 0x7F is the Latin-1 character of its value.
inline constexpr std::uint16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The code point as UTF-8, appended to out.
inline void AppendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Bytes of Windows-1252 (the code page of most older Western files) in UTF-8.
// The five bytes the code page leaves undefined become U+FFFD.
inline std::string Cp1252ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 2);
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80)
            out.push_back(ch);
        else if (c < 0xA0)
            AppendUtf8(out, kCp1252High[c - 0x80] != 0 ? kCp1252High[c - 0x80] : 0xFFFD);
        else
            AppendUtf8(out, c);
    }
    return out;
}

// Bytes from a file or an argument as UTF-8: valid UTF-8 as it is, anything
// else read as Windows-1252. wasCp1252, when given, tells which.
inline std::string ToUtf8(std::string_view bytes, bool* wasCp1252 = nullptr) {
    const bool valid = IsValidUtf8(bytes);
    if (wasCp1252 != nullptr)
        *wasCp1252 = !valid;
    return valid ? std::string(bytes) : Cp1252ToUtf8(bytes);
}

// Whether XML 1.0 allows the code point in text (tab, line feed and carriage
// return are the only control characters it takes; U+FFFE and U+FFFF never).
inline bool XmlAllows(std::uint32_t cp) {
    if (cp < 0x20)
        return cp == 0x09 || cp == 0x0A || cp == 0x0D;
    return cp != 0xFFFE && cp != 0xFFFF;
}

// Text a workbook's or a page's XML can hold: valid UTF-8 (ToUtf8), with each
// character XML forbids replaced by U+FFFD.
inline std::string XmlSafeText(std::string_view text) {
    const std::string utf8 = ToUtf8(text);
    std::string out;
    out.reserve(utf8.size());
    std::uint32_t cp = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t len = DecodeUtf8(utf8, i, cp);
        if (XmlAllows(cp))
            out.append(utf8, i, len);
        else
            AppendUtf8(out, 0xFFFD);
        i += len;
    }
    return out;
}

} // namespace common
