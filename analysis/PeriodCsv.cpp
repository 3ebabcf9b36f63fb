// The period file reader: RFC 4180 records read from the stream in blocks,
// the header matched by name, each row's numbers read strictly.
#include "PeriodCsv.h"

#include "PeriodRowsLayout.h"
#include "PeriodTexts.h"
#include "Units.h"

#include "common/Utf8.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace kestrix::analysis {

namespace {

constexpr const char* kColumnList = "toa, woa, tra, wra, vsa, vra, elev, time, hours";

// Only ASCII letters are lowered, so bytes of other characters such as "°" pass through unchanged
// and "°F" compares equal to "°f".
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Only spaces and tabs are taken off; other whitespace stays part of the value.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// The text as a message quotes it: at most 40 characters.
std::string Quoted(std::string_view s) {
    // The cut starts at byte 40; if that byte is a UTF-8 continuation byte (10xxxxxx) it steps
    // back to the lead byte, so the quoted text ends before a whole character, never inside one.
    if (s.size() > 40) {
        std::size_t cut = 40;
        while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80)
            --cut; // not inside a UTF-8 sequence
        return "\"" + std::string(s.substr(0, cut)) + "…\"";
    }
    return "\"" + std::string(s) + "\"";
}

// The plain decimals most files hold ("52.3", "-4", "0.25"): at most 15
// digits, so that they and the power of ten are exact doubles and their
// quotient is the nearest double to the decimal, as from_chars would read it.
// False for anything else.
bool ReadPlainDecimal(std::string_view text, double& out) {
    // Indexed by the count of decimals, which never exceeds 15 because decimals ≤ digits ≤ 15 when
    // the table is used.
    constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    // A leading "+" is not taken here; such text falls to from_chars in ReadNumber.
    const bool negative = !text.empty() && text.front() == '-';
    if (negative)
        text.remove_prefix(1);
    std::uint64_t mantissa = 0;
    std::size_t digits = 0, decimals = 0;
    bool point = false;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
            ++digits;
            decimals += point ? 1 : 0;
        } else if (c == '.' && !point && digits > 0) {
            point = true;
        } else {
            return false;
        }
    }
    // Leading zeros count toward the 15 digits, and "5." (a point with nothing after it) is
    // refused here and read by from_chars instead.
    if (digits == 0 || digits > 15 || (point && decimals == 0))
        return false;
    // For example "52.3" gives mantissa 523 and one decimal, so 523 / 1e1; both operands are exact
    // doubles and the division rounds once.
    const double value = static_cast<double>(mantissa) / kPowersOfTen[decimals];
    out = negative ? -value : value;
    return true;
}

// A number as the file holds it: optional spaces, an optional sign, digits
// with "." decimals and an optional exponent. Nothing else.
enum class NumberProblem { None, Missing, NotANumber, NotFinite };
NumberProblem ReadNumber(std::string_view text, double& out) {
    text = Trim(text);
    if (text.empty())
        return NumberProblem::Missing;
    // The fast path for plain decimals; everything else, such as exponents or more than 15 digits,
    // goes through from_chars below.
    if (ReadPlainDecimal(text, out))
        return NumberProblem::None;
    std::string_view digits = text;
    if (digits.front() == '+')
        digits.remove_prefix(1);
    // from_chars also reads "inf" and "nan"; a file's number never starts so.
    const char first = digits.empty() ? '\0' : digits.front();
    // The character after a leading "-" decides whether the text can be a number at all, so "-inf"
    // and "-nan" are caught here like "inf".
    const char lead = first == '-' && digits.size() > 1 ? digits[1] : first;
    if (!((lead >= '0' && lead <= '9') || lead == '.')) {
        // The check is case-insensitive, so "NaN", "-Inf" and "INFINITY" are reported as not
        // finite rather than as not a number.
        const std::string l = Lower(digits.substr(first == '-' ? 1 : 0));
        if (l == "nan" || l == "inf" || l == "infinity")
            return NumberProblem::NotFinite;
        return NumberProblem::NotANumber;
    }
    // chars_format::general accepts both fixed and exponent forms ("1e3", "0.25").
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), out,
                                           std::chars_format::general);
    // Trailing text such as "12abc" fails here, and so does a parse failure, because from_chars
    // then leaves end at the start.
    if (end != digits.data() + digits.size())
        return NumberProblem::NotANumber;
    // An overflowing value like "1e999" gives result_out_of_range and is reported as not finite.
    if (ec == std::errc::result_out_of_range || !std::isfinite(out))
        return NumberProblem::NotFinite;
    if (ec != std::errc())
        return NumberProblem::NotANumber;
    return NumberProblem::None;
}

