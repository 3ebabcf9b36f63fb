// The one design case: inputs, unit flags, rotor catalogue, selection state,
// model intermediates and results of the rotor selection being worked on.
// Every quantity is held in inch-pound units (°F, gr/lb, scfm, ft, psia, fpm,
// in. w.c., Btu/lb, Btu/h, lb/h), whatever units the user sees.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace kestrix {

inline constexpr int kCatalogueCapacity = 50; // rows 1..50; row 0 is never filled

struct DesignCase {
    // Inputs (read from the fields by RunCalc, corrected by CheckLimits).
    double Toa = 50;   // off-coil dry bulb, °F
    double Woa = 51.8; // off-coil moisture, gr/lb
    double Tra = 75;   // return/mixed dry bulb, °F
    double Wra = 65;   // return/mixed moisture, gr/lb
    double Vsa = 600;  // supply volume, scfm
    double Vra = 600;  // return/mixed volume, scfm
    double Elev = 0;   // site elevation, ft

    std::string Title; // project title

    // Unit flags.
    bool SIUnits = false;
    bool AcfmUnits = false;

    // Derived inputs.
    double Patm = 0;     // psia
    double RHoa = 0;     // %
    double RHra = 0;     // %
    double WsatOa = 0;   // gr/lb
    double WsatRa = 0;   // gr/lb
    double VolRatio = 0; // Vra / Vsa
    double Voa = 0;      // scfm
    double Vea = 0;      // scfm

    // Rotor catalogue, rows 1..RowCount.
    std::array<double, kCatalogueCapacity + 1> CatDepth{}; // mm
    std::array<std::string, kCatalogueCapacity + 1> CatName{};
    std::array<double, kCatalogueCapacity + 1> CatArea{}; // ft²
    std::int16_t RowCount = 0;
    std::int16_t MinRow = 0;
    std::int16_t MaxRow = 0;

    // Rotor selection.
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

    // Model intermediates.
    double EffS = 0;
    double dRH = 0;
    double dTs = 0;                            // °F
    double dWs = 0;                            // gr/lb
    double dTe = 0;                            // °F
    double dWe = 0;                            // gr/lb
    double Hads = 0;                           // Btu/lb water
    double Hoa = 0, Hsa = 0, Hra = 0, Hea = 0; // Btu/lb dry air
    double MassS = 0, MassR = 0, MassE = 0;    // lb/h

    // Results.
    double Tsa = 0, Wsa = 0;                // °F, gr/lb
    double Tea = 0, Wea = 0;                // °F, gr/lb
    double VelS = 0, VelE = 0;              // fpm at standard air
    double VelSa = 0, VelEa = 0;            // fpm at the streams' actual mean states
    double DPs = 0, DPr = 0;                // in. w.c.
    double HeatS = 0, HeatT = 0, HeatL = 0; // Btu/h
    double MoistRate = 0;                   // lb/h
    double CondS = 0, CondE = 0;            // lb/h
    std::int16_t Frost = 0;
    double WBoa = 0, WBsa = 0, WBra = 0, WBea = 0; // °F
    std::string ModelCaption = "Model: RW48-100";

    // Display bookkeeping.
    double VelPrev = 0;
    bool VelChanged = true;
    bool FrostMsgDue = false;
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
    f("Toa", c.Toa...);
    f("Woa", c.Woa...);
    f("Tra", c.Tra...);
    f("Wra", c.Wra...);
    f("Vsa", c.Vsa...);
    f("Vra", c.Vra...);
    f("Elev", c.Elev...);
    f("Title", c.Title...);
    f("SIUnits", c.SIUnits...);
    f("AcfmUnits", c.AcfmUnits...);
    f("Patm", c.Patm...);
    f("RHoa", c.RHoa...);
    f("RHra", c.RHra...);
    f("WsatOa", c.WsatOa...);
    f("WsatRa", c.WsatRa...);
    f("VolRatio", c.VolRatio...);
    f("Voa", c.Voa...);
    f("Vea", c.Vea...);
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
    f("EffS", c.EffS...);
    f("dRH", c.dRH...);
    f("dTs", c.dTs...);
    f("dWs", c.dWs...);
    f("dTe", c.dTe...);
    f("dWe", c.dWe...);
    f("Hads", c.Hads...);
    f("Hoa", c.Hoa...);
    f("Hsa", c.Hsa...);
    f("Hra", c.Hra...);
    f("Hea", c.Hea...);
    f("MassS", c.MassS...);
    f("MassR", c.MassR...);
    f("MassE", c.MassE...);
    f("Tsa", c.Tsa...);
    f("Wsa", c.Wsa...);
    f("Tea", c.Tea...);
    f("Wea", c.Wea...);
    f("VelS", c.VelS...);
    f("VelE", c.VelE...);
    f("VelSa", c.VelSa...);
    f("VelEa", c.VelEa...);
    f("DPs", c.DPs...);
    f("DPr", c.DPr...);
    f("HeatS", c.HeatS...);
    f("HeatT", c.HeatT...);
    f("HeatL", c.HeatL...);
    f("MoistRate", c.MoistRate...);
    f("CondS", c.CondS...);
    f("CondE", c.CondE...);
    f("Frost", c.Frost...);
    f("WBoa", c.WBoa...);
    f("WBsa", c.WBsa...);
    f("WBra", c.WBra...);
    f("WBea", c.WBea...);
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
