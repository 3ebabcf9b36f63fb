// Hourly weather files as engineers hold them for their sites: EnergyPlus
// weather files (EPW) and TMY3 CSV files. Only what the air-handler year
// needs is kept: the station's name and elevation, and each hour's date,
// hour, dry bulb and dew point.
#pragma once

#include "WeatherSchedule.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kestrix::analysis {

struct WeatherHour {
    int month = 0;        // 1-12
    int day = 0;          // 1-31
    int hour = 0;         // 1-24: the hour ending at this time, as the files count
    double dryBulbC = 0;  // °C
    double dewPointC = 0; // °C
    std::size_t line = 0; // in the file
};

// The months and days a file's hours cover.
struct WeatherSpan {
    int firstMonth = 1, firstDay = 1;
    int lastMonth = 12, lastDay = 31;
    std::size_t rows = 0; // hours read and hours skipped
    // At least 8,760 rows from January 1 to December 31 (a leap year's 8,784
    // counts as one year).
    bool WholeYear() const;
    // "January 1 to March 23"; "the whole year" when it is one.
    std::string Text() const;
    // "January–March"; "January" for one month.
    std::string MonthsText() const;
};

// "January" ... "December" for 1-12; "Jan" ... "Dec" short.
const char* MonthName(int month);
const char* MonthShortName(int month);

struct WeatherFile {
    std::string path;      // as given to ReadWeatherFile; empty for parsed text
    std::string format;    // "EPW" or "TMY3"
    std::string name;      // the station
    double elevationM = 0; // the station's elevation, m
    std::vector<WeatherHour> hours;
    // The weekday of the first day, as an EPW's DATA PERIODS line names it.
    std::optional<Weekday> firstWeekday;
    // Rows whose dry bulb or dew point carries the format's missing-value
    // code (EPW 99.9; TMY3 -9900): skipped, counted, and the first ten lines.
    std::size_t skippedHours = 0;
    std::vector<std::size_t> skippedLines;
    static constexpr std::size_t kSkippedListed = 10;
    // The month and day of every skipped row, for the span.
    std::vector<std::pair<int, int>> skippedDates;

    WeatherSpan Span() const;
    // Counts a row skipped for a missing value.
    void Skip(const WeatherHour& hour);
};

// A year of hours in a file is some hundreds of kilobytes (EPW about 1.6 MB);
// a larger file is refused unread.
inline constexpr std::size_t kMaxWeatherFileBytes = 16 * 1024 * 1024;

struct WeatherReading {
    std::optional<WeatherFile> file;
    // Why the text is no weather file, starting with "line N: " when a line
    // is to blame; empty when it was read.
    std::string error;
};

// The text of an EPW file (8 header lines, the first LOCATION; rows of 32 to
// 35 fields, older files ending after field 32, with the dry bulb in field 7
// and the dew point in field 8, °C; only fields 1-8 are read) or a
// TMY3 file (a station line ending with the elevation in metres, a line of
// column names, rows with the "Dry-bulb (C)" and "Dew-point (C)" columns
// found by name), told apart by their first line; a UTF-8 byte-order mark
// before it is accepted. An hour whose dry bulb or dew point is the missing
// code is skipped and counted; any other bad row (a missing or unreadable
// value, an hour outside 1-24) ends the read.
WeatherReading ParseWeather(std::string_view text);

// Reads a regular file at path (no folder, device or pipe, at most
// kMaxWeatherFileBytes) and parses it; the error then names the file.
WeatherReading ReadWeatherFile(const std::string& path);

} // namespace kestrix::analysis
