// The EPW and TMY3 readers.
#include "WeatherFile.h"

#include "CsvText.h"

#include "SafeFile.h"
#include "WeatherArchive.h"
#include "WeatherTable.h"

#include <common/NumberText.h>
#include <common/Utf8.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

namespace kestrix::analysis {

namespace {

// The fields of one line split at commas. A field in double quotes may hold
// commas (TMY3 station names), and "" in it stands for one quote; its text is
// kept in storage, which must outlive the fields.
std::vector<std::string_view> SplitFields(std::string_view line,
                                          std::vector<std::string>& storage) {
    // Each comma-separated piece becomes one view. An empty line yields one empty field, and a
    // trailing comma yields an empty last field.
    std::vector<std::string_view> fields;
    storage.clear();
    // Quoted fields are rare: collect their texts first, so the views into
    // storage stay valid.
    std::vector<std::pair<std::size_t, std::size_t>> quoted; // field index, storage index
    // The loop starts each pass at the first character of a field.
    std::size_t i = 0;
    while (true) {
        if (i < line.size() && line[i] == '"') {
            std::string value;
            ++i;
            // The loop stops at a quote that is not followed by another quote. For "a""b",x the
            // value is a"b and the next field is x. A quote that never closes takes the rest of
            // the line.
            while (i < line.size() &&
                   !(line[i] == '"' && (i + 1 >= line.size() || line[i + 1] != '"'))) {
                // Here the quote is one of a pair, so skipping it leaves the second quote to be
                // appended as text.
                if (line[i] == '"')
                    ++i; // the first of a doubled quote
                value += line[i++];
            }
            // The pair records where this field's text sits, so the empty view pushed next can be
            // pointed at it once storage has stopped growing.
            quoted.emplace_back(fields.size(), storage.size());
            storage.push_back(std::move(value));
            fields.emplace_back();
            // The search starts at the closing quote, so any text between that quote and the next
            // comma is dropped.
            const std::size_t comma = line.find(',', i);
            if (comma == std::string_view::npos)
                break;
            i = comma + 1;
            continue;
        }
        const std::size_t comma = line.find(',', i);
        fields.push_back(line.substr(i, comma == std::string_view::npos ? line.npos : comma - i));
        if (comma == std::string_view::npos)
            break;
        i = comma + 1;
    }
    // Storage no longer changes, so the views set here stay valid for as long as storage does.
    for (const auto& [field, text] : quoted)
        fields[field] = storage[text];
    return fields;
}

std::optional<double> Number(std::string_view field) {
    // Any text that does not parse as a number, and any infinity or NaN, comes back as none.
    // Callers can then treat every value as an ordinary finite number.
    const std::optional<double> v = common::ParseNumberText(TrimBlanks(field), ".", "");
    if (!v || !std::isfinite(*v))
        return std::nullopt;
    return v;
}

std::optional<int> WholeNumber(std::string_view field) {
    const std::optional<double> v = Number(field);
    // Fractions are refused, so 12.0 gives 12 and 12.5 gives none. The bound of a million keeps
    // the cast to int in range.
    if (!v || *v != std::floor(*v) || std::fabs(*v) > 1e6)
        return std::nullopt;
    return static_cast<int>(*v);
}

// The lines of a text, one at a time, with their numbers.
class Lines {
public:
    explicit Lines(std::string_view text) : text_(text) {}
    // A final line without a newline is still returned. A newline at the very end yields no extra
    // empty line, because the position then equals the text's size.
    bool Next(std::string_view& line) {
        if (pos_ >= text_.size())
            return false;
        const std::size_t end = text_.find('\n', pos_);
        line = text_.substr(pos_, end == std::string_view::npos ? text_.npos : end - pos_);
        // Lines ending in CR LF lose the CR, so fields and names do not carry it.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        pos_ = end == std::string_view::npos ? text_.size() : end + 1;
        // The count is 1-based and includes blank lines, so error messages name the file's own
        // line numbers.
        ++number_;
        return true;
    }
    std::size_t Number() const { return number_; }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
    std::size_t number_ = 0;
};

WeatherReading Fail(std::size_t line, const std::string& what) {
    WeatherReading r;
    r.error = (line ? "line " + std::to_string(line) + ": " : std::string()) + what;
    return r;
}

// The missing-value codes of the dry bulb and dew point: EPW 99.9 °C; TMY3
// -9900.
constexpr double kEpwMissing = 99.9;
// Both codes are compared for exact equality with the parsed value.
constexpr double kTmy3Missing = -9900;

// A row's date and hour, checked.
std::optional<std::string> CheckDate(const WeatherHour& h) {
    if (h.month < 1 || h.month > 12)
        return "the month " + std::to_string(h.month) + " is not 1 to 12";
    // DaysInMonth allows February 29 in any year, so a leap day is accepted whatever year the row
    // carries.
    if (h.day < 1 || h.day > DaysInMonth(h.month))
        return "the day " + std::to_string(h.day) + " is not a day of " + MonthName(h.month);
    if (h.hour < 1 || h.hour > 24)
        return "the hour " + std::to_string(h.hour) + " is not 1 to 24";
    return std::nullopt;
}

// A row with its date checked: read, or skipped for a missing value or for
// air that cannot be.
std::optional<std::string> AddRow(std::vector<WeatherRow>& rows, const WeatherHour& h,
                                  bool missing) {
    // A bad date ends the whole read, whereas a missing or impossible value only marks the row.
    if (const auto problem = CheckDate(h))
        return problem;
    WeatherRow row{h, WeatherRow::Kind::Read};
    // A missing value takes precedence, so such a row is never tested for possible air.
    if (missing)
        row.kind = WeatherRow::Kind::Missing;
    else if (!PossibleAir(h.dryBulbC, h.dewPointC))
        row.kind = WeatherRow::Kind::Impossible;
    rows.push_back(row);
    return std::nullopt;
}

// The hour of a leap year an hour ends, 0 (January 1, hour 1) to 8,783.
int HourOfYear(const WeatherHour& h) {
    // These are the days before each month in a leap year, with March starting at day 60. March 1,
    // hour 1 gives (60 + 1 − 1) × 24 + 0 = 1,440. The month must already have been checked to lie
    // in 1 to 12.
    static constexpr int kDaysBefore[] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335};
    return (kDaysBefore[h.month - 1] + h.day - 1) * 24 + h.hour - 1;
}
constexpr int kHoursInLeapYear = 8784;
// February 29 covers indices 1,416 to 1,439.
constexpr int kFebruary29 = 59 * 24; // its first hour

// The hours missing between two rows in order (b after a, the year's end
// between them when wrapped). February 29 missing whole is no gap: most
// files leave it out.
int HoursBetween(const WeatherHour& a, const WeatherHour& b, bool wrapped) {
    // Unwrapped example: from February 28, hour 24 (1,415) to March 1, hour 1 (1,440) is 1,440 −
    // 1,415 − 1 = 24 hours. That whole February 29 is then taken off, leaving no gap.
    const int from = HourOfYear(a), to = HourOfYear(b);
    const auto coversFeb29 = [](int first, int last) {
        return first < kFebruary29 && last >= kFebruary29 + 24;
    };
    // An unwrapped pair always has to > from, because the caller sends equal or backward pairs
    // down the wrapped path.
    if (!wrapped)
        return to - from - 1 - (coversFeb29(from, to) ? 24 : 0);
    // When wrapped, the hours after the earlier row up to December 31, hour 24 (8,783) are added
    // to the hours before the later row. February 29 is dropped from whichever side wholly
    // contains it. December 31, hour 24 to January 1, hour 1 gives 0.
    return (kHoursInLeapYear - 1 - from) + to - (coversFeb29(from, kHoursInLeapYear) ? 24 : 0) -
           (coversFeb29(-1, to) ? 24 : 0);
}

std::string DateText(const WeatherHour& h) {
    return std::string(MonthName(h.month)) + " " + std::to_string(h.day) + ", hour " +
           std::to_string(h.hour);
}

std::string LineText(const WeatherHour& h) {
    return "line " + std::to_string(h.line) + " (" + DateText(h) + ")";
}

// "1999", "2019 and 2020", "2018, 2019 and 2020".
std::string YearsText(const std::vector<int>& years) {
    std::string out;
    for (std::size_t i = 0; i < years.size(); ++i)
        out += (i == 0 ? "" : i + 1 == years.size() ? " and " : ", ") + std::to_string(years[i]);
    return out;
}

std::vector<int> YearsOf(const std::vector<WeatherRow>& rows) {
    std::vector<int> years;
    for (const WeatherRow& r : rows)
        if (r.hour.year && std::find(years.begin(), years.end(), r.hour.year) == years.end())
            years.push_back(r.hour.year);
    std::sort(years.begin(), years.end());
    return years;
}

// Why rows that pass the year's end at wrap and run on hold more than one
// year: calendar years of their own (named, for --year), or the same hours
// again.
std::string MoreThanOneYear(const std::vector<WeatherRow>& rows, const WeatherRow& wrap,
                            std::size_t line, const std::string& what, const std::string& askYear) {
    // The wrap row must lie inside rows, since its offset from data() is taken as an iterator.
    const auto split = rows.begin() + (&wrap - rows.data());
    const std::vector<int> first = YearsOf({rows.begin(), split});
    const std::vector<int> then = YearsOf({split, rows.end()});
    const std::vector<int> all = YearsOf(rows);
    // The years are sorted, so this asks whether every year before the wrap is lower than every
    // year after it, as with 2019 then 2020. Rows without years never count as years of their own.
    const bool ownYears = !first.empty() && !then.empty() && first.back() < then.front();
    std::string out = "line " + std::to_string(line) + ": " + what + ": the file holds ";
    if (ownYears)
        return out + "more than one calendar year (" + YearsText(all) + "); " + askYear +
               " runs one of them";
    return out + "the same hours more than once, not one year (its rows carry " +
           (all.empty() ? std::string("no year") : YearsText(all)) + "; " + askYear +
           " runs the rows of one year)";
}

WeatherReading Finish(std::vector<WeatherRow> rows, WeatherFile file,
                      const WeatherReadOptions& options, const char* empty) {
    // An empty result reports the format's own message without a line number.
    if (rows.empty())
        return Fail(0, empty);
    // The file receives gaps, hours and skips from TakeWeatherRows, and it is returned only when
    // that call reports no error.
    std::string error = TakeWeatherRows(std::move(rows), file, options);
    WeatherReading r;
    if (!error.empty())
        r.error = std::move(error);
    else
        r.file = std::move(file);
    return r;
}

WeatherReading ParseEpw(std::string_view text, const WeatherReadOptions& options) {
    constexpr int kHeaderLines = 8;
    // Older files end after field 32 (EnergyPlus reads them); only fields
    // 1-8 are read.
    constexpr std::size_t kMinFields = 32, kMaxFields = 35;
    Lines lines(text);
    std::string_view line;
    std::vector<std::string> storage;
    WeatherFile file;
    std::vector<WeatherRow> rows;
    file.format = "EPW";
    // The header is exactly eight lines. Only LOCATION (always the first), DESIGN CONDITIONS and
    // the line that DataPeriodsWeekday recognises are used; the others are passed over.
    for (int i = 0; i < kHeaderLines; ++i) {
        if (!lines.Next(line))
            return Fail(lines.Number(), "the EPW file ends within its 8 header lines");
        if (i == 0) {
            const auto f = SplitFields(line, storage);
            // LOCATION,City,State,Country,Source,WMO,Latitude,Longitude,TimeZone,Elevation
            if (f.size() < 10)
                return Fail(1, "the LOCATION line has fewer than 10 fields");
            const std::optional<double> elevation = Number(f[9]);
            // The elevation must lie from −1,000 to 9,000 m. Anything else is taken as a sign that
            // the field is not an elevation.
            if (!elevation || *elevation < -1000 || *elevation > 9000)
                return Fail(1, "the LOCATION line's elevation is not a number of metres");
            // The second field is the city. Its bytes go through ToUtf8, which also sets the
            // file's flag for a name that was CP1252.
            file.name = ::common::ToUtf8(TrimBlanks(f[1]), &file.nameWasCp1252);
            file.elevationM = *elevation;
        } else if (line.rfind("DESIGN CONDITIONS,", 0) == 0) {
            DesignConditionsReading design = ParseDesignConditions(line);
            file.published = std::move(design.design);
            file.publishedProblem = std::move(design.problem);
        } else if (const auto weekday = DataPeriodsWeekday(line)) {
            file.firstWeekday = weekday;
        }
    }
    while (lines.Next(line)) {
        // Blank lines are skipped, but they still count toward the line numbers used in messages.
        if (TrimBlanks(line).empty())
            continue;
        const std::size_t n = lines.Number();
        const auto f = SplitFields(line, storage);
        if (f.size() < kMinFields || f.size() > kMaxFields)
            return Fail(n, "the row has " + std::to_string(f.size()) +
                               " fields where an EPW row has 32 to 35");
        WeatherHour h;
        h.line = n;
        // An unreadable year is not an error: it becomes 0, meaning no year. The minute and every
        // field after the dew point are never read.
        const std::optional<int> year = WholeNumber(f[0]), month = WholeNumber(f[1]),
                                 day = WholeNumber(f[2]), hour = WholeNumber(f[3]);
        const std::optional<double> dryBulb = Number(f[6]), dewPoint = Number(f[7]);
        if (!month || !day || !hour)
            return Fail(n, "the month, day or hour is not a whole number");
        if (!dryBulb)
            return Fail(n, "the dry bulb (field 7) is missing or not a number");
        if (!dewPoint)
            return Fail(n, "the dew point (field 8) is missing or not a number");
        h.month = *month;
        h.day = *day;
        h.hour = *hour;
        h.year = year.value_or(0);
        // The format's missing-value code: the hour is skipped and counted.
        const bool missing = *dryBulb == kEpwMissing || *dewPoint == kEpwMissing;
        // For a missing hour the temperatures stay at the WeatherHour defaults, since such a row
        // is only skipped and counted.
        if (!missing) {
            h.dryBulbC = *dryBulb;
            h.dewPointC = *dewPoint;
        }
        if (const auto problem = AddRow(rows, h, missing))
            return Fail(n, *problem);
    }
    return Finish(std::move(rows), std::move(file), options,
                  "the EPW file holds no hourly rows after its header");
}

WeatherReading ParseTmy3(std::string_view text, const WeatherReadOptions& options) {
    Lines lines(text);
    std::string_view line;
    std::vector<std::string> storage;
    WeatherFile file;
    std::vector<WeatherRow> rows;
    file.format = "TMY3";
    // ParseWeather sends text here only after seeing digits and a comma at its start, so a first
    // line exists.
    lines.Next(line);
    {
        // USAF,"Station name",State,TimeZone,Latitude,Longitude,Elevation
        const auto f = SplitFields(line, storage);
        if (f.size() < 7)
            return Fail(1, "the station line has fewer than 7 fields");
        // The elevation is taken from the last field, whatever lies between it and the quoted
        // name.
        const std::optional<double> elevation = Number(f.back());
        if (!elevation || *elevation < -1000 || *elevation > 9000)
            return Fail(1, "the station line's last field is not an elevation in metres");
        file.name = ::common::ToUtf8(TrimBlanks(f[1]), &file.nameWasCp1252);
        file.elevationM = *elevation;
    }
    if (!lines.Next(line))
        return Fail(1, "the TMY3 file ends after its station line");
    // These are the column indices of the four needed values, found from the column line's names.
    std::size_t date = 0, time = 0, dryBulb = 0, dewPoint = 0, columns = 0;
    bool haveDate = false, haveTime = false, haveDry = false, haveDew = false;
    {
        const auto f = SplitFields(line, storage);
        columns = f.size();
        for (std::size_t i = 0; i < f.size(); ++i) {
            const std::string_view name = TrimBlanks(f[i]);
            // A date or time column is matched by its prefix, and only the first such column
            // counts. The two temperature names must match exactly, and if a name repeats, the
            // last column with it is used.
            if (name.rfind("Date", 0) == 0 && !haveDate) {
                date = i;
                haveDate = true;
            } else if (name.rfind("Time", 0) == 0 && !haveTime) {
                time = i;
                haveTime = true;
            } else if (name == "Dry-bulb (C)") {
                dryBulb = i;
                haveDry = true;
            } else if (name == "Dew-point (C)") {
                dewPoint = i;
                haveDew = true;
            }
        }
        if (!haveDate || !haveTime || !haveDry || !haveDew)
            return Fail(2, "the column line lacks one of \"Date (MM/DD/YYYY)\", \"Time (HH:MM)\", "
                           "\"Dry-bulb (C)\" and \"Dew-point (C)\"");
    }
    while (lines.Next(line)) {
        if (TrimBlanks(line).empty())
            continue;
        const std::size_t n = lines.Number();
        const auto f = SplitFields(line, storage);
        // Extra fields are allowed. Having at least as many fields as the column line keeps every
        // chosen index within the row.
        if (f.size() < columns)
            return Fail(n, "the row has " + std::to_string(f.size()) +
                               " fields where the column line names " + std::to_string(columns));
        WeatherHour h;
        h.line = n;
        // MM/DD/YYYY and HH:MM
        const std::string_view d = TrimBlanks(f[date]);
        const std::string_view t = TrimBlanks(f[time]);
        const std::size_t slash1 = d.find('/');
        const std::size_t slash2 = slash1 == d.npos ? d.npos : d.find('/', slash1 + 1);
        const std::size_t colon = t.find(':');
        const std::optional<int> month =
            slash1 == d.npos ? std::nullopt : WholeNumber(d.substr(0, slash1));
        const std::optional<int> day = slash2 == d.npos
                                           ? std::nullopt
                                           : WholeNumber(d.substr(slash1 + 1, slash2 - slash1 - 1));
        // Only the hour before the colon is read, so 24:00 gives hour 24, which CheckDate allows,
        // and the minutes are ignored.
        const std::optional<int> hour =
            colon == t.npos ? std::nullopt : WholeNumber(t.substr(0, colon));
        const std::optional<int> year =
            slash2 == d.npos ? std::nullopt : WholeNumber(d.substr(slash2 + 1));
        if (!month || !day)
            return Fail(n, "the date is not MM/DD/YYYY");
        if (!hour)
            return Fail(n, "the time is not HH:MM");
        const std::optional<double> dry = Number(f[dryBulb]), dew = Number(f[dewPoint]);
        if (!dry)
            return Fail(n, "the dry bulb is missing or not a number");
        if (!dew)
            return Fail(n, "the dew point is missing or not a number");
        h.month = *month;
        h.day = *day;
        h.hour = *hour;
        h.year = year.value_or(0);
        // This marks the hour as missing in the same way as the EPW code.
        const bool missing = *dry == kTmy3Missing || *dew == kTmy3Missing;
        if (!missing) {
            h.dryBulbC = *dry;
            h.dewPointC = *dew;
        }
        if (const auto problem = AddRow(rows, h, missing))
            return Fail(n, *problem);
    }
    return Finish(std::move(rows), std::move(file), options,
                  "the TMY3 file holds no hourly rows after its column line");
}

} // namespace

