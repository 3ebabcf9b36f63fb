// The value range a plot axis shows for its data. Plain C++, shared by the
// plots of the analysis windows.
#pragma once

#include <algorithm>
#include <cmath>

namespace kestrix::ui {

struct PlotRange {
    double min;
    double max;
};

// The range from lo to hi, padded when the data are flat (lo == hi) so that a
// constant shows as a line inside the plot and the axis has ticks: 5 % of
// the value either side, at least 1. Without finite data, 0 to 1.
inline PlotRange PaddedRange(double lo, double hi) {
    if (!std::isfinite(lo) || !std::isfinite(hi) || lo > hi)
        return {0.0, 1.0};
    const double scale = std::max({1.0, std::fabs(lo), std::fabs(hi)});
    if (hi - lo > 1e-9 * scale)
        return {lo, hi};
    const double pad = std::max(1.0, 0.05 * std::fabs(lo));
    return {lo - pad, hi + pad};
}

// Widens [lo, hi] to take in value; a non-finite value is left out.
inline void Extend(double& lo, double& hi, double value) {
    if (!std::isfinite(value))
        return;
    lo = std::min(lo, value);
    hi = std::max(hi, value);
}

} // namespace kestrix::ui
