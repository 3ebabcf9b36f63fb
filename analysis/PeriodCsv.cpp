// The period file reader: RFC 4180 records read character by character from
// the stream, the header matched by name, each row's numbers read strictly.
#include "PeriodCsv.h"

#include "PeriodTexts.h"

#include "PeriodOutput.h"
#include "Units.h"

#include "common/Utf8.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace kestrix::analysis {

namespace {

constexpr const char* kColumnList = "toa, woa, tra, wra, vsa, vra, elev, time, hours";

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// The text as a message quotes it: at most 40 characters.
std::string Quoted(std::string_view s) {
    if (s.size() > 40) {
        std::size_t cut = 40;
        while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80)
            --cut; // not inside a UTF-8 sequence
        return "\"" + std::string(s.substr(0, cut)) + "…\"";
    }
    return "\"" + std::string(s) + "\"";
}

// A number as the file holds it: optional spaces, an optional sign, digits
// with "." decimals and an optional exponent. Nothing else.
enum class NumberProblem { None, Missing, NotANumber, NotFinite };
NumberProblem ReadNumber(std::string_view text, double& out) {
    text = Trim(text);
    if (text.empty())
        return NumberProblem::Missing;
    std::string_view digits = text;
    if (digits.front() == '+')
        digits.remove_prefix(1);
    // from_chars also reads "inf" and "nan"; a file's number never starts so.
    const char first = digits.empty() ? '\0' : digits.front();
    const char lead = first == '-' && digits.size() > 1 ? digits[1] : first;
    if (!((lead >= '0' && lead <= '9') || lead == '.')) {
        const std::string l = Lower(digits.substr(first == '-' ? 1 : 0));
        if (l == "nan" || l == "inf" || l == "infinity")
            return NumberProblem::NotFinite;
        return NumberProblem::NotANumber;
    }
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), out,
                                           std::chars_format::general);
    if (end != digits.data() + digits.size())
        return NumberProblem::NotANumber;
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

HeaderUnit UnitOf(Input input, std::string_view unitText) {
    for (const UnitName& u : kUnitNames)
        if (u.kind == FieldOf(input).kind && Lower(u.text) == Lower(std::string(unitText)))
            return u.unit;
    return HeaderUnit::None;
}

namespace {

std::string UnitsOfKind(InputKind kind);

} // namespace

std::string UnknownUnitProblem(Input input, std::string_view unitText) {
    const std::string column = std::string(InputName(input)) + " [" + std::string(unitText) + "]";
    return "the column " + Quoted(column) + " names an unknown unit " + Quoted(unitText) + " (" +
           std::string(InputName(input)) + " takes " + UnitsOfKind(FieldOf(input).kind) + ").";
}

namespace {

// "°F, F, °C or C": the units a column of that kind takes.
std::string UnitsOfKind(InputKind kind) {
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
    const std::size_t open = cell.find('[');
    if (open != std::string_view::npos && !cell.empty() && cell.back() == ']') {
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
    for (const std::string& column : PeriodRowsCsvColumns())
        if (Lower(column) == lowerName)
            return !InputFromName(lowerName) && lowerName != "time" && lowerName != "hours";
    return false;
}

} // namespace

double ToUnitsInForce(double value, HeaderUnit from, InputKind kind, const UnitsInForce& units,
                      double actualRatio) {
    if (from == HeaderUnit::None)
        return value;
    const bool si = units.si;
    switch (kind) {
    case InputKind::Temperature: {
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
        const HeaderUnit inForce = si ? (units.acfm ? HeaderUnit::Acmh : HeaderUnit::Scmh)
                                      : (units.acfm ? HeaderUnit::Acfm : HeaderUnit::Scfm);
        if (from == inForce)
            return value;
        const bool metric = from == HeaderUnit::Scmh || from == HeaderUnit::Acmh;
        const bool actual = from == HeaderUnit::Acfm || from == HeaderUnit::Acmh;
        const double cfm = metric ? M3hToScfm(value) : value;
        const double scfm = actual ? cfm / actualRatio : cfm;
        const double shown = units.acfm ? scfm * actualRatio : scfm;
        return si ? ScfmToM3h(shown) : shown;
    }
    }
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
        return unit == (si ? (units.acfm ? HeaderUnit::Acmh : HeaderUnit::Scmh)
                           : (units.acfm ? HeaderUnit::Acfm : HeaderUnit::Scfm));
    }
    return false;
}

