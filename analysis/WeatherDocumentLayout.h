// The weather year as a document: its members, their keys and their order,
// written once for every writer with the JSON writer's calls (BeginObject,
// Key, Member, NullMember, Value, ...). kestrix-cli weather writes it as JSON
// text (common::JsonWriter); the Python module builds its mapping with the
// same calls, so a new key is one line here and reaches both. The layout
// hints (one member a line, or inline) matter only to the text.
#pragma once

#include "WeatherDecisionOutput.h"
#include "WeatherEconomics.h"
#include "WeatherFile.h"
#include "WeatherOutput.h"
#include "WeatherSchedule.h"
#include "WeatherSensitivity.h"
#include "WeatherSettings.h"
#include "WeatherYear.h"

#include "Texts.h"
#include "Units.h"

#include <common/JsonWriter.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrix::analysis {

// The pressure model's words, as the window's choice names it.
std::string PressureModelText(PressureModel model);

namespace layout {

// An absent value is written as null rather than left out, so the key is always in the document.
template <class Writer>
void Optional(Writer& j, std::string_view name, const std::optional<double>& v) {
    if (v)
        j.Member(name, *v);
    else
        j.NullMember(name);
}

// Writes a design point as an inline object under its own key, with dew point, mean coincident dry
// bulb and w.
template <class Writer> void DesignMembers(Writer& j, std::string_view name, const DesignPoint& p) {
    j.Key(name).BeginObject(common::JsonWriter::Layout::Inline);
    j.Member("dew_point", p.dewPoint).Member("mcdb", p.mcdb).Member("w", p.w);
    j.EndObject();
}

// Shared by the yearly summary and each month, so both carry the same keys. Btu sums are divided
// by kBtuPerKbtu for the kBtu members, and cost_saved becomes null when CostSaved gives no value.
template <class Writer> void TotalsMembers(Writer& j, const WeatherTotals& t, const AirHandler& h) {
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

// The rotor's run totals, written flat into the enclosing object, for the year's summary and for
// each month.
template <class Writer> void RotorRunMembers(Writer& j, const RotorPeriodTotals& p) {
    j.Member("rotor_run_hours", p.hours);
    j.Member("moisture_lb", p.moistureLb);
    j.Member("heat_sensible_btu", p.heatSensibleBtu);
    j.Member("heat_latent_btu", p.heatLatentBtu);
    j.Member("heat_total_btu", p.heatTotalBtu);
    j.Member("condensate_lb", p.condensateLb);
    j.Member("condensate_hours", p.condensateHours);
    j.Member("frost_hours", p.frostHours);
}

// The bypass is written after the schedule object closes, so it is a sibling of "schedule", not
// inside it.
template <class Writer> void ScheduleMembers(Writer& j, const WeatherSummary& s) {
    const AirHandler& h = s.settings;
    j.Key("schedule").BeginObject(common::JsonWriter::Layout::Inline);
    j.Member("hours", h.ScheduleText());
    j.Member("days", DaysName(h.days));
    j.Member("first_day", WeekdayName(s.firstDay.day));
    j.Member("first_day_source", FirstDaySourceName(s.firstDay.source));
    j.EndObject();
    j.Member("bypass", BypassName(h.bypass));
}

// Cost results come from e itself, while the charges and life-cycle inputs come from e.settings.
// Optional amounts are written as null, never left out.
template <class Writer> void EconomicsMembers(Writer& j, const Economics& e) {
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

// Writes one inline object for each sensitivity row. A side that did not run carries only its
// reason. A side that ran carries its value, net kWh saved, yearly saving and NPV.
template <class Writer> void SensitivityMember(Writer& j, const Sensitivity& sensitivity) {
    j.Key("sensitivity").BeginArray(common::JsonWriter::Layout::Lines);
    for (const SensitivityRow& row : sensitivity.rows) {
        j.BeginObject(common::JsonWriter::Layout::Inline);
        j.Member("setting", row.setting);
        // The name in each pair is a const char* key, and side points at that row's low or high
        // side.
        for (const auto& [name, side] : {std::pair{"low", &row.low}, {"high", &row.high}}) {
            j.Key(name).BeginObject(common::JsonWriter::Layout::Inline);
            if (!side->Ran()) {
                j.Member("reason", side->reason);
            } else {
                // The value's JSON type follows the row's kind: a number, a string, or an object
                // holding the days and hours.
                switch (row.kind) {
                case SensitivityValue::Number:
                    j.Member("value", side->number);
                    break;
                case SensitivityValue::Name:
                    j.Member("value", side->name);
                    break;
                case SensitivityValue::Schedule:
                    j.Key("value").BeginObject(common::JsonWriter::Layout::Inline);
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

// The whole year: the summary, the rotors compared (when given) and the
// sensitivity (when given).
template <class Writer>
void WeatherDocument(Writer& j, const WeatherSummary& s, const std::vector<RotorYear>* rotors,
                     const Sensitivity* sensitivity) {
    const AirHandler& h = s.settings;
    const AirHandlerDerived& d = s.derived;
    j.BeginObject();
    // The warning, member, impossible_hours and gap_hours keys appear only when non-empty or
    // non-zero, so a reader should treat their absence as empty or zero.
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
    // StandardAtmosphere is written as "standard"; any other model is written as "fit".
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
    // The chained call opens the inline db04 object and writes its one member; the next EndObject
    // closes it.
    j.Key("db04").BeginObject(common::JsonWriter::Layout::Inline).Member("dry_bulb", s.design.db04);
    j.EndObject();
    // Inside "design", months is the text "the whole year" or the months the file covers.
    j.Member("months", s.WholeYear() ? std::string("the whole year") : s.span.MonthsText());
    if (s.published) {
        const DesignPoints& p = *s.published;
        j.Key("published").BeginObject();
        DesignMembers(j, "dp04", p.dp04);
        DesignMembers(j, "dp1", p.dp1);
        DesignMembers(j, "dp2", p.dp2);
        j.Key("db04").BeginObject(common::JsonWriter::Layout::Inline).Member("dry_bulb", p.db04);
        j.EndObject();
        j.Member("source", p.source);
        j.EndObject();
    } else {
        // With no published points, the key is still written, with a null value.
        j.Key("published").Null();
    }
    // design_source is written only when the published points are the design source.
    if (s.settings.designSource == DesignSource::Published)
        j.Member("design_source", DesignSourceName(s.settings.designSource));
    j.EndObject();
    j.Key("air_handler").BeginObject();
    // The air_handler members come from the settings table, in its order. A row with a text getter
    // is written as text. Any other row is written through Optional, so an absent value is null.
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
    // The supply volume is written here as well as at the top level, so readers of either object
    // find it.
    j.Member("supply_volume_scfm", s.site.volumeScfm);
    j.Member("mass_flow_lbh", d.massFlow);
    j.Member("q_sd_btuh", d.roomSensibleBtuh);
    j.Member("q_l_btuh", d.latentBtuh);
    j.Member("design_db_used", d.designDb);
    j.Member("w_lim", d.wLim);
    j.Member("w_smax", d.wSmax);
    j.EndObject();
    ScheduleMembers(j, s);
    j.Key("summary").BeginObject();
    TotalsMembers(j, s.total, h);
    // The peaks are kept in Btu/h and divided by kBtuhPerTon to give tons.
    j.Member("peak_coil_only_tons", s.peakCoilOnlyBtuh / WeatherSummary::kBtuhPerTon);
    j.Member("peak_coil_rotor_tons", s.peakCoilRotorBtuh / WeatherSummary::kBtuhPerTon);
    Optional(j, "payback_years", s.PaybackYears());
    Optional(j, "demand_saved", DemandSaved(s));
    Optional(j, "yearly_saving", YearlySaving(s));
    RotorRunMembers(j, s.total.rotorRuns);
    j.Key("notes").BeginArray(common::JsonWriter::Layout::Lines);
    for (const std::string& note : s.notes)
        j.Value(note);
    j.EndArray();
    j.EndObject();
    j.Key("economics").BeginObject();
    // The economics are computed again from s here, the same way WeatherEconomicsLines computes
    // them.
    EconomicsMembers(j, YearEconomics(s));
    j.EndObject();
    j.Member("peak_raised", PeakRaised(s));
    j.Key("months").BeginArray(common::JsonWriter::Layout::Lines);
    // Months are numbered 1 to 12 and read from s.months at m − 1, so s.months must hold twelve
    // entries.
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
    // The rotors and the sensitivity are written only when given; otherwise their keys are absent.
    if (rotors) {
        j.Key("rotors").BeginArray(common::JsonWriter::Layout::Lines);
        for (const RotorYear& r : *rotors) {
            j.BeginObject(common::JsonWriter::Layout::Inline);
            j.Member("model", r.model);
            j.Member("ran", r.ran);
            j.Member("rotor_on_hours", r.total.rotorOnHours);
            j.Member("humidity_hours_gained", r.total.HoursGained());
            j.Member("net_kwh_saved", r.total.NetKwhSaved());
            Optional(j, "cost_saved", r.costSaved);
            Optional(j, "payback_years", r.paybackYears);
            j.Key("economics").BeginObject(common::JsonWriter::Layout::Inline);
            EconomicsMembers(j, r.economics);
            j.EndObject();
            j.Member("peak_coil_rotor_tons", r.peakCoilRotorBtuh / WeatherSummary::kBtuhPerTon);
            j.EndObject();
        }
        j.EndArray();
    }
    if (sensitivity)
        SensitivityMember(j, *sensitivity);
    j.EndObject();
}

} // namespace layout
} // namespace kestrix::analysis
