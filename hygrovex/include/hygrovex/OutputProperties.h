// The object's output properties by their names, for hosts that list them
// all (kestrix-cli psych's JSON, the Python module's psych): one list, in
// the order the outputs are documented.
#pragma once

#include "clsHygrovex.h"

namespace hygrovex {

// f(name, value) for each numeric output.
template <class F> void ForEachOutputNumber(const _clsHygrovex& h, F&& f) {
    f("DBTempO", h.DBTempO());
    f("WBTempO", h.WBTempO());
    f("DPTempO", h.DPTempO());
    f("RHO", h.RHO());
    f("HumidRatio1O", h.HumidRatio1O());
    f("HumidRatio2O", h.HumidRatio2O());
    f("EnthalpyO", h.EnthalpyO());
    f("SpecVolO", h.SpecVolO());
    f("AirVolStandO", h.AirVolStandO());
    f("AirVolActO", h.AirVolActO());
}

// f(name, text) for each unit text of the outputs.
template <class F> void ForEachOutputUnits(const _clsHygrovex& h, F&& f) {
    f("DBTempUnits", h.DBTempUnits());
    f("WBTempUnits", h.WBTempUnits());
    f("DPTempUnits", h.DPTempUnits());
    f("HumidRatio1Units", h.HumidRatio1Units());
    f("HumidRatio2Units", h.HumidRatio2Units());
    f("EnthalpyUnits", h.EnthalpyUnits());
    f("SpecVolUnits", h.SpecVolUnits());
    f("AirVolStandUnits", h.AirVolStandUnits());
    f("AirVolActUnits", h.AirVolActUnits());
}

} // namespace hygrovex
