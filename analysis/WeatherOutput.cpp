// The weather year's summary lines, CSV rows and workbook.
#include "WeatherOutput.h"

#include <common/JsonWriter.h>

#include "CsvText.h"
#include "OutcomeTexts.h"
#include "PeriodOutput.h"
#include "ResultTable.h"
#include "Texts.h"
#include "Units.h"

#include <common/Json.h>

#include <cmath>

namespace kestrix::analysis {

namespace {

constexpr double kKwhPerKbtu = 0.293071;

const char* StateName(WeatherHourResult::State s) {
    switch (s) {
    case WeatherHourResult::State::OutsideSchedule:
        return "outside schedule";
    case WeatherHourResult::State::Idle:
        return "idle";
    case WeatherHourResult::State::Running:
        return "running";
    case WeatherHourResult::State::NotConverged:
        return "not converged";
    }
    return "";
}

// Energy in kBtu in IP, kWh in SI.
double Energy(double btu, bool si) {
    return si ? btu / kBtuPerKbtu * kKwhPerKbtu : btu / kBtuPerKbtu;
}
const char* EnergyUnit(bool si) {
    return si ? "kWh" : "kBtu";
}

} // namespace

std::vector<WeatherLine> WeatherSummaryLines(const WeatherSummary& s, const AirHandler& h,
                                             const Separators& sep) {
    const bool si = s.period.si;
    std::vector<WeatherLine> out;
    const auto text = [&](const std::string& label, const std::string& value) {
        out.push_back({label, value, "", std::nan(""), "General"});
    };
    const auto number = [&](const std::string& label, double v, const char* pattern,
                            const std::string& unit) {
        out.push_back({label, FormatNumber(v, pattern, sep), unit, v, pattern});
    };
    const auto temperature = [&](const std::string& label, double f) {
        number(label, si ? FToCelsius(f) : f, "##0.0", si ? text::kDegC : text::kDegF);
    };
    const auto moisture = [&](const std::string& label, double w) {
        number(label, si ? GrlbToGkg(w) : w, "##0.0", si ? text::kGkg : text::kGrlb);
    };
    text("Weather file", s.format + ", " + s.station);
    number("Elevation", si ? FtToMetres(s.elevationFt) : s.elevationFt, "#,##0",
           si ? text::kM : text::kFeet);
    number("Pressure", si ? s.patm * 6.894757 : s.patm, si ? "##0.00" : "##0.000",
           si ? "kPa" : "psia");
    if (const char* p = PressureModelName(s.period.pressure))
        text(text::kPressureAtElevation, p);
    text("Rotor model", s.period.model);
    number("Outdoor-air fraction", h.outdoorFraction, "0.00", "");
    temperature("Room dry bulb", h.roomDb);
    number("Room relative humidity", h.roomRh, "##0.0", "%");
    temperature("Coil leaving dry bulb", h.coilDb);
    number("Coil leaving relative humidity", h.coilRh, "##0.0", "%");
    text("Schedule",
         std::to_string(h.scheduleStart) + ":00 to " + std::to_string(h.scheduleEnd) + ":00");
    number("Fan efficiency", h.fanEfficiency, "0.00", "");
    number("Cooling COP", h.cop, "0.00", "");
    number("Reheat efficiency", h.heatEfficiency, "0.00", "");
    for (const auto& [name, p] : {std::pair{"0.4 %", s.design.dp04}, std::pair{"1 %", s.design.dp1},
                                  std::pair{"2 %", s.design.dp2}}) {
        temperature(std::string("Dew point exceeded ") + name + " of hours", p.dewPoint);
        temperature(std::string("  mean coincident dry bulb"), p.mcdb);
        moisture(std::string("  moisture"), p.w);
    }
    number("Hours in the file", static_cast<double>(s.fileHours), "#,##0", "h");
    number("Running hours", s.total.runningHours, "#,##0", "h");
    number("Idle hours", s.total.idleHours, "#,##0", "h");
    number("Hours not settled", s.total.notConvergedHours, "#,##0", "h");
    number("Moisture removed", si ? LbToKg(s.total.moistureLb) : s.total.moistureLb, "#,##0.0",
           si ? "kg" : "lb");
    number("Coil with the rotor", Energy(s.total.coilRotorBtu, si), "#,##0.0", EnergyUnit(si));
    number("Coil alone", Energy(s.total.coilOnlyBtu, si), "#,##0.0", EnergyUnit(si));
    number("Reheat avoided", Energy(s.total.reheatAvoidedBtu, si), "#,##0.0", EnergyUnit(si));
    number("Rotor fans", s.total.fanKwh, "#,##0.0", "kWh");
    number("Electricity saved", s.total.NetKwhSaved(h), "#,##0.0", "kWh");
    if (h.price)
        number("Cost saved", s.total.NetKwhSaved(h) * *h.price, "#,##0.00", "");
    if (std::isfinite(s.coilOnlyMinDb))
        temperature("Lowest coil leaving dry bulb the coil alone needs", s.coilOnlyMinDb);
    return out;
}

std::vector<std::string> WeatherMonthHeadings(bool si) {
    const std::string e = EnergyUnit(si);
    return {"Month",
            "Running (h)",
            "Idle (h)",
            "Not settled (h)",
            std::string("Moisture removed (") + (si ? "kg" : "lb") + ")",
            "Coil with rotor (" + e + ")",
            "Coil alone (" + e + ")",
            "Reheat avoided (" + e + ")",
            "Fans (kWh)",
            "Saved (kWh)"};
}

std::vector<double> WeatherMonthValues(const EnergyTotals& t, const AirHandler& h, bool si) {
    return {t.runningHours,
            t.idleHours,
            t.notConvergedHours,
            si ? LbToKg(t.moistureLb) : t.moistureLb,
            Energy(t.coilRotorBtu, si),
            Energy(t.coilOnlyBtu, si),
            Energy(t.reheatAvoidedBtu, si),
            t.fanKwh,
            t.NetKwhSaved(h)};
}

std::string WeatherSummaryText(const WeatherSummary& s, const AirHandler& h,
                               const Separators& sep) {
    const std::vector<WeatherLine> lines = WeatherSummaryLines(s, h, sep);
    std::size_t width = 0;
    for (const WeatherLine& l : lines)
        width = std::max(width, Utf8Width(l.label));
    std::string out;
    for (const WeatherLine& l : lines) {
        out += l.label + ":" + std::string(width - Utf8Width(l.label) + 2, ' ') + l.value;
        if (!l.unit.empty())
            out += " " + l.unit;
        out += "\n";
    }
    return out;
}

WeatherRowsCsv::WeatherRowsCsv(const std::string& path) : file_(path) {
    if (file_.Error())
        return;
    const std::string header =
        "line,month,day,hour,state,Tout,Wout,Tmix,Wmix,Toa,Woa,passes,Tsa,Wsa,Tea,Wea,MoistRate,"
        "HeatT,DPs,DPr,coil_rotor_btu,coil_only_btu,reheat_btu,coil_only_db,fan_kwh,warnings\r\n";
    std::fwrite(header.data(), 1, header.size(), file_.Stream());
}

void WeatherRowsCsv::Write(const WeatherHourResult& r) {
    if (!file_.Stream() || r.state == WeatherHourResult::State::OutsideSchedule)
        return;
    std::string& l = line_;
    l.clear();
    const auto cell = [&l](const std::string& text) {
        l += text;
        l += ',';
    };
    cell(std::to_string(r.hour->line));
    cell(std::to_string(r.hour->month));
    cell(std::to_string(r.hour->day));
    cell(std::to_string(r.hour->hour));
    cell(StateName(r.state));
    for (const double v : {r.tOut, r.wOut, r.tMix, r.wMix})
        cell(CsvNumber(v));
    const bool idle = r.state == WeatherHourResult::State::Idle;
    cell(idle ? "" : CsvNumber(r.tOa));
    cell(idle ? "" : CsvNumber(r.wOa));
    cell(idle ? "" : std::to_string(r.iterations));
    if (r.c) {
        const DesignCase& c = *r.c;
        for (const double v : {c.Tsa, c.Wsa, c.Tea, c.Wea, c.MoistRate, c.HeatT, c.DPs, c.DPr,
                               r.coilRotorBtu, r.coilOnlyBtu, r.reheatBtu, r.coilOnlyDb, r.fanKwh})
            cell(CsvNumber(v));
        l += CsvCell(JoinMessages(RunMessages(*r.outcome, {})));
    } else {
        l += std::string(13, ',');
    }
    l += "\r\n";
    std::fwrite(l.data(), 1, l.size(), file_.Stream());
}

std::optional<std::string> SaveWeatherWorkbook(const std::string& path, const WeatherSummary& s,
                                               const AirHandler& h, const Separators& sep) {
    const bool si = s.period.si;
    Workbook book(path);
    book.AddSheet("Summary");
    book.AddSheet("Months");
    book.Select("Summary");
    book.Header({"Quantity", "Value", "Unit"});
    book.ColumnWidth(0, 48);
    book.ColumnWidth(1, 24);
    for (const WeatherLine& l : WeatherSummaryLines(s, h, sep)) {
        book.NextRow();
        book.Text(0, l.label);
        if (std::isnan(l.number))
            book.Text(1, l.value);
        else
            book.Number(1, l.number, SpreadsheetFormat(l.pattern));
        book.Text(2, l.unit);
    }
    book.Select("Months");
    book.Header(WeatherMonthHeadings(si));
    for (int m = 0; m < 12; ++m) {
        book.NextRow();
        book.Number(0, m + 1, "0");
        const std::vector<double> values =
            WeatherMonthValues(s.months[static_cast<std::size_t>(m)], h, si);
        for (std::size_t i = 0; i < values.size(); ++i)
            book.Number(static_cast<int>(i + 1), values[i], i < 3 ? "#,##0" : "#,##0.0");
    }
    return book.Save();
}

namespace {

using common::JsonNumber;
using common::JsonString;

std::string JsonDesign(const DesignPoint& p) {
    return "{\"dew_point\": " + JsonNumber(p.dewPoint) + ", \"mcdb\": " + JsonNumber(p.mcdb) +
           ", \"w\": " + JsonNumber(p.w) + "}";
}

void EnergyMembers(std::string& j, const EnergyTotals& t, const AirHandler& h, const char* indent) {
    const auto member = [&](const char* name, const std::string& value) {
        j += std::string(indent) + "\"" + name + "\": " + value + ",\n";
    };
    member("running_hours", JsonNumber(t.runningHours));
    member("idle_hours", JsonNumber(t.idleHours));
    member("not_converged_hours", JsonNumber(t.notConvergedHours));
    member("coil_rotor_kbtu", JsonNumber(t.coilRotorBtu / kBtuPerKbtu));
    member("coil_only_kbtu", JsonNumber(t.coilOnlyBtu / kBtuPerKbtu));
    member("reheat_avoided_kbtu", JsonNumber(t.reheatAvoidedBtu / kBtuPerKbtu));
    member("fan_kwh", JsonNumber(t.fanKwh));
    member("net_kwh_saved", JsonNumber(t.NetKwhSaved(h)));
    member("cost_saved", h.price ? JsonNumber(t.NetKwhSaved(h) * *h.price) : "null");
}

} // namespace

std::string WeatherJson(const WeatherSummary& s, const AirHandler& h) {
    const PeriodSummary& p = s.period;
    std::string j = "{\n  \"location\": {\"name\": " + JsonString(s.station) +
                    ", \"elevation_ft\": " + JsonNumber(s.elevationFt) +
                    ", \"hours\": " + std::to_string(s.fileHours) + "},\n";
    j += "  \"model\": " + JsonString(p.model) + ",\n";
    j += "  \"design\": {\"dp04\": " + JsonDesign(s.design.dp04) +
         ", \"dp1\": " + JsonDesign(s.design.dp1) + ", \"dp2\": " + JsonDesign(s.design.dp2) +
         "},\n";
    j += "  \"summary\": {\n";
    {
        common::JsonWriter w(2);
        w.BeginObject();
        WritePeriodSummaryMembers(w, p);
        w.EndObject();
        const std::string& t = w.Text();
        j += t.substr(2, t.size() - 2 - 4) + ",\n";
    }
    EnergyMembers(j, s.total, h, "    ");
    j += "    \"coil_only_min_db\": " + JsonNumber(s.coilOnlyMinDb) + "\n  },\n";
    j += "  \"months\": [";
    for (int m = 0; m < 12; ++m) {
        j += std::string(m ? ",\n" : "\n") + "    {\n      \"month\": " + std::to_string(m + 1) +
             ",\n";
        const EnergyTotals& t = s.months[static_cast<std::size_t>(m)];
        EnergyMembers(j, t, h, "      ");
        j += "      \"moisture_lb\": " + JsonNumber(t.moistureLb) + "\n    }";
    }
    j += "\n  ]\n}\n";
    return j;
}

} // namespace kestrix::analysis