double ToInchPound(double value, HeaderUnit from, InputKind kind, double actualRatio) {
    switch (kind) {
    case InputKind::Temperature:
        return from == HeaderUnit::DegC ? CelsiusToF(value) : value;
    case InputKind::Moisture:
        return from == HeaderUnit::GKg ? GkgToGrlb(value) : value;
    case InputKind::Elevation:
        return from == HeaderUnit::M ? MetresToFt(value) : value;
    case InputKind::Volume: {
        const bool metric = from == HeaderUnit::Scmh || from == HeaderUnit::Acmh;
        const bool actual = from == HeaderUnit::Acfm || from == HeaderUnit::Acmh;
        const double cfm = metric ? M3hToScfm(value) : value;
        return actual ? cfm / actualRatio : cfm;
    }
    }
    return value;
}

double PeriodCsvReader::Progress() const {
    return total_ > 0 ? static_cast<double>(bytes_) / static_cast<double>(total_) : 0.0;
}

PeriodCsvReader::PeriodCsvReader(std::istream& in, const InputValues& defaults)
    : in_(in), defaults_(defaults) {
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
    const auto refuse = [&](const std::string& why) {
        auto r = std::unique_ptr<PeriodCsvReader>(
            new PeriodCsvReader(std::make_unique<std::istringstream>(), defaults, 0));
        r->error_ = why;
        return r;
    };
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    if (ec || !fs::exists(st))
        return refuse(path + ": no such file.");
    if (!fs::is_regular_file(st))
        return refuse(path + ": not a regular file.");
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec)
        return refuse(path + ": " + ec.message() + ".");
    if (size > kMaxFileBytes)
        return refuse(path + ": larger than 1 GiB; split the period into several files.");
    auto file = std::make_unique<std::ifstream>(path, std::ios::binary);
    if (!*file)
        return refuse(path + ": cannot be opened for reading.");
    return std::unique_ptr<PeriodCsvReader>(new PeriodCsvReader(std::move(file), defaults, size));
}

void PeriodCsvReader::Fail(std::size_t line, const std::string& what) {
    if (!error_)
        error_ = "Line " + std::to_string(line) + ": " + what;
}

bool PeriodCsvReader::ReadRecord() {
    std::streambuf& buf = *in_.rdbuf();
    using Traits = std::streambuf::traits_type;
    fields_.clear();
    if (Traits::eq_int_type(buf.sgetc(), Traits::eof()))
        return false;
    recordLine_ = ++line_;
    std::size_t bytes = 0;
    std::string field;
    bool quoted = false;    // inside a quoted value
    bool wasQuoted = false; // the current value began with a quote
    for (;;) {
        const Traits::int_type ci = buf.sbumpc();
        if (Traits::eq_int_type(ci, Traits::eof())) {
            if (quoted) {
                Fail(recordLine_, "a quoted value is not closed before the end of the file.");
                return false;
            }
            fields_.push_back(std::move(field));
            break;
        }
        ++bytes_;
        if (++bytes > kMaxRowBytes) {
            Fail(recordLine_, "a row longer than 64 KiB; this is not a period file.");
            return false;
        }
        const char c = Traits::to_char_type(ci);
        if (c == '\0') {
            Fail(line_, "a NUL byte; this is not a text file.");
            return false;
        }
        if (quoted) {
            if (c == '"') {
                if (Traits::eq_int_type(buf.sgetc(), Traits::to_int_type('"'))) {
                    buf.sbumpc();
                    ++bytes_;
                    field += '"';
                } else {
                    quoted = false;
                }
            } else {
                if (c == '\n')
                    ++line_;
                field += c;
            }
            continue;
        }
        if (c == '"' && field.empty() && !wasQuoted) {
            quoted = wasQuoted = true;
            continue;
        }
        if (c == ',') {
            fields_.push_back(std::move(field));
            field.clear();
            wasQuoted = false;
            continue;
        }
        if (c == '\r' || c == '\n') {
            if (c == '\r' && Traits::eq_int_type(buf.sgetc(), Traits::to_int_type('\n'))) {
                buf.sbumpc();
                ++bytes_;
            }
            fields_.push_back(std::move(field));
            break;
        }
        field += c;
    }
    // A file saved in Windows-1252 (a spreadsheet's "CSV" on many systems)
    // is read as such, so that "°F" in a heading is still a unit.
    for (std::string& f : fields_) {
        bool cp1252 = false;
        f = ::common::ToUtf8(f, &cp1252);
        cp1252_ = cp1252_ || cp1252;
    }
    return true;
}

