// The EPW and TMY3 readers.
#include "WeatherFile.h"

#include "SafeFile.h"

#include <common/NumberText.h>

#include <cmath>
#include <string>

namespace kestrix::analysis {

namespace {

// The fields of one line split at commas. A field in double quotes may hold
// commas (TMY3 station names), and "" in it stands for one quote; its text is
// kept in storage, which must outlive the fields.
std::vector<std::string_view> SplitFields(std::string_view line,
                                          std::vector<std::string>& storage) {
    std::vector<std::string_view> fields;
    storage.clear();
    // Quoted fields are rare: collect their texts first, so the views into
    // storage stay valid.
    std::vector<std::pair<std::size_t, std::size_t>> quoted; // field index, storage index
    std::size_t i = 0;
    while (true) {
        if (i < line.size() && line[i] == '"') {
            std::string value;
            ++i;
            while (i < line.size() &&
                   !(line[i] == '"' && (i + 1 >= line.size() || line[i + 1] != '"'))) {
                if (line[i] == '"')
                    ++i; // the first of a doubled quote
                value += line[i++];
            }
            quoted.emplace_back(fields.size(), storage.size());
            storage.push_back(std::move(value));
            fields.emplace_back();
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
    for (const auto& [field, text] : quoted)
        fields[field] = storage[text];
    return fields;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

std::optional<double> Number(std::string_view field) {
    const std::optional<double> v = common::ParseNumberText(Trim(field), ".", "");
    if (!v || !std::isfinite(*v))
        return std::nullopt;
    return v;
}

std::optional<int> WholeNumber(std::string_view field) {
    const std::optional<double> v = Number(field);
    if (!v || *v != std::floor(*v) || std::fabs(*v) > 1e6)
        return std::nullopt;
    return static_cast<int>(*v);
}

// The lines of a text, one at a time, with their numbers.
class Lines {
public:
    explicit Lines(std::string_view text) : text_(text) {}
    bool Next(std::string_view& line) {
        if (pos_ >= text_.size())
            return false;
        const std::size_t end = text_.find('\n', pos_);
        line = text_.substr(pos_, end == std::string_view::npos ? text_.npos : end - pos_);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        pos_ = end == std::string_view::npos ? text_.size() : end + 1;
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
constexpr double kTmy3Missing = -9900;

// A row's date and hour, checked.
std::optional<std::string> CheckDate(const WeatherHour& h) {
    if (h.month < 1 || h.month > 12)
        return "the month " + std::to_string(h.month) + " is not 1 to 12";
    if (h.day < 1 || h.day > 31)
        return "the day " + std::to_string(h.day) + " is not 1 to 31";
    if (h.hour < 1 || h.hour > 24)
        return "the hour " + std::to_string(h.hour) + " is not 1 to 24";
    return std::nullopt;
}

// A row's date, hour and the two temperatures, checked.
std::optional<std::string> CheckHour(const WeatherHour& h) {
    if (h.month < 1 || h.month > 12)
        return "the month " + std::to_string(h.month) + " is not 1 to 12";
    if (h.day < 1 || h.day > 31)
        return "the day " + std::to_string(h.day) + " is not 1 to 31";
    if (h.hour < 1 || h.hour > 24)
        return "the hour " + std::to_string(h.hour) + " is not 1 to 24";
    if (h.dryBulbC < -90 || h.dryBulbC > 70)
        return "the dry bulb is not a temperature a station records";
    if (h.dewPointC < -110 || h.dewPointC > 70)
        return "the dew point is not a temperature a station records";
    return std::nullopt;
}

WeatherReading ParseEpw(std::string_view text) {
    constexpr int kHeaderLines = 8;
    // Older files end after field 32 (EnergyPlus reads them); only fields
    // 1-8 are read.
    constexpr std::size_t kMinFields = 32, kMaxFields = 35;
    Lines lines(text);
    std::string_view line;
    std::vector<std::string> storage;
    WeatherFile file;
    file.format = "EPW";
    for (int i = 0; i < kHeaderLines; ++i) {
        if (!lines.Next(line))
            return Fail(lines.Number(), "the EPW file ends within its 8 header lines");
        if (i == 0) {
            const auto f = SplitFields(line, storage);
            // LOCATION,City,State,Country,Source,WMO,Latitude,Longitude,TimeZone,Elevation
            if (f.size() < 10)
                return Fail(1, "the LOCATION line has fewer than 10 fields");
            const std::optional<double> elevation = Number(f[9]);
            if (!elevation || *elevation < -1000 || *elevation > 9000)
                return Fail(1, "the LOCATION line's elevation is not a number of metres");
            file.name = std::string(Trim(f[1]));
            file.elevationM = *elevation;
        } else if (const auto weekday = DataPeriodsWeekday(line)) {
            file.firstWeekday = weekday;
        }
    }
    while (lines.Next(line)) {
        if (Trim(line).empty())
            continue;
        const std::size_t n = lines.Number();
        const auto f = SplitFields(line, storage);
        if (f.size() < kMinFields || f.size() > kMaxFields)
            return Fail(n, "the row has " + std::to_string(f.size()) +
                               " fields where an EPW row has 32 to 35");
        WeatherHour h;
        h.line = n;
        const std::optional<int> month = WholeNumber(f[1]), day = WholeNumber(f[2]),
                                 hour = WholeNumber(f[3]);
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
        if (*dryBulb == kEpwMissing || *dewPoint == kEpwMissing) {
            // The format's missing-value code: the hour is skipped and counted.
            if (const auto problem = CheckDate(h))
                return Fail(n, *problem);
            file.Skip(h);
            continue;
        }
        h.dryBulbC = *dryBulb;
        h.dewPointC = *dewPoint;
        if (const auto problem = CheckHour(h))
            return Fail(n, *problem);
        file.hours.push_back(h);
    }
    if (file.hours.empty())
        return Fail(0, file.skippedHours
                           ? "every hourly row of the EPW file lacks its dry bulb or dew point"
                           : "the EPW file holds no hourly rows after its header");
    WeatherReading r;
    r.file = std::move(file);
    return r;
}

WeatherReading ParseTmy3(std::string_view text) {
    Lines lines(text);
    std::string_view line;
    std::vector<std::string> storage;
    WeatherFile file;
    file.format = "TMY3";
    lines.Next(line);
    {
        // USAF,"Station name",State,TimeZone,Latitude,Longitude,Elevation
        const auto f = SplitFields(line, storage);
        if (f.size() < 7)
            return Fail(1, "the station line has fewer than 7 fields");
        const std::optional<double> elevation = Number(f.back());
        if (!elevation || *elevation < -1000 || *elevation > 9000)
            return Fail(1, "the station line's last field is not an elevation in metres");
        file.name = std::string(Trim(f[1]));
        file.elevationM = *elevation;
    }
    if (!lines.Next(line))
        return Fail(1, "the TMY3 file ends after its station line");
    std::size_t date = 0, time = 0, dryBulb = 0, dewPoint = 0, columns = 0;
    bool haveDate = false, haveTime = false, haveDry = false, haveDew = false;
    {
        const auto f = SplitFields(line, storage);
        columns = f.size();
        for (std::size_t i = 0; i < f.size(); ++i) {
            const std::string_view name = Trim(f[i]);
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
        if (Trim(line).empty())
            continue;
        const std::size_t n = lines.Number();
        const auto f = SplitFields(line, storage);
        if (f.size() < columns)
            return Fail(n, "the row has " + std::to_string(f.size()) +
                               " fields where the column line names " + std::to_string(columns));
        WeatherHour h;
        h.line = n;
        // MM/DD/YYYY and HH:MM
        const std::string_view d = Trim(f[date]);
        const std::string_view t = Trim(f[time]);
        const std::size_t slash1 = d.find('/');
        const std::size_t slash2 = slash1 == d.npos ? d.npos : d.find('/', slash1 + 1);
        const std::size_t colon = t.find(':');
        const std::optional<int> month =
            slash1 == d.npos ? std::nullopt : WholeNumber(d.substr(0, slash1));
        const std::optional<int> day = slash2 == d.npos
                                           ? std::nullopt
                                           : WholeNumber(d.substr(slash1 + 1, slash2 - slash1 - 1));
        const std::optional<int> hour =
            colon == t.npos ? std::nullopt : WholeNumber(t.substr(0, colon));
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
        if (*dry == kTmy3Missing || *dew == kTmy3Missing) {
            if (const auto problem = CheckDate(h))
                return Fail(n, *problem);
            file.Skip(h);
            continue;
        }
        h.dryBulbC = *dry;
        h.dewPointC = *dew;
        if (const auto problem = CheckHour(h))
            return Fail(n, *problem);
        file.hours.push_back(h);
    }
    if (file.hours.empty())
        return Fail(0, file.skippedHours
                           ? "every hourly row of the TMY3 file lacks its dry bulb or dew point"
                           : "the TMY3 file holds no hourly rows after its column line");
    WeatherReading r;
    r.file = std::move(file);
    return r;
}

} // namespace

const char* MonthName(int month) {
    static constexpr const char* kNames[] = {"January",   "February", "March",    "April",
                                             "May",       "June",     "July",     "August",
                                             "September", "October",  "November", "December"};
    return month >= 1 && month <= 12 ? kNames[month - 1] : "";
}

const char* MonthShortName(int month) {
    static constexpr const char* kNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return month >= 1 && month <= 12 ? kNames[month - 1] : "";
}

void WeatherFile::Skip(const WeatherHour& h) {
    ++skippedHours;
    if (skippedLines.size() < kSkippedListed)
        skippedLines.push_back(h.line);
    skippedDates.push_back({h.month, h.day});
}

WeatherSpan WeatherFile::Span() const {
    WeatherSpan s;
    s.rows = hours.size() + skippedHours;
    // The file's rows run in date order; skipped rows count for the span.
    bool any = false;
    const auto see = [&](int month, int day) {
        const int key = month * 100 + day;
        if (!any || key < s.firstMonth * 100 + s.firstDay) {
            s.firstMonth = month;
            s.firstDay = day;
        }
        if (!any || key > s.lastMonth * 100 + s.lastDay) {
            s.lastMonth = month;
            s.lastDay = day;
        }
        any = true;
    };
    for (const WeatherHour& h : hours)
        see(h.month, h.day);
    for (const auto& [month, day] : skippedDates)
        see(month, day);
    return s;
}

bool WeatherSpan::WholeYear() const {
    return rows >= 8760 && firstMonth == 1 && firstDay == 1 && lastMonth == 12 && lastDay == 31;
}

std::string WeatherSpan::Text() const {
    if (WholeYear())
        return "the whole year";
    return std::string(MonthName(firstMonth)) + " " + std::to_string(firstDay) + " to " +
           MonthName(lastMonth) + " " + std::to_string(lastDay);
}

std::string WeatherSpan::MonthsText() const {
    if (firstMonth == lastMonth)
        return MonthName(firstMonth);
    return std::string(MonthName(firstMonth)) + "\u2013" + MonthName(lastMonth);
}

WeatherReading ParseWeather(std::string_view text) {
    // A UTF-8 byte-order mark, as some editors write it.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0)
        text.remove_prefix(3);
    if (text.rfind("LOCATION,", 0) == 0)
        return ParseEpw(text);
    // A TMY3 file starts with the station's number: digits, then a comma.
    std::size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9')
        ++digits;
    if (digits > 0 && digits < text.size() && text[digits] == ',')
        return ParseTmy3(text);
    return Fail(0, "this is neither an EPW weather file (its first line starts with "
                   "\"LOCATION,\") nor a TMY3 file (its first line starts with the station's "
                   "number and a comma)");
}

WeatherReading ReadWeatherFile(const std::string& path) {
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
    r = ParseWeather(file.text);
    if (!r.error.empty())
        r.error = path + ": " + r.error;
    if (r.file)
        r.file->path = path;
    return r;
}

} // namespace kestrix::analysis
