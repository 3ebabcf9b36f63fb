// The keys of the weather year's settings and a setting's problem: the keys
// of the settings table's rows (WeatherSettings.h), where each setting's
// option, argument, range and the rest are kept.
#pragma once

#include <string>

namespace kestrix::analysis {

// Each setting of the air handler, for the code that names the one at fault
// (a command's option, a window's field).
enum class Setting {
    OutdoorFraction, // --oa
    RoomDb,          // --room-db
    RoomRh,          // --room-rh (the room's humidity limit)
    RoomSensible,    // --room-sensible
    InternalShare,   // --internal-share
    RoomShr,         // --room-shr
    DesignDb,        // --design-db
    CoilMin,         // --coil-min
    CoilRh,          // --coil-rh
    Hours,           // --hours
    Cop,             // --cop
    FanEfficiency,   // --fan-efficiency
    Reheat,          // --reheat
    HeatEfficiency,  // --heat-efficiency
    Price,           // --price
    FirstCost,       // --first-cost
    Currency,        // --currency
    // The purchase decision.
    Days,         // --days
    FirstDay,     // --first-day
    Bypass,       // --bypass
    InstallCost,  // --install-cost
    DamperCost,   // --damper-cost
    DemandCharge, // --demand-charge
    ChillerCost,  // --chiller-cost
    Life,         // --life
    Maintenance,  // --maintenance
    Discount,     // --discount
    Escalation,   // --escalation
    Volume,       // --vsa: the supply volume of the site (not a setting of AirHandler)
};
// The command's option of a setting: "--oa", "--room-db", ...
const char* SettingOption(Setting setting);
// The Python argument of a setting: "oa", "room_db", ...
std::string SettingArgument(Setting setting);

struct SettingProblem {
    Setting setting;
    std::string message; // without the option's name: "must lie above 0 and at most 1"
};

} // namespace kestrix::analysis
