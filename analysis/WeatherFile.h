// Hourly weather files as engineers hold them for their sites: EnergyPlus
// weather files (EPW) and TMY3 CSV files. Only what the air-handler year
// needs is kept: the station's name and elevation, and each hour's date,
// hour, dry bulb and dew point.
#pragma once

#include "DesignConditions.h"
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
    int year = 0;         // the row's own year (EPW field 1, TMY3's date); 0 when none
};

// The months and days a file's hours cover, from its first row to its last.
struct WeatherSpan {
    int firstMonth = 1, firstDay = 1;
    int lastMonth = 12, lastDay = 31;
    // Hours read, hours skipped and hours missing between rows.
    std::size_t rows = 0;
    // The rows run past December 31 into January (December 1 to February 28).
    bool wrapsYearEnd = false;
    // How many of the twelve months hold an hour that was read.
    int monthsHeld = 12;
    // At least 8,760 hours from January 1 to December 31 (a leap year's 8,784
    // counts as one year), or as many from a first day to the day before it
    // a year on, with an hour read in each of the twelve months.
    bool WholeYear() const;
    // "January 1 to March 23", "December 1 to February 28"; "the whole year"
    // when it is one.
    std::string Text() const;
    // "January–March", "December–February"; "January" for one month.
    std::string MonthsText() const;
};

// "January" ... "December" for 1-12; "Jan" ... "Dec" short.
const char* MonthName(int month);
const char* MonthShortName(int month);

// Rows of one kind, counted, with the first few lines that hold them.
struct CountedLines {
    std::size_t count = 0;
    std::vector<std::size_t> lines; // at most kListed
    static constexpr std::size_t kListed = 10;
    void Add(std::size_t line, std::size_t hours = 1);
    // "12, 40, 41, ..."
    std::string Text() const;
};

struct WeatherFile {
    std::string path;           // as given to ReadWeatherFile; empty for parsed text
    std::string member;         // the archive member read, when path is an archive
    std::string format;         // "EPW", "TMY3" or "table"
    std::string name;           // the station, valid UTF-8
    bool nameWasCp1252 = false; // the name's bytes were Windows-1252, not UTF-8
    double elevationM = 0;      // the station's elevation, m
    // An EPW's DESIGN CONDITIONS line: the published design points, or why
    // the line gives none (empty when it announces none).
    std::optional<PublishedDesign> published;
    std::string publishedProblem;
    std::vector<WeatherHour> hours;
    // The weekday of the first day, as an EPW's DATA PERIODS line names it.
    std::optional<Weekday> firstWeekday;
    // Rows skipped: skippedHours counts them all; skippedLines lists the
    // first ten rows whose dry bulb or dew point carries the format's
    // missing-value code (EPW 99.9; TMY3 -9900); impossible those whose air
    // cannot be (a dew point above the dry bulb, a value outside the
    // format's range).
    std::size_t skippedHours = 0;
    std::vector<std::size_t> skippedLines;
    static constexpr std::size_t kSkippedListed = CountedLines::kListed;
    CountedLines impossible;
    // Hours missing between two rows, listed by the line after the gap.
    CountedLines gaps;
    // Every skipped row's date and line, for the span.
    std::vector<WeatherHour> skippedRows;

    WeatherSpan Span() const;
    // Counts a row skipped for a missing value.
    void Skip(const WeatherHour& hour);
    // Counts a row skipped for air that cannot be.
    void SkipImpossible(const WeatherHour& hour);
    // Hours skipped and missing between rows, over every hour of the span.
    double SkippedShare() const;
};

// A file with more than this share of its hours skipped or missing warns on
// the first line of every output.
inline constexpr double kSkippedWarningShare = 0.01;

// A year of hours in a file is some hundreds of kilobytes (EPW about 1.6 MB);
// a larger file is refused unread.
inline constexpr std::size_t kMaxWeatherFileBytes = 16 * 1024 * 1024;

struct WeatherReading {
    std::optional<WeatherFile> file;
    // Why the text is no weather file, starting with "line N: " when a line
    // is to blame; empty when it was read.
    std::string error;
    // An archive holding several weather files, none named: their names, for
    // the user to pick one (WeatherReadOptions::member).
    std::vector<std::string> members;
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
//
// Every hour appears once, in order: a repeated hour or one out of order
// ends the read naming both lines; hours missing between two rows are
// counted. The rows may run past December 31 into January once, when they
// stop before the first row's date a year on (December to February); rows
// that run on further hold more than one year and are refused naming the
// years, unless year picks one (the rows whose own year it is). A row whose
// dew point lies above its dry bulb by more than 0.5 °F, or whose dry bulb or
// dew point lies outside -70 to 70 °C, is skipped and counted.
struct WeatherReadOptions {
    std::optional<int> year;
    std::string member; // of an archive: the member to read
    // The site's elevation, m, which a table of measured hours (first column
    // "time") needs for its moisture; a table without it is refused.
    std::optional<double> elevationM;
    // How a refusal asks for one year or one member: the command's options
    // unless a caller names its own ("year=Y").
    std::string askYear = "--year Y";
    std::string askMember = "--member NAME";
};
WeatherReading ParseWeather(std::string_view text, const WeatherReadOptions& options = {});

// Bytes as a file holds them: a ZIP archive's weather member (its name in
// file.member; errors start with it), a table of measured hours
// (WeatherTable.h), or else the text of an EPW or TMY3 file.
WeatherReading ParseWeatherBytes(std::string_view bytes, const WeatherReadOptions& options = {});

// Reads a regular file at path (no folder, device or pipe, at most
// kMaxWeatherFileBytes) and parses it; the error then names the file. A ZIP
// archive is opened and its one weather file read (or options.member).
WeatherReading ReadWeatherFile(const std::string& path, const WeatherReadOptions& options = {});

// The rows of a file as its reader found them, in file order, before the
// checks of order, years and gaps.
struct WeatherRow {
    WeatherHour hour;
    enum class Kind { Read, Missing, Impossible } kind = Kind::Read;
};
// Checks rows in file order and fills file's hours, skipped rows, gaps and
// span; the error names the lines at fault ("line N: ...").
std::string TakeWeatherRows(std::vector<WeatherRow> rows, WeatherFile& file,
                            const WeatherReadOptions& options);
// Whether air at this dry bulb and dew point (°C) can be: the dew point at
// most 0.5 °F above the dry bulb, both from -70 to 70 °C.
bool PossibleAir(double dryBulbC, double dewPointC);
// Days in a month, February's 29 allowed.
int DaysInMonth(int month);

} // namespace kestrix::analysis