const char* MonthName(int month) {
    static constexpr const char* kNames[] = {"January",   "February", "March",    "April",
                                             "May",       "June",     "July",     "August",
                                             "September", "October",  "November", "December"};
    // A month outside 1 to 12 gets an empty name rather than an out-of-range read.
    return month >= 1 && month <= 12 ? kNames[month - 1] : "";
}

const char* MonthShortName(int month) {
    static constexpr const char* kNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return month >= 1 && month <= 12 ? kNames[month - 1] : "";
}

bool PossibleAir(double dryBulbC, double dewPointC) {
    constexpr double kLowest = -70, kHighest = 70; // °C, as EPW documents both
    constexpr double kDewAboveDry = 0.5 / 1.8;     // 0.5 °F
    // The dew point may exceed the dry bulb by at most about 0.28 °C. With a dry bulb of 20 °C, a
    // dew point of 20.2 passes and 20.3 is impossible.
    return dryBulbC >= kLowest && dryBulbC <= kHighest && dewPointC >= kLowest &&
           dewPointC <= kHighest && dewPointC <= dryBulbC + kDewAboveDry;
}

int DaysInMonth(int month) {
    // February has 29 days, so February 29 passes the date check.
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month >= 1 && month <= 12 ? kDays[month - 1] : 0;
}

