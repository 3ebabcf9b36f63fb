// The weather year's summary lines, tables, JSON, hours CSV and workbook.
#include "WeatherOutput.h"
#include "WeatherDocumentLayout.h"
#include "WeatherLines.h"
#include "WeatherSettings.h"

#include "WeatherDecisionOutput.h"

#include "CsvText.h"
#include "OutcomeTexts.h"
#include "ResultTable.h"
#include "Texts.h"
#include "Units.h"

#include <common/JsonWriter.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>

namespace kestrix::analysis {

namespace {

// Heat energy in kBtu in IP, kWh in SI; there the unit says it is heat, and
// electricity's kWh say they are electricity.
double HeatEnergy(double btu, bool si) {
    // Converts to kBtu first, then in SI goes on from kBtu to kWh, so both unit systems start from
    // the same kBtu figure.
    return si ? btu / kBtuPerKbtu * kKwhPerKbtu : btu / kBtuPerKbtu;
}
// SI heat energy is labelled "kWh of heat" so it is not mistaken for electricity's kWh. In
// inch-pound units heat is in kBtu, so a plain "kWh" can only mean electricity.
const char* HeatEnergyUnit(bool si) {
    return si ? "kWh of heat" : "kBtu";
}
const char* ElectricityUnit(bool si) {
    return si ? "kWh of electricity" : "kWh";
}
// The currency named in the settings. Callers treat an empty string as "no currency" and leave the
// word out of their units and headings.
std::string Currency(const WeatherSummary& s) {
    return s.settings.currency;
}

// A start of 0 and an end of 24 is the only case that reads "all day". A start later than the end
// is marked overnight: 22 to 6 reads "22:00 to 6:00 (overnight)". Equal starts and ends other than
// 0 and 24, such as 8 to 8, are written plainly with no remark.
std::string ScheduleWords(const AirHandler& h) {
    if (h.scheduleStart == 0 && h.scheduleEnd == 24)
        return "all day (0:00 to 24:00)";
    std::string t =
        std::to_string(h.scheduleStart) + ":00 to " + std::to_string(h.scheduleEnd) + ":00";
    if (h.scheduleStart > h.scheduleEnd)
        t += " (overnight)";
    return t;
}

// Builds lines in the units in force.
class Lines : public WeatherLineList {
public:
    // The base keeps a reference to sep, so the Separators must live until Take has been called.
    // The unit system is fixed from the summary once, here.
    Lines(const WeatherSummary& s, const Separators& sep) : WeatherLineList(sep), si_(s.si) {}

