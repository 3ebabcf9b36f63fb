// Reading and writing the twelve-field project record; see ProjectRecord.h.
#include "ProjectRecord.h"

#include "common/NumberText.h"
#include "common/Utf8.h"

#include <cmath>
#include <type_traits>

namespace kestrix {

namespace {

// What each field holds, in the words a message uses.
constexpr const char* kFieldNames[kProjectFieldCount] = {
    "the project title",
    "the supply air volume",
    "the off-coil air temperature",
    "the off-coil air moisture",
    "the return/mixed air volume",
    "the return/mixed air temperature",
    "the return/mixed air moisture",
    "the elevation",
    "the rotor depth",
    "the model name",
    "the main units choice",
    "the air flow units choice",
};

// index is 0-based and must lie in [0, 12). The label counts from 1, so index 8 gives "field 9
// (the rotor depth)".
std::string FieldLabel(int index) {
    return "field " + std::to_string(index + 1) + " (" + kFieldNames[index] + ")";
}

// Only space and tab are blanks. CR and LF are separators, so they are never skipped as padding.
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool IsLineEnd(char c) {
    return c == '\r' || c == '\n';
}

// A field's text as a message can show it: printable characters only, cut short.
std::string Shown(std::string_view text) {
    // At most 24 bytes are shown, and each byte outside printable ASCII becomes '?'. A multi-byte
    // UTF-8 character therefore shows as several '?'. A 30-byte field shows 24 characters followed
    // by "...", all inside quotes.
    constexpr std::size_t kMaxShown = 24;
    std::string out;
    for (std::size_t i = 0; i < text.size() && i < kMaxShown; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        out.push_back(c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?');
    }
    if (text.size() > kMaxShown)
        out += "...";
    return "\"" + out + "\"";
}

// Bytes below 0x20 (tab, CR and LF included) and DEL count as control characters. Bytes 0x80 and
// above pass, so UTF-8 text is accepted.
bool HasControlCharacter(std::string_view text) {
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F)
            return true;
    }
    return false;
}

struct RawField {
    std::string_view text;
};

// Splits a record into fields as the reader sees them.
class FieldScanner {
public:
    // Only a view is kept: the scanned text must outlive the scanner and every RawField it
    // returns.
    explicit FieldScanner(std::string_view text) : text_(text) {}

