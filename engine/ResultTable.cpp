// The table of results and the functions that read it.
#include "ResultTable.h"

#include "StreamVolume.h"
#include "Texts.h"
#include "Units.h"

namespace kestrix {

namespace {

// The exact factor from square feet to square metres, since one foot is 0.3048 m. For example, a
// 10 ft² face area is shown as 0.929 m².
constexpr double kSquareMetresPerSquareFoot = 0.09290304;

} // namespace

const ResultInfo& Info(Result r) {
    // The static_assert in the header makes row i hold the Result whose value is i, so this
    // indexes the table directly without searching.
    return kResults[ResultIndex(r)];
}

const ResultInfo* FindResult(std::string_view key) {
    // Searches in table order for an exact, case-sensitive key match. The pointer returned points
    // into the static table and stays valid for the program's whole run.
    for (const ResultInfo& info : kResults)
        if (key == info.key)
            return &info;
    return nullptr;
}

const char* UnitText(Quantity quantity, bool si, bool acfm) {
    switch (quantity) {
    case Quantity::Temperature:
        return si ? text::kDegC : text::kDegF;
    case Quantity::Moisture:
        return si ? text::kGkg : text::kGrlb;
    case Quantity::Volume:
        // Only volumes depend on acfm: actual or standard units, in either system.
        return si ? (acfm ? text::kAcmh : text::kScmh) : (acfm ? text::kAcfm : text::kScfm);
    case Quantity::Velocity:
        return si ? text::kAms : text::kAfpm;
    case Quantity::Pressure:
        return si ? text::kPa : text::kInWc;
    case Quantity::Heat:
        return si ? text::kW : text::kBtuh;
    case Quantity::MoistureRate:
        return si ? text::kKgH2oH : text::kLbH2oH;
    case Quantity::Condensate:
        // Condensate keeps lb/h and depth keeps mm whatever the unit system.
        return text::kLbh;
    case Quantity::Depth:
        return text::kMm;
    case Quantity::Area:
        return si ? text::kSquareMetres : text::kSquareFeet;
    case Quantity::Flag:
        return "";
    }
    // Reached only by a value outside the enumerators.
    return "";
}

double InUnits(Quantity quantity, double v, bool si) {
    // Table values are inch-pound, so the IP display needs no conversion.
    if (!si)
        return v;
    switch (quantity) {
    case Quantity::Temperature:
        return FToCelsius(v);
    case Quantity::Moisture:
        return GrlbToGkg(v);
    case Quantity::Velocity:
        return FpmToMs(v);
    case Quantity::Pressure:
        return InWcToPa(v);
    case Quantity::Heat:
        return BtuhToW(v);
    case Quantity::MoistureRate:
        return LbhToKgh(v);
    case Quantity::Area:
        return v * kSquareMetresPerSquareFoot;
    case Quantity::Volume: // at a stream's state: ShownResultValue
    case Quantity::Condensate:
    case Quantity::Depth:
    case Quantity::Flag:
        return v;
    }
    return v;
}

double ResultValue(const DesignCase& c, Result r) {
    const ResultInfo& info = Info(r);
    // Frost and Depth rows leave member null and hold an int16 count, which is widened to double
    // here.
    return info.member ? c.*info.member : c.*info.count;
}

double ShownResultValue(const DesignCase& c, Result r, bool si) {
    const ResultInfo& info = Info(r);
    const double v = ResultValue(c, r);
    if (info.quantity == Quantity::Volume)
        return ShownVolume(c, v, c.*info.streamT, c.*info.streamW, si);
    return InUnits(info.quantity, v, si);
}

std::string ResultText(const DesignCase& c, Result r, const Separators& separators, bool si) {
    const ResultInfo& info = Info(r);
    return FormatNumber(ShownResultValue(c, r, si), si ? info.si.pattern : info.ip.pattern,
                        separators);
}

std::string SpreadsheetFormat(std::string_view pattern) {
    const common::detail::PatternShape shape = common::detail::ParsePattern(pattern);
    std::string format = shape.grouping ? "#,##0" : "0";
    if (shape.decimals > 0)
        format += "." + std::string(static_cast<std::size_t>(shape.decimals), '0');
    return format;
}

} // namespace kestrix
