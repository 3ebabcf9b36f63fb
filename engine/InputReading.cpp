// The input fields' checks on a typed number.
#include "InputReading.h"

#include "Texts.h"
#include "Units.h"

#include <cctype>
#include <cmath>

namespace kestrix {

namespace {

// The elevations the pressure formula is used for: from below the lowest dry
// land to above the highest towns. Far outside, the quadratic gives pressures
// that are zero, negative or below the vapour pressure of the inputs.
constexpr double kElevMinFt = -2000, kElevMaxFt = 20000;
constexpr double kElevMinM = -610, kElevMaxM = 6096;
constexpr double kAbsoluteZeroF = -459.67;

// A field's caption at the start of a message: "Off-coil air temperature".
std::string SentenceStart(const char* caption) {
    std::string text = caption;
    if (!text.empty())
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

InputReading Refused(const InputField& field, const char* problem) {
    return {0, SentenceStart(field.caption) + problem};
}

} // namespace

InputReading ReadInputNumber(const InputField& field, std::optional<double> typed, bool si,
                             double actualRatio) {
    switch (field.kind) {
    case InputKind::Temperature:
    case InputKind::Moisture: {
        const bool temperature = field.kind == InputKind::Temperature;
        if (!typed)
            return Refused(field, text::kMustBeNumber);
        const double v = !si ? *typed : temperature ? CelsiusToF(*typed) : GkgToGrlb(*typed);
        if (!std::isfinite(v))
            return Refused(field, text::kMustBeNumber);
        if (temperature && !(v > kAbsoluteZeroF))
            return Refused(field, text::kMustBeAboveAbsoluteZero);
        if (!temperature && v < 0)
            return Refused(field, text::kMustNotBeNegative);
        return {v, {}};
    }
    case InputKind::Volume: {
        // A volume typed in actual units goes back to standard at the state
        // the display showed it for.
        const double v = typed ? (si ? M3hToScfm(*typed) : *typed) / actualRatio : 0;
        if (!typed || !std::isfinite(v) || !(v > 0))
            return Refused(field, text::kMustBePositive);
        return {v, {}};
    }
    case InputKind::Elevation: {
        const bool inRange = typed && (si ? (*typed >= kElevMinM && *typed <= kElevMaxM)
                                          : (*typed >= kElevMinFt && *typed <= kElevMaxFt));
        if (!inRange)
            return {0, si ? text::kElevationRangeSi : text::kElevationRangeIp};
        return {si ? MetresToFt(*typed) : *typed, {}};
    }
    }
    return {0, {}};
}

} // namespace kestrix