    // Hours are whole numbers with thousands separators and no conversion. Like every helper
    // below, this passes through Number, so a non-finite value reads "none".
    void Hours(const std::string& label, double h) { Number(label, h, "#,##0", "h"); }
    // Inputs are always °F; SI shows °C with one decimal.
    void Temperature(const std::string& label, double f) {
        Number(label, si_ ? FToCelsius(f) : f, "##0.0", si_ ? text::kDegC : text::kDegF);
    }
    // Inputs are in gr/lb; SI shows g/kg with two decimals.
    void Moisture(const std::string& label, double w) {
        Number(label, si_ ? GrlbToGkg(w) : w, "##0.00", si_ ? text::kGkg : text::kGrlb);
    }
    // Inputs are in Btu/h; SI converts to W.
    void Load(const std::string& label, double btuh) {
        Number(label, si_ ? BtuhToW(btuh) : btuh, "#,##0", si_ ? "W" : "Btu/h");
    }
    // Inputs are in Btu; HeatEnergy picks kBtu or kWh of heat.
    void Heat(const std::string& label, double btu) {
        Number(label, HeatEnergy(btu, si_), "#,##0.0", HeatEnergyUnit(si_));
    }
    // Inputs are in scfm; SI converts to its own standard-volume unit.
    void Volume(const std::string& label, double scfm) {
        Number(label, si_ ? ScfmToM3h(scfm) : scfm, "#,##0", si_ ? text::kScmh : text::kScfm);
    }
    bool Si() const { return si_; }

private:
    bool si_;
};

} // namespace

// Only StandardAtmosphere gets the standard-atmosphere text; every other model reads as the fitted
// choice.
std::string PressureModelText(PressureModel model) {
    return model == PressureModel::StandardAtmosphere ? text::kPressureStandardChoice
                                                      : text::kPressureFitChoice;
}

// Lists the inputs in a fixed order: project, file, station, hour counts, site, rotor model, then
// one or more lines per setting in SettingRows order. Derived values appear right after the
// setting they come from.
std::vector<WeatherLine> WeatherAssumptionLines(const WeatherSummary& s, const Separators& sep) {
    Lines l(s, sep);
    const bool si = s.si;
    const AirHandler& h = s.settings;
    const AirHandlerDerived& d = s.derived;
    // An empty title is shown as "(untitled)" rather than as a blank value.
    l.Text("Project", s.title.empty() ? "(untitled)" : s.title);
    // An archive member is joined to the file name. For example, fileName "site.zip", member
    // "a.epw" and format "EPW" give "site.zip: a.epw (EPW)". With neither a name nor a member,
    // only the format is shown.
    const std::string file = s.member.empty() ? s.fileName : s.fileName + ": " + s.member;
    l.Text("Weather file", file.empty() ? s.format : file + " (" + s.format + ")");
    l.Text("Station", s.station);
    l.Hours("Hours in the file", static_cast<double>(s.span.rows));
    l.Text("Span of the file", s.span.Text());
    // skippedHours also counts the impossible rows, so the missing-value count is the difference,
    // shown only when it is positive. For example, 12 skipped and 3 impossible give 9 missing and
    // 3 impossible.
    if (s.skippedHours > s.impossibleHours)
        l.Hours("Hours skipped (missing dry bulb or dew point)",
                static_cast<double>(s.skippedHours - s.impossibleHours));
    if (s.impossibleHours)
        l.Hours("Hours skipped (air that cannot be)", static_cast<double>(s.impossibleHours));
    // This line and the impossible-hours line appear only when their count is nonzero.
    if (s.gapHours)
        l.Hours("Hours missing between rows", static_cast<double>(s.gapHours));
    // Elevation is stored in feet and converted to metres for SI.
    l.Number("Elevation", si ? FtToMetres(s.site.elevationFt) : s.site.elevationFt, "#,##0",
             si ? text::kM : text::kFeet);
    // patm is in psia. SI multiplies by kKpaPerPsi and shows two decimals; inch-pound units show
    // three.
    l.Number("Pressure", si ? s.patm * kKpaPerPsi : s.patm, si ? "##0.00" : "##0.000",
             si ? "kPa" : "psia");
    l.Text(text::kPressureAtElevation, PressureModelText(s.site.pressure));
    l.Volume("Supply air volume (return/mixed the same)", s.site.volumeScfm);
    // Present only when the limits changed the volume asked for. The line above then shows the
    // volume the year used.
    if (s.site.requestedVolumeScfm)
        l.Volume("Supply air volume asked for (changed by the limits)",
                 *s.site.requestedVolumeScfm);
    l.Text("Rotor model", s.model);
    const std::string currency = Currency(s);
    // A row's summaryLabel, when set, replaces its label here. The switch handles rows whose value
    // needs words or a derived figure; all others fall to the default.
    for (const SettingRow& row : SettingRows()) {
        const std::string label = row.summaryLabel ? row.summaryLabel : row.label;
        switch (row.key) {
        // Two settings stand for what the year used: their own value or the
        // one derived when left out.
        case Setting::RoomSensible:
            // When the room sensible load was left out, the label says the volume was sized for a
            // 55 °F or 12.8 °C supply. The number shown is always the derived d.roomSensibleBtuh.
            l.Load(d.roomSensibleDefault
                       ? std::string("Design room sensible load (Q_sd; the volume sized for a ") +
                             (si ? "12.8 °C" : "55 °F") + " supply)"
                       : label,
                   d.roomSensibleBtuh);
            break;
        case Setting::DesignDb:
            // The label depends on where the design dry bulb came from. A published value is
            // checked first, then one taken from the file's own hours; otherwise the setting's own
            // label is used.
            l.Temperature(d.designDbPublished
                              ? "Design dry bulb (T_d; the published 0.4 % dry bulb)"
                          : d.designDbFromFile ? "Design dry bulb (T_d; the year's 0.4 % dry bulb)"
                                               : label,
                          d.designDb);
            break;
        case Setting::Hours:
            l.Text(label, ScheduleWords(h));
            break;
        case Setting::Reheat:
            // Any reheat source other than New reads as recovered heat.
            l.Text(label, h.reheat == ReheatSource::New
                              ? "new heat, charged at the heating efficiency"
                              : "recovered heat, costs nothing");
            break;
        case Setting::Currency:
            l.Text(label, currency.empty() ? "none" : currency);
            break;
        // The days and the bypass stand with the decision's lines.
        case Setting::Days:
        case Setting::FirstDay:
        case Setting::Bypass:
            break;
        // A missing value reads "none"; otherwise the row's quantity picks the conversion. A
        // price's unit is built here: currency "USD" in SI gives "USD per kWh of electricity", and
        // an empty currency gives "per kWh". Any other quantity takes its unit from SettingUnit.
        default: {
            const std::optional<double> v = row.get(h);
            if (!v)
                l.Text(label, "none");
            else if (row.quantity == SettingQuantity::Temperature)
                l.Temperature(label, *v);
            else if (row.quantity == SettingQuantity::Load)
                l.Load(label, *v);
            else if (row.quantity == SettingQuantity::Price)
                l.Number(label, *v, row.pattern,
                         (currency.empty() ? std::string() : currency + " ") + "per " +
                             ElectricityUnit(si));
            else
                l.Number(label, *v, row.pattern, SettingUnit(row, si, currency));
            break;
        }
        }
        // The values the settings give, after the setting they follow from.
        if (row.key == Setting::RoomRh)
            l.Moisture("Room moisture at the limit (W_lim)", d.wLim);
        // The room latent load and W_smax follow the sensible heat ratio row.
        if (row.key == Setting::RoomShr) {
            l.Load("Room latent load (Q_l, every scheduled hour)", d.latentBtuh);
            l.Moisture("Largest supply moisture that holds the limit (W_smax)", d.wSmax);
        }
    }
    return l.Take();
}

// Design points computed from the file's own hours. Each label is marked with the months held when
// the file is not a whole year, for example " (January–March only)".
std::vector<WeatherLine> WeatherDesignLines(const WeatherSummary& s, const Separators& sep) {
    Lines l(s, sep);
    const std::string from = s.WholeYear() ? "" : " (" + s.span.MonthsText() + " only)";
    // The three dew-point levels come in the order 0.4 %, 1 % and 2 %, each followed by its mean
    // coincident dry bulb and moisture.
    for (const auto& [name, p] : {std::pair{"0.4 %", s.design.dp04}, std::pair{"1 %", s.design.dp1},
                                  std::pair{"2 %", s.design.dp2}}) {
        l.Temperature(std::string("Dew point exceeded in ") + name + " of hours" + from,
                      p.dewPoint);
        l.Temperature("  mean coincident dry bulb", p.mcdb);
        l.Moisture("  moisture", p.w);
    }
    l.Temperature("Dry bulb exceeded in 0.4 % of hours" + from, s.design.db04);
    // Beside them, the ones the file publishes.
    if (s.published) {
        const DesignPoints& p = *s.published;
        for (const auto& [name, q] :
             {std::pair{"0.4 %", p.dp04}, std::pair{"1 %", p.dp1}, std::pair{"2 %", p.dp2}}) {
            l.Temperature(std::string("Published dew point, ") + name, q.dewPoint);
            l.Temperature("  mean coincident dry bulb", q.mcdb);
            l.Moisture("  moisture", q.w);
        }
        l.Temperature("Published cooling dry bulb, 0.4 %", p.db04);
        if (!p.source.empty())
            l.Text("Published by", p.source);
    } else if (s.designConditionsLine) {
        l.Text("Published design conditions",
               s.publishedProblem.empty()
                   ? "none in the file"
                   : "the file's DESIGN CONDITIONS line cannot be read: " + s.publishedProblem);
    }
    return l.Take();
}

// Year totals: hours by mode, rotor and unmet hours, energy, cost, peak loads, payback and the
// rotor's own run totals.
std::vector<WeatherLine> WeatherResultLines(const WeatherSummary& s, const Separators& sep) {
    Lines l(s, sep);
    const bool si = s.si;
    const WeatherTotals& t = s.total;
    l.Hours("Hours off schedule", t.offHours);
    l.Hours("VENT hours (no cooling)", t.ventHours);
    l.Hours("COOL hours (the coil alone holds the limit)", t.coolHours);
    l.Hours("DEHUM hours (dehumidification called for)", t.dehumHours);
    l.Hours("  rotor on", t.rotorOnHours);
    l.Hours("  rotor bypassed (able, not run)", t.rotorBypassedHours);
    l.Hours("  rotor unable", t.rotorUnableHours);
    l.Hours("Humidity unmet, coil alone", t.coilOnlyUnmetHours);
    l.Hours("Humidity unmet, with the rotor", t.systemUnmetHours);
    l.Hours("Humidity hours gained", t.HoursGained());
    l.Hours("Sensible unmet hours", t.sensibleUnmetHours);
    l.Heat("Coil, coil alone", t.coilOnlyBtu);
    l.Heat("Coil, with the rotor", t.coilRotorBtu);
    l.Heat("Reheat, coil alone", t.reheatOnlyBtu);
    l.Heat("Reheat, with the rotor", t.reheatRotorBtu);
    l.Number("Rotor fans", t.fanKwh, "#,##0.0", ElectricityUnit(si));
    l.Number("Electricity, coil alone", t.kwhOnly, "#,##0.0", ElectricityUnit(si));
    l.Number("Electricity, with the rotor", t.kwhRotor, "#,##0.0", ElectricityUnit(si));
    l.Number("Electricity saved", t.NetKwhSaved(), "#,##0.0", ElectricityUnit(si));
    // CostSaved gives no value when no price is set; the line then says so instead of showing a
    // number.
    if (const auto cost = t.CostSaved(s.settings))
        l.Number("Cost saved", *cost, "#,##0.00", Currency(s));
    else
        l.Text("Cost saved", "none (no price)");
    l.Number("Peak coil load, coil alone", PeakCoil(s.peakCoilOnlyBtuh, si), "#,##0.00",
             PeakCoilUnit(si));
    l.Number("Peak coil load, with the rotor", PeakCoil(s.peakCoilRotorBtuh, si), "#,##0.00",
             PeakCoilUnit(si));
    // When there is no payback, the reason is chosen by testing in order. A missing first cost or
    // price comes first, then a file that is not a whole year; the remaining case is reported as
    // nothing saved.
    if (const auto payback = s.PaybackYears())
        l.Number("Payback", *payback, "#,##0.0", "years");
    else
        l.Text("Payback", !s.settings.firstCost || !s.settings.price
                              ? "none (no first cost or no price)"
                          : !s.WholeYear() ? "none (the file is not a whole year)"
                                           : "none (nothing saved)");
    const RotorPeriodTotals& p = t.rotorRuns;
    // These figures come from the rotor's run totals and are in pounds; SI converts them to
    // kilograms.
    l.Number("Moisture removed by the rotor", si ? LbToKg(p.moistureLb) : p.moistureLb, "#,##0.0",
             si ? "kg" : "lb");
    l.Heat("Rotor total heat exchanged", p.heatTotalBtu);
    l.Number("Rotor condensate", si ? LbToKg(p.condensateLb) : p.condensateLb, "#,##0.0",
             si ? "kg" : "lb");
    l.Hours("Rotor hours with condensate", p.condensateHours);
    l.Hours("Rotor hours with frost warning", p.frostHours);
    return l.Take();
}

// Notes come first, each labelled "Note" with a NaN number so the workbook writes them as text.
// Then the five groups follow in order. The text summary and the Summary sheet both use this
// order.
std::vector<WeatherLine> WeatherSummaryLines(const WeatherSummary& s, const Separators& sep) {
    std::vector<WeatherLine> out;
    for (const std::string& note : s.notes)
        out.push_back({"Note", note, "", std::nan(""), "General"});
    // Each group is built whole by its function, then appended in turn.
    for (auto part :
         {WeatherAssumptionLines(s, sep), WeatherDecisionSettingLines(s, sep),
          WeatherDesignLines(s, sep), WeatherResultLines(s, sep), WeatherEconomicsLines(s, sep)})
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// ---------------------------------------------------------------------------
// Tables

std::vector<std::string> WeatherMonthHeadings(const WeatherSummary& s) {
    // The order of these headings must match WeatherMonthValues and WeatherMonthPatterns. There
    // are 18 headings: "Month" for the row label, then 17 values, the first nine hours and the
    // last eight energies.
    const std::string e = HeatEnergyUnit(s.si);
    const std::string kwh = ElectricityUnit(s.si);
    return {"Month",
            "Off (h)",
            "VENT (h)",
            "COOL (h)",
            "DEHUM (h)",
            "Rotor on (h)",
            "Rotor bypassed (h)",
            "Rotor unable (h)",
            "Unmet, coil alone (h)",
            "Unmet, with rotor (h)",
            "Coil alone (" + e + ")",
            "Coil with rotor (" + e + ")",
            "Reheat alone (" + e + ")",
            "Reheat with rotor (" + e + ")",
            "Fans (" + kwh + ")",
            kwh + " alone",
            kwh + " with rotor",
            "Saved (" + kwh + ")"};
}

// The 17 values, in heading order. Heat is converted with HeatEnergy; kWh figures pass through
// unchanged, since electricity is kWh in both systems.
std::vector<double> WeatherMonthValues(const WeatherTotals& t, const WeatherSummary& s) {
    const bool si = s.si;
    return {t.offHours,
            t.ventHours,
            t.coolHours,
            t.dehumHours,
            t.rotorOnHours,
            t.rotorBypassedHours,
            t.rotorUnableHours,
            t.coilOnlyUnmetHours,
            t.systemUnmetHours,
            HeatEnergy(t.coilOnlyBtu, si),
            HeatEnergy(t.coilRotorBtu, si),
            HeatEnergy(t.reheatOnlyBtu, si),
            HeatEnergy(t.reheatRotorBtu, si),
            t.fanKwh,
            t.kwhOnly,
            t.kwhRotor,
            t.NetKwhSaved()};
}

// Pattern i formats value i: nine whole-number hour columns, then eight energy columns with one
// decimal.
std::vector<std::string> WeatherMonthPatterns() {
    std::vector<std::string> p(9, "#,##0");
    p.insert(p.end(), 8, "#,##0.0");
    return p;
}

// Twelve columns. RotorYearCells and the numbered columns 0–11 of RotorsSheet fill them in this
// order.
std::vector<std::string> RotorYearHeadings(const WeatherSummary& s) {
    const std::string currency = Currency(s);
    return {"Model",
            "Rotor on (h)",
            "Humidity hours gained (h)",
            "Net saved (" + std::string(ElectricityUnit(s.si)) + ")",
            currency.empty() ? std::string("Cost saved") : "Cost saved (" + currency + ")",
            "Payback (years)",
            currency.empty() ? std::string("First cost") : "First cost (" + currency + ")",
            currency.empty() ? std::string("Yearly saving") : "Yearly saving (" + currency + ")",
            currency.empty() ? std::string("NPV") : "NPV (" + currency + ")",
            "Discounted payback (years)",
            "SIR",
            std::string("Peak coil with rotor (") + PeakCoilUnit(s.si) + ")"};
}

std::vector<std::string> RotorYearCells(const RotorYear& r, const WeatherSummary& s,
                                        const Separators& sep) {
    // A rotor that did not run keeps its row, showing its model and 11 empty cells, so the table
    // keeps its width.
    if (!r.ran)
        return {r.model, "", "", "", "", "", "", "", "", "", "", ""};
    // An economic figure that is absent leaves its cell empty instead of showing "none".
    const auto n = [&sep](double v, const char* pattern) { return FormatNumber(v, pattern, sep); };
    return {r.model,
            n(r.total.rotorOnHours, "#,##0"),
            n(r.total.HoursGained(), "#,##0"),
            n(r.total.NetKwhSaved(), "#,##0.0"),
            r.costSaved ? n(*r.costSaved, "#,##0.00") : std::string(),
            r.paybackYears ? n(*r.paybackYears, "#,##0.0") : std::string(),
            r.economics.firstCost ? n(*r.economics.firstCost, "#,##0") : std::string(),
            r.economics.yearlySaving ? n(*r.economics.yearlySaving, "#,##0.00") : std::string(),
            r.economics.npv ? n(*r.economics.npv, "#,##0") : std::string(),
            r.economics.discountedPaybackYears ? n(*r.economics.discountedPaybackYears, "#,##0.0")
                                               : std::string(),
            r.economics.sir ? n(*r.economics.sir, "0.00") : std::string(),
            n(PeakCoil(r.peakCoilRotorBtuh, s.si), "#,##0.00")};
}

// ---------------------------------------------------------------------------
// JSON

std::string WeatherJson(const WeatherSummary& s, const std::vector<RotorYear>* rotors,
                        const Sensitivity* sensitivity) {
    common::JsonWriter j;
    // The layout code writes the whole document into the writer; the text ends with a newline.
    layout::WeatherDocument(j, s, rotors, sensitivity);
    return j.Take() + "\n";
}

// ---------------------------------------------------------------------------
// Text

namespace {

// A table of cells as aligned text: the first column left, the rest right.
std::string TableText(const std::vector<std::vector<std::string>>& rows) {
    // Column widths are the widest cell in each column, measured with Utf8Width so that texts like
    // "°C" count by display width, not bytes. Rows may differ in length; widths grow as longer
    // rows appear.
    std::vector<std::size_t> widths;
    for (const auto& row : rows)
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (widths.size() <= i)
                widths.push_back(0);
            widths[i] = std::max(widths[i], Utf8Width(row[i]));
        }
    std::string out;
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t i = 0; i < row.size(); ++i) {
            // The first column is padded on the right, and the others on the left after a
            // two-space gap. For example, widths 5 and 4 with cells "Jan" and "12" give "Jan  " +
            // "  " + "  12".
            const std::string pad(widths[i] - Utf8Width(row[i]), ' ');
            line += i == 0 ? row[i] + pad : "  " + pad + row[i];
        }
        // Removes the padding a short last cell would leave at the end of a line.
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        out += line + "\n";
    }
    return out;
}

} // namespace