// The units a column's name may declare, as written between the brackets
// (matched in any case), and the kind of input each is for.
struct UnitName {
    const char* text;
    HeaderUnit unit;
    InputKind kind;
};
// A unit is matched only against entries of the input's own kind, so "m" is an elevation and
// "m3/h" a volume; both "°F" and a bare "F" are accepted.
constexpr UnitName kUnitNames[] = {
    {"°F", HeaderUnit::DegF, InputKind::Temperature},
    {"F", HeaderUnit::DegF, InputKind::Temperature},
    {"°C", HeaderUnit::DegC, InputKind::Temperature},
    {"C", HeaderUnit::DegC, InputKind::Temperature},
    {"gr/lb", HeaderUnit::GrLb, InputKind::Moisture},
    {"g/kg", HeaderUnit::GKg, InputKind::Moisture},
    {"scfm", HeaderUnit::Scfm, InputKind::Volume},
    {"m³/h", HeaderUnit::Scmh, InputKind::Volume},
    {"m3/h", HeaderUnit::Scmh, InputKind::Volume},
    {"scmh", HeaderUnit::Scmh, InputKind::Volume},
    {"acfm", HeaderUnit::Acfm, InputKind::Volume},
    {"acmh", HeaderUnit::Acmh, InputKind::Volume},
    {"ft", HeaderUnit::Ft, InputKind::Elevation},
    {"m", HeaderUnit::M, InputKind::Elevation},
};
// The unit an hours column may declare.
constexpr const char* kHoursUnitName = "h";

} // namespace

// The first entry with the input's kind and a case-insensitively equal text wins; any other text,
// including an empty one, gives None.
HeaderUnit UnitOf(Input input, std::string_view unitText) {
    for (const UnitName& u : kUnitNames)
        if (u.kind == FieldOf(input).kind && Lower(u.text) == Lower(std::string(unitText)))
            return u.unit;
    return HeaderUnit::None;
}

namespace {

// Declared ahead so that UnknownUnitProblem, defined before it, can list the units of a kind.
std::string UnitsOfKind(InputKind kind);

} // namespace

std::string UnknownUnitProblem(Input input, std::string_view unitText) {
    // The message names the column as it would be written in a header, for example "toa [K]", and
    // ends with the units its kind takes.
    const std::string column = std::string(InputName(input)) + " [" + std::string(unitText) + "]";
    return "the column " + Quoted(column) + " names an unknown unit " + Quoted(unitText) + " (" +
           std::string(InputName(input)) + " takes " + UnitsOfKind(FieldOf(input).kind) + ").";
}

namespace {

// "°F, F, °C or C": the units a column of that kind takes.
std::string UnitsOfKind(InputKind kind) {
    // The names come in table order, so for temperatures the list is "°F, F, °C or C".
    std::vector<std::string> names;
    for (const UnitName& u : kUnitNames)
        if (u.kind == kind)
            names.emplace_back(u.text);
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i)
        out += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
    return out;
}

// A header cell split into its name and the unit in square brackets after it
// ("toa [°C]"); hasUnit is false without brackets.
struct HeaderName {
    std::string name; // lower case
    std::string unit; // as written, trimmed
    bool hasUnit = false;
};
HeaderName SplitHeader(std::string_view cell) {
    cell = Trim(cell);
    HeaderName h;
    // A unit is split off only when the cell also ends in "]"; "toa [°C" keeps the bracket in its
    // name and so reads as an unknown column.
    const std::size_t open = cell.find('[');
    if (open != std::string_view::npos && !cell.empty() && cell.back() == ']') {
        // For "toa [ °C ]", open is 4 and the substring runs from 5 up to the closing bracket,
        // trimmed to "°C"; "toa []" gives an empty unit that UnitOf rejects.
        h.unit = std::string(Trim(cell.substr(open + 1, cell.size() - open - 2)));
        h.hasUnit = true;
        cell = Trim(cell.substr(0, open));
    }
    h.name = Lower(cell);
    return h;
}

