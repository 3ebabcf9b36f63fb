// The table of the weather year's settings: each setting of the air handler
// and the prices once, with what every front end needs of it. The command's
// options, refusals and --help lines, the window's fields, labels, tooltips,
// accessible names and stored keys, the JSON keys, the summary's lines and
// the Python module's arguments all come from these rows, so a new setting is
// a row here and its use in the model.
//
// Values are kept in inch-pound units (°F, %, Btu/h); a row's quantity says
// how it is shown and read in the units in force.
#pragma once

#include "WeatherYear.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kestrix::analysis {

// What a setting holds, and so how it turns with the units in force.
enum class SettingQuantity {
    Fraction,    // a share of 0 to 1: no unit
    Ratio,       // an efficiency or a COP: no unit
    Percent,     // %
    Temperature, // °F | °C
    Load,        // Btu/h | W
    Price,       // money per kWh, in the currency
    Money,       // money, in the currency
    Schedule,    // hours of the clock, H1-H2
    Choice,      // one of named words
    Text,        // free text
};

// Where the window shows a setting: its group on the settings page.
enum class SettingGroup { Room, Coil, Energy, Purchase };

struct SettingRow {
    Setting key;
    SettingQuantity quantity;
    // "Room dry bulb": the window's label (with the unit in force added), the
    // accessible name and the messages' name of the setting.
    const char* label;
    // The summary's line for it, where it differs from the label.
    const char* summaryLabel;
    const char* option;    // "--room-db"
    const char* argument;  // "room_db": the Python argument
    const char* jsonKey;   // "room_db": in the JSON's "air_handler"
    const char* storedKey; // "WeatherRoomDbF": the window's stored setting
    const char* field;     // "txtRoomDb": the window's field
    // The --help line and the window's tooltip (the unit and the default are
    // added where the row has them).
    const char* help;
    SettingGroup group;
    SettingRange range;    // the sane range, inch-pound
    int decimals;          // shown in the window
    const char* pattern;   // the summary's number pattern
    bool optional;         // may be left out: none
    const char* emptyText; // an optional setting left out: "none", "from file", ...
    // Numbers: the value (none when an optional setting is left out) and
    // its setter. Not used by the schedule, the choice and the text rows.
    std::optional<double> (*get)(const AirHandler&);
    void (*set)(AirHandler&, std::optional<double>);
    // The schedule, the choice and the text rows as text ("7-19", "new", "EUR").
    std::string (*getText)(const AirHandler&);
    // Sets from text; the problem in words (without the option) or none.
    std::optional<std::string> (*setText)(AirHandler&, std::string_view);
    // The words a choice takes ("recovered|new").
    const char* choices;
};

// Every row, in the order the command lists them, the JSON holds them and the
// window places them within their groups.
std::span<const SettingRow> SettingRows();
// The row of a setting (every Setting but Volume has one), or null.
const SettingRow* FindSettingRow(Setting key);
// The row of a command's option ("--cop") or a Python argument ("cop").
const SettingRow* SettingRowOfOption(std::string_view option);
const SettingRow* SettingRowOfArgument(std::string_view argument);

// A number row's value in the settings out of the row's range, as the
// problem that says so ("the cop must lie above 0 and at most 20"), or none.
std::optional<SettingProblem> SettingRowProblem(const SettingRow& row, const AirHandler& settings);

// A number row's value as shown in the units in force, and back.
double ShownSetting(SettingQuantity quantity, double inchPound, bool si);
double StoredSetting(SettingQuantity quantity, double shown, bool si);
// The unit a row is shown in: "°C", "W", "%", the currency ("EUR per kWh"),
// or "" for none.
std::string SettingUnit(const SettingRow& row, bool si, std::string_view currency = {});
// "Room dry bulb, °C": the window's label and accessible name.
std::string SettingCaption(const SettingRow& row, bool si, std::string_view currency = {});
// The row's default as the command's --help states it ("75 °F"), or "" for
// an optional row with no default.
std::string SettingDefaultText(const SettingRow& row, bool si);
// "must lie from 10 to 37.778 °C", in the units in force.
std::string SettingRangeWords(const SettingRow& row, bool si);
// Reads a value given as text (a command's option, in the units in force;
// "." as the decimal point) into the settings. The refusal names the
// option: "--room-db needs a number, not 'x'".
std::optional<std::string> ReadSettingText(const SettingRow& row, std::string_view text, bool si,
                                           AirHandler& settings);
// The command's --help lines of every row, each "  --option  help (default
// ...)", wrapped at 80 columns.
std::string SettingHelpLines(bool si);

} // namespace kestrix::analysis