void CountedLines::Add(std::size_t line, std::size_t hours) {
    // The count adds hours, while at most kListed line numbers are kept for the message.
    count += hours;
    if (lines.size() < kListed)
        lines.push_back(line);
}

std::string CountedLines::Text() const {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i)
        out += (i ? ", " : "") + std::to_string(lines[i]);
    // The ellipsis appears only when the list is full and more was counted than listed. One gap of
    // five hours on its own lists a single line with no ellipsis.
    if (count > lines.size() && lines.size() == kListed)
        out += ", ...";
    return out;
}

std::string TakeWeatherRows(std::vector<WeatherRow> rows, WeatherFile& file,
                            const WeatherReadOptions& options) {
    // The years are taken before any filtering, so the message below can name the years the file
    // actually holds.
    const std::vector<int> years = YearsOf(rows);
    if (options.year) {
        // When a year is asked for, rows without a year (0) are dropped as well.
        std::erase_if(rows, [&](const WeatherRow& r) { return r.hour.year != *options.year; });
        if (rows.empty())
            return "the file holds no hours of " + std::to_string(*options.year) +
                   (years.empty() ? std::string(" (its rows carry no year)")
                                  : " (it holds " + YearsText(years) + ")");
    }
    // Each row against the one before: later, or the year's end passed once.
    const WeatherRow* wrap = nullptr; // the first row after the year's end
    // The rows vector is not changed after this point, so pointers into it stay valid until the
    // end.
    const WeatherRow* before = nullptr;
    for (const WeatherRow& row : rows) {
        const WeatherHour& h = row.hour;
        if (before) {
            const WeatherHour& p = before->hour;
            const int from = HourOfYear(p), to = HourOfYear(h);
            bool wrapped = false;
            // The rows' own years, where they carry them, moving on.
            const bool yearMovesOn = p.year && h.year && h.year > p.year;
            // A repeat is refused unless the row's own year has moved on. 2019 January 1, hour 1
            // followed by 2020 January 1, hour 1 is a year end, and it is counted as a gap of
            // 8,759 hours with February 29 taken off.
            if (to == from && !yearMovesOn)
                return LineText(h) + ": the hour repeats line " + std::to_string(p.line) +
                       "; every hour appears once";
            if (to <= from) {
                // December into January, or the row's own year moving on.
                const bool yearEnd = (p.month == 12 && h.month == 1) || yearMovesOn;
                if (!yearEnd)
                    return LineText(h) + ": the hour comes before line " + std::to_string(p.line) +
                           " (" + DateText(p) + "); the rows run in time order";
                // Only one pass of the year's end is allowed. A second pass means more than a year
                // of rows.
                if (wrap)
                    return MoreThanOneYear(rows, *wrap, h.line,
                                           "the rows run past December 31 into January a "
                                           "second time (after line " +
                                               std::to_string(p.line) + ")",
                                           options.askYear);
                wrap = &row;
                wrapped = true;
            }
            // Gaps are counted against the row after them, and February 29 missing whole adds
            // nothing.
            if (const int missing = HoursBetween(p, h, wrapped); missing > 0)
                file.gaps.Add(h.line, static_cast<std::size_t>(missing));
        }
        before = &row;
    }
    // Past the year's end, the rows must stop before the first row's date.
    if (wrap && HourOfYear(rows.back().hour) >= HourOfYear(rows.front().hour)) {
        // The first row past the year's end that comes round to the first
        // row's date, and the row before the end that held its hour.
        const int start = HourOfYear(rows.front().hour);
        const auto split = rows.begin() + (wrap - rows.data());
        // At least rows.back() meets the test, so the search cannot come back empty.
        const auto again = std::find_if(split, rows.end(), [start](const WeatherRow& r) {
            return HourOfYear(r.hour) >= start;
        });
        // If no row before the wrap has exactly that hour, the first row's line is named instead.
        const auto earlier = std::find_if(rows.begin(), split, [&](const WeatherRow& r) {
            return HourOfYear(r.hour) == HourOfYear(again->hour);
        });
        return MoreThanOneYear(
            rows, *wrap, again->hour.line,
            "the rows run past December 31 and come round to the hour of line " +
                std::to_string((earlier == split ? rows.front() : *earlier).hour.line) + " again",
            options.askYear);
    }
    // Only read rows become hours. Missing and impossible rows are kept apart so they can be
    // counted and listed.
    for (const WeatherRow& row : rows) {
        switch (row.kind) {
        case WeatherRow::Kind::Read:
            file.hours.push_back(row.hour);
            break;
        case WeatherRow::Kind::Missing:
            file.Skip(row.hour);
            break;
        case WeatherRow::Kind::Impossible:
            file.SkipImpossible(row.hour);
            break;
        }
    }
    // The message mentions impossible air only if some row was skipped for it.
    if (file.hours.empty())
        return "every hourly row of the " + file.format + " file lacks its dry bulb or dew point" +
               (file.impossible.count ? " or holds air that cannot be" : "");
    return {};
}

