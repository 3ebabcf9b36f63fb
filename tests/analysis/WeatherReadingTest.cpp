// Weather files as engineers get them: every hour once and in order, years
// of their own picked with a year, gaps counted, impossible air skipped, a
// part year told as it is, archives, the published design conditions and
// tables of measured readings averaged to the hour.
#include "DesignConditions.h"
#include "WeatherArchive.h"
#include "WeatherFile.h"
#include "WeatherTable.h"
#include "WeatherYear.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace kestrix::analysis {
namespace {

namespace fs = std::filesystem;

// Days in each month of a common year; Rows adds February 29 only when asked for a leap year.
constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

const char* const kHeader = "LOCATION,Harbour Point,XX,USA,Made-up,999999,29.95,-90.07,-6.0,3.0\n";
const char* const kOtherHeaderLines =
    "TYPICAL/EXTREME PERIODS,0\nGROUND TEMPERATURES,0\nHOLIDAYS/DAYLIGHT SAVINGS,No,0,0,0\n"
    "COMMENTS 1,\nCOMMENTS 2,\nDATA PERIODS,1,1,Data,Sunday, 1/ 1,12/31\n";

// One EPW row; the temperatures follow the date, so each year's hours differ.
std::string Row(int year, int month, int day, int hour, double dry, double dew) {
    // Sixty-four bytes hold two one-decimal temperatures, even the ±75 °C used for impossible air.
    char temps[64];
    // Both temperatures are rounded to tenths here, so files built from the same rows parse to
    // equal doubles and can be compared exactly.
    std::snprintf(temps, sizeof temps, "%.1f,%.1f", dry, dew);
    // Fields run year, month, day, hour, minute, a flags field, dry bulb, dew point, then fixed
    // values for the rest of the row.
    return std::to_string(year) + "," + std::to_string(month) + "," + std::to_string(day) + "," +
           std::to_string(hour) + ",60,?9?9?9?9E0?9?9?9," + temps +
           ",63,101290,0,0,300,0,0,0,0,0,0,0,180,3.1,5,5,16.1,77777,9,999999999,0,0.1,0,88,0.0,"
           "0.0,0.0\n";
}

// A seasonal swing by month, a daily swing by hour, and a small offset by day and by year. For
// example, 2019 % 7 = 3 adds 0.9 °C and 2020 % 7 = 4 adds 1.2 °C, so two years' rows at the same
// hour differ.
double Dry(int year, int month, int day, int hour) {
    return 18 + 10 * std::sin((month - 4) * 0.52) + 4 * std::sin(hour * 0.26) + (year % 7) * 0.3 +
           day * 0.05;
}

// The rows of months first to last of a year (the days of a leap year's
// February with leap), hour by hour.
std::string Rows(int year, int first = 1, int last = 12, bool leap = false) {
    std::string out;
    // Months run first to last inclusive; the extra day goes to February only, and only when leap
    // is set.
    for (int m = first; m <= last; ++m)
        for (int d = 1; d <= kDays[m - 1] + (leap && m == 2 ? 1 : 0); ++d)
            for (int h = 1; h <= 24; ++h) {
                const double dry = Dry(year, m, d, h);
                // The dew point sits 3 to 7 °C below the dry bulb (h % 5 is 0 to 4), so every
                // generated row is air that can exist.
                out += Row(year, m, d, h, dry, dry - 3 - (h % 5));
            }
    return out;
}

std::string Epw(const std::string& rows, const char* design = "DESIGN CONDITIONS,0") {
    // The default design line announces no published conditions.
    return std::string(kHeader) + design + "\n" + kOtherHeaderLines + rows;
}

// The lines of a text from first to last (1-based, inclusive).
std::string LinesOf(const std::string& text, std::size_t first, std::size_t last) {
    std::string out;
    // pos is where the current line starts and n is its 1-based number. Lines outside the range
    // are walked but not copied, so a last past the end (9000 for an 8760-row year) takes
    // everything to the end.
    std::size_t pos = 0, n = 0;
    while (pos < text.size()) {
        const std::size_t end = text.find('\n', pos);
        ++n;
        if (n >= first && n <= last)
            out += text.substr(pos, end - pos + 1);
        pos = end + 1;
    }
    return out;
}

// ASSERT stops at the first differing hour and streams its index. Doubles are compared exactly
// because both files came from the same text.
void ExpectSameHours(const WeatherFile& a, const WeatherFile& b) {
    ASSERT_EQ(a.hours.size(), b.hours.size());
    for (std::size_t i = 0; i < a.hours.size(); ++i) {
        const WeatherHour &x = a.hours[i], &y = b.hours[i];
        ASSERT_EQ(std::tie(x.month, x.day, x.hour), std::tie(y.month, y.day, y.hour)) << i;
        ASSERT_EQ(x.dryBulbC, y.dryBulbC) << i;
        ASSERT_EQ(x.dewPointC, y.dewPointC) << i;
    }
}

TEST(WeatherOrder, EveryHourOnceInOrderOrTheFileIsRefusedNamingBothLines) {
    const std::string year = Rows(1999);
    // January's first three hours, the third given as another.
    const auto hours = [](int a, int b, int c) {
        return Row(1999, 1, 1, a, 5, 1) + Row(1999, 1, 1, b, 5, 1) + Row(1999, 1, 1, c, 5, 1);
    };
    // February's rows replaced by a second copy of July.
    const std::string julyTwice =
        Rows(1999, 1, 1) + Rows(1999, 7, 7) + Rows(1999, 7, 7) + Rows(1999, 8, 12);
    // Each case's rows and the whole error text expected for them.
    const struct {
        const char* name;
        std::string rows;
        const char* error;
    } kCases[] = {
        {"one hour repeated", hours(1, 2, 2),
         "line 11 (January 1, hour 2): the hour repeats line 10; every hour appears once"},
        {"an hour out of order", hours(1, 3, 2),
         "line 11 (January 1, hour 2): the hour comes before line 10 (January 1, hour 3); the "
         "rows run in time order"},
        {"a month twice in place of another", julyTwice,
         "line 1497 (July 1, hour 1): the hour comes before line 1496 (July 31, hour 24); the "
         "rows run in time order"},
        {"a year twice over", year + year,
         "line 8769: the rows run past December 31 and come round to the hour of line 9 again: "
         "the file holds the same hours more than once, not one year (its rows carry 1999; "
         "--year Y runs the rows of one year)"},
        {"two calendar years", Rows(2019) + Rows(2020, 1, 12, true),
         "line 8769: the rows run past December 31 and come round to the hour of line 9 again: "
         "the file holds more than one calendar year (2019 and 2020); --year Y runs one of them"},
        {"three Decembers to Januaries",
         Rows(2018, 12, 12) + Rows(2019, 1, 1) + Rows(2019, 12, 12) + Rows(2020, 1, 1),
         "line 2241: the rows run past December 31 into January a second time (after line "
         "2240): the file holds more than one calendar year (2018, 2019 and 2020); --year Y "
         "runs one of them"},
    };
    for (const auto& c : kCases) {
        const WeatherReading r = ParseWeather(Epw(c.rows));
        EXPECT_FALSE(r.file) << c.name;
        EXPECT_EQ(r.error, c.error) << c.name;
    }
}

TEST(WeatherOrder, AYearOfSeveralIsTheYearCutOutByHand) {
    const std::string y2019 = Rows(2019), y2020 = Rows(2020, 1, 12, true);
    const std::string both = Epw(y2019 + y2020);
    // For each year, the year picked from the two-year file must match a file holding that year
    // alone: hours, span, gaps and the design points found from them.
    for (const auto& [year, alone] : {std::pair{2019, y2019}, std::pair{2020, y2020}}) {
        WeatherReadOptions options;
        options.year = year;
        const WeatherReading picked = ParseWeather(both, options);
        const WeatherReading cut = ParseWeather(Epw(alone));
        ASSERT_TRUE(picked.file) << picked.error;
        ASSERT_TRUE(cut.file) << cut.error;
        ExpectSameHours(*picked.file, *cut.file);
        EXPECT_TRUE(picked.file->Span().WholeYear());
        // Both years read with no gaps: February 29 is neither missing from 2019 nor extra in
        // 2020.
        EXPECT_EQ(picked.file->gaps.count, 0u) << "February 29 read in 2020, none in 2019";
        // The same 14.696 goes to both calls, so any difference would come from the hours alone.
        const DesignPoints a = FindDesignPoints(*picked.file, 14.696),
                           b = FindDesignPoints(*cut.file, 14.696);
        EXPECT_EQ(a.db04, b.db04);
        EXPECT_EQ(a.dp04.dewPoint, b.dp04.dewPoint);
        EXPECT_EQ(a.dp04.mcdb, b.dp04.mcdb);
    }
    // A year the rows do not carry is refused, and the error names the years they do carry.
    WeatherReadOptions none;
    none.year = 2021;
    EXPECT_EQ(ParseWeather(both, none).error,
              "the file holds no hours of 2021 (it holds 2019 and 2020)");
}

TEST(WeatherGaps, HoursMissingBetweenRowsAreCountedAndNamed) {
    // March 10 left out: its 24 hours, named by the line after them.
    const std::string year = Rows(1999);
    // 8 header lines, plus 68 days (31 + 28 + 9) of 24 hours before March 10, plus one gives 1641.
    // The rows text has no header, so March 10's first row is row 1633 = march10 − 8.
    const std::size_t march10 = 8 + (31 + 28 + 9) * 24 + 1; // its first hour's line
    const std::string text =
        Epw(LinesOf(year, 1, march10 - 9) + LinesOf(year, march10 + 24 - 8, 9000));
    const WeatherReading r = ParseWeather(text);
    ASSERT_TRUE(r.file) << r.error;
    EXPECT_EQ(r.file->hours.size(), 8736u);
    EXPECT_EQ(r.file->gaps.count, 24u);
    EXPECT_EQ(r.file->gaps.lines, (std::vector<std::size_t>{march10}));
    // The span still counts the 24 missing hours, so the year is whole. The gap counts toward the
    // skipped share: 24 / 8760.
    EXPECT_EQ(r.file->Span().rows, 8760u);
    EXPECT_TRUE(r.file->Span().WholeYear());
    EXPECT_NEAR(r.file->SkippedShare(), 24.0 / 8760, 1e-12);
    // Two hours missing within a day.
    const WeatherReading two =
        ParseWeather(Epw(Row(1999, 1, 1, 1, 5, 1) + Row(1999, 1, 1, 4, 5, 1)));
    ASSERT_TRUE(two.file) << two.error;
    EXPECT_EQ(two.file->gaps.count, 2u);
}

TEST(ImpossibleAir, RowsOfAirThatCannotBeAreSkippedCountedAndListed) {
    // A dew point up to 0.2 °C above the dry bulb is kept (0.36 °F, within 0.5 °F). At 0.3 °C
    // (0.54 °F) the row is skipped.
    const struct {
        const char* name;
        double dry, dew;
        bool skipped;
    } kCases[] = {
        {"dew point 8 °C above the dry bulb", 20, 28, true},
        {"dew point 0.3 °C above", 20, 20.3, true},
        {"dew point 0.2 °C above (within 0.5 °F)", 20, 20.2, false},
        {"saturated", 20, 20, false},
        {"dry bulb above the format's range", 75, 20, true},
        {"dew point below it", 20, -75, true},
    };
    for (const auto& c : kCases) {
        const WeatherReading r =
            ParseWeather(Epw(Row(1999, 1, 1, 1, 5, 1) + Row(1999, 1, 1, 2, c.dry, c.dew) +
                             Row(1999, 1, 1, 3, 5, 1)));
        ASSERT_TRUE(r.file) << c.name << ": " << r.error;
        EXPECT_EQ(r.file->hours.size(), c.skipped ? 2u : 3u) << c.name;
        EXPECT_EQ(r.file->skippedHours, c.skipped ? 1u : 0u) << c.name;
        EXPECT_EQ(r.file->impossible.lines,
                  c.skipped ? std::vector<std::size_t>{10} : std::vector<std::size_t>{})
            << c.name;
        // A skipped row still counts in the span's rows; only its hour is dropped from hours.
        EXPECT_EQ(r.file->Span().rows, 3u) << c.name;
    }
    // 100 such hours in a year: more than 1 % skipped.
    const std::string year = Rows(1999);
    std::string rows;
    std::size_t pos = 0;
    for (std::size_t n = 1; n <= 8760; ++n) {
        const std::size_t end = year.find('\n', pos) + 1;
        std::string line = year.substr(pos, end - pos);
        pos = end;
        if (n % 87 == 0 && n / 87 <= 100) {
            // The dew point (field 8) far above the dry bulb.
            const std::size_t dry = line.find(",?9?9?9?9E0?9?9?9,") + 18;
            const std::size_t comma = line.find(',', dry);
            const std::size_t dewEnd = line.find(',', comma + 1);
            // Only the dew point's text, between the next two commas, is replaced.
            line.replace(comma + 1, dewEnd - comma - 1, "60.0");
        }
        rows += line;
    }
    const WeatherReading r = ParseWeather(Epw(rows));
    ASSERT_TRUE(r.file) << r.error;
    EXPECT_EQ(r.file->impossible.count, 100u);
    // The listing shows the first ten lines, then an ellipsis.
    EXPECT_EQ(r.file->impossible.Text(), "95, 182, 269, 356, 443, 530, 617, 704, 791, 878, ...");
    // 100 of 8760 hours is about 1.14 %.
    EXPECT_GT(r.file->SkippedShare(), kSkippedWarningShare);
}

TEST(PartYear, DecemberToFebruaryIsToldAsItIsAndTakesNoDesignDryBulbFromItself) {
    // 2020's February is generated without its 29th, so the part year reads with no gaps.
    const WeatherReading r = ParseWeather(Epw(Rows(2019, 12, 12) + Rows(2020, 1, 2)));
    ASSERT_TRUE(r.file) << r.error;
    const WeatherSpan span = r.file->Span();
    EXPECT_TRUE(span.wrapsYearEnd);
    EXPECT_FALSE(span.WholeYear());
    EXPECT_EQ(span.Text(), "December 1 to February 28");
    EXPECT_EQ(span.MonthsText(), "December\u2013February");
    EXPECT_EQ(span.monthsHeld, 3);
    EXPECT_EQ(r.file->gaps.count, 0u);
    const DesignPoints points = FindDesignPoints(*r.file, 14.696);
    EXPECT_EQ(points.months, "December\u2013February");
    AirHandler h;
    // A part year's own 0.4 % dry bulb is not the year's, so the problem names the design dry bulb
    // setting as the one to give.
    const auto problem = PartYearProblem(h, points);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->setting, Setting::DesignDb);
    EXPECT_EQ(problem->message, "the file's hours cover December\u2013February, 3 of the twelve "
                                "months, not a year: its 0.4 % dry bulb is not the year's; give "
                                "the design dry bulb");
    // Once a design dry bulb is given, the part year raises no problem.
    h.designDb = 94;
    EXPECT_FALSE(PartYearProblem(h, points));
    // A whole year needs none.
    const WeatherReading year = ParseWeather(Epw(Rows(1999)));
    ASSERT_TRUE(year.file);
    EXPECT_FALSE(PartYearProblem(AirHandler{}, FindDesignPoints(*year.file, 14.696)));
    // A year that runs from July to June wraps the year's end and is whole.
    const WeatherReading julyToJune = ParseWeather(Epw(Rows(2019, 7, 12) + Rows(2020, 1, 6)));
    ASSERT_TRUE(julyToJune.file) << julyToJune.error;
    EXPECT_TRUE(julyToJune.file->Span().WholeYear());
}