// Whether the name is one of the columns an exported rows file carries
// besides the inputs, time and hours.
bool IsExportedColumn(const std::string& lowerName) {
    // Names are compared case-insensitively; a match that is an input, "time" or "hours" returns
    // false so those go through the reader's own slots.
    for (const std::string& column : PeriodRowsCsvColumns())
        if (Lower(column) == lowerName)
            return !InputFromName(lowerName) && lowerName != "time" && lowerName != "hours";
    return false;
}

} // namespace

double ToUnitsInForce(double value, HeaderUnit from, InputKind kind, const UnitsInForce& units,
                      double actualRatio) {
    // None means the column declared nothing, so the value is already in the units in force.
    if (from == HeaderUnit::None)
        return value;
    const bool si = units.si;
    switch (kind) {
    case InputKind::Temperature: {
        // A declared unit equal to the one in force needs no conversion.
        if (from == (si ? HeaderUnit::DegC : HeaderUnit::DegF))
            return value;
        return si ? FToCelsius(value) : CelsiusToF(value);
    }
    case InputKind::Moisture:
        if (from == (si ? HeaderUnit::GKg : HeaderUnit::GrLb))
            return value;
        return si ? GrlbToGkg(value) : GkgToGrlb(value);
    case InputKind::Elevation:
        if (from == (si ? HeaderUnit::M : HeaderUnit::Ft))
            return value;
        return si ? FtToMetres(value) : MetresToFt(value);
    case InputKind::Volume: {
        // Which of the four volume units is in force depends on both flags: SI picks m³/h over
        // cfm, acfm picks actual over standard.
        const HeaderUnit inForce = si ? (units.acfm ? HeaderUnit::Acmh : HeaderUnit::Scmh)
                                      : (units.acfm ? HeaderUnit::Acfm : HeaderUnit::Scfm);
        if (from == inForce)
            return value;
        // The value is taken to standard cfm first and then to the units in force: for example
        // acfm in, scmh in force gives value / ratio, then m³/h.
        const bool metric = from == HeaderUnit::Scmh || from == HeaderUnit::Acmh;
        const bool actual = from == HeaderUnit::Acfm || from == HeaderUnit::Acmh;
        const double cfm = metric ? M3hToScfm(value) : value;
        const double scfm = actual ? cfm / actualRatio : cfm;
        // The ratio is actual over standard, so a standard volume is multiplied by it to give an
        // actual one.
        const double shown = units.acfm ? scfm * actualRatio : scfm;
        return si ? ScfmToM3h(shown) : shown;
    }
    }
    // Reached only for a kind the switch does not name; the value is returned as given.
    return value;
}

bool IsUnitInForce(HeaderUnit unit, InputKind kind, const UnitsInForce& units) {
    const bool si = units.si;
    switch (kind) {
    case InputKind::Temperature:
        return unit == (si ? HeaderUnit::DegC : HeaderUnit::DegF);
    case InputKind::Moisture:
        return unit == (si ? HeaderUnit::GKg : HeaderUnit::GrLb);
    case InputKind::Elevation:
        return unit == (si ? HeaderUnit::M : HeaderUnit::Ft);
    case InputKind::Volume:
        // None never equals any of these, so an undeclared column is never reported as in force.
        return unit == (si ? (units.acfm ? HeaderUnit::Acmh : HeaderUnit::Scmh)
                           : (units.acfm ? HeaderUnit::Acfm : HeaderUnit::Scfm));
    }
    return false;
}

