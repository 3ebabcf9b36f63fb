// Every control of the main window that the engine and the window logic
// address, once: its name as the window and kestrix-cli's JSON know it and its
// kind. Code names a control by a typed handle (ctl::txtToa, ctl::lblscfm(2))
// or by a string literal that is checked when it compiles, so a mistyped name
// is a compile error rather than a control that silently is not there.
//
// The seven input fields also carry here what every list of them needs: the
// design-case input they hold and its kind, the caption messages use, the
// kestrix-cli option, the short name, the tooltip, the tab position and the
// place in the order a run reads them.
#pragma once

#include "DesignCase.h"

#include <array>
#include <compare>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

namespace kestrix {

enum class ControlKind : std::uint8_t {
    TextField,
    Label,
    Frame,
    Option,
    List,
    StatusPanel,
    Button,
    Picture,
    MenuItem,
};

// What a screen reader calls a control, when its caption alone does not say
// it: the control's own name, followed by the text of the label that shows its
// unit (unitLabel) or by its own text (withText, a label showing a value).
// The input fields take theirs from their row of kInputFields and the result
// labels from the table of results; a control without a name here is called
// by its caption.
struct ControlInfo {
    std::string_view name;
    ControlKind kind;
    const char* accessibleName = nullptr;
    const char* unitLabel = nullptr;
    bool withText = false;
};

// The members of a control array ("lblscfm(0)" to "lblscfm(3)") stand
// together, in index order.
inline constexpr ControlInfo kControls[] = {
    {"txtToa", ControlKind::TextField},
    {"txtWoa", ControlKind::TextField},
    {"txtTra", ControlKind::TextField},
    {"txtWra", ControlKind::TextField},
    {"txtVsa", ControlKind::TextField},
    {"txtVra", ControlKind::TextField},
    {"txtElev", ControlKind::TextField},
    {"txtT", ControlKind::TextField, "Calculator dry bulb", "lblTii(0)"},
    {"txtM", ControlKind::TextField, "Calculator moisture", "lblM"},
    {"txtTitle", ControlKind::TextField, "Project title"},
    {"lstRotor", ControlKind::List, "Rotor model"},
    {"Frame1(0)", ControlKind::Frame},
    {"Frame1(1)", ControlKind::Frame},
    {"Frame1(2)", ControlKind::Frame},
    {"Frame1(3)", ControlKind::Frame},
    {"Frame2", ControlKind::Frame, "Rotor selection"},
    {"Frame6", ControlKind::Frame, "Moisture calculator"},
    {"fmInputs(0)", ControlKind::Frame, "Calculator inputs"},
    {"fmeElev", ControlKind::Frame, "Elevation"},
    {"fmeHeat", ControlKind::Frame},
    {"fmeUnits", ControlKind::Frame},
    {"Label1(1)", ControlKind::Label},
    {"Label3", ControlKind::Label},
    {"Label4", ControlKind::Label},
    {"Label5", ControlKind::Label},
    {"Label6", ControlKind::Label},
    {"lblTitle", ControlKind::Label},
    {"lblFrost", ControlKind::Label},
    {"lblWeaCondensed", ControlKind::Label, "Exhaust air condensed"},
    {"lblCondensate", ControlKind::Label, "Exhaust condensate", nullptr, true},
    {"lblWsaCondensed", ControlKind::Label, "Supply air condensed"},
    {"lblElev", ControlKind::Label},
    {"lbllbh", ControlKind::Label},
    {"lblTii(0)", ControlKind::Label},
    {"lblAnswer", ControlKind::Label, "Humidity ratio", nullptr, true},
    {"lblM", ControlKind::Label},
    {"lblscfm(0)", ControlKind::Label},
    {"lblscfm(1)", ControlKind::Label},
    {"lblscfm(2)", ControlKind::Label},
    {"lblscfm(3)", ControlKind::Label},
    {"lblFDB(0)", ControlKind::Label},
    {"lblFDB(1)", ControlKind::Label},
    {"lblFDB(2)", ControlKind::Label},
    {"lblFDB(3)", ControlKind::Label},
    {"lblGrlb(0)", ControlKind::Label},
    {"lblGrlb(1)", ControlKind::Label},
    {"lblGrlb(2)", ControlKind::Label},
    {"lblGrlb(3)", ControlKind::Label},
    {"lblInWC(0)", ControlKind::Label},
    {"lblInWC(1)", ControlKind::Label},
    {"lblFPM(0)", ControlKind::Label},
    {"lblFPM(1)", ControlKind::Label},
    {"lblVels", ControlKind::Label},
    {"lblVelE", ControlKind::Label},
    {"lblWea", ControlKind::Label},
    {"lblVea", ControlKind::Label},
    {"lblVoa", ControlKind::Label},
    {"lblTsa", ControlKind::Label},
    {"lblTea", ControlKind::Label},
    {"lblWsa", ControlKind::Label},
    {"lbldWh", ControlKind::Label},
    {"lblDPs", ControlKind::Label},
    {"lblDPr", ControlKind::Label},
    {"lblHeatS", ControlKind::Label},
    {"lblHeatL", ControlKind::Label},
    {"lblHeatT", ControlKind::Label},
    {"Picture1(1)", ControlKind::Picture},
    {"picRotor", ControlKind::Picture},
    {"imgDetails(0)", ControlKind::Picture, "Off-coil air state"},
    {"imgDetails(1)", ControlKind::Picture, "Supply air state"},
    {"imgDetails(2)", ControlKind::Picture, "Return/mixed air state"},
    {"imgDetails(3)", ControlKind::Picture, "Exhaust air state"},
    {"optUnits(0)", ControlKind::Option},
    {"optUnits(1)", ControlKind::Option},
    {"optUnits(2)", ControlKind::Option},
    {"optUnits(3)", ControlKind::Option},
    {"optUnits(4)", ControlKind::Option},
    {"CmdCalc", ControlKind::Button, "Calculate"},
    {"cmdCalculate", ControlKind::Button, "Calculate humidity ratio"},
    {"cmdPasteP", ControlKind::Button, "Paste humidity ratio into off-coil air"},
    {"cmdPasteR", ControlKind::Button, "Paste humidity ratio into return/mixed air"},
    {"sbrStatus.Panel1", ControlKind::StatusPanel, "Date", nullptr, true},
    {"sbrStatus.Panel2", ControlKind::StatusPanel, "Time", nullptr, true},
    {"sbrStatus.Panel3", ControlKind::StatusPanel},
    {"mnuViewToolbar", ControlKind::MenuItem},
};
inline constexpr int kControlCount = static_cast<int>(std::size(kControls));

namespace detail {
[[noreturn]] inline void ControlIndexOutOfRange() {
    std::abort();
}
} // namespace detail

// One control of the table. Built from a string literal only when the name is
// in the table (checked at compile time); from a run-time name with Find.
class Control {
public:
    consteval Control(const char* name) : id_(IdOf(name)) {}

