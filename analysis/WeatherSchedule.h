// The days an air handler runs and what its rotor's fans do in the hours the
// rotor does not: the weekday of every hour of a weather file (the file's
// first day from its header, Sunday by default, or the user's), weekdays or
// every day, and a bypass damper or a wheel that stays in the airstream.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrix::analysis {

struct WeatherHour;

// Every day, or Monday to Friday only (Saturday and Sunday hours are OFF).
enum class Days { All, Weekdays };
// "all", "weekdays".
const char* DaysName(Days days);
std::optional<Days> DaysFromName(std::string_view name);

enum class Weekday { Sun, Mon, Tue, Wed, Thu, Fri, Sat };
// "sun" ... "sat".
const char* WeekdayName(Weekday day);
// A full name or its first three letters, case ignored ("Sunday", "FRI").
std::optional<Weekday> WeekdayFromName(std::string_view name);
// The weekday n days after day.
Weekday WeekdayAfter(Weekday day, std::size_t n);
bool Weekend(Weekday day);

// Where the first day of the file came from.
enum class FirstDaySource { File, Default, Option };
// "file", "default", "option".
const char* FirstDaySourceName(FirstDaySource source);

// The weekday an EPW header line names, when it is the DATA PERIODS line
// (its fifth field, the first period's start day); none for any other line
// or one without a readable weekday.
std::optional<Weekday> DataPeriodsWeekday(std::string_view line);

// The first day in force: the option's, else the file's, else Sunday.
struct FirstDay {
    Weekday day = Weekday::Sun;
    FirstDaySource source = FirstDaySource::Default;
};
FirstDay ResolveFirstDay(std::optional<Weekday> option, std::optional<Weekday> file);

// The weekday of each hour: a new day begins when the month or day changes
// from one row to the next; days the file's rows skip whole (a run of rows
// all missing their values) still count, by the calendar (29 February only
// when the file holds it).
std::vector<Weekday> HourWeekdays(const std::vector<WeatherHour>& hours, Weekday first);

// With a damper the rotor's fans stop when it is bypassed; without one the
// wheel stays in the airstream and its fans run in every scheduled hour.
enum class Bypass { Damper, None };
// "damper", "none".
const char* BypassName(Bypass bypass);
std::optional<Bypass> BypassFromName(std::string_view name);

} // namespace kestrix::analysis
