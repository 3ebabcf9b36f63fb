// The one table of results: each result of a run once, with the design-case
// member that holds it (inch-pound), its quantity, its unit and number
// pattern in each unit system, its caption and the window label that shows
// it. The window's labels, the report, the clipboard copies, kestrix-cli's
// text, the period rows and workbook, the comparison and the sweep all read
// it; which results an output carries, and in which order, is the output's
// own list of Result values.
//
// A new result: a member of core::Results, the model that computes it, a row
// here (and its place in the window, when the window shows it).
#pragma once

#include "Controls.h"
#include "DesignCase.h"
#include "NumberFormat.h"

#include <common/NumberPattern.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrix {

// What a value measures; it decides the unit and the SI conversion.
enum class Quantity : std::uint8_t {
    Temperature,  // °F | °C
    Moisture,     // gr/lb | g/kg
    Volume,       // scfm, acfm | scmh, acmh (standard or actual as in force)
    Velocity,     // afpm | am/s
    Pressure,     // in.WC | Pa
    Heat,         // BTU/h | W
    MoistureRate, // lb H2O/h | kg H2O/h
    Condensate,   // lb/h in both systems, as the window shows it
    Depth,        // mm
    Area,         // ft² | m²
    Flag,         // 0 or 1, no unit
};

enum class Result : std::uint8_t {
    VelSa,
    VelEa,
    Wea,
    Vea,
    Voa,
    Tsa,
    Tea,
    Wsa,
    MoistRate,
    DPs,
    DPr,
    HeatS,
    HeatL,
    HeatT,
    VelS,
    VelE,
    WBoa,
    WBsa,
    WBra,
    WBea,
    CondS,
    CondE,
    Frost,
    Depth,
    Area,
};
inline constexpr std::size_t kResultCount = 25;

// A number pattern kept as written and taken apart once.
struct ShownPattern {
    const char* text;
    common::Pattern pattern;
    constexpr ShownPattern(const char* t) : text(t), pattern(t) {}
};

struct ResultInfo {
    Result result;
    const char* key; // the member's name, as kestrix-cli's JSON and the CSV files name it
    Quantity quantity;
    ShownPattern ip;                           // the window's pattern in inch-pound units
    ShownPattern si;                           // and in SI units
    const char* caption;                       // "Exhaust pressure drop"
    std::optional<Control> label;              // the window's label showing it
    double DesignCase::*member = nullptr;      // the value, for the double members
    std::int16_t DesignCase::*count = nullptr; // the value, for Depth and Frost
    double DesignCase::*streamT = nullptr;     // a volume: its stream's state
    double DesignCase::*streamW = nullptr;
};

