// The one design case: inputs, unit flags, rotor catalogue, selection state,
// model intermediates and results of the rotor selection being worked on.
// Every quantity is held in inch-pound units (°F, gr/lb, scfm, ft, psia, fpm,
// in. w.c., Btu/lb, Btu/h, lb/h), whatever units the user sees.
#pragma once

#include "Calculation.h"
#include "Rotors.h"
#include "Selection.h"

#include <cstdint>
#include <string>
#include <type_traits>

namespace kestrix {

inline constexpr int kCatalogueCapacity = 50;

// How the next run's selection step finds its rotor. The values are the
// ones kestrix-cli's JSON record and the Python module show for SelMode.
enum class SelectionMode : std::int16_t {
    // Size the rotor from the air volumes (when the window loads, a project
    // opens or a volume field changes).
    SizeAutomatically = 0,
    // Use the model selected in the model list (any change of its selection,
    // the sizing's own included).
    UseListSelection = 1,
};

// The rotor selection the window logic keeps from run to run.
struct RotorChoice {
    SelectionMode SelMode = SelectionMode::SizeAutomatically;
    std::string ModelName;
    double Area = 0;        // ft², total face area
    std::int16_t Depth = 0; // mm
    std::string PrevModel;
    std::string SavedModel;
    std::int16_t ListPick = 0;
    bool ListBusy = false;
    double AreaLo = 0, AreaHi = 0; // ft²
    double MinVol = 0, MaxVol = 0; // scfm
    double VelMin = 0, VelMax = 0; // fpm
    std::int16_t MinRow = 0;
    std::int16_t MaxRow = 0;
};

// What the window shows beside the numbers, and its display bookkeeping.
struct WindowState {
    std::string Title; // project title
    bool SIUnits = false;
    bool AcfmUnits = false;
    std::string ModelCaption = "Model: RW48-100";
    double VelPrev = 0;
    bool VelChanged = true;
    bool FrostMsgDue = false;
};

// The design case: the calculation's inputs, derived values, intermediates and
// results (core::State), the rotor catalogue, the selection and the window's
// state, each a part of its own.
struct DesignCase : core::State, RotorChoice, WindowState {
    // Rotor catalogue, in increasing face area; RowCount models.
    core::Catalogue Rotors;
    std::int16_t RowCount = 0;

    core::Rotor SelectedRotor() const { return {ModelName, Area, Depth}; }
    core::SelectionState Sizing() const {
        return {ModelName, PrevModel, SavedModel, std::string(), ListPick};
    }
};

// The members by name, for the code that handles them all alike: kestrix-cli's JSON record, the
// check that a run left every number finite, the project file's twelve fields.
//
// Each visitor calls f(name, member...) once per member, in a fixed order,
// with the same member of every object it is given, so one visit reads one
// object and a visit of two objects copies between them:
//
//     ForEachCaseMember([](const char* name, const auto& v) { ... }, dc);
//     ForEachSavedMember([](const char*, auto& to, const auto& from) { to = from; },
//                        record, dc);
//
// Members are double, std::int16_t, bool or std::string.

// SelMode is visited as its integer (SelectionMode's value), so that every
// visitor sees numbers, flags and texts only: each object's value in an
// integer of its own, visited, and what the visit wrote there put back.
template <class F, class... Case> void VisitSelMode(F& f, Case&... c) {
    [&](auto... values) {
        f("SelMode", values...);
        const auto putBack = [](auto& into, std::int16_t value) {
            if constexpr (!std::is_const_v<std::remove_reference_t<decltype(into)>>)
                if (into.SelMode != static_cast<SelectionMode>(value))
                    into.SelMode = static_cast<SelectionMode>(value);
        };
        (putBack(c, values), ...);
    }(static_cast<std::int16_t>(c.SelMode)...);
}

// The members a calculation reads and writes: inputs, derived inputs, rotor
// selection, model intermediates and results (every scalar member but the
// display's bookkeeping; the catalogue's arrays are not included).
template <class F, class... Case> void ForEachCalculationMember(F&& f, Case&... c) {
    core::ForEachInputMember(f, c...);
    f("Title", c.Title...);
    f("SIUnits", c.SIUnits...);
    f("AcfmUnits", c.AcfmUnits...);
    core::ForEachDerivedMember(f, c...);
    f("RowCount", c.RowCount...);
    f("MinRow", c.MinRow...);
    f("MaxRow", c.MaxRow...);
    VisitSelMode(f, c...);
    f("ModelName", c.ModelName...);
    f("Area", c.Area...);
    f("Depth", c.Depth...);
    f("PrevModel", c.PrevModel...);
    f("SavedModel", c.SavedModel...);
    f("ListPick", c.ListPick...);
    f("ListBusy", c.ListBusy...);
    f("AreaLo", c.AreaLo...);
    f("AreaHi", c.AreaHi...);
    f("MinVol", c.MinVol...);
    f("MaxVol", c.MaxVol...);
    f("VelMin", c.VelMin...);
    f("VelMax", c.VelMax...);
    core::ForEachIntermediateMember(f, c...);
    core::ForEachResultMember(f, c...);
    f("ModelCaption", c.ModelCaption...);
}

// Every scalar member of the design case, in the order the JSON record lists
// them: the calculation's members, then the display's bookkeeping.
template <class F, class... Case> void ForEachCaseMember(F&& f, Case&... c) {
    ForEachCalculationMember(f, c...);
    f("VelPrev", c.VelPrev...);
    f("VelChanged", c.VelChanged...);
    f("FrostMsgDue", c.FrostMsgDue...);
}

// The members a project file keeps, in the file's field order. ProjectRecord
// has the same names, so this visits a record, a design case, or both.
template <class F, class... Object> void ForEachSavedMember(F&& f, Object&... o) {
    f("Title", o.Title...);
    f("Vsa", o.Vsa...);
    f("Toa", o.Toa...);
    f("Woa", o.Woa...);
    f("Vra", o.Vra...);
    f("Tra", o.Tra...);
    f("Wra", o.Wra...);
    f("Elev", o.Elev...);
    f("Depth", o.Depth...);
    f("SavedModel", o.SavedModel...);
    f("SIUnits", o.SIUnits...);
    f("AcfmUnits", o.AcfmUnits...);
}

} // namespace kestrix