// Builds plain text: the summary lines, the month table, then the rotor and sensitivity tables
// when they are given.
std::string WeatherSummaryText(const WeatherSummary& s, const Separators& sep,
                               const std::vector<RotorYear>* rotors,
                               const Sensitivity* sensitivity) {
    const std::vector<WeatherLine> lines = WeatherSummaryLines(s, sep);
    std::size_t width = 0;
    for (const WeatherLine& l : lines)
        width = std::max(width, Utf8Width(l.label));
    std::string out;
    for (const WeatherLine& l : lines) {
        // Values line up two spaces past the widest label's colon. With a widest label of 10 and
        // "Station" of 7, "Station:" is followed by 5 spaces.
        out += l.label + ":" + std::string(width - Utf8Width(l.label) + 2, ' ') + l.value;
        if (!l.unit.empty())
            out += " " + l.unit;
        out += "\n";
    }
    // The months: hours by mode and the electricity of both systems.
    out += "\n";
    // Short headings; in SI they say the kWh are electricity.
    const std::string kwh = s.si ? "Electric kWh" : "kWh";
    // The month table is a short subset of the Months sheet: hours by mode, hours gained and the
    // electricity of both systems.
    std::vector<std::vector<std::string>> table = {
        {"Month", "Off", "VENT", "COOL", "DEHUM", "Rotor on", "Gained", kwh + " alone",
         kwh + " with rotor", s.si ? "Saved electric kWh" : "Saved kWh"}};
    for (int m = 1; m <= 12; ++m) {
        // s.months is indexed 0–11, so month m is at m - 1.
        const WeatherTotals& t = s.months[static_cast<std::size_t>(m - 1)];
        const auto n = [&sep](double v, const char* p) { return FormatNumber(v, p, sep); };
        table.push_back({MonthShortName(m), n(t.offHours, "#,##0"), n(t.ventHours, "#,##0"),
                         n(t.coolHours, "#,##0"), n(t.dehumHours, "#,##0"),
                         n(t.rotorOnHours, "#,##0"), n(t.HoursGained(), "#,##0"),
                         n(t.kwhOnly, "#,##0.0"), n(t.kwhRotor, "#,##0.0"),
                         n(t.NetKwhSaved(), "#,##0.0")});
    }
    out += TableText(table);
    if (rotors) {
        out += "\n";
        std::vector<std::vector<std::string>> r = {RotorYearHeadings(s)};
        // Rows follow RankedRotors' order, not the order the rotors were given in.
        for (const RotorYear* y : RankedRotors(*rotors))
            r.push_back(RotorYearCells(*y, s, sep));
        out += TableText(r);
    }
    // Left out when no sensitivity was run.
    if (sensitivity)
        out += "\n" + TableText(SensitivityTable(*sensitivity, s, sep));
    return out;
}

