// The weather year for Python: the mapping kestrix-cli weather's JSON gives,
// built from the year's structures rather than read back from JSON text.
// The members are written in the JSON's order, with its keys, through a
// writer with the JSON writer's calls, so the two stay side by side: the
// Python suite holds every variant of the year to the command's JSON, key
// order and number types included.
#include "WeatherDocument.h"

#include "Texts.h"
#include "WeatherDecisionOutput.h"
#include "WeatherEconomics.h"
#include "WeatherFile.h"
#include "WeatherOutput.h"
#include "WeatherSchedule.h"
#include "WeatherSettings.h"

#include "common/Utf8.h"

#include <charconv>
#include <cmath>
#include <concepts>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace py = pybind11;

namespace kestrix::python {

using namespace analysis;

namespace {

py::object Steal(PyObject* o) {
    if (!o)
        throw py::error_already_set();
    return py::reinterpret_steal<py::object>(o);
}

// Builds Python objects with the calls of common::JsonWriter: objects become
// dicts (members in the order written), arrays lists. Values are what
// json.loads makes of the JSON writer's text: text as valid UTF-8 (the JSON
// writer's own reading of other bytes), a number that is not finite None, a
// whole number whose shortest text has no point or exponent an int.
class PythonWriter {
public:
    PythonWriter& BeginObject() { return Open(PyDict_New()); }
    PythonWriter& EndObject() { return Close(); }
    PythonWriter& BeginArray() { return Open(PyList_New(0)); }
    PythonWriter& EndArray() { return Close(); }

    PythonWriter& Key(std::string_view name) {
        key_ = Text(name);
        return *this;
    }

    PythonWriter& Value(double v) { return Put(Number(v)); }
    PythonWriter& Value(bool v) { return Put(py::bool_(v)); }
    PythonWriter& Value(std::string_view v) { return Put(Text(v)); }
    PythonWriter& Value(const char* v) { return Value(std::string_view(v)); }
    PythonWriter& Value(const std::string& v) { return Value(std::string_view(v)); }
    template <std::integral I>
    requires(!std::same_as<I, bool>) PythonWriter& Value(I v) { return Put(py::int_(v)); }
    PythonWriter& Null() { return Put(py::none()); }

    template <class T> PythonWriter& Member(std::string_view name, const T& v) {
        Key(name);
        return Value(v);
    }
    PythonWriter& NullMember(std::string_view name) {
        Key(name);
        return Null();
    }

    py::object Take() { return std::move(root_); }

private:
    static py::object Text(std::string_view v) {
        const std::string utf8 = ::common::ToUtf8(v);
        return Steal(
            PyUnicode_DecodeUTF8(utf8.data(), static_cast<Py_ssize_t>(utf8.size()), nullptr));
    }

    static py::object Number(double v) {
        if (!std::isfinite(v))
            return py::none();
        // The JSON writer's text: "0" for either zero, else the shortest
        // that reads back exactly.
        if (v == 0)
            return py::int_(0);
        char text[64];
        const auto end = std::to_chars(text, text + sizeof text, v).ptr;
        for (const char* c = text; c != end; ++c)
            if (*c == '.' || *c == 'e')
                return py::float_(v);
        return Steal(PyLong_FromDouble(v));
    }

    PythonWriter& Put(py::object v) {
        if (open_.empty()) {
            root_ = std::move(v);
        } else if (PyDict_Check(open_.back().ptr())) {
            if (PyDict_SetItem(open_.back().ptr(), key_.ptr(), v.ptr()) != 0)
                throw py::error_already_set();
        } else if (PyList_Append(open_.back().ptr(), v.ptr()) != 0) {
            throw py::error_already_set();
        }
        return *this;
    }

    PythonWriter& Open(PyObject* container) {
        py::object c = Steal(container);
        Put(c);
        open_.push_back(std::move(c));
        return *this;
    }

    PythonWriter& Close() {
        open_.pop_back();
        return *this;
    }

