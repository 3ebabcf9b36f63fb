// The year's economics over its totals.
#include "WeatherEconomics.h"

#include "WeatherSettings.h"
#include "WeatherYear.h"

#include <common/NumberText.h>

#include <algorithm>
#include <cmath>

namespace kestrix::analysis {

const char* DecisionOption(Setting setting) {
    return SettingOption(setting);
}

std::string DecisionArgument(Setting setting) {
    return SettingArgument(setting);
}

// The settings table reads a whole air handler, so one is built with defaults, and only the
// Purchase rows are checked. The first problem in table order is returned.
std::optional<SettingProblem> EconomicSettings::Problem() const {
    // The table's rows read an air handler's settings: these economics in
    // one with the rest at their defaults.
    AirHandler settings;
    settings.economics = *this;
    for (const SettingRow& row : SettingRows())
        if (row.group == SettingGroup::Purchase)
            if (std::optional<SettingProblem> problem = SettingRowProblem(row, settings))
                return problem;
    // The life-cycle sums run over whole years.
    if (lifeYears != std::floor(lifeYears)) {
        const SettingRange& years = FindSettingRow(Setting::Life)->range;
        return SettingProblem{Setting::Life, "must be a whole number of years from " +
                                                 common::PlainNumberText(years.min) + " to " +
                                                 common::PlainNumberText(years.max)};
    }
    return std::nullopt;
}

// Sums each year's discounted net saving over the life. For example, with c0 1000, s 300, no
// maintenance, discount or escalation, and a 5-year life, the sum reaches 900 after year 3 and
// 1200 after year 4. That gives a discounted payback of 3 + 100/300 ≈ 3.33, an NPV of 500, a ratio
// of 1.5 and a simple payback of 3.33.
LifeCycle LifeCycleOf(double c0, double s, const EconomicSettings& e) {
    LifeCycle out;
    double present = 0;     // Σ n_t/(1+r)^t so far
    double growth = 1;      // (1+e)^(t−1)
    double discounting = 1; // (1+r)^t
    std::optional<double> discounted;
    for (int t = 1; t <= e.lifeYears; ++t) {
        discounting *= 1 + e.discount;
        // Growth is applied after this line, so year 1 has no escalation.
        const double net = s * growth - e.maintenance;
        growth *= 1 + e.escalation;
        const double year = net / discounting;
        const double before = present;
        present += year;
        // The payback is set only once: in the first year the sum reaches c0, interpolated
        // linearly within that year.
        if (!discounted && c0 > 0 && present >= c0)
            discounted = (t - 1) + (c0 - before) / year;
    }
    out.npv = present - c0;
    // With no cost to recover (c0 ≤ 0), the payback is immediate and no ratio is given. The simple
    // payback is still given only when the net saving is positive.
    if (c0 > 0) {
        out.sir = present / c0;
        out.discountedPaybackYears = discounted;
        if (s - e.maintenance > 0)
            out.simplePaybackYears = c0 / (s - e.maintenance);
    } else {
        out.discountedPaybackYears = 0;
        if (s - e.maintenance > 0)
            out.simplePaybackYears = 0;
    }
    out.paysBack = out.discountedPaybackYears.has_value();
    return out;
}

// The model's listed price comes first; the air handler's single first cost is the fallback.
std::optional<double> ModelCost(const AirHandler& h, const std::string& model) {
    if (const auto cost = h.prices.Cost(model))
        return cost;
    return h.firstCost;
}

std::optional<double> FirstCostOf(const AirHandler& h, const std::string& model) {
    const std::optional<double> cost = ModelCost(h, model);
    if (!cost)
        return std::nullopt;
    // The damper cost is added only with the damper bypass.
    return *cost + h.economics.installCost +
           (h.bypass == Bypass::Damper ? h.economics.damperCost : 0.0);
}

std::optional<double> DemandSaved(const WeatherSummary& s) {
    const std::optional<double> charge = s.settings.economics.demandCharge;
    if (!charge)
        return std::nullopt;
    double saved = 0;
    // Each month's demand charge is saved on its own peak difference. For example, a charge of 10
    // on 5 kW saved in each of 12 months gives 600. A month whose peak rises takes away from the
    // total.
    for (const WeatherTotals& m : s.months)
        saved += *charge * (m.peakKwOnly - m.peakKwRotor);
    return saved;
}

std::optional<double> YearlySaving(const WeatherSummary& s) {
    const std::optional<double> cost = s.total.CostSaved(s.settings);
    if (!cost)
        return std::nullopt;
    // Without a cost saving there is no yearly saving. Without a demand charge, the saving is the
    // cost saving alone.
    return *cost + DemandSaved(s).value_or(0);
}

bool PeakRaised(const WeatherSummary& s) {
    return s.peakCoilRotorBtuh > s.peakCoilOnlyBtuh;
}

Economics YearEconomics(const WeatherSummary& s) {
    const AirHandler& h = s.settings;
    Economics out;
    out.settings = h.economics;
    out.modelCost = ModelCost(h, s.model);
    out.installCost = h.economics.installCost;
    out.damperCost = h.bypass == Bypass::Damper ? h.economics.damperCost : 0;
    out.firstCost = FirstCostOf(h, s.model);
    // The credit is the chiller cost per ton times the tons of peak coil load removed. It goes
    // negative when the rotor raises the peak, which adds to the first cost after credit.
    if (h.economics.chillerCost)
        out.chillerCredit = *h.economics.chillerCost * (s.peakCoilOnlyBtuh - s.peakCoilRotorBtuh) /
                            WeatherSummary::kBtuhPerTon;
    if (out.firstCost)
        out.firstCostAfterCredit = *out.firstCost - out.chillerCredit.value_or(0);
    // A partial year keeps the costs but gets no life-cycle results.
    if (!s.WholeYear())
        return out;
    out.yearlySaving = YearlySaving(s);
    if (!out.yearlySaving || !out.firstCostAfterCredit)
        return out;
    const LifeCycle l = LifeCycleOf(*out.firstCostAfterCredit, *out.yearlySaving, h.economics);
    out.npv = l.npv;
    out.sir = l.sir;
    out.simplePaybackYears = l.simplePaybackYears;
    out.discountedPaybackYears = l.discountedPaybackYears;
    out.paysBack = l.paysBack;
    return out;
}

} // namespace kestrix::analysis