// ---------------------------------------------------------------------------
// The hours CSV

namespace {

// What a column of the hours CSV holds, for its unit and its conversion.
enum class RowQuantity { None, Temperature, Moisture, Load, Kwh, Kw };

struct RowColumn {
    const char* name;
    RowQuantity quantity;
};

// The columns in the order Write gives them (inch-pound: °F, gr/lb, Btu/h).
constexpr RowColumn kRowColumns[] = {
    {"line", RowQuantity::None},
    {"month", RowQuantity::None},
    {"day", RowQuantity::None},
    {"Hour start [0-23]", RowQuantity::None},
    {"mode", RowQuantity::None},
    {"rotor", RowQuantity::None},
    {"Tout", RowQuantity::Temperature},
    {"Wout", RowQuantity::Moisture},
    {"Qs", RowQuantity::Load},
    {"Ql", RowQuantity::Load},
    {"Ts", RowQuantity::Temperature},
    {"sensible_unmet", RowQuantity::None},
    {"Tmix", RowQuantity::Temperature},
    {"Wfree", RowQuantity::Moisture},
    {"coil_only_T", RowQuantity::Temperature},
    {"coil_only_W", RowQuantity::Moisture},
    {"Wroom", RowQuantity::Moisture},
    {"Wmix", RowQuantity::Moisture},
    {"coil_only_unmet", RowQuantity::None},
    {"coil_only", RowQuantity::Load},
    {"reheat_only", RowQuantity::Load},
    {"kwh_only", RowQuantity::Kwh},
    {"T_W", RowQuantity::Temperature},
    {"T_T", RowQuantity::Temperature},
    {"Wmix_rotor", RowQuantity::Moisture},
    {"Toa", RowQuantity::Temperature},
    {"Woa", RowQuantity::Moisture},
    {"Tsa", RowQuantity::Temperature},
    {"Wsa", RowQuantity::Moisture},
    {"Tea", RowQuantity::Temperature},
    {"Wea", RowQuantity::Moisture},
    {"passes", RowQuantity::None},
    {"fan", RowQuantity::Kw},
    {"coil_rotor", RowQuantity::Load},
    {"reheat_rotor", RowQuantity::Load},
    {"kwh_rotor", RowQuantity::Kwh},
    {"kwh_saved", RowQuantity::Kwh},
};

// Keeps the heading list the same length as the array Numbers fills, so headings and values stay
// in the same positions.
static_assert(std::size(kRowColumns) == WeatherRowsCsv::kColumns,
              "one heading for each of a line's numbers");

// Columns with no quantity get an empty unit, which Header tests to write the bare name. kWh and
// kW are the same in both systems.
const char* RowUnit(RowQuantity q, bool si) {
    switch (q) {
    case RowQuantity::Temperature:
        return si ? "°C" : "°F";
    case RowQuantity::Moisture:
        return si ? "g/kg" : "gr/lb";
    case RowQuantity::Load:
        return si ? "W" : "Btu/h";
    case RowQuantity::Kwh:
        return "kWh";
    case RowQuantity::Kw:
        return "kW";
    case RowQuantity::None:
        break;
    }
    return "";
}

// An inch-pound value of the quantity in the units of the file.
double RowValue(double ip, RowQuantity q, bool si) {
    // Inch-pound values pass through. So do kWh, kW and unitless columns in SI, which fall to the
    // default case.
    if (!si)
        return ip;
    switch (q) {
    case RowQuantity::Temperature:
        return FToCelsius(ip);
    case RowQuantity::Moisture:
        return GrlbToGkg(ip);
    case RowQuantity::Load:
        return BtuhToW(ip);
    default:
        return ip;
    }
}

} // namespace