// A ZIP archive of the members given, written by libzip and read back as bytes.
std::string Zip(const std::vector<std::pair<std::string, std::string>>& members) {
    // The process id keeps concurrent test runs from writing the same archive.
    const fs::path path =
        fs::temp_directory_path() / ("kestrix-weather-zip-" + std::to_string(::getpid()) + ".zip");
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    // EXPECT rather than ASSERT, because ASSERT can only return from a function that returns void.
    EXPECT_TRUE(archive);
    for (const auto& [name, text] : members) {
        // Freeing is set to 0, so libzip takes no ownership. The buffer is read when the archive
        // is closed, so each text must stay alive until zip_close; the caller's vector keeps them
        // alive.
        zip_source_t* source = zip_source_buffer(archive, text.data(), text.size(), 0);
        EXPECT_GE(zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8), 0) << name;
    }
    EXPECT_EQ(zip_close(archive), 0);
    std::ifstream in(path, std::ios::binary);
    // The whole archive is read back as bytes, and the file is removed before returning.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fs::remove(path);
    return bytes;
}

TEST(WeatherArchives, TheOneWeatherFileIsReadAndSeveralAreNamed) {
    const std::string epw = Epw(Rows(1999));
    const WeatherReading alone = ParseWeather(epw);
    ASSERT_TRUE(alone.file);

    // Only the .epw counts as a weather file; the .stat and .ddy members beside it do not make the
    // archive ambiguous.
    const std::string station = Zip({{"USA_XX_Harbour.Point.999999_TMY3.epw", epw},
                                     {"USA_XX_Harbour.Point.999999_TMY3.stat", "statistics"},
                                     {"USA_XX_Harbour.Point.999999_TMY3.ddy", "design days"}});
    ASSERT_TRUE(IsZipArchive(station));
    const WeatherReading zipped = ParseWeatherBytes(station);
    ASSERT_TRUE(zipped.file) << zipped.error;
    EXPECT_EQ(zipped.file->member, "USA_XX_Harbour.Point.999999_TMY3.epw");
    ExpectSameHours(*zipped.file, *alone.file);
    EXPECT_EQ(zipped.file->name, alone.file->name);

    const std::string two = Zip({{"A/Houston.epw", epw}, {"B/Miami.epw", epw}});
    EXPECT_EQ(ParseWeatherBytes(two).error,
              "the ZIP archive holds 2 weather files (A/Houston.epw, B/Miami.epw): name one with "
              "--member NAME");
    WeatherReadOptions miami;
    // A bare name matches the member B/Miami.epw inside its folder, and the full member path is
    // reported.
    miami.member = "Miami.epw";
    const WeatherReading picked = ParseWeatherBytes(two, miami);
    ASSERT_TRUE(picked.file) << picked.error;
    EXPECT_EQ(picked.file->member, "B/Miami.epw");
    miami.member = "Tampa.epw";
    EXPECT_EQ(ParseWeatherBytes(two, miami).error,
              "the ZIP archive holds no weather file named \"Tampa.epw\" (it holds A/Houston.epw, "
              "B/Miami.epw)");

    // Archives refused whatever they hold: paths that climb out or are absolute, no member with a
    // weather extension, a member one byte over kMaxArchiveMemberBytes, and bytes that start like
    // a ZIP but cannot be read.
    const struct {
        const char* name;
        std::string archive;
        const char* error;
    } kRefused[] = {
        {"a member leaving the folder", Zip({{"../weather.epw", epw}}),
         "the ZIP archive's member \"../weather.epw\" has a path that leaves its folder"},
        {"an absolute member", Zip({{"/tmp/weather.epw", epw}}),
         "the ZIP archive's member \"/tmp/weather.epw\" has a path that leaves its folder"},
        {"no weather file", Zip({{"site.stat", "x"}, {"site.ddy", "y"}}),
         "the ZIP archive holds no weather file (*.epw, *.csv or *.tmy3); it holds site.stat, "
         "site.ddy"},
        {"a member too large", Zip({{"huge.epw", std::string(kMaxArchiveMemberBytes + 1, ' ')}}),
         "the ZIP archive's member \"huge.epw\" is larger than 64 MB, far more than a year of "
         "hourly weather"},
        {"a broken archive", std::string("PK\x03\x04", 4) + "not really",
         "the ZIP archive cannot be read (Not a zip archive)"},
    };
    for (const auto& c : kRefused) {
        const WeatherReading r = ParseWeatherBytes(c.archive);
        EXPECT_FALSE(r.file) << c.name;
        EXPECT_EQ(r.error, c.error) << c.name;
    }
    // A member named for a file that is no archive.
    EXPECT_EQ(ParseWeatherBytes(epw, miami).error,
              "a member (Tampa.epw) was named, but this is no ZIP archive");
}

