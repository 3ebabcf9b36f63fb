// CSV cells and the other small text helpers of the analysis writers.
#include "CsvText.h"

#include "OutputFile.h"

#include "common/NumberText.h"

#include <cmath>
#include <cstdio>

namespace kestrix::analysis {

// With quotes set, double quotes are stripped together with the blanks, so a field reading "a"
// with spaces around it becomes a; quotes inside the text stay.
std::string_view TrimBlanks(std::string_view s, bool quotes) {
    const auto blank = [quotes](char c) {
        return c == ' ' || c == '\t' || c == '\r' || (quotes && c == '"');
    };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

// There is always at least one field: an empty line gives one empty field, and "a,,b," gives four,
// the second and the last empty.
std::vector<std::string_view> PlainFields(std::string_view line, bool quotes) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = line.find(',', start);
        out.push_back(
            TrimBlanks(line.substr(start, comma == line.npos ? line.npos : comma - start), quotes));
        if (comma == line.npos)
            return out;
        start = comma + 1;
    }
}

// Quotes inside are doubled within the surrounding quotes: the text a"b becomes "a""b".
std::string CsvCell(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + '"';
}

std::string CsvLine(const std::vector<std::string>& cells) {
    std::string line;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0)
            line += ',';
        line += CsvCell(cells[i]);
    }
    return line + '\n';
}

// NaN and infinities give an empty cell.
std::string CsvNumber(double value) {
    return std::isfinite(value) ? common::PlainNumberText(value) : std::string();
}

std::string JoinMessages(const std::vector<std::string>& messages) {
    std::string joined;
    // The separator goes in only once something has been joined, so an empty first message adds
    // neither text nor separator.
    for (const std::string& m : messages)
        joined += (joined.empty() ? "" : " | ") + m;
    return joined;
}

std::optional<std::string> WriteTextFile(const std::string& path, const std::string& text) {
    OutputFile file(path);
    if (file.Error())
        return file.Error();
    // A short write returns a message and skips the commit.
    if (std::fwrite(text.data(), 1, text.size(), file.Stream()) != text.size())
        return "Could not write " + path + ".";
    return file.Commit();
}

std::size_t Utf8Width(const std::string& text) {
    // Bytes of the form 10xxxxxx continue a code point and are not counted; "°F" is three bytes
    // and two characters.
    std::size_t n = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++n;
    return n;
}

} // namespace kestrix::analysis
