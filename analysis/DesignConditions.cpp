// The EPW's DESIGN CONDITIONS line.
#include "DesignConditions.h"

#include "CsvText.h"

#include <common/NumberText.h>

#include <cmath>
#include <vector>

namespace kestrix::analysis {

namespace {

// Where each value lies after the field "Cooling".
constexpr std::size_t kDb04 = 3;
// Offsets from the "Cooling" field: month at 1, range at 2, so the 0.4 % dry bulb is at 3; each
// dew point has its humidity ratio at +1 and mean coincident dry bulb at +2.
constexpr std::size_t kDp04 = 17, kDp1 = 20, kDp2 = 23; // each DP, HR, MCDB

} // namespace

DesignConditionsReading ParseDesignConditions(std::string_view line) {
    DesignConditionsReading r;
    const std::vector<std::string_view> f = PlainFields(line);
    // The count is the second field; a missing or unreadable count, or one below 1, returns no
    // design and no problem.
    const std::optional<double> count =
        f.size() > 1 ? common::ParseNumberText(f[1], ".", "") : std::nullopt;
    if (!count || *count < 1)
        return r; // "DESIGN CONDITIONS,0": none published
    std::size_t cooling = 0;
    // The first field from the third on that is exactly "Cooling", case included, marks the
    // cooling part.
    for (std::size_t i = 2; i < f.size() && !cooling; ++i)
        if (f[i] == "Cooling")
            cooling = i;
    if (!cooling) {
        r.problem = "it has no Cooling part";
        return r;
    }
    // A value past the line's end, unreadable, not finite or outside -100 to 100 counts as
    // missing.
    const auto value = [&](std::size_t offset) -> std::optional<double> {
        if (cooling + offset >= f.size())
            return std::nullopt;
        const std::optional<double> v = common::ParseNumberText(f[cooling + offset], ".", "");
        if (!v || !std::isfinite(*v) || *v < -100 || *v > 100)
            return std::nullopt;
        return v;
    };
    PublishedDesign d;
    d.source = std::string(f.size() > 2 ? f[2] : "");
    const std::optional<double> db04 = value(kDb04);
    if (!db04) {
        r.problem = "its cooling 0.4 % dry bulb is not a temperature";
        return r;
    }
    d.db04C = *db04;
    for (const auto& [offset, point] :
         {std::pair{kDp04, &d.dp04}, std::pair{kDp1, &d.dp1}, std::pair{kDp2, &d.dp2}}) {
        const std::optional<double> dp = value(offset), hr = value(offset + 1),
                                    mcdb = value(offset + 2);
        // Any missing value or a negative humidity ratio ends the reading with no design, even
        // when earlier points were read.
        if (!dp || !hr || !mcdb || *hr < 0) {
            r.problem = "its dehumidification dew points are not all numbers";
            return r;
        }
        *point = {*dp, *hr, *mcdb};
    }
    r.design = d;
    return r;
}

} // namespace kestrix::analysis