TEST(DesignConditions, ThePublishedPointsAreAsTheLineGivesThem) {
    const char* line =
        "DESIGN CONDITIONS,1,Climate Design Data 2009 ASHRAE Handbook,,Heating,1,-3.8,-1.4,"
        "-14.3,1.2,-1.2,-11.8,1.5,-0.1,12.5,7.1,11.1,5.9,2.3,280,Cooling,7,10.9,35.1,23.8,33.6,"
        "23.6,32.5,23.3,26.2,31.3,25.6,30.7,25.1,30.1,3.9,130,24.9,20.1,27.8,24.3,19.3,27.5,"
        "23.8,18.7,27.1,85.2,31.2,83.4,30.7,81.8,30.3,654,Extremes,12.2,10.5,9.2,32.1";
    // A single January is enough to carry the header's design line.
    const WeatherReading r = ParseWeather(Epw(Rows(1999, 1, 1), line));
    ASSERT_TRUE(r.file) << r.error;
    ASSERT_TRUE(r.file->published);
    const PublishedDesign& p = *r.file->published;
    EXPECT_EQ(p.source, "Climate Design Data 2009 ASHRAE Handbook");
    EXPECT_EQ(p.db04C, 35.1);
    EXPECT_EQ(std::tie(p.dp04.dewPointC, p.dp04.humidityRatioGkg, p.dp04.mcdbC),
              std::make_tuple(24.9, 20.1, 27.8));
    EXPECT_EQ(std::tie(p.dp1.dewPointC, p.dp1.humidityRatioGkg, p.dp1.mcdbC),
              std::make_tuple(24.3, 19.3, 27.5));
    EXPECT_EQ(std::tie(p.dp2.dewPointC, p.dp2.humidityRatioGkg, p.dp2.mcdbC),
              std::make_tuple(23.8, 18.7, 27.1));
    const std::optional<DesignPoints> f = PublishedDesignPoints(*r.file);
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->published);
    // The published values are given in the handbook's units and come back converted. 35.1 °C ×
    // 9/5 + 32 = 95.18 °F; 24.9 °C gives 76.82 °F; 20.1 g/kg × 7 = 140.7 gr/lb.
    EXPECT_DOUBLE_EQ(f->db04, 95.18);
    EXPECT_DOUBLE_EQ(f->dp04.dewPoint, 76.82);
    EXPECT_DOUBLE_EQ(f->dp04.w, 140.7);
    // Chosen, they lift a part year's refusal: the year's own 0.4 % is published.
    AirHandler h;
    h.designSource = DesignSource::Published;
    // The rows are one January, a part year, yet choosing the published source raises no problem.
    EXPECT_FALSE(PartYearProblem(h, *ChosenDesignPoints(*r.file, 14.696, h)));

    const struct {
        const char* name;
        const char* line;
        const char* problem;
    } kNone[] = {
        {"none announced", "DESIGN CONDITIONS,0", ""},
        {"no cooling part", "DESIGN CONDITIONS,1,Handbook,,Heating,1,-3.8",
         "it has no Cooling part"},
        {"cut short", "DESIGN CONDITIONS,1,Handbook,,Heating,1,Cooling,7,10.9,35.1,23.8",
         "its dehumidification dew points are not all numbers"},
    };
    // With no usable published line, the file still reads, the reason is kept (empty when none was
    // announced), and a handler asking for published points gets none.
    for (const auto& c : kNone) {
        const WeatherReading n = ParseWeather(Epw(Rows(1999, 1, 1), c.line));
        ASSERT_TRUE(n.file) << c.name;
        EXPECT_FALSE(n.file->published) << c.name;
        EXPECT_EQ(n.file->publishedProblem, c.problem) << c.name;
        EXPECT_FALSE(ChosenDesignPoints(*n.file, 14.696, h)) << c.name;
    }
}