// Rows in the order of Result; the labelled rows first, in the order the
// window writes its result labels.
inline constexpr std::array<ResultInfo, kResultCount> kResults = {{
    {Result::VelSa, "VelSa", Quantity::Velocity, "####", "0.00", "Supply face velocity",
     ctl::lblVels, &DesignCase::VelSa},
    {Result::VelEa, "VelEa", Quantity::Velocity, "####", "0.00", "Exhaust face velocity",
     ctl::lblVelE, &DesignCase::VelEa},
    {Result::Wea, "Wea", Quantity::Moisture, "###.0", "###.0", "Exhaust moisture", ctl::lblWea,
     &DesignCase::Wea},
    {Result::Vea, "Vea", Quantity::Volume, "###,###", "###,###", "Exhaust volume", ctl::lblVea,
     &DesignCase::Vea, nullptr, &DesignCase::Tea, &DesignCase::Wea},
    {Result::Voa, "Voa", Quantity::Volume, "###,###", "###,###", "Off-coil volume", ctl::lblVoa,
     &DesignCase::Voa, nullptr, &DesignCase::Toa, &DesignCase::Woa},
    {Result::Tsa, "Tsa", Quantity::Temperature, "###.0", "###.0", "Supply dry bulb", ctl::lblTsa,
     &DesignCase::Tsa},
    {Result::Tea, "Tea", Quantity::Temperature, "###.0", "###.0", "Exhaust dry bulb", ctl::lblTea,
     &DesignCase::Tea},
    {Result::Wsa, "Wsa", Quantity::Moisture, "###.0", "###.0", "Supply moisture", ctl::lblWsa,
     &DesignCase::Wsa},
    {Result::MoistRate, "MoistRate", Quantity::MoistureRate, "##0.0", "##0.0", "Moisture removed",
     ctl::lbldWh, &DesignCase::MoistRate},
    {Result::DPs, "DPs", Quantity::Pressure, "0.#0", "####", "Supply pressure drop", ctl::lblDPs,
     &DesignCase::DPs},
    {Result::DPr, "DPr", Quantity::Pressure, "0.#0", "####", "Exhaust pressure drop", ctl::lblDPr,
     &DesignCase::DPr},
    {Result::HeatS, "HeatS", Quantity::Heat, "#,###,###", "###,###,###", "Sensible heat",
     ctl::lblHeatS, &DesignCase::HeatS},
    {Result::HeatL, "HeatL", Quantity::Heat, "#,###,###", "###,###,###", "Latent heat",
     ctl::lblHeatL, &DesignCase::HeatL},
    {Result::HeatT, "HeatT", Quantity::Heat, "#,###,###", "###,###,###", "Total heat",
     ctl::lblHeatT, &DesignCase::HeatT},
    {Result::VelS, "VelS", Quantity::Velocity, "####", "0.00", "Supply face velocity, standard air",
     std::nullopt, &DesignCase::VelS},
    {Result::VelE, "VelE", Quantity::Velocity, "####", "0.00",
     "Exhaust face velocity, standard air", std::nullopt, &DesignCase::VelE},
    {Result::WBoa, "WBoa", Quantity::Temperature, "###.0", "###.0", "Off-coil wet bulb",
     std::nullopt, &DesignCase::WBoa},
    {Result::WBsa, "WBsa", Quantity::Temperature, "###.0", "###.0", "Supply wet bulb", std::nullopt,
     &DesignCase::WBsa},
    {Result::WBra, "WBra", Quantity::Temperature, "###.0", "###.0", "Return/mixed wet bulb",
     std::nullopt, &DesignCase::WBra},
    {Result::WBea, "WBea", Quantity::Temperature, "###.0", "###.0", "Exhaust wet bulb",
     std::nullopt, &DesignCase::WBea},
    {Result::CondS, "CondS", Quantity::Condensate, "##0.0", "##0.0", "Supply condensate",
     std::nullopt, &DesignCase::CondS},
    {Result::CondE, "CondE", Quantity::Condensate, "##0.0", "##0.0", "Condensate", std::nullopt,
     &DesignCase::CondE},
    {Result::Frost, "Frost", Quantity::Flag, "0", "0", "Frost", std::nullopt, nullptr,
     &DesignCase::Frost},
    {Result::Depth, "Depth", Quantity::Depth, "##0", "##0", "Depth", std::nullopt, nullptr,
     &DesignCase::Depth},
    {Result::Area, "Area", Quantity::Area, "##0.00", "##0.00", "Face area", std::nullopt,
     &DesignCase::Area},
}};
static_assert(
    [] {
        for (std::size_t i = 0; i < kResultCount; ++i)
            if (static_cast<std::size_t>(kResults[i].result) != i)
                return false;
        return true;
    }(),
    "kResults follows the order of Result");

constexpr std::size_t ResultIndex(Result r) {
    return static_cast<std::size_t>(r);
}
const ResultInfo& Info(Result r);
// The row of a key ("DPr"), or null.
const ResultInfo* FindResult(std::string_view key);

// The unit of a quantity in IP or SI units ("in.WC", "Pa"); volumes as
// actual volumes when acfm.
const char* UnitText(Quantity quantity, bool si, bool acfm = false);
// An inch-pound value of a quantity in SI units when si (volumes and flags
// are not converted here).
double InUnits(Quantity quantity, double value, bool si);

// The result's value in a case, inch-pound.
double ResultValue(const DesignCase& c, Result r);
// In the units the window shows it: SI when si, a volume as an actual volume
// at its stream's state while actual volumes are in force.
double ShownResultValue(const DesignCase& c, Result r, bool si);
// The text the window shows for it, with its pattern and the separators.
std::string ResultText(const DesignCase& c, Result r, const Separators& separators, bool si);

// The spreadsheet number format with a pattern's decimals and grouping
// ("0.#0" and "0.00" give "0.00", "#,###,###" gives "#,##0").
std::string SpreadsheetFormat(std::string_view pattern);

} // namespace kestrix
