// Opening a project record into the window logic; see ProjectLoad.h.
#include "ProjectLoad.h"

#include "RotorForm.h"
#include "Texts.h"

#include <common/NumberText.h>

#include <cmath>

namespace kestrix {

namespace {

// What a project may hold, in inch-pound units. Temperatures, moistures and
// volumes beyond these are no air a rotor treats and would fill the fields
// with hundreds of digits; the elevations are those a typed field takes.
struct ValueRange {
    const char* unit;
    double low;
    bool lowIncluded;
    double high;
    const char* rangeText;
};

constexpr ValueRange kTemperature{" °F", -459.67, false, 1000,
                                  "above absolute zero and at most 1,000 °F"};
constexpr ValueRange kMoisture{" gr/lb", 0, true, 7000, "between 0 and 7,000 gr/lb"};
constexpr ValueRange kVolume{" scfm", 0, false, 10'000'000,
                             "greater than zero and at most 10,000,000 scfm"};
constexpr ValueRange kElevation{" ft", -2000, true, 20000, "between -2,000 and 20,000 ft"};

std::optional<std::string> Check(double value, const char* field, const ValueRange& range) {
    const bool aboveLow = range.lowIncluded ? value >= range.low : value > range.low;
    if (std::isfinite(value) && aboveLow && value <= range.high)
        return std::nullopt;
    const std::string shown =
        std::isfinite(value) ? common::PlainNumberText(value) + range.unit : "not a number";
    return std::string(text::kProjectValue1) + field + text::kProjectValue2 + shown +
           text::kProjectValue3 + range.rangeText + text::kProjectValue4;
}

} // namespace

std::optional<std::string> ProjectValueProblem(const ProjectRecord& r) {
    const struct {
        double value;
        const char* field;
        const ValueRange& range;
    } checks[] = {
        {r.Vsa, "supply air volume", kVolume},
        {r.Toa, "off-coil air temperature", kTemperature},
        {r.Woa, "off-coil air moisture", kMoisture},
        {r.Vra, "return/mixed air volume", kVolume},
        {r.Tra, "return/mixed air temperature", kTemperature},
        {r.Wra, "return/mixed air moisture", kMoisture},
        {r.Elev, "elevation", kElevation},
    };
    for (const auto& check : checks) {
        if (auto problem = Check(check.value, check.field, check.range))
            return problem;
    }
    return std::nullopt;
}

std::optional<std::string> LoadProjectIntoForm(RotorForm& form, const ProjectRecord& record) {
    if (auto problem = ProjectValueProblem(record))
        return problem;
    form.StoreProject(record);
    return std::nullopt;
}

} // namespace kestrix