TEST(WeatherTables, AFiveMinuteLogIsItsHoursAveragedByHand) {
    // Three days of readings every 5 minutes: dry bulb and moisture.
    std::string log = "time,Tout [°F],Wout [gr/lb],other\n";
    std::string hourly = "time,Tout [°F],Wout [gr/lb]\n";
    for (int day = 1; day <= 3; ++day)
        for (int hour = 0; hour < 24; ++hour) {
            double sumT = 0, sumW = 0;
            for (int minute = 0; minute < 60; minute += 5) {
                // The dry bulb rises through the hour, so averaging it is tested, not just taking
                // its first reading.
                const double t = 70 + hour * 0.5 + minute * 0.01 + day;
                const double w = 80 + std::sin(hour + minute * 0.1) * 5;
                sumT += t;
                sumW += w;
                char line[96];
                std::snprintf(line, sizeof line, "2019-07-%02dT%02d:%02d:00,%.17g,%.17g,x\n", day,
                              hour, minute, t, w);
                log += line;
            }
            char line[96];
            // The hand-averaged table uses a space rather than a T in its times, and both forms
            // are read as the same hours.
            std::snprintf(line, sizeof line, "2019-07-%02d %02d:00,%.17g,%.17g\n", day, hour,
                          sumT / 12, sumW / 12);
            hourly += line;
        }
    ASSERT_TRUE(IsWeatherTable(log));
    const WeatherReading a = ParseWeatherTable(log, 100), b = ParseWeatherTable(hourly, 100);
    ASSERT_TRUE(a.file) << a.error;
    ASSERT_TRUE(b.file) << b.error;
    ASSERT_EQ(a.file->hours.size(), 72u);
    ASSERT_EQ(b.file->hours.size(), 72u);
    // Both tables parse to the same 72 hours, three days of 24, to within 1e-9.
    for (std::size_t i = 0; i < 72; ++i) {
        const WeatherHour &x = a.file->hours[i], &y = b.file->hours[i];
        EXPECT_EQ(std::tie(x.month, x.day, x.hour), std::tie(y.month, y.day, y.hour)) << i;
        EXPECT_NEAR(x.dryBulbC, y.dryBulbC, 1e-9) << i;
        EXPECT_NEAR(x.dewPointC, y.dewPointC, 1e-9) << i;
    }
    EXPECT_EQ(a.file->hours[0].hour, 1); // the hour starting at 00:00 ends at 1
    // The hour is named by the line of its first reading.
    EXPECT_EQ(a.file->hours[0].line, 2u);
    // A dew point read alone comes back as it went in.
    const WeatherReading dp =
        ParseWeatherTable("time,Tout [°C],DPout [°C]\n2019-07-01T00:00,25.5,19.3\n", 0);
    ASSERT_TRUE(dp.file) << dp.error;
    EXPECT_NEAR(dp.file->hours[0].dewPointC, 19.3, 1e-9);
}

