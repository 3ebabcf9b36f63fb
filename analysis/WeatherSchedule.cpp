// Weekdays of a weather file's hours and the names of the days and bypass.
#include "WeatherSchedule.h"

#include "WeatherFile.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace kestrix::analysis {

namespace {

// Both arrays follow the Weekday enum's order, Sun to Sat, so an enum value cast to an index picks
// its names.
constexpr std::array<const char*, 7> kShort = {"sun", "mon", "tue", "wed", "thu", "fri", "sat"};
constexpr std::array<const char*, 7> kFull = {"sunday",   "monday", "tuesday", "wednesday",
                                              "thursday", "friday", "saturday"};

// Each char is cast to unsigned char first, because passing a negative char to tolower is
// undefined.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

// The day of a leap year, 0-365, for a month and day.
int DayOfYear(int month, int day) {
    // These are the days before each month in a leap year, so 1 March gives 60 + 1 - 1 = 60. The
    // month is clamped to 1-12; the day is not checked.
    static constexpr std::array<int, 12> kBefore = {0,   31,  60,  91,  121, 152,
                                                    182, 213, 244, 274, 305, 335};
    return kBefore[static_cast<std::size_t>(std::clamp(month, 1, 12) - 1)] + day - 1;
}

} // namespace

const char* DaysName(Days days) {
    return days == Days::Weekdays ? "weekdays" : "all";
}

std::optional<Days> DaysFromName(std::string_view name) {
    if (name == "all")
        return Days::All;
    if (name == "weekdays")
        return Days::Weekdays;
    return std::nullopt;
}

const char* WeekdayName(Weekday day) {
    return kShort[static_cast<std::size_t>(day)];
}

// The name is trimmed and lowered first, so " FRI " and "Friday" both give Fri.
std::optional<Weekday> WeekdayFromName(std::string_view name) {
    const std::string lower = Lower(Trim(name));
    for (std::size_t i = 0; i < kShort.size(); ++i)
        if (lower == kShort[i] || lower == kFull[i])
            return static_cast<Weekday>(i);
    return std::nullopt;
}

// The count wraps modulo 7: Sat (6) plus 2 is 8 % 7 = 1, Mon.
Weekday WeekdayAfter(Weekday day, std::size_t n) {
    return static_cast<Weekday>((static_cast<std::size_t>(day) + n) % 7);
}

bool Weekend(Weekday day) {
    return day == Weekday::Sat || day == Weekday::Sun;
}

// Default breaks out of the switch to the shared return, which also covers any value outside the
// enum.
const char* FirstDaySourceName(FirstDaySource source) {
    switch (source) {
    case FirstDaySource::File:
        return "file";
    case FirstDaySource::Option:
        return "option";
    case FirstDaySource::Default:
        break;
    }
    return "default";
}

// At most five fields are cut; the fifth ends at its own comma, so the dates after it are never
// read.
std::optional<Weekday> DataPeriodsWeekday(std::string_view line) {
    // DATA PERIODS,<periods>,<records per hour>,<name>,<start weekday>,<start>,<end>
    std::array<std::string_view, 5> fields;
    std::size_t n = 0, start = 0;
    while (n < fields.size()) {
        const std::size_t comma = line.find(',', start);
        fields[n++] =
            line.substr(start, comma == std::string_view::npos ? line.npos : comma - start);
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    // A line with fewer than five fields, or whose first field is not "data periods" (trimmed, any
    // case), names no day.
    if (n < 5 || Lower(Trim(fields[0])) != "data periods")
        return std::nullopt;
    return WeekdayFromName(fields[4]);
}

FirstDay ResolveFirstDay(std::optional<Weekday> option, std::optional<Weekday> file) {
    if (option)
        return {*option, FirstDaySource::Option};
    if (file)
        return {*file, FirstDaySource::File};
    return {Weekday::Sun, FirstDaySource::Default};
}

std::vector<Weekday> HourWeekdays(const std::vector<WeatherHour>& hours, Weekday first) {
    std::vector<Weekday> out;
    out.reserve(hours.size());
    // The year is treated as leap only when some row is dated 29 February.
    const bool leap = std::any_of(hours.begin(), hours.end(),
                                  [](const WeatherHour& h) { return h.month == 2 && h.day == 29; });
    const int daysInYear = leap ? 366 : 365;
    // The day of the year without 29 February when the file does not hold it.
    const auto dayOf = [leap](const WeatherHour& h) {
        const int d = DayOfYear(h.month, h.day);
        // Without 29 February, days from 1 March on shift down one, so 1 March is day 59 and 31
        // December is day 364.
        return !leap && d >= 60 ? d - 1 : d;
    };
    std::size_t day = 0;
    for (std::size_t i = 0; i < hours.size(); ++i) {
        // Only a change of month or day moves to a new day, so the hours of one date share a
        // weekday.
        if (i > 0 && (hours[i].month != hours[i - 1].month || hours[i].day != hours[i - 1].day)) {
            // A backward step wraps the year: 31 December (364) to 1 January (0) gives -364 + 365
            // = 1. A gap from 1 to 3 January gives 2, so the skipped day still counts.
            int step = dayOf(hours[i]) - dayOf(hours[i - 1]);
            if (step <= 0)
                step += daysInYear; // into the next year
            // max keeps each change of date worth at least one day, even when both dates map to
            // the same day of the year.
            day += static_cast<std::size_t>(std::max(step, 1));
        }
        out.push_back(WeekdayAfter(first, day));
    }
    return out;
}

// Any value other than None is named "damper".
const char* BypassName(Bypass bypass) {
    return bypass == Bypass::None ? "none" : "damper";
}

std::optional<Bypass> BypassFromName(std::string_view name) {
    if (name == "damper")
        return Bypass::Damper;
    if (name == "none")
        return Bypass::None;
    return std::nullopt;
}

} // namespace kestrix::analysis
