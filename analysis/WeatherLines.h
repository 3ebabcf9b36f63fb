// The summary lines of a weather year as the outputs build them: a label, a
// value as text in the user's number format, its unit and the number behind
// it; and the peak coil load in the units in force.
#pragma once

#include "NumberFormat.h"
#include "Units.h"
#include "WeatherOutput.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace kestrix::analysis {

// Lines in the order added; a number that is not finite reads "none".
class WeatherLineList {
public:
    explicit WeatherLineList(const Separators& sep) : sep_(sep) {}

    void Text(const std::string& label, const std::string& value) {
        out_.push_back({label, value, "", std::nan(""), "General"});
    }
    void Number(const std::string& label, double v, const char* pattern, const std::string& unit) {
        if (!std::isfinite(v)) {
            Text(label, "none");
            return;
        }
        out_.push_back({label, FormatNumber(v, pattern, sep_), unit, v, pattern});
    }
    // A value that may be missing: the number, else the text none says.
    void Maybe(const std::string& label, const std::optional<double>& v, const char* pattern,
               const std::string& unit, const std::string& none) {
        if (v)
            Number(label, *v, pattern, unit);
        else
            Text(label, none);
    }
    std::vector<WeatherLine> Take() { return std::move(out_); }

protected:
    const Separators& sep_;

private:
    std::vector<WeatherLine> out_;
};

// A peak coil load in tons (inch-pound) or kW (SI).
inline double PeakCoil(double btuh, bool si) {
    const double tons = btuh / WeatherSummary::kBtuhPerTon;
    return si ? tons * kKwPerTon : tons;
}
inline const char* PeakCoilUnit(bool si) {
    return si ? "kW" : "tons";
}

} // namespace kestrix::analysis