TEST(WeatherTables, ATableFollowsTheFilesRules) {
    const struct {
        const char* name;
        const char* text;
        const char* error;
    } kCases[] = {
        {"no unit", "time,Tout,RHout [%]\n2019-07-01T00:00,25,50\n",
         "line 1: the column \"Tout\" needs its unit, [°C] or [°F]"},
        {"no moisture", "time,Tout [°C]\n2019-07-01T00:00,25\n",
         "line 1: a table of measured hours has the columns time, Tout [°C] (or [°F]) and one of "
         "DPout [°C], RHout [%] or Wout [g/kg] (or their °F and gr/lb)"},
        {"a reading repeated",
         "time,Tout [°C],RHout [%]\n2019-07-01T00:00,25,50\n2019-07-01T00:00,25,50\n",
         "line 3: the time repeats line 2; every reading appears once"},
        {"not a time", "time,Tout [°C],RHout [%]\n1/7/2019 00:00,25,50\n",
         "line 2: the time \"1/7/2019 00:00\" is not an ISO date and time (2019-07-01T13:00)"},
        {"two years", "time,Tout [°C],RHout [%]\n2019-07-01T00:00,25,50\n2020-07-01T00:00,25,50\n",
         "line 3: the rows run past December 31 and come round to the hour of line 2 again: the "
         "file holds more than one calendar year (2019 and 2020); --year Y runs one of them"},
    };
    for (const auto& c : kCases) {
        const WeatherReading r = ParseWeatherTable(c.text, 0);
        EXPECT_FALSE(r.file) << c.name;
        EXPECT_EQ(r.error, c.error) << c.name;
    }
    // An hour of nothing but impossible readings is skipped; a gap counted.
    const WeatherReading r = ParseWeatherTable("time,Tout [°C],RHout [%]\n"
                                               "2019-07-01T00:00,25,50\n"
                                               "2019-07-01T01:00,25,180\n"
                                               "2019-07-01T04:30,25,50\n",
                                               0);
    ASSERT_TRUE(r.file) << r.error;
    EXPECT_EQ(r.file->hours.size(), 2u);
    EXPECT_EQ(r.file->impossible.lines, std::vector<std::size_t>{3});
    EXPECT_EQ(r.file->gaps.count, 2u);
}

