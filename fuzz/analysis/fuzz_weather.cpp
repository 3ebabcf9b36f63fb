// The weather-file readers on arbitrary bytes: no crash, no hang; a file is
// either read, with every hour inside its ranges and finite, lines rising,
// the skipped hours counted and its span covering them all, or refused with
// a reason. Seeds: an EPW file of each layout (35 and 32 fields, one with a
// missing hour, one with a byte-order mark and CR LF lines) and a TMY3 file.
#include "WeatherFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kestrix::analysis;
    const WeatherReading r =
        ParseWeather(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!r.file) {
        if (r.error.empty())
            std::abort();
        return 0;
    }
    if (!r.error.empty() || r.file->hours.empty() || !std::isfinite(r.file->elevationM))
        std::abort();
    std::size_t lastLine = 0;
    for (const WeatherHour& h : r.file->hours) {
        if (h.line <= lastLine || h.month < 1 || h.month > 12 || h.day < 1 || h.day > 31 ||
            h.hour < 1 || h.hour > 24 || !std::isfinite(h.dryBulbC) || !std::isfinite(h.dewPointC))
            std::abort();
        lastLine = h.line;
    }
    const WeatherFile& f = *r.file;
    if (f.skippedLines.size() > std::min(f.skippedHours, WeatherFile::kSkippedListed) ||
        f.skippedRows.size() != f.skippedHours ||
        f.Span().rows != f.hours.size() + f.skippedHours || f.Span().Text().empty())
        std::abort();
    return 0;
}