    // The field with 0-based index, or an error text.
    std::variant<RawField, std::string> Next(int index) {
        // Leading blanks are skipped first. Running out of text before a field is an error: index
        // 0 reports an empty file, and index 5 reports that it ends after 5 of the 12 fields.
        while (pos_ < text_.size() && IsBlank(text_[pos_]))
            ++pos_;
        if (pos_ >= text_.size()) {
            if (index == 0)
                return std::string("the file is empty");
            return "it ends after " + std::to_string(index) + " of the " +
                   std::to_string(kProjectFieldCount) + " fields of a project";
        }
        RawField field;
        // No escaping exists, so the first following quote closes the string. Text after the
        // closing quote is refused except on the twelfth field, because anything after the
        // record's last field is ignored.
        if (text_[pos_] == '"') {
            const std::size_t close = text_.find('"', pos_ + 1);
            if (close == std::string_view::npos)
                return FieldLabel(index) + " has no closing double quote";
            field.text = text_.substr(pos_ + 1, close - pos_ - 1);
            pos_ = close + 1;
            while (pos_ < text_.size() && IsBlank(text_[pos_]))
                ++pos_;
            const bool lastField = index == kProjectFieldCount - 1;
            if (!lastField && pos_ < text_.size() && text_[pos_] != ',' && !IsLineEnd(text_[pos_]))
                return FieldLabel(index) + " has text after its closing double quote";
        } else {
            const std::size_t start = pos_;
            // An unquoted field runs to the next comma or line end and may be empty, as in ",,".
            // Trailing blanks are cut off, and leading ones were skipped above.
            while (pos_ < text_.size() && text_[pos_] != ',' && !IsLineEnd(text_[pos_]))
                ++pos_;
            std::string_view raw = text_.substr(start, pos_ - start);
            while (!raw.empty() && IsBlank(raw.back()))
                raw.remove_suffix(1);
            field.text = raw;
        }
        // One separator: a comma, or a line end (CR LF counts as one).
        if (pos_ < text_.size()) {
            // Exactly one separator is consumed. A line end counts like a comma, so the record's
            // fields may run over several lines.
            if (text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n')
                pos_ += 2;
            else
                ++pos_;
        }
        return field;
    }

    // Where the scanner stands: the start of the text not yet read.
    std::size_t Position() const { return pos_; }
    // Whether the last separator read was a line end.
    bool AfterLineEnd() const {
        // True when the character just before pos is CR or LF. After CR LF that character is the
        // '\n'.
        return pos_ > 0 && pos_ <= text_.size() && IsLineEnd(text_[pos_ - 1]);
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

// The bytes are first converted by ToUtf8. The control-character test then runs on the converted
// text, which is the text that will be stored.
std::optional<std::string> ReadString(std::string_view raw, int index, std::string& out) {
    // Project files written by older versions of the program hold titles in a
    // single-byte Western code page; those bytes are read as Windows-1252.
    std::string value = ::common::ToUtf8(raw);
    if (HasControlCharacter(value))
        return FieldLabel(index) + " holds control characters, which no project file contains";
    out = std::move(value);
    return std::nullopt;
}

// The number is parsed with "." as the decimal point and no group separator. A comma could not
// reach here anyway, since it ends the field.
std::optional<std::string> ParseRecordNumber(std::string_view raw, int index, double& out) {
    const auto value = common::ParseNumberText(raw, ".", "");
    if (!value)
        return FieldLabel(index) + " should be a number but holds " + Shown(raw);
    out = *value;
    return std::nullopt;
}

// Air volumes are divisors of the rotor model; a project cannot hold none.
std::optional<std::string> ReadVolume(std::string_view raw, int index, double& out) {
    if (auto problem = ParseRecordNumber(raw, index, out))
        return problem;
    // The negated comparison also refuses NaN, along with zero and negative volumes.
    if (!(out > 0))
        return FieldLabel(index) + " must be greater than zero but holds " + Shown(raw);
    return std::nullopt;
}

std::optional<std::string> ReadInteger(std::string_view raw, int index, std::int16_t& out) {
    double value = 0;
    if (auto problem = ParseRecordNumber(raw, index, value))
        return problem;
    // NaN fails the floor comparison. Infinity equals its floor but is caught by the range test.
    // 3.5 and 40000 are both refused.
    if (value != std::floor(value) || value < -32768 || value > 32767)
        return FieldLabel(index) + " should be a whole number but holds " + Shown(raw);
    out = static_cast<std::int16_t>(value);
    return std::nullopt;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Only ASCII letters are lowered, whatever the locale, so "#true#" and "#False#" are
        // accepted.
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

std::optional<std::string> ReadBoolean(std::string_view raw, int index, bool& out) {
    if (EqualsIgnoringCase(raw, "#TRUE#")) {
        out = true;
        return std::nullopt;
    }
    if (EqualsIgnoringCase(raw, "#FALSE#")) {
        out = false;
        return std::nullopt;
    }
    return FieldLabel(index) + " should be #TRUE# or #FALSE# but holds " + Shown(raw);
}

} // namespace

ProjectRecord RecordFromCase(const DesignCase& dc) {
    ProjectRecord r;
    // The visitor ignores the member's name and copies each saved member from the case into the
    // record.
    ForEachSavedMember([](const char*, auto& to, const auto& from) { to = from; }, r, dc);
    return r;
}

void StoreRecord(const ProjectRecord& record, DesignCase& dc) {
    ForEachSavedMember([](const char*, auto& to, const auto& from) { to = from; }, dc, record);
    // ModelName is set from SavedModel only after the saved members have been copied, so it takes
    // the value just loaded.
    dc.ModelName = dc.SavedModel;
}

std::optional<std::string> TitleProblem(std::string_view title) {
    // A double quote is tested before control characters, so a title with both gets the quote
    // message.
    if (title.find('"') != std::string_view::npos)
        return std::string(text::kTitleHasQuote);
    if (HasControlCharacter(title))
        return std::string(text::kTitleHasControl);
    return std::nullopt;
}

std::string WriteProjectText(const ProjectRecord& record) {
    std::string out;
    ForEachSavedMember(
        [&out]<class T>(const char*, const T& v) {
            if (!out.empty())
                out += ',';
            if constexpr (std::is_same_v<T, std::string>)
                out += "\"" + v + "\"";
            else if constexpr (std::is_same_v<T, bool>)
                out += v ? "#TRUE#" : "#FALSE#";
            else if constexpr (std::is_same_v<T, std::int16_t>)
                out += std::to_string(v);
            else
                out += common::PlainNumberText(v);
        },
        record);
    return out + "\r\n";
}

std::variant<ProjectRecord, std::string> ReadProjectText(std::string_view text) {
    // The size cap is checked here as well, so callers that pass text directly, such as
    // RecordProblem, get the same limit.
    if (text.size() > kMaxProjectFileBytes)
        return std::string("it is far larger than any project file");
    std::string_view fields[kProjectFieldCount];
    FieldScanner scanner(text);
    // All twelve fields are scanned before any is converted. A truncated or malformed file
    // therefore reports its structure before any value problem.
    for (int i = 0; i < kProjectFieldCount; ++i) {
        auto field = scanner.Next(i);
        if (auto* error = std::get_if<std::string>(&field))
            return std::move(*error);
        fields[i] = std::get<RawField>(field).text;
    }

    ProjectRecord r;
    std::optional<std::string> problem;
    int index = 0;
    ForEachSavedMember(
        [&]<class T>(std::string_view name, T& member) {
            const std::string_view raw = fields[index];
            // After the first problem, conversion stops but index still advances, so the fields
            // stay matched to their members. Only the first bad field is reported.
            if (!problem) {
                if constexpr (std::is_same_v<T, std::string>)
                    problem = ReadString(raw, index, member);
                else if constexpr (std::is_same_v<T, bool>)
                    problem = ReadBoolean(raw, index, member);
                else if constexpr (std::is_same_v<T, std::int16_t>)
                    problem = ReadInteger(raw, index, member);
                else if (name == "Vsa" || name == "Vra")
                    problem = ReadVolume(raw, index, member);
                else
                    problem = ParseRecordNumber(raw, index, member);
            }
            ++index;
        },
        r);
    if (problem)
        return *problem;
    return r;
}

// Why the record cannot be written so that it reads back the same, if it cannot.
std::optional<std::string> RecordProblem(const ProjectRecord& record) {
    // The title's own message is replaced by one that says where the title could not be stored.
    if (auto problem = TitleProblem(record.Title))
        return "the project title cannot be stored in a project file";
    if (record.SavedModel.find('"') != std::string::npos || HasControlCharacter(record.SavedModel))
        return "the model name " + Shown(record.SavedModel) + " cannot be stored in a project file";
    const double numbers[] = {record.Vsa, record.Toa, record.Woa, record.Vra,
                              record.Tra, record.Wra, record.Elev};
    for (double value : numbers) {
        // Values that are not finite are refused here with a message the user can act on, before
        // the round trip is tried.
        if (!std::isfinite(value))
            return std::string("the project holds a value that is not a number; please "
                               "calculate valid results before saving");
    }
    // The record is written, read back and compared member by member with the defaulted ==. A save
    // therefore never writes a file that would open differently, for example a number whose text
    // does not give back the same double.
    const auto back = ReadProjectText(WriteProjectText(record));
    if (const auto* error = std::get_if<std::string>(&back))
        return "the project's values would not read back (" + *error + ")";
    if (std::get<ProjectRecord>(back) != record)
        return std::string("the project's values would not read back as they are");
    return std::nullopt;
}

namespace {

// The offset of the first line after the record: the text after its twelfth
// field to the end of that line is passed over, as the record's reader does.
std::size_t RecordEnd(std::string_view text) {
    // If the record itself does not scan, the whole text counts as the record and no settings are
    // read.
    FieldScanner scanner(text);
    for (int i = 0; i < kProjectFieldCount; ++i)
        if (std::holds_alternative<std::string>(scanner.Next(i)))
            return text.size();
    std::size_t pos = scanner.Position();
    // Example: with "...,#FALSE#\r\nrate=3", Next consumed the CR LF, so settings start at "rate".
    // With "...,#FALSE#,extra\r\n", only the comma was consumed, so "extra" and the line end are
    // skipped first.
    if (scanner.AfterLineEnd())
        return pos;
    while (pos < text.size() && !IsLineEnd(text[pos]))
        ++pos;
    if (pos < text.size() && text[pos] == '\r')
        ++pos;
    if (pos < text.size() && text[pos] == '\n')
        ++pos;
    return pos;
}

} // namespace

std::optional<std::string> ProjectSettingProblem(const ProjectSetting& setting) {
    // A key must be non-empty, hold no '=' and no control character, and equal its trimmed form.
    // Otherwise it would be read back as a different key or not at all.
    if (setting.key.empty() || setting.key.find('=') != std::string::npos ||
        HasControlCharacter(setting.key) || setting.key != common::detail::TrimSpaces(setting.key))
        return "the setting name " + Shown(setting.key) + " cannot be stored in a project file";
    if (HasControlCharacter(setting.value))
        return "the setting " + setting.key + " holds control characters";
    return std::nullopt;
}

std::string WriteProjectSettingsText(const std::vector<ProjectSetting>& settings) {
    std::string out;
    for (const ProjectSetting& s : settings)
        out += s.key + "=" + s.value + "\r\n";
    return out;
}

ProjectSettingsReading ReadProjectSettingsText(std::string_view text) {
    ProjectSettingsReading out;
    // Oversized text yields no settings and no skipped lines.
    if (text.size() > kMaxProjectFileBytes)
        return out;
    // Lines are counted from the file's first, so a message points at the
    // line a person sees in an editor.
    int line = 1;
    const std::size_t start = RecordEnd(text);
    // Newlines before the first settings line are counted, so line numbers match an editor's,
    // record lines included.
    for (std::size_t i = 0; i < start; ++i)
        if (text[i] == '\n')
            ++line;
    std::size_t pos = start;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view raw = text.substr(pos, end - pos);
        // A trailing CR is removed, so files with CR LF and with LF line ends read the same.
        if (!raw.empty() && raw.back() == '\r')
            raw.remove_suffix(1);
        const std::string_view trimmed = common::detail::TrimSpaces(raw);
        // Blank lines are skipped but still counted, so later line numbers stay right.
        if (!trimmed.empty()) {
            const std::size_t eq = trimmed.find('=');
            ProjectSetting s;
            if (eq != std::string_view::npos) {
                s.key = std::string(common::detail::TrimSpaces(trimmed.substr(0, eq)));
                // Trimmed once read as UTF-8, so that it reads back as itself.
                const std::string value = ::common::ToUtf8(trimmed.substr(eq + 1));
                s.value = std::string(common::detail::TrimSpaces(value));
            }
            if (eq == std::string_view::npos || ProjectSettingProblem(s))
                out.skipped.push_back("line " + std::to_string(line) + " " + Shown(trimmed) +
                                      " is not a setting of the form name=value");
            else
                out.settings.push_back({std::move(s.key), std::move(s.value), line});
        }
        // On the last line without a newline, end equals the size, so pos moves past the end and
        // the loop stops.
        pos = end + 1;
        ++line;
    }
    return out;
}

} // namespace kestrix