// A column with a unit gets it in brackets, for example "Tout [°F]" or "Tout [°C]"; others keep
// their bare name.
std::vector<std::string> WeatherRowsCsv::Header(bool si) {
    std::vector<std::string> header;
    for (const RowColumn& c : kRowColumns) {
        const char* unit = RowUnit(c.quantity, si);
        header.push_back(*unit ? std::string(c.name) + " [" + unit + "]" : c.name);
    }
    return header;
}

WeatherRowsCsv::WeatherRowsCsv(const std::string& path, bool si) : file_(path), si_(si) {
    // When the file could not be opened, no header is written. Write then finds no stream and
    // writes nothing.
    if (file_.Error())
        return;
    const std::string header = CsvLine(Header(si));
    std::fwrite(header.data(), 1, header.size(), file_.Stream());
}

// Fills the 37 positions in kRowColumns' order, one put per column. Anything not put stays NaN.
std::array<double, WeatherRowsCsv::kColumns> WeatherRowsCsv::Numbers(const WeatherHourResult& r) {
    constexpr double blank = std::numeric_limits<double>::quiet_NaN();
    std::array<double, kColumns> n;
    n.fill(blank);
    std::size_t i = 0;
    const auto put = [&n, &i](double v) { n[i++] = v; };
    // A result with no weather hour leaves line, month and day blank; the clock hour is still
    // written.
    put(r.hour ? static_cast<double>(r.hour->line) : blank);
    put(r.hour ? r.hour->month : blank);
    put(r.hour ? r.hour->day : blank);
    put(r.clockHour);
    // Positions 4 and 5 stay NaN. Write puts the mode and rotor names there instead of numbers.
    i += 2; // the mode and the rotor: names
    for (const double v : {r.tOut, r.wOut, r.qSensible, r.qLatent, r.tSupply})
        put(v);
    put(r.sensibleUnmet ? 1 : 0);
    for (const double v : {r.tMix, r.wFree, r.coilOnlyDb, r.coilOnlyW, r.roomW, r.wMix})
        put(v);
    put(r.coilOnlyUnmet ? 1 : 0);
    for (const double v : {r.coilOnlyBtuh, r.reheatOnlyBtuh, r.kwhOnly})
        put(v);
    // The rotor columns take positions 22–31, nine states and then passes. When there is no rotor
    // state, i jumps by those 10. A dehumidifying hour still fills Wmix_rotor at i + 2, which is
    // position 24.
    if (r.mode == HourMode::Dehum && r.rotorState) {
        for (const double v : {r.tW, r.tT, r.wMixRotor, r.toa, r.woa, r.tsa, r.wsa, r.tea, r.wea})
            put(v);
        put(r.passes);
    } else {
        // The rotor's states stay blank; a dehumidifying hour the rotor
        // cannot hold still has its mixed air.
        if (r.mode == HourMode::Dehum)
            n[i + 2] = r.wMixRotor;
        i += 10;
    }
    for (const double v :
         {r.fanSystemKwh, r.coilSystemBtuh, r.reheatSystemBtuh, r.kwhSystem, r.kwhSaved})
        put(v);
    return n;
}

