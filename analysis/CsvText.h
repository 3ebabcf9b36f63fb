// Small text helpers the analysis readers and writers share: CSV cells and
// lines, numbers at full precision, the messages of a run in one cell, the
// display width of UTF-8 text; writing a text file whole; a plain line's
// fields as the weather readers take them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrix::analysis {

// The text without the blanks around it (spaces, tabs, a carriage return);
// with quotes, double quotes around it go too.
std::string_view TrimBlanks(std::string_view s, bool quotes = false);
// A line's fields between its commas, each trimmed so (no quoting rules: a
// comma always separates).
std::vector<std::string_view> PlainFields(std::string_view line, bool quotes = false);

// A cell quoted when it holds a comma, a quote or a line break.
std::string CsvCell(const std::string& text);
// The cells joined by commas, ending in LF.
std::string CsvLine(const std::vector<std::string>& cells);
// Full precision, "." as decimal point; empty for a value that is not finite.
std::string CsvNumber(double value);
// The messages of a run joined by " | ".
std::string JoinMessages(const std::vector<std::string>& messages);
// Writes text to path under a temporary name, renamed over path when
// complete. A message naming the file when it could not be written.
std::optional<std::string> WriteTextFile(const std::string& path, const std::string& text);

// The number of characters (code points) of UTF-8 text.
std::size_t Utf8Width(const std::string& text);

} // namespace kestrix::analysis
