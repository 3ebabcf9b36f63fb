// What a year's saving is worth to the owner: each model's first cost (its
// price, the installation and, with a bypass damper, the damper), the demand
// charge saved on the months' peaks, the chiller credit of a lower peak coil
// load (a penalty when the rotor raises it), and the life-cycle cost in
// constant money with end-of-year amounts: net present value, savings-to-
// investment ratio, simple and discounted payback.
//
// For year t = 1 ... N the net is n_t = S·(1+e)^(t−1) − M, S the yearly
// saving (cost saved + demand saved), M the maintenance; C₀ the first cost
// after the chiller credit:
//   NPV = −C₀ + Σ n_t/(1+r)^t;   SIR = Σ n_t/(1+r)^t ÷ C₀ (none when C₀ ≤ 0);
//   simple payback C₀ ÷ (S − M) (none when S − M ≤ 0);
//   discounted payback: the year the running sum of n_t/(1+r)^t first reaches
//   C₀, interpolated within that year (none beyond N); C₀ ≤ 0 pays back at 0.
#pragma once

#include "WeatherSettingKeys.h"

#include <optional>
#include <string>

namespace kestrix::analysis {

struct AirHandler;
struct WeatherSummary;

// The command's option and the Python argument of a decision's setting, as
// the settings table names them (SettingOption, SettingArgument).
const char* DecisionOption(Setting setting);
std::string DecisionArgument(Setting setting);

// Money in the currency in force; rates as fractions per year.
struct EconomicSettings {
    double installCost = 0;             // added to every model's price
    double damperCost = 0;              // added with a bypass damper only
    std::optional<double> demandCharge; // per kW of peak demand per month
    std::optional<double> chillerCost;  // per ton of peak coil load
    double lifeYears = 15;              // N, whole years
    double maintenance = 0;             // M, per year
    double discount = 0.03;             // r
    double escalation = 0;              // e, of the energy price per year

    // The first setting out of its range in the settings table (money below
    // 0, a rate at or below −1, ...) or a life that is not a whole number of
    // years; or none.
    std::optional<SettingProblem> Problem() const;
};

// The life-cycle results of a first cost C₀ (after any credit) and a yearly
// saving S under the settings.
struct LifeCycle {
    double npv = 0;
    std::optional<double> sir;
    std::optional<double> simplePaybackYears;
    std::optional<double> discountedPaybackYears;
    bool paysBack = false; // the discounted payback lies within the life
};
LifeCycle LifeCycleOf(double firstCostAfterCredit, double yearlySaving,
                      const EconomicSettings& settings);

// A year's economics for one model. Results are none without a first cost,
// without a price (no yearly saving), or for a file that is not a whole year.
struct Economics {
    std::optional<double> modelCost; // the price list's, else --first-cost
    double installCost = 0;
    double damperCost = 0;               // 0 without a bypass damper
    std::optional<double> firstCost;     // the sum before the credit; none without a model cost
    std::optional<double> chillerCredit; // with a chiller cost
    std::optional<double> firstCostAfterCredit; // C₀
    EconomicSettings settings;
    std::optional<double> yearlySaving; // S
    std::optional<double> simplePaybackYears, discountedPaybackYears, npv, sir;
    std::optional<bool> paysBack;
    bool Results() const { return npv.has_value(); }
};

// A model's price: the price list's row, else the first cost given for every
// model, else none.
std::optional<double> ModelCost(const AirHandler& settings, const std::string& model);
// The sum of the model's price, the installation and (with a damper) the
// damper; none without a price.
std::optional<double> FirstCostOf(const AirHandler& settings, const std::string& model);

// Σ over the months of the demand charge × (the coil alone's peak kW − the
// system's); none without a demand charge.
std::optional<double> DemandSaved(const WeatherSummary& s);
// S: the cost saved and the demand saved; none without a price.
std::optional<double> YearlySaving(const WeatherSummary& s);
// The peak coil load with the rotor lies strictly above the coil alone's.
bool PeakRaised(const WeatherSummary& s);
Economics YearEconomics(const WeatherSummary& s);

} // namespace kestrix::analysis