double ToInchPound(double value, HeaderUnit from, InputKind kind, double actualRatio) {
    switch (kind) {
    case InputKind::Temperature:
        // Every unit other than the metric one is already inch-pound and passes unchanged; None
        // included.
        return from == HeaderUnit::DegC ? CelsiusToF(value) : value;
    case InputKind::Moisture:
        return from == HeaderUnit::GKg ? GkgToGrlb(value) : value;
    case InputKind::Elevation:
        return from == HeaderUnit::M ? MetresToFt(value) : value;
    case InputKind::Volume: {
        const bool metric = from == HeaderUnit::Scmh || from == HeaderUnit::Acmh;
        const bool actual = from == HeaderUnit::Acfm || from == HeaderUnit::Acmh;
        const double cfm = metric ? M3hToScfm(value) : value;
        // An actual volume is brought to standard by dividing by the actual-over-standard ratio
        // given for the input.
        return actual ? cfm / actualRatio : cfm;
    }
    }
    return value;
}

double PeriodCsvReader::Progress() const {
    // Zero when the total is unknown, as for a reader built on a caller's stream.
    return total_ > 0 ? static_cast<double>(bytes_) / static_cast<double>(total_) : 0.0;
}

PeriodCsvReader::PeriodCsvReader(std::istream& in, const InputValues& defaults)
    : in_(in), defaults_(defaults) {
    // The header is read in the constructor, so Error() is meaningful as soon as the reader
    // exists.
    ReadHeader();
}

PeriodCsvReader::PeriodCsvReader(std::unique_ptr<std::istream> owned, const InputValues& defaults,
                                 std::uintmax_t total)
    : owned_(std::move(owned)), in_(*owned_), defaults_(defaults), total_(total) {
    ReadHeader();
}

PeriodCsvReader::~PeriodCsvReader() = default;

std::unique_ptr<PeriodCsvReader> PeriodCsvReader::Open(const std::string& path,
                                                       const InputValues& defaults) {
    namespace fs = std::filesystem;
    // A refused file still yields a reader, over an empty stream; its constructor sets the
    // empty-file message, which the assignment below replaces with the reason.
    const auto refuse = [&](const std::string& why) {
        auto r = std::unique_ptr<PeriodCsvReader>(
            new PeriodCsvReader(std::make_unique<std::istringstream>(), defaults, 0));
        r->error_ = why;
        return r;
    };
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    // A failing status call and a missing path both report no such file.
    if (ec || !fs::exists(st))
        return refuse(path + ": no such file.");
    if (!fs::is_regular_file(st))
        return refuse(path + ": not a regular file.");
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec)
        return refuse(path + ": " + ec.message() + ".");
    // The size limit is checked before opening, so a too-large file is never read.
    if (size > kMaxFileBytes)
        return refuse(path + ": larger than 1 GiB; split the period into several files.");
    // Binary mode keeps "\r\n" as two bytes; ReadRecord itself treats either line end.
    auto file = std::make_unique<std::ifstream>(path, std::ios::binary);
    if (!*file)
        return refuse(path + ": cannot be opened for reading.");
    return std::unique_ptr<PeriodCsvReader>(new PeriodCsvReader(std::move(file), defaults, size));
}

void PeriodCsvReader::Fail(std::size_t line, const std::string& what) {
    // Only the first failure is kept; later calls leave its message as it is.
    if (!error_)
        error_ = "Line " + std::to_string(line) + ": " + what;
}

namespace {

// A character that means nothing to a record outside quotes: not a separator,
// a line end, a quote or a NUL byte.
bool IsOrdinary(char c) {
    // These are the bytes ReadRecord must look at one by one; runs of any others are copied in one
    // step.
    return c != ',' && c != '\n' && c != '\r' && c != '"' && c != '\0';
}

} // namespace

bool PeriodCsvReader::HasByte() {
    // The block is allocated on first use and reused for every later read.
    if (blockPos_ < blockEnd_)
        return true;
    if (block_.empty())
        block_.resize(kBlockBytes);
    blockPos_ = 0;
    // sgetn reads straight from the stream buffer; a result of 0 is taken as the end of the input.
    blockEnd_ = static_cast<std::size_t>(
        in_.rdbuf()->sgetn(block_.data(), static_cast<std::streamsize>(block_.size())));
    return blockEnd_ > 0;
}

