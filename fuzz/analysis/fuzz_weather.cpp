// The weather-file readers on arbitrary bytes: no crash, no hang; a file is
// either read, with every hour inside its ranges, finite and of air that can
// be, each hour once and lines rising, the skipped and missing hours counted
// and its span covering them all, or refused with a reason. The first byte
// picks how the rest is read: with or without a year asked for, an
// elevation for a table, an archive's member named. Seeds: an EPW file of
// each layout (35 and 32 fields, one with a missing hour, one with a
// byte-order mark and CR LF lines, one with its DESIGN CONDITIONS), two
// years of a few hours, a TMY3 file, a station's ZIP archive (the EPW beside
// its STAT and DDY) and a table of 5-minute readings.
#include "WeatherFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <tuple>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kestrix::analysis;
    if (size == 0)
        return 0;
    WeatherReadOptions options;
    const std::uint8_t how = data[0];
    if (how & 1)
        options.year = 1999;
    if (how & 2)
        options.elevationM = 150;
    if (how & 4)
        options.member = "site.epw";
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const WeatherReading r = ParseWeatherBytes(bytes, options);
    if (!r.file) {
        if (r.error.empty())
            std::abort();
        return 0;
    }
    if (!r.error.empty() || r.file->hours.empty() || !std::isfinite(r.file->elevationM))
        std::abort();
    const WeatherHour* last = nullptr;
    for (const WeatherHour& h : r.file->hours) {
        if (h.month < 1 || h.month > 12 || h.day < 1 || h.day > DaysInMonth(h.month) ||
            h.hour < 1 || h.hour > 24 || !std::isfinite(h.dryBulbC) ||
            !std::isfinite(h.dewPointC) || !PossibleAir(h.dryBulbC, h.dewPointC))
            std::abort();
        if (last &&
            (h.line <= last->line || std::tie(h.year, h.month, h.day, h.hour) ==
                                         std::tie(last->year, last->month, last->day, last->hour)))
            std::abort();
        if (options.year && h.year != *options.year)
            std::abort();
        last = &h;
    }
    const WeatherFile& f = *r.file;
    if (f.skippedLines.size() > std::min(f.skippedHours, WeatherFile::kSkippedListed) ||
        f.skippedRows.size() != f.skippedHours || f.impossible.count > f.skippedHours ||
        f.Span().rows != f.hours.size() + f.skippedHours + f.gaps.count ||
        f.Span().Text().empty() || !(f.SkippedShare() >= 0 && f.SkippedShare() < 1))
        std::abort();
    if (f.published && !std::isfinite(f.published->db04C))
        std::abort();
    return 0;
}