void WeatherFile::Skip(const WeatherHour& h) {
    ++skippedHours;
    // The listed lines are capped at kSkippedListed, but every skipped row is kept for Span.
    if (skippedLines.size() < kSkippedListed)
        skippedLines.push_back(h.line);
    skippedRows.push_back(h);
}

void WeatherFile::SkipImpossible(const WeatherHour& h) {
    ++skippedHours;
    impossible.Add(h.line);
    skippedRows.push_back(h);
}

double WeatherFile::SkippedShare() const {
    // Gap hours count as skipped. For example, 8,700 read, 30 skipped and 30 gap hours give 60 ÷
    // 8,760, about 0.0068. A file with no hours at all gives 0.
    const double all = static_cast<double>(hours.size() + skippedHours + gaps.count);
    return all > 0 ? static_cast<double>(skippedHours + gaps.count) / all : 0;
}

WeatherSpan WeatherFile::Span() const {
    WeatherSpan s;
    // The total counts gap hours as rows, so a year with holes can still reach 8,760.
    s.rows = hours.size() + skippedHours + gaps.count;
    // A month is held only if it has at least one read hour; skipped rows do not count.
    bool held[12] = {};
    for (const WeatherHour& h : hours)
        if (h.month >= 1 && h.month <= 12)
            held[h.month - 1] = true;
    s.monthsHeld = static_cast<int>(std::count(std::begin(held), std::end(held), true));
    // From the first row to the last in the file, read or skipped.
    const WeatherHour* first = nullptr;
    const WeatherHour* last = nullptr;
    const auto see = [&](const WeatherHour& h) {
        // Rows with dates out of range are ignored, so the hours HourOfYear reads below are valid.
        if (h.month < 1 || h.month > 12 || h.day < 1 || h.day > 31 || h.hour < 1 || h.hour > 24)
            return;
        if (!first || h.line < first->line)
            first = &h;
        // The earliest and latest rows are chosen by line number, not by date, so they are the
        // file's first and last rows.
        if (!last || h.line >= last->line)
            last = &h;
    };
    for (const WeatherHour& h : hours)
        see(h);
    for (const WeatherHour& h : skippedRows)
        see(h);
    if (!first)
        return s;
    s.firstMonth = first->month;
    s.firstDay = first->day;
    s.lastMonth = last->month;
    s.lastDay = last->day;
    // Rows in order that end before they start have passed the year's end.
    s.wrapsYearEnd = HourOfYear(*last) < HourOfYear(*first);
    return s;
}