std::string_view PeriodCsvReader::Field(std::size_t i) const {
    // record_ holds the values back to back: for "a,bc", record_ is "abc" and fieldEnds_ is {1,
    // 3}, so Field(1) is the two bytes from offset 1, "bc".
    const std::size_t start = i == 0 ? 0 : fieldEnds_[i - 1];
    return std::string_view(record_).substr(start, fieldEnds_[i] - start);
}

bool PeriodCsvReader::ReadRecord() {
    record_.clear();
    fieldEnds_.clear();
    // End of input before any byte is the only case that returns false without an error; a file
    // whose last line ends in a line break yields no extra empty record.
    if (!HasByte())
        return false;
    // line_ counts lines consumed; recordLine_ keeps where this record starts even when quoted
    // values span several lines.
    recordLine_ = ++line_;
    std::size_t bytes = 0;
    std::size_t fieldStart = 0; // where the current value begins in record_
    bool quoted = false;        // inside a quoted value
    bool wasQuoted = false;     // the current value began with a quote
    const auto endField = [&] {
        fieldEnds_.push_back(record_.size());
        fieldStart = record_.size();
        wasQuoted = false;
    };
    for (;;) {
        if (!HasByte()) {
            if (quoted) {
                Fail(recordLine_, "a quoted value is not closed before the end of the file.");
                return false;
            }
            endField();
            break;
        }
        const char c = block_[blockPos_++];
        ++bytes_;
        // bytes counts this record alone, for the 64 KiB limit; bytes_ counts the whole input, for
        // progress.
        if (++bytes > kMaxRowBytes) {
            Fail(recordLine_, "a row longer than 64 KiB; this is not a period file.");
            return false;
        }
        if (c == '\0') {
            // Uses the current line, which inside a multi-line quoted value can be later than the
            // record's first line.
            Fail(line_, "a NUL byte; this is not a text file.");
            return false;
        }
        if (quoted) {
            if (c == '"') {
                // A doubled quote inside quotes is one literal quote; HasByte may load the next
                // block first, so a pair split between two blocks is still seen.
                if (HasByte() && block_[blockPos_] == '"') {
                    ++blockPos_;
                    ++bytes_;
                    record_ += '"';
                } else {
                    quoted = false;
                }
            } else {
                // Line breaks inside quotes belong to the value but are still counted, so later
                // messages name the right line.
                if (c == '\n')
                    ++line_;
                record_ += c;
            }
            continue;
        }
        // A quote opens quoting only as the first byte of a value and only once; after a closing
        // quote, a further quote or other text is kept as ordinary bytes.
        if (c == '"' && record_.size() == fieldStart && !wasQuoted) {
            quoted = wasQuoted = true;
            continue;
        }
        if (c == ',') {
            endField();
            continue;
        }
        if (c == '\r' || c == '\n') {
            // "\r\n" ends a record as one line end; a lone "\r" or "\n" also does.
            if (c == '\r' && HasByte() && block_[blockPos_] == '\n') {
                ++blockPos_;
                ++bytes_;
            }
            endField();
            break;
        }
        // The ordinary characters that follow in the block are taken at once,
        // up to the row's length limit.
        const std::size_t first = blockPos_ - 1;
        // The run stops at the end of the block or where the row would pass its limit, so the
        // limit check above still catches the next byte.
        const std::size_t last = std::min(blockEnd_, blockPos_ + (kMaxRowBytes - bytes));
        while (blockPos_ < last && IsOrdinary(block_[blockPos_]))
            ++blockPos_;
        // The byte at first was already counted when it was taken, hence the minus one.
        bytes_ += blockPos_ - first - 1;
        bytes += blockPos_ - first - 1;
        // The append includes the byte just taken together with the run after it.
        record_.append(block_.data() + first, blockPos_ - first);
    }
    // A file saved in Windows-1252 (a spreadsheet's "CSV" on many systems)
    // is read as such, so that "°F" in a heading is still a unit.
    if (std::any_of(record_.begin(), record_.end(),
                    [](char ch) { return static_cast<unsigned char>(ch) >= 0x80; }))
        RecodeFields();
    return true;
}