namespace {

// The line, month, day, hour, the two unmet flags and the passes: counts,
// written as whole numbers.
bool WholeNumberColumn(std::size_t column) {
    // Positions 0, 1, 2, 3, 11, 18 and 31 in kRowColumns are line, month, day, hour,
    // sensible_unmet, coil_only_unmet and passes.
    constexpr std::array<std::size_t, 7> whole = {0, 1, 2, 3, 11, 18, 31};
    return std::find(whole.begin(), whole.end(), column) != whole.end();
}

} // namespace

void WeatherRowsCsv::Write(const WeatherHourResult& r) {
    // Off hours are never written. No stream, from a failed open, makes every call do nothing.
    if (!file_.Stream() || r.mode == HourMode::Off)
        return;
    const std::array<double, kColumns> numbers = Numbers(r);
    // line_ is reused for every row, so its buffer keeps its size instead of being rebuilt each
    // time.
    std::string& l = line_;
    l.clear();
    for (std::size_t i = 0; i < kColumns; ++i) {
        if (i > 0)
            l += ',';
        // The mode and rotor columns take their names from the result; the NaN in numbers at those
        // positions is never read.
        if (i == kModeColumn)
            l += HourModeName(r.mode);
        else if (i == kRotorColumn)
            l += RotorActionName(r.rotor);
        else if (WholeNumberColumn(i) && std::isfinite(numbers[i]))
            l += std::to_string(static_cast<long long>(numbers[i]));
        else
            l += CsvNumber(RowValue(numbers[i], kRowColumns[i].quantity, si_));
    }
    // Each row ends in CR LF.
    l += "\r\n";
    std::fwrite(l.data(), 1, l.size(), file_.Stream());
}