bool WeatherSpan::WholeYear() const {
    // For example, July 1 to June 30 with 8,760 rows and every month read passes through the wrap.
    // A file that starts on January 2 and does not wrap is not a whole year.
    if (rows < 8760 || monthsHeld < 12)
        return false;
    // In order, once past the year's end and stopping before the first day:
    // 8,760 hours are every hour of a year.
    return wrapsYearEnd || (firstMonth == 1 && firstDay == 1 && lastMonth == 12 && lastDay == 31);
}

std::string WeatherSpan::Text() const {
    if (WholeYear())
        return "the whole year";
    return std::string(MonthName(firstMonth)) + " " + std::to_string(firstDay) + " to " +
           MonthName(lastMonth) + " " + std::to_string(lastDay);
}

std::string WeatherSpan::MonthsText() const {
    // A single month is named alone unless the span wraps, as it does from one January round to
    // the next.
    if (firstMonth == lastMonth && !wrapsYearEnd)
        return MonthName(firstMonth);
    // The two months are joined by an en dash.
    return std::string(MonthName(firstMonth)) + "\u2013" + MonthName(lastMonth);
}

WeatherReading ParseWeather(std::string_view text, const WeatherReadOptions& options) {
    // A UTF-8 byte-order mark, as some editors write it.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0)
        text.remove_prefix(3);
    // An EPW file is recognised only by LOCATION, starting at the very first byte after any
    // byte-order mark.
    if (text.rfind("LOCATION,", 0) == 0)
        return ParseEpw(text, options);
    // A TMY3 file starts with the station's number: digits, then a comma.
    std::size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9')
        ++digits;
    // There must be at least one digit before the comma. A file of digits alone with no comma is
    // neither format.
    if (digits > 0 && digits < text.size() && text[digits] == ',')
        return ParseTmy3(text, options);
    return Fail(0, "this is neither an EPW weather file (its first line starts with "
                   "\"LOCATION,\") nor a TMY3 file (its first line starts with the station's "
                   "number and a comma)");
}