    constexpr int Id() const { return id_; }
    constexpr std::string_view Name() const { return kControls[id_].name; }
    constexpr ControlKind Kind() const { return kControls[id_].kind; }
    std::string NameString() const { return std::string(Name()); }

    static constexpr Control FromId(int id) { return Control(static_cast<std::uint8_t>(id), 0); }
    // The control with this name, if the table has it.
    static constexpr std::optional<Control> Find(std::string_view name) {
        for (int i = 0; i < kControlCount; ++i)
            if (kControls[i].name == name)
                return FromId(i);
        return std::nullopt;
    }
    // Member index of the control array whose members lo..hi start at first.
    static constexpr Control Member(Control first, int lo, int hi, int index) {
        if (index < lo || index > hi)
            detail::ControlIndexOutOfRange();
        return FromId(first.Id() + index - lo);
    }

    friend constexpr bool operator==(Control, Control) = default;
    friend constexpr auto operator<=>(Control, Control) = default;

private:
    constexpr Control(std::uint8_t id, int) : id_(id) {}
    static consteval std::uint8_t IdOf(std::string_view name) {
        for (int i = 0; i < kControlCount; ++i)
            if (kControls[i].name == name)
                return static_cast<std::uint8_t>(i);
        throw "no control of the main window has this name";
    }
    std::uint8_t id_;
};

namespace ctl {
inline constexpr Control txtToa{"txtToa"};
inline constexpr Control txtWoa{"txtWoa"};
inline constexpr Control txtTra{"txtTra"};
inline constexpr Control txtWra{"txtWra"};
inline constexpr Control txtVsa{"txtVsa"};
inline constexpr Control txtVra{"txtVra"};
inline constexpr Control txtElev{"txtElev"};
inline constexpr Control txtT{"txtT"};
inline constexpr Control txtM{"txtM"};
inline constexpr Control txtTitle{"txtTitle"};
inline constexpr Control lstRotor{"lstRotor"};
inline constexpr Control Frame2{"Frame2"};
inline constexpr Control Frame6{"Frame6"};
inline constexpr Control fmeElev{"fmeElev"};
inline constexpr Control fmeHeat{"fmeHeat"};
inline constexpr Control fmeUnits{"fmeUnits"};
inline constexpr Control Label3{"Label3"};
inline constexpr Control Label4{"Label4"};
inline constexpr Control Label5{"Label5"};
inline constexpr Control Label6{"Label6"};
inline constexpr Control lblTitle{"lblTitle"};
inline constexpr Control lblFrost{"lblFrost"};
inline constexpr Control lblWeaCondensed{"lblWeaCondensed"};
inline constexpr Control lblCondensate{"lblCondensate"};
inline constexpr Control lblWsaCondensed{"lblWsaCondensed"};
inline constexpr Control lblElev{"lblElev"};
inline constexpr Control lbllbh{"lbllbh"};
inline constexpr Control lblAnswer{"lblAnswer"};
inline constexpr Control lblM{"lblM"};
inline constexpr Control lblVels{"lblVels"};
inline constexpr Control lblVelE{"lblVelE"};
inline constexpr Control lblWea{"lblWea"};
inline constexpr Control lblVea{"lblVea"};
inline constexpr Control lblVoa{"lblVoa"};
inline constexpr Control lblTsa{"lblTsa"};
inline constexpr Control lblTea{"lblTea"};
inline constexpr Control lblWsa{"lblWsa"};
inline constexpr Control lbldWh{"lbldWh"};
inline constexpr Control lblDPs{"lblDPs"};
inline constexpr Control lblDPr{"lblDPr"};
inline constexpr Control lblHeatS{"lblHeatS"};
inline constexpr Control lblHeatL{"lblHeatL"};
inline constexpr Control lblHeatT{"lblHeatT"};
inline constexpr Control picRotor{"picRotor"};
inline constexpr Control CmdCalc{"CmdCalc"};
inline constexpr Control cmdCalculate{"cmdCalculate"};
inline constexpr Control cmdPasteP{"cmdPasteP"};
inline constexpr Control cmdPasteR{"cmdPasteR"};
inline constexpr Control sbrStatus_Panel1{"sbrStatus.Panel1"};
inline constexpr Control sbrStatus_Panel2{"sbrStatus.Panel2"};
inline constexpr Control sbrStatus_Panel3{"sbrStatus.Panel3"};
inline constexpr Control mnuViewToolbar{"mnuViewToolbar"};
constexpr Control Frame1(int i) {
    return Control::Member("Frame1(0)", 0, 3, i);
}
constexpr Control fmInputs(int i) {
    return Control::Member("fmInputs(0)", 0, 0, i);
}
constexpr Control Label1(int i) {
    return Control::Member("Label1(1)", 1, 1, i);
}
constexpr Control lblTii(int i) {
    return Control::Member("lblTii(0)", 0, 0, i);
}
constexpr Control lblscfm(int i) {
    return Control::Member("lblscfm(0)", 0, 3, i);
}
constexpr Control lblFDB(int i) {
    return Control::Member("lblFDB(0)", 0, 3, i);
}
constexpr Control lblGrlb(int i) {
    return Control::Member("lblGrlb(0)", 0, 3, i);
}
constexpr Control lblInWC(int i) {
    return Control::Member("lblInWC(0)", 0, 1, i);
}
constexpr Control lblFPM(int i) {
    return Control::Member("lblFPM(0)", 0, 1, i);
}
constexpr Control Picture1(int i) {
    return Control::Member("Picture1(1)", 1, 1, i);
}
constexpr Control imgDetails(int i) {
    return Control::Member("imgDetails(0)", 0, 3, i);
}
constexpr Control optUnits(int i) {
    return Control::Member("optUnits(0)", 0, 4, i);
}
} // namespace ctl

// What an input field holds, which decides how it is read, shown and
// checked: its units, its display pattern and what a change to it asks of
// the next run.
enum class InputKind : std::uint8_t {
    Temperature, // °F / °C, "##0.0"
    Moisture,    // gr/lb / g/kg, "##0.0"
    Volume,      // scfm / m³/h, standard or actual at its stream's state; sizes again
    Elevation,   // ft / m, its own range
};

// The seven input fields of the design case, in the order kestrix-cli types
// them and the project file keeps them.
struct InputField {
    Control control;
    InputKind kind;
    double core::Inputs::*value; // the input it holds (inch-pound)
    const char* caption;         // what messages call it: "off-coil air temperature"
    const char* heading;         // a column's or axis's title, before the unit: "Off-coil dry bulb"
    const char* option;          // kestrix-cli calc's option
    const char* name;            // the short name sweeps and runners use
    const char* toolTip;         // empty: none
    const char* toolTipSi = "";  // in SI units, where it differs; empty: toolTip
    int tabPosition;             // place in the window's tab order
    int readPosition;            // place in the order a run reads the fields
    int writePosition;           // place in the order the display writes them
    // For a volume: the state of the stream whose actual volume it shows.
    double DesignCase::*streamT = nullptr;
    double DesignCase::*streamW = nullptr;
};

inline constexpr InputField kInputFields[] = {
    {.control = ctl::txtToa,
     .kind = InputKind::Temperature,
     .value = &DesignCase::Toa,
     .caption = "off-coil air temperature",
     .heading = "Off-coil dry bulb",
     .option = "--toa",
     .name = "toa",
     .toolTip = "Enter Air Temperature for Process Side",
     .tabPosition = 0,
     .readPosition = 0,
     .writePosition = 1},
    {.control = ctl::txtWoa,
     .kind = InputKind::Moisture,
     .value = &DesignCase::Woa,
     .caption = "off-coil air moisture",
     .heading = "Off-coil moisture",
     .option = "--woa",
     .name = "woa",
     .toolTip = "Enter Air Inlet Moisture Content for Process Side",
     .tabPosition = 1,
     .readPosition = 1,
     .writePosition = 0},
    {.control = ctl::txtTra,
     .kind = InputKind::Temperature,
     .value = &DesignCase::Tra,
     .caption = "return/mixed air temperature",
     .heading = "Return/mixed dry bulb",
     .option = "--tra",
     .name = "tra",
     .toolTip = "",
     .tabPosition = 3,
     .readPosition = 3,
     .writePosition = 3},
    {.control = ctl::txtWra,
     .kind = InputKind::Moisture,
     .value = &DesignCase::Wra,
     .caption = "return/mixed air moisture",
     .heading = "Return/mixed moisture",
     .option = "--wra",
     .name = "wra",
     .toolTip = "",
     .tabPosition = 4,
     .readPosition = 2,
     .writePosition = 2},
    {.control = ctl::txtVsa,
     .kind = InputKind::Volume,
     .value = &DesignCase::Vsa,
     .caption = "supply air volume",
     .heading = "Supply air volume",
     .option = "--vsa",
     .name = "vsa",
     .toolTip = "",
     .tabPosition = 6,
     .readPosition = 4,
     .writePosition = 4,
     .streamT = &DesignCase::Tsa,
     .streamW = &DesignCase::Wsa},
    {.control = ctl::txtVra,
     .kind = InputKind::Volume,
     .value = &DesignCase::Vra,
     .caption = "return/mixed air volume",
     .heading = "Return/mixed air volume",
     .option = "--vra",
     .name = "vra",
     .toolTip = "",
     .tabPosition = 2,
     .readPosition = 5,
     .writePosition = 5,
     .streamT = &DesignCase::Tra,
     .streamW = &DesignCase::Wra},
    {.control = ctl::txtElev,
     .kind = InputKind::Elevation,
     .value = &DesignCase::Elev,
     .caption = "elevation",
     .heading = "Elevation",
     .option = "--elev",
     .name = "elev",
     .toolTip = "Enter Location Elevation in Feet above Sea Level",
     .toolTipSi = "Enter Location Elevation in Metres above Sea Level",
     .tabPosition = 5,
     .readPosition = 6,
     .writePosition = 6},
};
inline constexpr int kInputFieldCount = static_cast<int>(std::size(kInputFields));

// The input fields in the order one of their positions gives
// (&InputField::tabPosition, readPosition or writePosition).
constexpr std::array<const InputField*, kInputFieldCount> InputsInOrder(int InputField::*position) {
    std::array<const InputField*, kInputFieldCount> out{};
    for (const InputField& f : kInputFields)
        out[static_cast<std::size_t>(f.*position)] = &f;
    return out;
}

// The field's place in kInputFields.
constexpr std::size_t InputIndex(const InputField& field) {
    return static_cast<std::size_t>(&field - kInputFields);
}

// Each order names every input field once.
constexpr bool IsOrder(int InputField::*position) {
    bool seen[kInputFieldCount] = {};
    for (const InputField& f : kInputFields) {
        const int p = f.*position;
        if (p < 0 || p >= kInputFieldCount || seen[p])
            return false;
        seen[p] = true;
    }
    return true;
}
static_assert(IsOrder(&InputField::tabPosition) && IsOrder(&InputField::readPosition) &&
                  IsOrder(&InputField::writePosition),
              "each order of the input fields names every field once");

// The input field of this control, or null.
constexpr const InputField* FindInputField(Control control) {
    for (const InputField& f : kInputFields)
        if (f.control == control)
            return &f;
    return nullptr;
}

} // namespace kestrix