// ---------------------------------------------------------------------------
// The workbook

namespace {

// There are 21 headings, indexed 0–20 as Write fills them.
std::vector<std::string> HourSheetHeadings(bool si) {
    const char* t = si ? "°C" : "°F";
    const char* w = si ? "g/kg" : "gr/lb";
    const char* q = si ? "W" : "Btu/h";
    const std::string kwh = ElectricityUnit(si);
    return {"Month",
            "Day",
            "Hour (0-23, start)",
            "Mode",
            "Rotor",
            std::string("Outdoor dry bulb (") + t + ")",
            std::string("Outdoor moisture (") + w + ")",
            std::string("Supply dry bulb asked (") + t + ")",
            std::string("Coil alone leaving (") + t + ")",
            std::string("Coil alone supply moisture (") + w + ")",
            std::string("Coil alone (") + q + ")",
            std::string("Reheat alone (") + q + ")",
            kwh + " alone",
            std::string("Rotor off-coil (") + t + ")",
            std::string("Rotor supply (") + t + ")",
            std::string("Rotor supply moisture (") + w + ")",
            std::string("Coil with rotor (") + q + ")",
            std::string("Reheat with rotor (") + q + ")",
            "Fans (" + kwh + ")",
            kwh + " with rotor",
            "Saved (" + kwh + ")"};
}

// A line with a number is written as a number in the spreadsheet format of its pattern. Text
// lines, whose number is NaN, go into the value column as text. The unit goes in column 2 either
// way.
void SummarySheet(Workbook& book, const WeatherSummary& s, const Separators& sep) {
    book.Select("Summary");
    book.Header({"Quantity", "Value", "Unit"});
    book.ColumnWidth(0, 56);
    book.ColumnWidth(1, 28);
    book.ColumnWidth(2, 14);
    for (const WeatherLine& l : WeatherSummaryLines(s, sep)) {
        book.NextRow();
        book.Text(0, l.label);
        if (std::isnan(l.number))
            book.Text(1, l.value);
        else
            book.Number(1, l.number, SpreadsheetFormat(l.pattern));
        book.Text(2, l.unit);
    }
}

// Twelve month rows and then a "Year" row from s.total. Value i goes into column i + 1 because
// column 0 holds the label.
void MonthsSheet(Workbook& book, const WeatherSummary& s) {
    book.Select("Months");
    const std::vector<std::string> headings = WeatherMonthHeadings(s);
    book.Header(headings);
    book.ColumnWidth(0, 12);
    const std::vector<std::string> patterns = WeatherMonthPatterns();
    const auto row = [&](const std::string& label, const WeatherTotals& t) {
        book.NextRow();
        book.Text(0, label);
        const std::vector<double> values = WeatherMonthValues(t, s);
        for (std::size_t i = 0; i < values.size(); ++i)
            book.Number(static_cast<int>(i + 1), values[i], SpreadsheetFormat(patterns[i]));
    };
    for (int m = 1; m <= 12; ++m)
        row(MonthName(m), s.months[static_cast<std::size_t>(m - 1)]);
    row("Year", s.total);
}

void RotorsSheet(Workbook& book, const WeatherSummary& s, const std::vector<RotorYear>& rotors) {
    book.Select("Rotors");
    book.Header(RotorYearHeadings(s));
    book.ColumnWidth(0, 16);
    // With no rotors given, a single row says how to run a comparison.
    if (rotors.empty()) {
        book.NextRow();
        book.Text(0, "No comparison of rotors was run (kestrix-cli weather --compare, or the "
                     "window's Compare Rotors).");
    }
    for (const RotorYear* ranked : RankedRotors(rotors)) {
        const RotorYear& r = *ranked;
        book.NextRow();
        book.Text(0, r.model);
        // A rotor that did not run keeps its row, showing its model only.
        if (!r.ran)
            continue;
        book.Number(1, r.total.rotorOnHours, "#,##0");
        book.Number(2, r.total.HoursGained(), "#,##0");
        book.Number(3, r.total.NetKwhSaved(), "#,##0.0");
        if (r.costSaved)
            book.Number(4, *r.costSaved, "#,##0.00");
        if (r.paybackYears)
            book.Number(5, *r.paybackYears, "#,##0.0");
        const Economics& e = r.economics;
        // Columns 6–10 are filled only for economic figures that are present; others stay empty.
        for (const auto& [column, value, pattern] : {std::tuple{6, e.firstCost, "#,##0"},
                                                     {7, e.yearlySaving, "#,##0.00"},
                                                     {8, e.npv, "#,##0"},
                                                     {9, e.discountedPaybackYears, "#,##0.0"},
                                                     {10, e.sir, "0.00"}})
            if (value)
                book.Number(column, *value, pattern);
        // Column 11 is always filled for a rotor that ran.
        book.Number(11, PeakCoil(r.peakCoilRotorBtuh, s.si), "#,##0.00");
    }
}

} // namespace