TEST(StationNames, AreReadOnceAsUtf8WhateverTheirBytes) {
    const struct {
        const char* bytes;
        const char* name;
        bool cp1252;
    } kCases[] = {
        {"Z\xC3\xBCrich", "Z\u00FCrich", false},                    // UTF-8 as it is
        {"Z\xFCrich", "Z\u00FCrich", true},                         // Windows-1252
        {"\x80 Quay \x96 North", "\u20AC Quay \u2013 North", true}, // its own 0x80-0x9F
        {"Plain", "Plain", false},
    };
    for (const auto& c : kCases) {
        // The LOCATION line is built here rather than taken from kHeader, so the name's bytes can
        // vary; one row is enough to read the header.
        const std::string text = std::string("LOCATION,") + c.bytes +
                                 ",XX,USA,Made-up,999999,29.95,-90.07,-6.0,3.0\nDESIGN "
                                 "CONDITIONS,0\n" +
                                 kOtherHeaderLines + Row(1999, 1, 1, 1, 5, 1);
        const WeatherReading r = ParseWeather(text);
        ASSERT_TRUE(r.file) << c.name << ": " << r.error;
        EXPECT_EQ(r.file->name, c.name);
        EXPECT_EQ(r.file->nameWasCp1252, c.cp1252) << c.name;
    }
}

} // namespace
} // namespace kestrix::analysis
