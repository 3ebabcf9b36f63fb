// The purchase decision's lines, tables, JSON and sheets.
#include "WeatherDecisionOutput.h"
#include "WeatherLines.h"

#include "NumberFormat.h"
#include "ResultTable.h"
#include "Units.h"
#include "WeatherSettings.h"

#include <algorithm>
#include <cmath>

namespace kestrix::analysis {

namespace {

// The pattern for whole-currency amounts: the model's price, installation, damper, first cost and
// chiller credit.
constexpr const char* MoneyPattern = "#,##0";

using Lines = WeatherLineList;

// Only Days::Weekdays reads as "weekdays "; any other value reads as "every day ". For example,
// Weekdays with "7-19" gives "weekdays 7-19".
std::string ScheduleValue(Days days, const std::string& hours) {
    return std::string(days == Days::Weekdays ? "weekdays " : "every day ") + hours;
}

// Why the economics give no results.
std::string NoResults(const WeatherSummary& s, const Economics& e) {
    // The checks run in this order, so a partial year is named as the reason even when the price
    // or first cost is also missing.
    if (!s.WholeYear())
        return "none (the file is not a whole year)";
    if (!s.settings.price)
        return "none (no price)";
    if (!e.firstCost)
        return "none (no first cost)";
    // All three inputs are present, yet no result was given.
    return "none";
}

} // namespace

// The lines are gathered in a WeatherLineList with the caller's separators, and Take hands back
// the list in the order the lines were added.
std::vector<WeatherLine> WeatherDecisionSettingLines(const WeatherSummary& s,
                                                     const Separators& sep) {
    Lines l(sep);
    const AirHandler& h = s.settings;
    l.Text("Days", h.days == Days::Weekdays ? "weekdays (Saturday and Sunday off)" : "every day");
    // Only File and Option have their own wording; any other source is reported as the default.
    l.Text("First day of the file",
           std::string(WeekdayName(s.firstDay.day)) +
               (s.firstDay.source == FirstDaySource::File     ? " (from the file)"
                : s.firstDay.source == FirstDaySource::Option ? " (as given)"
                                                              : " (the default)"));
    // Any bypass other than None is described as the damper.
    l.Text("Rotor bypass", h.bypass == Bypass::None
                               ? "none: the wheel stays in the airstream, its fans always run"
                               : "damper: the fans stop when the rotor does not run");
    // Shows only how many models have a listed price, not the prices themselves.
    l.Text("Prices per model", h.prices.Empty()
                                   ? std::string("none")
                                   : std::to_string(h.prices.costs.size()) + " models listed");
    return l.Take();
}

// Returns empty when the rotor does not raise the peak, so a caller can test for emptiness before
// printing it. Both peaks go through PeakCoil and PeakCoilUnit, which pick the unit from s.si.
std::string PeakRaisedText(const WeatherSummary& s, const Separators& sep) {
    if (!PeakRaised(s))
        return {};
    const char* unit = PeakCoilUnit(s.si);
    return "the rotor raises the peak coil load from " +
           FormatNumber(PeakCoil(s.peakCoilOnlyBtuh, s.si), "#,##0.00", sep) + " to " +
           FormatNumber(PeakCoil(s.peakCoilRotorBtuh, s.si), "#,##0.00", sep) + " " + unit +
           ": a bigger coil or chiller, not a credit";
}

std::vector<WeatherLine> WeatherEconomicsLines(const WeatherSummary& s, const Separators& sep) {
    Lines l(sep);
    // The economics are worked out once here, and every line below reads from this one result.
    const Economics e = YearEconomics(s);
    const std::string currency = s.settings.currency;
    l.Number("Peak demand, coil alone", s.total.peakKwOnly, "#,##0.00", "kW");
    l.Number("Peak demand, with the rotor", s.total.peakKwRotor, "#,##0.00", "kW");
    // The last argument of each Maybe line is the text shown when its value is absent.
    l.Maybe("Demand saved", DemandSaved(s), "#,##0.00", currency, "none (no demand charge)");
    l.Maybe("Yearly saving (cost and demand saved)", YearlySaving(s), "#,##0.00", currency,
            "none (no price)");
    l.Maybe("Price of the model", e.modelCost, MoneyPattern, currency, "none");
    l.Number("  installation", e.installCost, MoneyPattern, currency);
    l.Number("  bypass damper", e.damperCost, MoneyPattern, currency);
    l.Maybe("First cost (model, installation, damper)", e.firstCost, MoneyPattern, currency,
            "none (no price of the model)");
    l.Maybe("Chiller credit", e.chillerCredit, MoneyPattern, currency, "none (no chiller cost)");
    l.Maybe("First cost after the credit", e.firstCostAfterCredit, MoneyPattern, currency, "none");
    // A missing NPV means YearEconomics stopped early, so the same reason applies to every
    // life-cycle line.
    const std::string none = NoResults(s, e);
    l.Maybe("Net present value", e.npv, "#,##0", currency, none);
    // When an NPV exists, a missing ratio means the first cost after credit is not above zero.
    // LifeCycleOf sets the ratio only when that cost c0 is greater than 0.
    l.Maybe("Savings-to-investment ratio", e.sir, "0.00", "",
            e.npv ? "none (no cost to recover)" : none);
    // With an NPV present, a missing simple payback means the saving minus maintenance is not
    // above zero.
    l.Maybe("Simple payback", e.simplePaybackYears, "#,##0.0", "years",
            e.npv ? "none (nothing saved after maintenance)" : none);
    // With an NPV present, a missing discounted payback means the discounted sum never reached the
    // first cost within lifeYears.
    l.Maybe("Discounted payback", e.discountedPaybackYears, "#,##0.0", "years",
            e.npv ? "none (not within the life)" : none);
    // There are three cases: no answer gives the shared reason; otherwise the line reads "yes" or
    // "no".
    l.Text("Pays back within its life", !e.paysBack ? none : *e.paysBack ? "yes" : "no");
    const char* unit = PeakCoilUnit(s.si);
    // Carries the same wording as PeakRaisedText, but without "not a credit".
    l.Text("Peak coil load",
           !PeakRaised(s)
               ? std::string("not raised by the rotor")
               : "raised by the rotor, " +
                     FormatNumber(PeakCoil(s.peakCoilOnlyBtuh, s.si), "#,##0.00", sep) + " to " +
                     FormatNumber(PeakCoil(s.peakCoilRotorBtuh, s.si), "#,##0.00", sep) + " " +
                     unit + ": a bigger coil or chiller");
    return l.Take();
}

// The result points into rotors, so it stays valid only while that vector is neither changed nor
// destroyed.
std::vector<const RotorYear*> RankedRotors(const std::vector<RotorYear>& rotors) {
    std::vector<const RotorYear*> out;
    for (const RotorYear& r : rotors)
        out.push_back(&r);
    // NPV first, then net kWh; without a first cost (or a run) last.
    const auto group = [](const RotorYear* r) {
        // A rotor that did not run goes to group 3. One with an NPV goes to group 0. One with a
        // first cost but no NPV (for example a partial year) goes to group 1. One with neither
        // goes to group 2.
        return !r->ran ? 3 : r->economics.npv ? 0 : r->economics.firstCost ? 1 : 2;
    };
    // The stable sort keeps the input order for rotors that compare equal.
    std::stable_sort(out.begin(), out.end(), [&](const RotorYear* a, const RotorYear* b) {
        const int ga = group(a), gb = group(b);
        if (ga != gb)
            return ga < gb;
        // Within group 0, a higher NPV ranks first; equal NPVs fall through to net kWh saved.
        if (ga == 0 && *a->economics.npv != *b->economics.npv)
            return *a->economics.npv > *b->economics.npv;
        // Rotors that did not run all compare equal, so they keep their input order.
        if (ga == 3)
            return false;
        // Groups 1 and 2, and NPV ties in group 0, are ranked by net kWh saved, largest first.
        return a->total.NetKwhSaved() > b->total.NetKwhSaved();
    });
    return out;
}

std::string SensitivityValueText(const SensitivityRow& row, const SensitivitySide& side,
                                 const WeatherSummary& s, const Separators& sep) {
    switch (row.kind) {
    case SensitivityValue::Name:
        return side.name;
    case SensitivityValue::Schedule:
        return ScheduleValue(side.days, side.hours);
    case SensitivityValue::Number:
        break;
    }
    // The setting key picks the format: room_rh gets one decimal and a percent sign, price gets
    // three decimals, the currency if any and "per kWh", and any other number gets two decimals.
    if (row.setting == "room_rh")
        return FormatNumber(side.number, "##0.0", sep) + " %";
    if (row.setting == "price")
        return FormatNumber(side.number, "#,##0.000", sep) +
               (s.settings.currency.empty() ? "" : " " + s.settings.currency) + " per kWh";
    return FormatNumber(side.number, "0.00", sep);
}

std::vector<std::vector<std::string>>
SensitivityTable(const Sensitivity& sens, const WeatherSummary& s, const Separators& sep) {
    // A suffix for the money headers; an empty currency leaves the headers without parentheses.
    const std::string c = s.settings.currency.empty() ? "" : " (" + s.settings.currency + ")";
    // The header row has ten columns: the setting, the two values, three results for each side,
    // and the swing. The swing is in currency when byNpv is set, and in kWh otherwise.
    std::vector<std::vector<std::string>> rows = {
        {"Setting", "Low", "High", "Low: net saved (kWh)", "Low: yearly saving" + c, "Low: NPV" + c,
         "High: net saved (kWh)", "High: yearly saving" + c, "High: NPV" + c,
         sens.byNpv ? "Swing of NPV" + c : std::string("Swing of net saved (kWh)")}};
    // An absent value becomes an empty cell rather than text.
    const auto n = [&sep](const std::optional<double>& v, const char* pattern) {
        return v ? FormatNumber(*v, pattern, sep) : std::string();
    };
    for (const SensitivityRow& row : sens.rows) {
        std::vector<std::string> cells = {row.label};
        // Each value column shows the side's reason when that side did not run.
        for (const SensitivitySide* side : {&row.low, &row.high})
            cells.push_back(side->Ran() ? SensitivityValueText(row, *side, s, sep) : side->reason);
        // A side that did not run still gets three empty cells, so every row keeps the header's
        // ten columns.
        for (const SensitivitySide* side : {&row.low, &row.high}) {
            if (!side->Ran()) {
                cells.insert(cells.end(), 3, std::string());
                continue;
            }
            cells.push_back(n(side->netKwhSaved, "#,##0.0"));
            cells.push_back(n(side->yearlySaving, "#,##0.00"));
            cells.push_back(n(side->npv, "#,##0"));
        }
        // The swing uses the NPV's pattern or the kWh pattern, matching the header chosen above.
        cells.push_back(n(row.swing, sens.byNpv ? "#,##0" : "#,##0.0"));
        rows.push_back(std::move(cells));
    }
    return rows;
}

void EconomicsSheet(Workbook& book, const WeatherSummary& s, const Separators& sep) {
    book.Select("Economics");
    book.Header({"Quantity", "Value", "Unit"});
    book.ColumnWidth(0, 44);
    book.ColumnWidth(1, 28);
    book.ColumnWidth(2, 24);
    // The sheet's rows are the decision settings, then the chosen cost and life-cycle assumptions,
    // then the economics lines.
    std::vector<WeatherLine> lines = WeatherDecisionSettingLines(s, sep);
    // The costs and life-cycle settings as the summary states them.
    for (const WeatherLine& l : WeatherAssumptionLines(s, sep))
        for (const Setting key :
             {Setting::Price, Setting::FirstCost, Setting::Currency, Setting::InstallCost,
              Setting::DamperCost, Setting::DemandCharge, Setting::ChillerCost, Setting::Life,
              Setting::Maintenance, Setting::Discount, Setting::Escalation}) {
            const SettingRow* row = FindSettingRow(key);
            if (row && l.label == (row->summaryLabel ? row->summaryLabel : row->label))
                lines.push_back(l);
        }
    const std::vector<WeatherLine> results = WeatherEconomicsLines(s, sep);
    lines.insert(lines.end(), results.begin(), results.end());
    for (const WeatherLine& l : lines) {
        book.NextRow();
        book.Text(0, l.label);
        // A NaN number marks a text line, so its value is written as text. Otherwise the number is
        // written as a number, with the line's pattern turned into a spreadsheet format.
        if (std::isnan(l.number))
            book.Text(1, l.value);
        else
            book.Number(1, l.number, SpreadsheetFormat(l.pattern));
        book.Text(2, l.unit);
    }
}

void SensitivitySheet(Workbook& book, const WeatherSummary& s, const Sensitivity* sens,
                      const Separators& sep) {
    book.Select("Sensitivity");
    // With no sensitivity, the sheet still exists, with one column and a note.
    if (!sens) {
        book.Header({"Setting"});
        book.NextRow();
        book.Text(0, "No sensitivity was run (kestrix-cli weather --sensitivity).");
        return;
    }
    const std::vector<std::vector<std::string>> table = SensitivityTable(*sens, s, sep);
    // Only the header is taken from the table. The rows are written again from sens so that
    // results land as numbers, not formatted text.
    book.Header(table.front());
    book.ColumnWidth(0, 26);
    book.ColumnWidth(1, 22);
    book.ColumnWidth(2, 22);
    for (const SensitivityRow& row : sens->rows) {
        book.NextRow();
        book.Text(0, row.label);
        // Column layout: 0 is the label, 1–2 are the values, 3–5 are the low results, 6–8 are the
        // high results, and 9 is the swing.
        int column = 1;
        for (const SensitivitySide* side : {&row.low, &row.high})
            book.Text(column++,
                      side->Ran() ? SensitivityValueText(row, *side, s, sep) : side->reason);
        for (const SensitivitySide* side : {&row.low, &row.high}) {
            if (side->Ran()) {
                book.Number(column, side->netKwhSaved, "#,##0.0");
                if (side->yearlySaving)
                    book.Number(column + 1, *side->yearlySaving, "#,##0.00");
                if (side->npv)
                    book.Number(column + 2, *side->npv, "#,##0");
            }
            // The column moves on by three even for a side that did not run, keeping the high side
            // and the swing in place.
            column += 3;
        }
        book.Number(column, row.swing, sens->byNpv ? "#,##0" : "#,##0.0");
    }
}

} // namespace kestrix::analysis