// All six sheets are added at the start, so the workbook keeps this order even though Hours is
// written first. The Hours header and width are also set here, before any row.
WeatherWorkbook::WeatherWorkbook(const std::string& path, bool si) : book_(path), si_(si) {
    // The sheets in their order; Hours is written as the hours come, the
    // others at Finish.
    for (const char* sheet : {"Summary", "Months", "Rotors", "Hours", "Economics", "Sensitivity"})
        book_.AddSheet(sheet);
    book_.Select("Hours");
    book_.Header(HourSheetHeadings(si));
    book_.ColumnWidth(3, 8);
}

void WeatherWorkbook::Write(const WeatherHourResult& r) {
    // Off hours are left out. Rows stop at 1,048,575 so that, with the header, they fit a sheet's
    // 1,048,576 rows; any later hours are dropped without notice.
    if (r.mode == HourMode::Off || rows_ >= 1048575)
        return;
    ++rows_;
    // The sheet is selected on every call, so each row goes to Hours whatever sheet was selected
    // last.
    book_.Select("Hours");
    book_.NextRow();
    const bool si = si_;
    // These convert from the inch-pound inputs when si_ is set: t for temperature, w for moisture
    // and q for load.
    const auto t = [si](double f) { return si ? FToCelsius(f) : f; };
    const auto w = [si](double gr) { return si ? GrlbToGkg(gr) : gr; };
    const auto q = [si](double btuh) { return si ? BtuhToW(btuh) : btuh; };
    const double nan = std::nan("");
    book_.Number(0, r.hour ? r.hour->month : nan, "0");
    book_.Number(1, r.hour ? r.hour->day : nan, "0");
    book_.Number(2, r.clockHour, "0");
    book_.Text(3, HourModeName(r.mode));
    book_.Text(4, RotorActionName(r.rotor));
    book_.Number(5, t(r.tOut), "0.0");
    book_.Number(6, w(r.wOut), "0.00");
    book_.Number(7, t(r.tSupply), "0.0");
    book_.Number(8, t(r.coilOnlyDb), "0.0");
    book_.Number(9, w(r.coilOnlyW), "0.00");
    book_.Number(10, q(r.coilOnlyBtuh), "#,##0");
    book_.Number(11, q(r.reheatOnlyBtuh), "#,##0");
    book_.Number(12, r.kwhOnly, "0.000");
    // Without a rotor state, the rotor's three air columns are NaN. The coil, reheat and energy of
    // the system with the rotor are still written.
    const bool rotor = r.rotorState.has_value();
    book_.Number(13, rotor ? t(r.toa) : nan, "0.0");
    book_.Number(14, rotor ? t(r.tsa) : nan, "0.0");
    book_.Number(15, rotor ? w(r.wsa) : nan, "0.00");
    book_.Number(16, q(r.coilSystemBtuh), "#,##0");
    book_.Number(17, q(r.reheatSystemBtuh), "#,##0");
    book_.Number(18, r.fanSystemKwh, "0.000");
    book_.Number(19, r.kwhSystem, "0.000");
    book_.Number(20, r.kwhSaved, "0.000");
}

// The summary sheets are written after every hour, then saved; what Save returns is passed on.
std::optional<std::string> WeatherWorkbook::Finish(const WeatherSummary& s,
                                                   const std::vector<RotorYear>& rotors,
                                                   const Separators& sep,
                                                   const Sensitivity* sensitivity) {
    SummarySheet(book_, s, sep);
    MonthsSheet(book_, s);
    RotorsSheet(book_, s, rotors);
    EconomicsSheet(book_, s, sep);
    SensitivitySheet(book_, s, sensitivity, sep);
    return book_.Save();
}

// Like WeatherWorkbook::Finish, but there is no Hours sheet, only five sheets, written and saved
// in one call.
std::optional<std::string> SaveWeatherWorkbook(const std::string& path, const WeatherSummary& s,
                                               const std::vector<RotorYear>& rotors,
                                               const Separators& sep,
                                               const Sensitivity* sensitivity) {
    Workbook book(path);
    for (const char* sheet : {"Summary", "Months", "Rotors", "Economics", "Sensitivity"})
        book.AddSheet(sheet);
    SummarySheet(book, s, sep);
    MonthsSheet(book, s);
    RotorsSheet(book, s, rotors);
    EconomicsSheet(book, s, sep);
    SensitivitySheet(book, s, sensitivity, sep);
    return book.Save();
}

} // namespace kestrix::analysis