    py::object root_;
    py::object key_;
    std::vector<py::object> open_;
};

void Optional(PythonWriter& j, std::string_view name, const std::optional<double>& v) {
    if (v)
        j.Member(name, *v);
    else
        j.NullMember(name);
}

std::string PressureModelText(PressureModel model) {
    return model == PressureModel::StandardAtmosphere ? text::kPressureStandardChoice
                                                      : text::kPressureFitChoice;
}

void DesignMembers(PythonWriter& j, std::string_view name, const DesignPoint& p) {
    j.Key(name).BeginObject();
    j.Member("dew_point", p.dewPoint).Member("mcdb", p.mcdb).Member("w", p.w);
    j.EndObject();
}

void TotalsMembers(PythonWriter& j, const WeatherTotals& t, const AirHandler& h) {
    j.Member("off_hours", t.offHours);
    j.Member("vent_hours", t.ventHours);
    j.Member("cool_hours", t.coolHours);
    j.Member("dehum_hours", t.dehumHours);
    j.Member("rotor_on_hours", t.rotorOnHours);
    j.Member("rotor_bypassed_hours", t.rotorBypassedHours);
    j.Member("rotor_unable_hours", t.rotorUnableHours);
    j.Member("coil_only_unmet_hours", t.coilOnlyUnmetHours);
    j.Member("system_unmet_hours", t.systemUnmetHours);
    j.Member("humidity_hours_gained", t.HoursGained());
    j.Member("sensible_unmet_hours", t.sensibleUnmetHours);
    j.Member("coil_only_kbtu", t.coilOnlyBtu / kBtuPerKbtu);
    j.Member("coil_rotor_kbtu", t.coilRotorBtu / kBtuPerKbtu);
    j.Member("reheat_only_kbtu", t.reheatOnlyBtu / kBtuPerKbtu);
    j.Member("reheat_rotor_kbtu", t.reheatRotorBtu / kBtuPerKbtu);
    j.Member("fan_kwh", t.fanKwh);
    j.Member("kwh_only", t.kwhOnly);
    j.Member("kwh_rotor", t.kwhRotor);
    j.Member("net_kwh_saved", t.NetKwhSaved());
    Optional(j, "cost_saved", t.CostSaved(h));
    j.Member("peak_kw_only", t.peakKwOnly);
    j.Member("peak_kw_rotor", t.peakKwRotor);
}

void RotorRunMembers(PythonWriter& j, const RotorPeriodTotals& p) {
    j.Member("rotor_run_hours", p.hours);
    j.Member("moisture_lb", p.moistureLb);
    j.Member("heat_sensible_btu", p.heatSensibleBtu);
    j.Member("heat_latent_btu", p.heatLatentBtu);
    j.Member("heat_total_btu", p.heatTotalBtu);
    j.Member("condensate_lb", p.condensateLb);
    j.Member("condensate_hours", p.condensateHours);
    j.Member("frost_hours", p.frostHours);
}

void ScheduleJson(PythonWriter& j, const WeatherSummary& s) {
    const AirHandler& h = s.settings;
    j.Key("schedule").BeginObject();
    j.Member("hours", h.ScheduleText());
    j.Member("days", DaysName(h.days));
    j.Member("first_day", WeekdayName(s.firstDay.day));
    j.Member("first_day_source", FirstDaySourceName(s.firstDay.source));
    j.EndObject();
    j.Member("bypass", BypassName(h.bypass));
}

void EconomicsJson(PythonWriter& j, const Economics& e) {
    Optional(j, "first_cost", e.firstCost);
    Optional(j, "first_cost_after_credit", e.firstCostAfterCredit);
    Optional(j, "model_cost", e.modelCost);
    j.Member("install_cost", e.installCost);
    j.Member("damper_cost", e.damperCost);
    Optional(j, "chiller_credit", e.chillerCredit);
    Optional(j, "demand_charge", e.settings.demandCharge);
    Optional(j, "chiller_cost", e.settings.chillerCost);
    j.Member("life_years", e.settings.lifeYears);
    j.Member("discount", e.settings.discount);
    j.Member("escalation", e.settings.escalation);
    j.Member("maintenance", e.settings.maintenance);
    Optional(j, "simple_payback_years", e.simplePaybackYears);
    Optional(j, "discounted_payback_years", e.discountedPaybackYears);
    Optional(j, "npv", e.npv);
    Optional(j, "sir", e.sir);
    if (e.paysBack)
        j.Member("pays_back", *e.paysBack);
    else
        j.NullMember("pays_back");
}

void SensitivityJson(PythonWriter& j, const Sensitivity& sensitivity) {
    j.Key("sensitivity").BeginArray();
    for (const SensitivityRow& row : sensitivity.rows) {
        j.BeginObject();
        j.Member("setting", row.setting);
        for (const auto& [name, side] : {std::pair{"low", &row.low}, {"high", &row.high}}) {
            j.Key(name).BeginObject();
            if (!side->Ran()) {
                j.Member("reason", side->reason);
            } else {
                switch (row.kind) {
                case SensitivityValue::Number:
                    j.Member("value", side->number);
                    break;
                case SensitivityValue::Name:
                    j.Member("value", side->name);
                    break;
                case SensitivityValue::Schedule:
                    j.Key("value").BeginObject();
                    j.Member("days", DaysName(side->days));
                    j.Member("hours", side->hours);
                    j.EndObject();
                    break;
                }
                j.Member("net_kwh_saved", side->netKwhSaved);
                Optional(j, "yearly_saving", side->yearlySaving);
                Optional(j, "npv", side->npv);
            }
            j.EndObject();
        }
        j.EndObject();
    }
    j.EndArray();
}

} // namespace

py::object WeatherDocument(const WeatherSummary& s, const std::vector<RotorYear>* rotors,
                           const Sensitivity* sensitivity) {
    const AirHandler& h = s.settings;
    const AirHandlerDerived& d = s.derived;
    PythonWriter j;
    j.BeginObject();
    if (!s.warning.empty())
        j.Member("warning", s.warning);
    j.Member("title", s.title);
    j.Key("location").BeginObject();
    j.Member("name", s.station);
    j.Member("format", s.format);
    j.Member("file", s.fileName);
    if (!s.member.empty())
        j.Member("member", s.member);
    j.Member("elevation_ft", s.site.elevationFt);
    j.Member("pressure_psia", s.patm);
    j.Member("pressure_model",
             s.site.pressure == PressureModel::StandardAtmosphere ? "standard" : "fit");
    j.Member("pressure_at_elevation", PressureModelText(s.site.pressure));
    j.Member("hours", s.fileHours);
    j.Member("skipped_hours", s.skippedHours);
    if (s.impossibleHours)
        j.Member("impossible_hours", s.impossibleHours);
    if (s.gapHours)
        j.Member("gap_hours", s.gapHours);
    j.Member("span", s.span.Text());
    j.Member("whole_year", s.WholeYear());
    j.EndObject();
    j.Member("model", s.model);
    j.Member("supply_volume_scfm", s.site.volumeScfm);
    Optional(j, "requested_volume_scfm", s.site.requestedVolumeScfm);
    j.Key("design").BeginObject();
    DesignMembers(j, "dp04", s.design.dp04);
    DesignMembers(j, "dp1", s.design.dp1);
    DesignMembers(j, "dp2", s.design.dp2);
    j.Key("db04").BeginObject().Member("dry_bulb", s.design.db04);
    j.EndObject();
    j.Member("months", s.WholeYear() ? std::string("the whole year") : s.span.MonthsText());
    if (s.published) {
        const DesignPoints& p = *s.published;
        j.Key("published").BeginObject();
        DesignMembers(j, "dp04", p.dp04);
        DesignMembers(j, "dp1", p.dp1);
        DesignMembers(j, "dp2", p.dp2);
        j.Key("db04").BeginObject().Member("dry_bulb", p.db04);
        j.EndObject();
        j.Member("source", p.source);
        j.EndObject();
    } else {
        j.Key("published").Null();
    }
    if (s.settings.designSource == DesignSource::Published)
        j.Member("design_source", DesignSourceName(s.settings.designSource));
    j.EndObject();
    j.Key("air_handler").BeginObject();
    for (const SettingRow& row : SettingRows()) {
        // A choice left out (the first day: the file's) is null.
        if (row.getText && row.quantity == SettingQuantity::Choice && row.optional &&
            row.getText(h).empty())
            j.NullMember(row.jsonKey);
        else if (row.getText)
            j.Member(row.jsonKey, row.getText(h));
        else
            Optional(j, row.jsonKey, row.get(h));
    }
    j.Member("supply_volume_scfm", s.site.volumeScfm);
    j.Member("mass_flow_lbh", d.massFlow);
    j.Member("q_sd_btuh", d.roomSensibleBtuh);
    j.Member("q_l_btuh", d.latentBtuh);
    j.Member("design_db_used", d.designDb);
    j.Member("w_lim", d.wLim);
    j.Member("w_smax", d.wSmax);
    j.EndObject();
    ScheduleJson(j, s);
    j.Key("summary").BeginObject();
    TotalsMembers(j, s.total, h);
    j.Member("peak_coil_only_tons", s.peakCoilOnlyBtuh / WeatherSummary::kBtuhPerTon);
    j.Member("peak_coil_rotor_tons", s.peakCoilRotorBtuh / WeatherSummary::kBtuhPerTon);
    Optional(j, "payback_years", s.PaybackYears());
    Optional(j, "demand_saved", DemandSaved(s));
    Optional(j, "yearly_saving", YearlySaving(s));
    RotorRunMembers(j, s.total.rotorRuns);
    j.Key("notes").BeginArray();
    for (const std::string& note : s.notes)
        j.Value(note);
    j.EndArray();
    j.EndObject();
    j.Key("economics").BeginObject();
    EconomicsJson(j, YearEconomics(s));
    j.EndObject();
    j.Member("peak_raised", PeakRaised(s));
    j.Key("months").BeginArray();
    for (int m = 1; m <= 12; ++m) {
        const WeatherTotals& t = s.months[static_cast<std::size_t>(m - 1)];
        j.BeginObject();
        j.Member("month", m);
        j.Member("name", MonthName(m));
        TotalsMembers(j, t, h);
        RotorRunMembers(j, t.rotorRuns);
        j.EndObject();
    }
    j.EndArray();
    if (rotors) {
        j.Key("rotors").BeginArray();
        for (const RotorYear& r : *rotors) {
            j.BeginObject();
            j.Member("model", r.model);
            j.Member("ran", r.ran);
            j.Member("rotor_on_hours", r.total.rotorOnHours);
            j.Member("humidity_hours_gained", r.total.HoursGained());
            j.Member("net_kwh_saved", r.total.NetKwhSaved());
            Optional(j, "cost_saved", r.costSaved);
            Optional(j, "payback_years", r.paybackYears);
            j.Key("economics").BeginObject();
            EconomicsJson(j, r.economics);
            j.EndObject();
            j.Member("peak_coil_rotor_tons", r.peakCoilRotorBtuh / WeatherSummary::kBtuhPerTon);
            j.EndObject();
        }
        j.EndArray();
    }
    if (sensitivity)
        SensitivityJson(j, *sensitivity);
    j.EndObject();
    return j.Take();
}

} // namespace kestrix::python
