// The design case's members by name, for the code that handles them all
// alike: kestrix-cli's JSON record, the check that a run left every number
// finite, the project file's twelve fields.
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
#pragma once

#include "DesignCase.h"

namespace kestrix {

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