void PeriodCsvReader::ReadHeader() {
    // Blank lines before the header are passed over.
    do {
        if (!ReadRecord()) {
            if (!error_)
                error_ = line_ == 0
                             ? "Line 1: the file is empty; a period file starts with a "
                               "header row naming its columns (" +
                                   std::string(kColumnList) + ")."
                             : "Line " + std::to_string(line_) + ": the file has no header row.";
            return;
        }
    } while (fields_.size() == 1 && Trim(fields_[0]).empty());

    if (recordLine_ == 1 && fields_[0].rfind("\xEF\xBB\xBF", 0) == 0)
        fields_[0].erase(0, 3); // a byte-order mark
    columns_ = fields_.size();
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        const HeaderName header = SplitHeader(fields_[i]);
        const std::string& name = header.name;
        const int col = static_cast<int>(i);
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
            if (slot && unit == HeaderUnit::None && !hoursUnit) {
                const std::string takes = input             ? UnitsOfKind(FieldOf(*input).kind)
                                          : name == "hours" ? std::string(kHoursUnitName)
                                                            : std::string();
                return Fail(recordLine_,
                            "the column " + Quoted(Trim(fields_[i])) + " names an unknown unit " +
                                Quoted(header.unit) + " (" + name +
                                (takes.empty() ? " takes no unit" : " takes " + takes) + ").");
            }
            if (input)
                declared_[static_cast<std::size_t>(*input)] = unit;
        }
        if (!slot && IsExportedColumn(name))
            continue; // a result ("Tsa [°C]") or the line number of an exported rows file
        if (!slot) {
            double n = 0;
            if (name.empty())
                return Fail(recordLine_, "column " + std::to_string(i + 1) +
                                             " of the header has no name (the columns are " +
                                             kColumnList + ").");
            if (ReadNumber(name, n) == NumberProblem::None)
                return Fail(recordLine_, "no header row; the first line must name the columns (" +
                                             std::string(kColumnList) + ").");
            return Fail(recordLine_, "unknown column " + Quoted(Trim(fields_[i])) +
                                         " (the columns are " + kColumnList + ").");
        }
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
    if (error_)
        return Result::End;
    for (;;) {
        if (!ReadRecord()) {
            if (!error_ && goodRows_ == 0)
                error_ = sawDataRow_ ? std::string(text::kNoReadableRow)
                                     : "Line " + std::to_string(line_ + (line_ == 0)) +
                                           ": no rows follow the header.";
            return Result::End;
        }
        if (!(fields_.size() == 1 && Trim(fields_[0]).empty()))
            break; // blank lines are passed over
    }
    sawDataRow_ = true;
    row.line = recordLine_;
    row.hours = 1;
    row.time.clear();
    row.values = defaults_;
    row.inchPound = {};
    if (fields_.size() != columns_) {
        reason = std::to_string(fields_.size()) + (fields_.size() == 1 ? " value" : " values") +
                 " where the header names " + std::to_string(columns_) + " columns";
        return Result::BadRow;
    }
    const auto read = [&](int col, std::string_view name, double& out) {
        switch (ReadNumber(fields_[static_cast<std::size_t>(col)], out)) {
        case NumberProblem::None:
            return true;
        case NumberProblem::Missing:
            reason = std::string(name) + ": no value";
            return false;
        case NumberProblem::NotANumber:
            reason = std::string(name) + ": " +
                     Quoted(Trim(fields_[static_cast<std::size_t>(col)])) + " is not a number";
            return false;
        case NumberProblem::NotFinite:
            reason = std::string(name) + ": " +
                     Quoted(Trim(fields_[static_cast<std::size_t>(col)])) +
                     " is not a finite number";
            return false;
        }
        return false;
    };
    if (timeColumn_ >= 0)
        row.time = std::string(Trim(fields_[static_cast<std::size_t>(timeColumn_)]));
    if (hoursColumn_ >= 0) {
        double h = 0;
        if (!read(hoursColumn_, "hours", h))
            return Result::BadRow;
        if (h < 0) {
            reason = "hours: must not be negative";
            return Result::BadRow;
        }
        if (h > kMaxRowHours) {
            reason = "hours: " + Quoted(Trim(fields_[static_cast<std::size_t>(hoursColumn_)])) +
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
        if (!read(col, InputName(input), row.values[i]))
            return Result::BadRow;
        // A declared unit other than the one in force goes straight to
        // inch-pound, the calculation's own units.
        const InputKind kind = FieldOf(input).kind;
        if (declared_[i] != HeaderUnit::None && !IsUnitInForce(declared_[i], kind, units_)) {
            row.values[i] = ToInchPound(row.values[i], declared_[i], kind, units_.actualRatio[i]);
            row.inchPound[i] = true;
        }
    }
    ++goodRows_;
    return Result::Row;
}

} // namespace kestrix::analysis
