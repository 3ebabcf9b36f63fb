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

namespace kestrix {

inline constexpr int kCatalogueCapacity = 50;

// The rotor selection the window logic keeps from run to run.
struct RotorChoice {
    std::int16_t SelMode = 0; // 0 size automatically, 1 use the list's selection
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
    f("SelMode", c.SelMode...);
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
