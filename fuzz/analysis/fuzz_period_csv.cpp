// The period file reader on arbitrary bytes: no crash, no hang, and every row
// it hands out holds finite values, a non-negative duration and a line number
// that never goes back; a refused file always says why.
#include "PeriodCsv.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kestrix::analysis;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    const InputValues defaults = {50, 51.8, 75, 65, 600, 600, 0};
    PeriodCsvReader reader(in, defaults);
    PeriodRow row;
    std::string reason;
    std::size_t lastLine = 0;
    for (;;) {
        const PeriodCsvReader::Result r = reader.Next(row, reason);
        if (r == PeriodCsvReader::Result::End)
            break;
        if (row.line <= lastLine)
            std::abort();
        lastLine = row.line;
        if (r == PeriodCsvReader::Result::BadRow) {
            if (reason.empty())
                std::abort();
            continue;
        }
        if (!std::isfinite(row.hours) || row.hours < 0)
            std::abort();
        for (double v : row.values)
            if (!std::isfinite(v))
                std::abort();
    }
    if (reader.Error() && reader.Error()->empty())
        std::abort();
    return 0;
}