void PeriodCsvReader::RecodeFields() {
    // Recoding can change a value's length, so the ends are rebuilt along with the text.
    std::string recoded;
    std::vector<std::size_t> ends;
    for (std::size_t i = 0; i < FieldCount(); ++i) {
        bool cp1252 = false;
        recoded += ::common::ToUtf8(Field(i), &cp1252);
        ends.push_back(recoded.size());
        // The flag of every value is kept, so ReadAsCp1252 reports whether any value of any record
        // was read that way.
        cp1252_ = cp1252_ || cp1252;
    }
    record_ = std::move(recoded);
    fieldEnds_ = std::move(ends);
}

void PeriodCsvReader::ReadHeader() {
    // Blank lines before the header are passed over.
    do {
        // A record of one value that is blank after trimming counts as a blank line and is passed
        // over.
        if (!ReadRecord()) {
            // A failure already recorded by ReadRecord (a NUL byte, a long row) is kept; otherwise
            // line_ of 0 means no byte was read at all.
            if (!error_)
                error_ = line_ == 0
                             ? "Line 1: the file is empty; a period file starts with a "
                               "header row naming its columns (" +
                                   std::string(kColumnList) + ")."
                             : "Line " + std::to_string(line_) + ": the file has no header row.";
            return;
        }
    } while (FieldCount() == 1 && Trim(Field(0)).empty());

    // The mark is looked for only when the header is the first line, and is removed from the first
    // value; every end shifts by its three bytes.
    if (recordLine_ == 1 && Field(0).substr(0, 3) == "\xEF\xBB\xBF") {
        record_.erase(0, 3); // a byte-order mark
        for (std::size_t& end : fieldEnds_)
            end -= 3;
    }
    // Every data row must have exactly this many values.
    columns_ = FieldCount();
    for (std::size_t i = 0; i < FieldCount(); ++i) {
        const HeaderName header = SplitHeader(Field(i));
        const std::string& name = header.name;
        const int col = static_cast<int>(i);
        // Points to the place that records the column index of an input, of time or of hours; it
        // stays null for any other name.
        int* slot = nullptr;
        const auto input = InputFromName(name);
        if (input)
            slot = &inputColumn_[static_cast<std::size_t>(*input)];
        else if (name == "time")
            slot = &timeColumn_;
        else if (name == "hours")
            slot = &hoursColumn_;
        if (header.hasUnit) {
            // The unit must be one the column's input is measured in.
            const HeaderUnit unit = input ? UnitOf(*input, header.unit) : HeaderUnit::None;
            const bool hoursUnit = name == "hours" && Lower(header.unit) == kHoursUnitName;
            // A unit on an unrecognised name is not checked here; such a column is either skipped
            // as exported or refused below.
            if (slot && unit == HeaderUnit::None && !hoursUnit) {
                // time takes no unit, so "time [s]" is refused with "time takes no unit".
                const std::string takes = input             ? UnitsOfKind(FieldOf(*input).kind)
                                          : name == "hours" ? std::string(kHoursUnitName)
                                                            : std::string();
                return Fail(recordLine_,
                            "the column " + Quoted(Trim(Field(i))) + " names an unknown unit " +
                                Quoted(header.unit) + " (" + name +
                                (takes.empty() ? " takes no unit" : " takes " + takes) + ").");
            }
            if (input)
                declared_[static_cast<std::size_t>(*input)] = unit;
        }
        // Exported columns are skipped before any other check, so their brackets and names never
        // make the header fail.
        if (!slot && IsExportedColumn(name))
            continue; // a result ("Tsa [°C]") or the line number of an exported rows file
        if (!slot) {
            double n = 0;
            if (name.empty())
                return Fail(recordLine_, "column " + std::to_string(i + 1) +
                                             " of the header has no name (the columns are " +
                                             kColumnList + ").");
            // A first line that reads as a number ("52.3") is taken as data, meaning the header
            // row is missing.
            if (ReadNumber(name, n) == NumberProblem::None)
                return Fail(recordLine_, "no header row; the first line must name the columns (" +
                                             std::string(kColumnList) + ").");
            return Fail(recordLine_, "unknown column " + Quoted(Trim(Field(i))) +
                                         " (the columns are " + kColumnList + ").");
        }
        // Slots start at -1, so a second column of the same name, in any case, is found here.
        if (*slot >= 0)
            return Fail(recordLine_, "the column " + Quoted(name) + " appears twice.");
        *slot = col;
    }
}

