/*
 * Holds the one table of the air handler's settings and the functions that read and write settings
 * through it. Each row ties a Setting key to its captions, its command option, its Python argument
 * and a pair of accessors. Numeric rows use get and set on a double, and the other rows use
 * getText and setText, which refuse bad text with a message. Lookups by key, option or argument
 * scan the table in order, and the unit, caption, default, range-words, parsing and --help
 * functions all start from a found row. Numbers leave through ShownSetting and come back through
 * StoredSetting, so only temperatures and loads change between SI and inch-pound display.
 */
#include "WeatherSettings.h"

#include "DisplayTexts.h"
#include "Texts.h"
#include "Units.h"

#include <common/NumberText.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace kestrix::analysis {

namespace {

// For plain double members, Get always has a value and Set ignores an empty value, so such a
// member cannot be cleared through the table.
template <double AirHandler::*Member> std::optional<double> Get(const AirHandler& h) {
    return h.*Member;
}
template <double AirHandler::*Member> void Set(AirHandler& h, std::optional<double> v) {
    if (v)
        h.*Member = *v;
}
// For optional members both directions carry emptiness: an empty value clears the member, which is
// how such a setting goes back to none.
template <std::optional<double> AirHandler::*Member>
std::optional<double> GetOptional(const AirHandler& h) {
    return h.*Member;
}
template <std::optional<double> AirHandler::*Member>
void SetOptional(AirHandler& h, std::optional<double> v) {
    h.*Member = v;
}

// Adapts the member function to the free-function shape that the table's text accessors take.
std::string ScheduleText(const AirHandler& h) {
    return h.ScheduleText();
}

// "H1-H2", whole hours: H1 from 0 to 23, H2 from 0 to 24, not equal.
std::optional<std::string> SetSchedule(AirHandler& h, std::string_view text) {
    // The dash is searched from index 1, so a leading dash is never the separator: "-5-6" splits
    // at index 2, and "-5" then fails the digit check.
    const std::size_t dash = text.find('-', 1);
    const auto whole = [](std::string_view t, int max) -> std::optional<int> {
        // Digits only: 1.5 is no hour of the clock, and 25 none of the day.
        if (t.empty() || t.size() > 2 ||
            !std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::nullopt;
        // std::stoi cannot fail or overflow here because the text is one or two digits; "07" reads
        // as 7, while "007" and "7.0" are refused by the size and digit checks.
        const int v = std::stoi(std::string(t));
        if (v > max)
            return std::nullopt;
        return v;
    };
    const std::optional<int> a =
        dash == std::string_view::npos ? std::nullopt : whole(text.substr(0, dash), 23);
    const std::optional<int> b =
        dash == std::string_view::npos ? std::nullopt : whole(text.substr(dash + 1), 24);
    // Equal hours, such as 8-8, are refused, but a start above the end is accepted: "22-6" stores
    // start 22 and end 6, while "24-6" is refused because H1 stops at 23.
    if (!a || !b || *a == *b)
        return "must be H1-H2 with whole hours, H1 from 0 to 23 and H2 from 0 to 24, not equal "
               "(22-6 runs overnight), not '" +
               std::string(text) + "'";
    // Only the hours change here; the days it runs are set through their own row.
    h.scheduleStart = *a;
    h.scheduleEnd = *b;
    return std::nullopt;
}

std::string CurrencyText(const AirHandler& h) {
    return h.currency;
}

// Takes any text, the empty one included; this setter never refuses.
std::optional<std::string> SetCurrency(AirHandler& h, std::string_view text) {
    h.currency = std::string(text);
    return std::nullopt;
}

// A choice of named words held as an enum member: its name, and the member
// set from a name, refused in the choice's words otherwise.
template <class E, E AirHandler::*Member, const char* (*Name)(E)>
std::string ChoiceText(const AirHandler& h) {
    // Shows the enum member as the word Name gives for it.
    return Name(h.*Member);
}
template <class E, E AirHandler::*Member, std::optional<E> (*FromName)(std::string_view),
          const char* Words>
std::optional<std::string> SetChoice(AirHandler& h, std::string_view text) {
    // An unknown word leaves the member as it was and returns, for example, "must be recovered or
    // new, not 'gas'"; ReadSettingText puts the option in front.
    const std::optional<E> value = FromName(text);
    if (!value)
        return "must be " + std::string(Words) + ", not '" + std::string(text) + "'";
    h.*Member = *value;
    return std::nullopt;
}

// Named arrays rather than literals, because a string literal cannot be a template argument while
// the address of a constexpr array at namespace scope can.
constexpr char kReheatWords[] = "recovered or new";
constexpr char kDaysWords[] = "all or weekdays";
constexpr char kBypassWords[] = "damper or none";

// The purchase decision's members.
template <double EconomicSettings::*Member> std::optional<double> GetMoney(const AirHandler& h) {
    // These work like Get and Set, one level down in the purchase decision's economics.
    return h.economics.*Member;
}
template <double EconomicSettings::*Member> void SetMoney(AirHandler& h, std::optional<double> v) {
    if (v)
        h.economics.*Member = *v;
}
template <std::optional<double> EconomicSettings::*Member>
std::optional<double> GetOptionalMoney(const AirHandler& h) {
    return h.economics.*Member;
}
template <std::optional<double> EconomicSettings::*Member>
void SetOptionalMoney(AirHandler& h, std::optional<double> v) {
    h.economics.*Member = v;
}

// The weekday given, or "" for the file's (or Sunday).
std::string FirstDayText(const AirHandler& h) {
    // A day that was given shows as WeekdayName's word for it; with none given, the text is empty.
    return h.firstDay ? WeekdayName(*h.firstDay) : "";
}

std::optional<std::string> SetFirstDay(AirHandler& h, std::string_view text) {
    // The empty text is the one way to clear the day; any other text must be a weekday word, or
    // the member is left as it was.
    if (text.empty()) {
        h.firstDay.reset();
        return std::nullopt;
    }
    const auto day = WeekdayFromName(text);
    if (!day)
        return "must be mon, tue, wed, thu, fri, sat or sun, not '" + std::string(text) + "'";
    h.firstDay = *day;
    return std::nullopt;
}

using Q = SettingQuantity;
using G = SettingGroup;

// The rows. Keep the order: it is the JSON's, the --help's and, within each
// group, the window's.
const std::array kRows = {
    SettingRow{Setting::OutdoorFraction,
               Q::Fraction,
               "Outdoor-air fraction",
               nullptr,
               "--oa",
               "oa",
               "oa",
               "WeatherOutdoorFraction",
               "txtOutdoorFraction",
               "outdoor-air fraction",
               G::Room,
               {0, 1, false, true},
               2,
               "0.00",
               false,
               "",
               Get<&AirHandler::outdoorFraction>,
               Set<&AirHandler::outdoorFraction>,
               nullptr,
               nullptr,
               nullptr},
    SettingRow{Setting::RoomDb,
               Q::Temperature,
               "Room dry bulb",
               nullptr,
               "--room-db",
               "room_db",
               "room_db",
               "WeatherRoomDbF",
               "txtRoomDb",
               "room dry bulb",
               G::Room,
               {50, 100, true, true},
               1,
               "##0.0",
               false,
               "",
               Get<&AirHandler::roomDb>,
               Set<&AirHandler::roomDb>,
               nullptr,
               nullptr,
               nullptr},
    SettingRow{Setting::RoomRh,
               Q::Percent,
               "Room humidity limit",
               nullptr,
               "--room-rh",
               "room_rh",
               "room_rh",
               "WeatherRoomRhLimit",
               "txtRoomRh",
               "room humidity limit",
               G::Room,
               {0, 100, false, false},
               1,
               "##0.0",
               false,
               "",
               Get<&AirHandler::roomRh>,
               Set<&AirHandler::roomRh>,
               nullptr,
               nullptr,
               nullptr},
    SettingRow{Setting::RoomSensible,
               Q::Load,
               "Design room sensible load",
               "Design room sensible load (Q_sd)",
               "--room-sensible",
               "room_sensible",
               "room_sensible",
               "WeatherRoomSensibleBtuh",
               "txtRoomSensible",
               "design room sensible load (default: the volume sized for a 55 °F supply, "
               "0.24 × mass flow × (room dry bulb − 55 °F))",
               G::Room,
               {0, 1e9, true, true},
               0,
               "#,##0",
               true,
               "from volume",
               GetOptional<&AirHandler::roomSensibleBtuh>,
               SetOptional<&AirHandler::roomSensibleBtuh>,
               nullptr,
               nullptr,
               nullptr},
    SettingRow{Setting::InternalShare,
               Q::Fraction,
               "Internal share of the load",
               "Internal share of the sensible load",
               "--internal-share",
               "internal_share",
               "internal_share",
               "WeatherInternalShare",
               "txtInternalShare",
               "the share of the design room sensible load that does not follow the weather",
               G::Room,
               {0, 1, true, true},
               2,
               "0.00",
               false,
               "",
               Get<&AirHandler::internalShare>,
               Set<&AirHandler::internalShare>,
               nullptr,
               nullptr,
               nullptr},
    SettingRow{Setting::RoomShr,
               Q::Fraction,
               "Room sensible heat ratio",
               nullptr,
               "--room-shr",
               "room_shr",
               "room_shr",
               "WeatherRoomShr",
               "txtRoomShr",
               "room sensible heat ratio",
               G::Room,
               {0, 1, false, true},
               2,
               "0.00",
               false,
               "",
               Get<&AirHandler::roomShr>,
               Set<&AirHandler::roomShr>,
               nullptr,
               nullptr,
               nullptr},
    SettingRow{Setting::DesignDb,
               Q::Temperature,
               "Design dry bulb",
               "Design dry bulb (T_d)",
               "--design-db",
               "design_db",
               "design_db",
               "WeatherDesignDbF",
               "txtDesignDb",
               "design dry bulb, above the room's (default: the year's 0.4 % dry bulb)",
               G::Room,
               {50, 140, true, true},
               1,
               "##0.0",
               true,
               "from file",
               GetOptional<&AirHandler::designDb>,
               SetOptional<&AirHandler::designDb>,
               nullptr,
               nullptr,
               nullptr},
    SettingRow{Setting::CoilMin,
               Q::Temperature,
               "Lowest coil leaving dry bulb",
               nullptr,
               "--coil-min",
               "coil_min",
               "coil_min",
               "WeatherCoilMinF",
               "txtCoilMin",
               "lowest coil leaving dry bulb",
               G::Coil,
               {32, 80, true, true},
               1,
               "##0.0",
               false,
               "",
               Get<&AirHandler::coilMinDb>,
               Set<&AirHandler::coilMinDb>,
               nullptr,
               nullptr,
               nullptr},
    SettingRow{Setting::CoilRh,
               Q::Percent,
               "Coil leaving relative humidity",
               nullptr,
               "--coil-rh",
               "coil_rh",
               "coil_rh",
               "WeatherCoilRh",
               "txtCoilRh",
               "coil leaving relative humidity",
               G::Coil,
               {0, 100, false, true},
               1,
               "##0.0",
               false,
               "",
               Get<&AirHandler::coilRh>,
               Set<&AirHandler::coilRh>,
               nullptr,
               nullptr,
               nullptr},
    SettingRow{Setting::Hours,
               Q::Schedule,
               "Schedule",
               nullptr,
               "--hours",
               "hours",
               "hours",
               "WeatherHours",
               "txtHours",
               "the hours of the day it runs, H1-H2 with whole hours (start inclusive, end "
               "exclusive; 22-6 runs overnight)",
               G::Energy,
               {0, 24, true, true},
               0,
               "",
               false,
               "",
               nullptr,
               nullptr,
               ScheduleText,
               SetSchedule,
               nullptr},
    SettingRow{Setting::Cop,
               Q::Ratio,
               "Cooling COP",
               nullptr,
               "--cop",
               "cop",
               "cop",
               "WeatherCop",
               "txtCop",
               "the cooling plant's coefficient of performance",
               G::Energy,
               {0, 20, false, true},
               2,
               "0.00",
               false,
               "",
               Get<&AirHandler::cop>,
               Set<&AirHandler::cop>,
               nullptr,
               nullptr,
               nullptr},
    SettingRow{Setting::FanEfficiency,
               Q::Ratio,
               "Fan efficiency",
               nullptr,
               "--fan-efficiency",
               "fan_efficiency",
               "fan_efficiency",
               "WeatherFanEfficiency",
               "txtFanEfficiency",
               "the efficiency of the rotor's fans",
               G::Energy,
               {0, 1, false, true},
               2,
               "0.00",
               false,
               "",
               Get<&AirHandler::fanEfficiency>,
               Set<&AirHandler::fanEfficiency>,
               nullptr,
               nullptr,
               nullptr},
    SettingRow{Setting::Reheat,
               Q::Choice,
               "Reheat source",
               nullptr,
               "--reheat",
               "reheat",
               "reheat",
               "WeatherReheat",
               "optReheat",
               "recovered (costs nothing) or new (charged at the heating efficiency, priced as "
               "electricity)",
               G::Energy,
               {0, 0, true, true},
               0,
               "",
               false,
               "",
               nullptr,
               nullptr,
               ChoiceText<ReheatSource, &AirHandler::reheat, ReheatSourceName>,
               SetChoice<ReheatSource, &AirHandler::reheat, ReheatSourceFromName, kReheatWords>,
               "recovered|new"},
    SettingRow{Setting::HeatEfficiency,
               Q::Ratio,
               "Heating efficiency of new reheat",
               nullptr,
               "--heat-efficiency",
               "heat_efficiency",
               "heat_efficiency",
               "WeatherHeatEfficiency",
               "txtHeatEfficiency",
               "the heating efficiency of new reheat (1.0: electric)",
               G::Energy,
               {0, 10, false, true},
               2,
               "0.00",
               false,
               "",
               Get<&AirHandler::heatEfficiency>,
               Set<&AirHandler::heatEfficiency>,
               nullptr,
               nullptr,
               nullptr},
    SettingRow{Setting::Price,
               Q::Price,
               "Price per kWh",
               "Price of electricity",
               "--price",
               "price",
               "price",
               "WeatherPricePerKwh",
               "txtPrice",
               "the price of electricity per kWh, for the cost saved",
               G::Energy,
               {0, 1e6, true, true},
               3,
               "#,##0.000",
               true,
               "none",
               GetOptional<&AirHandler::price>,
               SetOptional<&AirHandler::price>,
               nullptr,
               nullptr,
               nullptr},
    SettingRow{Setting::FirstCost,
               Q::Money,
               "First cost of the rotor",
               nullptr,
               "--first-cost",
               "first_cost",
               "first_cost",
               "WeatherFirstCost",
               "txtFirstCost",
               "the rotor's first cost, for the payback",
               G::Energy,
               {0, 1e12, true, true},
               0,
               "#,##0",
               true,
               "none",
               GetOptional<&AirHandler::firstCost>,
               SetOptional<&AirHandler::firstCost>,
               nullptr,
               nullptr,
               nullptr},
    SettingRow{Setting::Currency,
               Q::Text,
               "Currency",
               nullptr,
               "--currency",
               "currency",
               "currency",
               "WeatherCurrency",
               "txtCurrency",
               "the text the price and first cost are in",
               G::Energy,
               {0, 0, true, true},
               0,
               "",
               true,
               "none",
               nullptr,
               nullptr,
               CurrencyText,
               SetCurrency,
               nullptr},
    // The purchase decision.
    SettingRow{Setting::Days,
               Q::Choice,
               "Days it runs",
               nullptr,
               "--days",
               "days",
               "days",
               "WeatherDays",
               "optDays",
               "all, or weekdays: Saturday and Sunday hours are off",
               G::Purchase,
               {0, 0, true, true},
               0,
               "",
               false,
               "",
               nullptr,
               nullptr,
               ChoiceText<Days, &AirHandler::days, DaysName>,
               SetChoice<Days, &AirHandler::days, DaysFromName, kDaysWords>,
               "all|weekdays"},
    SettingRow{Setting::FirstDay,
               Q::Choice,
               "First day of the file",
               nullptr,
               "--first-day",
               "first_day",
               "first_day",
               "WeatherFirstDay",
               "optFirstDay",
               "the weekday of the file's first day (default: the EPW's DATA PERIODS "
               "weekday, else Sunday)",
               G::Purchase,
               {0, 0, true, true},
               0,
               "",
               true,
               "from file",
               nullptr,
               nullptr,
               FirstDayText,
               SetFirstDay,
               "mon|tue|wed|thu|fri|sat|sun"},
    SettingRow{Setting::Bypass,
               Q::Choice,
               "Rotor bypass",
               nullptr,
               "--bypass",
               "bypass",
               "bypass",
               "WeatherBypass",
               "optBypass",
               "damper (the rotor's fans stop when it does not run) or none (the wheel stays "
               "in the airstream, its fans run in every scheduled hour)",
               G::Purchase,
               {0, 0, true, true},
               0,
               "",
               false,
               "",
               nullptr,
               nullptr,
               ChoiceText<Bypass, &AirHandler::bypass, BypassName>,
               SetChoice<Bypass, &AirHandler::bypass, BypassFromName, kBypassWords>,
               "damper|none"},
    SettingRow{Setting::InstallCost,
               Q::Money,
               "Installation cost",
               nullptr,
               "--install-cost",
               "install_cost",
               "install_cost",
               "WeatherInstallCost",
               "txtInstallCost",
               "added to every model's price",
               G::Purchase,
               {0, 1e12, true, true},
               0,
               "#,##0",
               false,
               "",
               GetMoney<&EconomicSettings::installCost>,
               SetMoney<&EconomicSettings::installCost>,
               nullptr,
               nullptr,
               nullptr},
    SettingRow{Setting::DamperCost,
               Q::Money,
               "Damper cost",
               "Bypass damper cost",
               "--damper-cost",
               "damper_cost",
               "damper_cost",
               "WeatherDamperCost",
               "txtDamperCost",
               "added to every model's price with a bypass damper",
               G::Purchase,
               {0, 1e12, true, true},
               0,
               "#,##0",
               false,
               "",
               GetMoney<&EconomicSettings::damperCost>,
               SetMoney<&EconomicSettings::damperCost>,
               nullptr,
               nullptr,
               nullptr},
    SettingRow{Setting::DemandCharge,
               Q::Money,
               "Demand charge per kW·month",
               "Demand charge per kW per month",
               "--demand-charge",
               "demand_charge",
               "demand_charge",
               "WeatherDemandCharge",
               "txtDemandCharge",
               "per kW of each month's peak demand",
               G::Purchase,
               {0, 1e9, true, true},
               2,
               "#,##0.00",
               true,
               "none",
               GetOptionalMoney<&EconomicSettings::demandCharge>,
               SetOptionalMoney<&EconomicSettings::demandCharge>,
               nullptr,
               nullptr,
               nullptr},
    SettingRow{Setting::ChillerCost,
               Q::Money,
               "Chiller cost per ton",
               nullptr,
               "--chiller-cost",
               "chiller_cost",
               "chiller_cost",
               "WeatherChillerCost",
               "txtChillerCost",
               "per ton of peak coil load: a credit for a lower peak, a penalty for a higher one",
               G::Purchase,
               {0, 1e12, true, true},
               0,
               "#,##0",
               true,
               "none",
               GetOptionalMoney<&EconomicSettings::chillerCost>,
               SetOptionalMoney<&EconomicSettings::chillerCost>,
               nullptr,
               nullptr,
               nullptr},
    SettingRow{Setting::Life,
               Q::Years,
               "Life, years",
               "Life (years)",
               "--life",
               "life",
               "life",
               "WeatherLife",
               "txtLife",
               "the rotor's life in whole years",
               G::Purchase,
               {1, 1000, true, true},
               0,
               "0",
               false,
               "",
               GetMoney<&EconomicSettings::lifeYears>,
               SetMoney<&EconomicSettings::lifeYears>,
               nullptr,
               nullptr,
               nullptr},
    SettingRow{Setting::Maintenance,
               Q::Money,
               "Maintenance per year",
               nullptr,
               "--maintenance",
               "maintenance",
               "maintenance",
               "WeatherMaintenance",
               "txtMaintenance",
               "the rotor's maintenance per year",
               G::Purchase,
               {0, 1e12, true, true},
               0,
               "#,##0",
               false,
               "",
               GetMoney<&EconomicSettings::maintenance>,
               SetMoney<&EconomicSettings::maintenance>,
               nullptr,
               nullptr,
               nullptr},
    SettingRow{Setting::Discount,
               Q::Ratio,
               "Discount rate per year",
               nullptr,
               "--discount",
               "discount",
               "discount",
               "WeatherDiscount",
               "txtDiscount",
               "the discount rate per year (0.03 for 3 %)",
               G::Purchase,
               {-1, 10, false, true},
               3,
               "0.000",
               false,
               "",
               GetMoney<&EconomicSettings::discount>,
               SetMoney<&EconomicSettings::discount>,
               nullptr,
               nullptr,
               nullptr},
    SettingRow{Setting::Escalation,
               Q::Ratio,
               "Escalation per year",
               "Escalation of the energy price per year",
               "--escalation",
               "escalation",
               "escalation",
               "WeatherEscalation",
               "txtEscalation",
               "the energy price's escalation per year (0.02 for 2 %)",
               G::Purchase,
               {-1, 10, false, true},
               3,
               "0.000",
               false,
               "",
               GetMoney<&EconomicSettings::escalation>,
               SetMoney<&EconomicSettings::escalation>,
               nullptr,
               nullptr,
               nullptr},
};

// A number for --help and the refusals: up to three decimals, no grouping.
std::string Trimmed(double v) {
    // Rounded to thousandths before formatting, so floating noise and long conversions do not
    // show: 0.1 + 0.2 shows as 0.3, and 37.7777... as 37.778.
    return common::PlainNumberText(std::round(v * 1000) / 1000);
}

} // namespace

// A view of the static table in table order, valid for the whole run.
std::span<const SettingRow> SettingRows() {
    return kRows;
}

// A linear scan that returns the first row with the key; Setting::Volume has no row, so it gives
// nullptr, as any key missing from the table does.
const SettingRow* FindSettingRow(Setting key) {
    for (const SettingRow& row : kRows)
        if (row.key == key)
            return &row;
    return nullptr;
}

// Matches the whole option, dashes included: "--oa" finds the outdoor-air row, and "oa" finds
// nothing.
const SettingRow* SettingRowOfOption(std::string_view option) {
    for (const SettingRow& row : kRows)
        if (option == row.option)
            return &row;
    return nullptr;
}

// Matches the Python argument exactly: "room_db" finds a row, and "room-db" does not.
const SettingRow* SettingRowOfArgument(std::string_view argument) {
    for (const SettingRow& row : kRows)
        if (argument == row.argument)
            return &row;
    return nullptr;
}

// Only temperatures and loads differ between the two displays; percentages, fractions, ratios,
// money and the rest show as stored either way.
double ShownSetting(SettingQuantity quantity, double inchPound, bool si) {
    if (!si)
        return inchPound;
    switch (quantity) {
    case Q::Temperature:
        return FToCelsius(inchPound);
    case Q::Load:
        return BtuhToW(inchPound);
    default:
        return inchPound;
    }
}

// Undoes ShownSetting: a load shown in W goes back to Btu/h by dividing by the watts that one
// Btu/h makes.
double StoredSetting(SettingQuantity quantity, double shown, bool si) {
    if (!si)
        return shown;
    switch (quantity) {
    case Q::Temperature:
        return CelsiusToF(shown);
    case Q::Load:
        return shown / BtuhToW(1);
    default:
        return shown;
    }
}

// Picks the unit text by quantity: a price with currency "EUR" is "EUR per kWh" and with no
// currency has no unit, money is the currency itself, and fractions, ratios, years, schedules,
// choices and text have none.
std::string SettingUnit(const SettingRow& row, bool si, std::string_view currency) {
    switch (row.quantity) {
    case Q::Temperature:
        return si ? kestrix::text::kDegC : kestrix::text::kDegF;
    case Q::Load:
        return si ? "W" : "Btu/h";
    case Q::Percent:
        return "%";
    case Q::Price:
        return currency.empty() ? std::string() : std::string(currency) + " per kWh";
    case Q::Money:
        return std::string(currency);
    default:
        return {};
    }
}

// Joins the label and the unit with a comma when there is a unit, so the sensible load reads
// "Design room sensible load, W" in SI, and a fraction shows its label alone.
std::string SettingCaption(const SettingRow& row, bool si, std::string_view currency) {
    const std::string unit = SettingUnit(row, si, currency);
    return unit.empty() ? std::string(row.label) : std::string(row.label) + ", " + unit;
}

std::string SettingDefaultText(const SettingRow& row, bool si) {
    // Defaults come from a default-constructed AirHandler, so they follow its member initializers.
    const AirHandler defaults;
    if (row.getText) {
        const std::string t = row.getText(defaults);
        return t.empty() ? std::string() : t;
    }
    // A numeric row whose getter has no value for the defaults gives the empty text, which
    // SettingHelpLines takes to mean that no default is shown.
    const std::optional<double> v = row.get(defaults);
    if (!v)
        return {};
    // Shown in the chosen units with the unit after a space, so a load in SI reads as the number
    // followed by " W".
    const std::string unit = SettingUnit(row, si);
    const std::string t = common::PlainNumberText(ShownSetting(row.quantity, *v, si));
    return unit.empty() ? t : t + " " + unit;
}

std::string SettingRangeWords(const SettingRow& row, bool si) {
    // Loads, prices and money are only described as not negative; every other quantity takes its
    // bounds from RangeOf, converted into the shown units.
    if (row.quantity == Q::Load || row.quantity == Q::Price || row.quantity == Q::Money)
        return "must not be negative";
    const SettingRange r = RangeOf(row.key);
    const double lo = ShownSetting(row.quantity, r.min, si);
    const double hi = ShownSetting(row.quantity, r.max, si);
    const std::string unit = SettingUnit(row, si);
    const std::string u = unit.empty() ? std::string() : " " + unit;
    const std::string a = Trimmed(lo) + u, b = Trimmed(hi) + u;
    // The bound flags pick the words: with bounds 0 and 1, an excluded minimum and an included
    // maximum read "must lie above 0 and at most 1", and both included read "must lie from 0 to
    // 1".
    if (r.minIncluded && r.maxIncluded)
        return "must lie from " + a + " to " + b;
    if (r.minIncluded)
        return "must be at least " + a + " and below " + b;
    return "must lie above " + a + (r.maxIncluded ? " and at most " : " and below ") + b;
}

std::optional<std::string> ReadSettingText(const SettingRow& row, std::string_view text, bool si,
                                           AirHandler& settings) {
    // Text rows parse and store through setText, and their refusal gets the option put in front,
    // as in "--hours must be H1-H2 ...".
    if (row.setText) {
        if (auto problem = row.setText(settings, text))
            return std::string(row.option) + " " + *problem;
        return std::nullopt;
    }
    const std::optional<double> v = common::ParseNumberText(std::string(text), ".", "");
    // Refuses text that does not parse, and any infinite or NaN value, naming the option; only the
    // number's form is checked here.
    if (!v || !std::isfinite(*v))
        return std::string(row.option) + " needs a number, not '" + std::string(text) + "'";
    // Stored as the inch-pound value, so in SI display a temperature typed in °C is converted
    // before set is called.
    row.set(settings, StoredSetting(row.quantity, *v, si));
    return std::nullopt;
}

std::string SettingHelpLines(bool si) {
    // Options sit in a 21-character column and the text wraps within 80 characters, so each line
    // holds at most 59 characters of text.
    constexpr std::size_t kColumn = 21, kWidth = 80;
    std::string out;
    for (const SettingRow& row : kRows) {
        std::string words = row.help;
        const std::string unit = SettingUnit(row, si);
        const std::string def = SettingDefaultText(row, si);
        // A default is added only when the help text does not already give one, as the design dry
        // bulb's and the first day's do.
        if (!def.empty() && words.find("(default") == std::string::npos)
            words += " (default " + def + ")";
        std::string line = "  " + std::string(row.option);
        // Pads the indented option to the column; the longest, "--heat-efficiency", reaches 19
        // characters, so no option is cut and at least two spaces come before the text.
        line.resize(kColumn, ' ');
        // Wrapped at word ends, continued under the column.
        std::size_t pos = 0;
        // Each pass emits one line of at most 59 characters of the text, ending in a newline.
        while (pos < words.size()) {
            const std::size_t room = kWidth - kColumn;
            std::size_t end = std::min(words.size(), pos + room);
            if (end < words.size()) {
                // Breaks at the last space at or before the limit when one lies after pos; a word
                // longer than the room is cut at the limit instead.
                const std::size_t space = words.rfind(' ', end);
                if (space != std::string::npos && space > pos)
                    end = space;
            }
            line += words.substr(pos, end - pos) + "\n";
            pos = end;
            // Spaces at the break are skipped, so the continued line starts with a word, indented
            // to the column.
            while (pos < words.size() && words[pos] == ' ')
                ++pos;
            if (pos < words.size())
                line += std::string(kColumn, ' ');
        }
        // Each row adds its whole block, first line and continuations, in table order.
        out += line;
    }
    return out;
}

} // namespace kestrix::analysis