WeatherReading ParseWeatherBytes(std::string_view bytes, const WeatherReadOptions& options) {
    if (!IsZipArchive(bytes)) {
        // A member name only has meaning for a ZIP archive, so naming one for any other input is
        // an error.
        if (!options.member.empty())
            return Fail(0,
                        "a member (" + options.member + ") was named, but this is no ZIP archive");
        if (IsWeatherTable(bytes)) {
            // A measured table carries no elevation of its own, so the caller has to supply one.
            if (!options.elevationM)
                return Fail(0, "a table of measured hours needs the site's elevation (elev)");
            return ParseWeatherTable(bytes, *options.elevationM, options);
        }
        return ParseWeather(bytes, options);
    }
    const ArchiveMember member = ReadArchiveWeatherMember(bytes, options.member, options.askMember);
    if (!member.error.empty()) {
        // A refused archive still passes on the member choices, so the caller can list them.
        WeatherReading refused = Fail(0, member.error);
        refused.members = member.choices;
        return refused;
    }
    WeatherReading r = ParseWeather(member.text, options);
    // Errors from inside an archive are prefixed with the member's name, and later with the path
    // as well.
    if (!r.error.empty())
        r.error = member.name + ": " + r.error;
    if (r.file)
        r.file->member = member.name;
    return r;
}

WeatherReading ReadWeatherFile(const std::string& path, const WeatherReadOptions& options) {
    const files::FileText file = files::ReadRegularFile(path, kMaxWeatherFileBytes);
    WeatherReading r;
    if (file.tooLarge) {
        r.error = path + ": the file is far larger than a year of hourly weather (over " +
                  std::to_string(kMaxWeatherFileBytes / (1024 * 1024)) + " MB)";
        return r;
    }
    if (!file.problem.empty()) {
        r.error = path + ": " + file.problem;
        return r;
    }
    r = ParseWeatherBytes(file.text, options);
    if (!r.error.empty())
        r.error = path + ": " + r.error;
    if (r.file) {
        r.file->path = path;
        if (r.file->name.empty()) // a table: the station is its file
            r.file->name = path.substr(path.find_last_of('/') + 1);
    }
    return r;
}

} // namespace kestrix::analysis