bool PeriodCsvReader::DeclaresUnits() const {
    for (const HeaderUnit u : declared_)
        if (u != HeaderUnit::None)
            return true;
    return false;
}

PeriodCsvReader::Result PeriodCsvReader::Next(PeriodRow& row, std::string& reason) {
    // Once the reader has failed, no row is returned.
    if (error_)
        return Result::End;
    for (;;) {
        if (!ReadRecord()) {
            // With no good row at all, the message says whether rows were there but none could be
            // read, or no row followed the header.
            if (!error_ && goodRows_ == 0)
                error_ = sawDataRow_ ? std::string(text::kNoReadableRow)
                                     : "Line " + std::to_string(line_ + (line_ == 0)) +
                                           ": no rows follow the header.";
            return Result::End;
        }
        if (!(FieldCount() == 1 && Trim(Field(0)).empty()))
            break; // blank lines are passed over
    }
    sawDataRow_ = true;
    // Every field of the row is reset, so nothing of the previous row remains; an input without a
    // column keeps its default.
    row.line = recordLine_;
    row.hours = 1;
    row.time.clear();
    row.values = defaults_;
    row.inchPound = {};
    if (FieldCount() != columns_) {
        // For example "3 values where the header names 9 columns"; such a row is skipped, not
        // fatal.
        reason = std::to_string(FieldCount()) + (FieldCount() == 1 ? " value" : " values") +
                 " where the header names " + std::to_string(columns_) + " columns";
        return Result::BadRow;
    }
    // Turns each number problem into the reason given for the skipped row, naming the column.
    const auto read = [&](int col, const char* name, double& out) {
        switch (ReadNumber(Field(static_cast<std::size_t>(col)), out)) {
        case NumberProblem::None:
            return true;
        case NumberProblem::Missing:
            reason = std::string(name) + ": no value";
            return false;
        case NumberProblem::NotANumber:
            reason = std::string(name) + ": " + Quoted(Trim(Field(static_cast<std::size_t>(col)))) +
                     " is not a number";
            return false;
        case NumberProblem::NotFinite:
            reason = std::string(name) + ": " + Quoted(Trim(Field(static_cast<std::size_t>(col)))) +
                     " is not a finite number";
            return false;
        }
        return false;
    };
    if (timeColumn_ >= 0)
        row.time.assign(Trim(Field(static_cast<std::size_t>(timeColumn_))));
    // Hours are read before the inputs, so a row skipped for a bad input still reports the hours
    // it stood for.
    if (hoursColumn_ >= 0) {
        double h = 0;
        if (!read(hoursColumn_, "hours", h))
            return Result::BadRow;
        if (h < 0) {
            reason = "hours: must not be negative";
            return Result::BadRow;
        }
        if (h > kMaxRowHours) {
            // The limit is a leap year's 8,784 hours; 0 hours is accepted.
            reason = "hours: " + Quoted(Trim(Field(static_cast<std::size_t>(hoursColumn_)))) +
                     " is more than the 8,784 hours of a leap year";
            return Result::BadRow;
        }
        row.hours = h;
    }
    for (Input input : kInputs) {
        const std::size_t i = static_cast<std::size_t>(input);
        const int col = inputColumn_[i];
        if (col < 0)
            continue;
        if (!read(col, FieldOf(input).name, row.values[i]))
            return Result::BadRow;
        // A declared unit other than the one in force goes straight to
        // inch-pound, the calculation's own units.
        const InputKind kind = FieldOf(input).kind;
        // A declared unit equal to the one in force keeps the value as read, with inchPound false;
        // an undeclared column is always left in the units in force.
        if (declared_[i] != HeaderUnit::None && !IsUnitInForce(declared_[i], kind, units_)) {
            row.values[i] = ToInchPound(row.values[i], declared_[i], kind, units_.actualRatio[i]);
            // Marks the value as already converted, so it is not taken as in the units in force.
            row.inchPound[i] = true;
        }
    }
    // Only rows returned as Row count; the count decides at the end whether the file had any
    // readable row.
    ++goodRows_;
    return Result::Row;
}

} // namespace kestrix::analysis
