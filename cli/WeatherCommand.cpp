// kestrix-cli weather: a year of the user's weather file through an air
// handler with a control signal, room loads and a humidity limit (issue 31):
// hours by mode, the rotor where it dehumidifies for less energy, the energy
// and cost it saves against the coil alone, and with --compare every listed
// model side by side.
#include "CalcOptions.h"
#include "Commands.h"
#include "WeatherPdf.h"
#include "analysis/RotorYearThreads.h"
#include "analysis/WeatherSensitivity.h"

#include "InputReading.h"
#include "analysis/CaseRunner.h"
#include "analysis/WeatherFile.h"
#include "analysis/WeatherOutput.h"
#include "analysis/WeatherYear.h"
#include "common/NumberText.h"
#include "core/Units.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace kestrix::cli {

namespace {

// A chiller cost per kW of cooling (SI) per ton.
constexpr double kKwPerTonCooling = 3.516853;

constexpr const char* kWeatherUsage =
    "usage: kestrix-cli weather FILE [PROJECT.pjt] [calc options] [--model NAME] [--oa F]\n"
    "         [--room-db T] [--room-rh RH] [--room-sensible Q] [--internal-share S]\n"
    "         [--room-shr SHR] [--design-db T] [--coil-min T] [--coil-rh RH] [--hours H1-H2]\n"
    "         [--cop C] [--fan-efficiency E] [--reheat recovered|new] [--heat-efficiency E]\n"
    "         [--price P] [--first-cost C] [--currency TEXT] [--design dp04|dp1|dp2]\n"
    "         [--compare] [--rows OUT.csv] [--xlsx OUT.xlsx] [--pdf OUT.pdf]\n"
    "         [--format json|text] [--days all|weekdays] [--first-day DAY]\n"
    "         [--bypass damper|none] [--prices FILE.csv] [--install-cost C]\n"
    "         [--damper-cost C] [--demand-charge D] [--chiller-cost P] [--life N]\n"
    "         [--maintenance M] [--discount R] [--escalation E] [--sensitivity]\n"
    "\n"
    "Runs every hour of an EnergyPlus (EPW) or TMY3 weather file through an air\n"
    "handler: the room's loads give the supply dry bulb each hour; the coil alone\n"
    "vents, cools or dehumidifies to the room's humidity limit; in a dehumidifying\n"
    "hour the rotor (its coil fed by the rotor's exhaust) runs when it holds the\n"
    "limit for less energy, or where the coil alone cannot. Sums the hours by mode,\n"
    "the humidity hours gained, both systems' energy, the electricity and cost\n"
    "saved, the peak coil loads and the payback. The model: Help > Weather Year.\n"
    "The elevation is the file's unless --elev is given; --vsa sets both volumes.\n"
    "Units in force: temperatures in °F and loads in Btu/h; °C and W with --si.\n"
    "\n"
    "calc options:\n";
constexpr const char* kWeatherOwnUsage =
    "\n"
    "weather options:\n"
    "  --model            the rotor model (default: the sizing's for the case)\n"
    "  --oa               outdoor-air fraction, above 0 and at most 1 (default 0.3)\n"
    "  --room-db          room dry bulb (default 75 °F)\n"
    "  --room-rh          room humidity limit, % (default 55)\n"
    "  --room-sensible    design room sensible load (default: the volume sized for\n"
    "                     a 55 °F supply, 0.24 × mass flow × (room dry bulb − 55 °F))\n"
    "  --internal-share   the share of that load that does not follow the weather,\n"
    "                     0 to 1 (default 0.5)\n"
    "  --room-shr         room sensible heat ratio, above 0 and at most 1 (default 0.85)\n"
    "  --design-db        design dry bulb, above the room's (default: the year's\n"
    "                     0.4 % dry bulb)\n"
    "  --coil-min         lowest coil leaving dry bulb (default 45 °F)\n"
    "  --coil-rh          coil leaving relative humidity, % (default 95)\n"
    "  --hours            the hours of the day it runs, H1-H2 with whole hours (start\n"
    "                     inclusive, end exclusive; 22-6 runs overnight; default 0-24)\n"
    "  --cop              of the cooling plant (default 3.0)\n"
    "  --fan-efficiency   of the rotor's fans (default 0.6)\n"
    "  --reheat           recovered (default: costs nothing) or new (charged at the\n"
    "                     heating efficiency, priced as electricity)\n"
    "  --heat-efficiency  of new reheat (default 1.0, electric)\n"
    "  --price            per kWh, for the cost saved\n"
    "  --first-cost       of the rotor, for the payback\n"
    "  --currency         the text the price and first cost are in (default none)\n"
    "  --design           the case from the year's dew point exceeded in 0.4 %, 1 %\n"
    "                     or 2 % of the hours (the room at its limit; the coil at\n"
    "                     the lowest off-coil dry bulb), at the site's elevation\n"
    "  --compare          the year for every model the sizing lists, on every core\n"
    "  --rows, --xlsx, --pdf  write the hours, a workbook, a one-page PDF\n"
    "  --format           json (default, inch-pound) or text (units in force)\n"
    "\n"
    "purchase decision options (money in the --currency):\n"
    "  --days             all (default) or weekdays: Saturday and Sunday hours off\n"
    "  --first-day        mon|tue|wed|thu|fri|sat|sun: the file's first day (default:\n"
    "                     the EPW's DATA PERIODS weekday, else Sunday)\n"
    "  --bypass           damper (default: the rotor's fans stop when it does not run)\n"
    "                     or none (the wheel stays in the airstream, its fans always\n"
    "                     run in scheduled hours)\n"
    "  --prices           a CSV file with the header model,first_cost: each model's\n"
    "                     price (else --first-cost)\n"
    "  --install-cost     added to every model's price (default 0)\n"
    "  --damper-cost      added with --bypass damper (default 0)\n"
    "  --demand-charge    per kW of monthly peak demand (default none)\n"
    "  --chiller-cost     per ton (per kW with --si) of peak coil load: a credit for a\n"
    "                     lower peak, a penalty for a higher one (default none)\n"
    "  --life             years, a whole number (default 15)\n"
    "  --maintenance      per year (default 0)\n"
    "  --discount         rate per year, above -1 (default 0.03)\n"
    "  --escalation       of the energy price per year, above -1 (default 0)\n"
    "  --sensitivity      the year again with each setting moved, ranked by the swing\n"
    "                     of the net present value\n"
    "\n"
    "Exit status: 0 success; 2 a usage error, a value out of range (named on\n"
    "stderr by its option) or a file that cannot be read (named with the line);\n"
    "1 any other failure.\n";

// The calc options' usage without --model, which weather lists with its own
// meaning, and --save, which it refuses.
std::string CalcUsageWithoutModel() {
    std::string out;
    std::string usage = kCalcOptionsUsage;
    std::size_t pos = 0;
    while (pos < usage.size()) {
        std::size_t end = usage.find('\n', pos);
        if (end == std::string::npos)
            end = usage.size() - 1;
        const std::string line = usage.substr(pos, end + 1 - pos);
        if (line.rfind("  --model", 0) != 0 && line.rfind("  --save", 0) != 0)
            out += line;
        pos = end + 1;
    }
    return out;
}

// The own options' raw numbers, in the units in force until converted.
struct WeatherOptions {
    std::string file;
    std::string rows, xlsx, pdf;
    std::string design;
    bool compare = false;
    std::optional<double> roomDb, designDb, coilMin, roomSensible;
    // The purchase decision's options.
    std::string prices;
    std::optional<double> life, chillerCost;
    bool sensitivity = false;
    analysis::AirHandler settings;
};

int ReadNumber(const std::string& command, const std::string& option, const std::string& text,
               double& out) {
    const std::optional<double> v = common::ParseNumberText(text, ".", "");
    if (!v || !std::isfinite(*v))
        return UsageError(command, option + " needs a number, not '" + text + "'");
    out = *v;
    return 0;
}

int ReadSchedule(const std::string& command, const std::string& text, analysis::AirHandler& h) {
    const std::size_t dash = text.find('-', 1);
    const auto whole = [](const std::string& t, int max) -> std::optional<int> {
        // Digits only: 1.5 is no hour of the clock, and 25 none of the day.
        if (t.empty() || t.size() > 2 ||
            !std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::nullopt;
        const int v = std::stoi(t);
        if (v > max)
            return std::nullopt;
        return v;
    };
    const std::optional<int> a =
        dash == std::string::npos ? std::nullopt : whole(text.substr(0, dash), 23);
    const std::optional<int> b =
        dash == std::string::npos ? std::nullopt : whole(text.substr(dash + 1), 24);
    if (!a || !b || *a == *b)
        return UsageError(command,
                          "--hours must be H1-H2 with whole hours, H1 from 0 to 23 and H2 from "
                          "0 to 24, not equal (22-6 runs overnight), not '" +
                              text + "'");
    h.scheduleStart = *a;
    h.scheduleEnd = *b;
    return 0;
}

bool Typed(const CalcOptions& o, Control field) {
    for (const auto& [control, text] : o.typed)
        if (control == field)
            return true;
    return false;
}

std::string Trimmed(double v) {
    std::string t = common::PlainNumberText(std::round(v * 1000) / 1000);
    return t;
}

// "must lie above 0 and at most 1", with temperatures and loads in the units
// in force.
std::string RangeWords(analysis::Setting setting, bool si) {
    using analysis::Setting;
    const analysis::SettingRange r = analysis::RangeOf(setting);
    double lo = r.min, hi = r.max;
    std::string unit;
    switch (setting) {
    case Setting::RoomDb:
    case Setting::DesignDb:
    case Setting::CoilMin:
        if (si) {
            lo = FToCelsius(lo);
            hi = FToCelsius(hi);
        }
        unit = si ? " °C" : " °F";
        break;
    case Setting::RoomRh:
    case Setting::CoilRh:
        unit = " %";
        break;
    default:
        break;
    }
    if (setting == Setting::RoomSensible || setting == Setting::Price ||
        setting == Setting::FirstCost)
        return "must not be negative";
    const std::string a = Trimmed(lo) + unit, b = Trimmed(hi) + unit;
    if (r.minIncluded && r.maxIncluded)
        return "must lie from " + a + " to " + b;
    if (r.minIncluded)
        return "must be at least " + a + " and below " + b;
    return "must lie above " + a + (r.maxIncluded ? " and at most " : " and below ") + b;
}

} // namespace

int RunWeather(const std::vector<std::string>& args) {
    const std::string command = "weather";
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            std::fputs(kWeatherUsage, stdout);
            std::fputs(CalcUsageWithoutModel().c_str(), stdout);
            std::fputs(kWeatherOwnUsage, stdout);
            return 0;
        }
    }
    WeatherOptions w;
    analysis::AirHandler& h = w.settings;
    CalcOptions options;
    // The option each number came from, for the refusal of a value out of range.
    const ExtraOption extra = [&](const std::vector<std::string>& a, std::size_t& i) {
        const std::string& arg = a[i];
        const auto value = [&](std::string& out, const char* what) {
            if (i + 1 >= a.size())
                return UsageError(command, arg + " needs " + what);
            out = a[++i];
            return 0;
        };
        const auto number = [&](double& out) {
            std::string text;
            if (const int status = value(text, "a number"))
                return status;
            return ReadNumber(command, arg, text, out);
        };
        const auto optionalNumber = [&](std::optional<double>& out) {
            double v = 0;
            const int status = number(v);
            out = v;
            return status;
        };
        if (arg == "--rows")
            return value(w.rows, "a file");
        if (arg == "--xlsx")
            return value(w.xlsx, "a file");
        if (arg == "--pdf")
            return value(w.pdf, "a file");
        if (arg == "--design")
            return value(w.design, "dp04, dp1 or dp2");
        if (arg == "--compare") {
            w.compare = true;
            return 0;
        }
        if (arg == "--oa")
            return number(h.outdoorFraction);
        if (arg == "--room-db")
            return optionalNumber(w.roomDb);
        if (arg == "--room-rh")
            return number(h.roomRh);
        if (arg == "--room-sensible")
            return optionalNumber(w.roomSensible);
        if (arg == "--internal-share")
            return number(h.internalShare);
        if (arg == "--room-shr")
            return number(h.roomShr);
        if (arg == "--design-db")
            return optionalNumber(w.designDb);
        if (arg == "--coil-min")
            return optionalNumber(w.coilMin);
        if (arg == "--coil-rh")
            return number(h.coilRh);
        if (arg == "--cop")
            return number(h.cop);
        if (arg == "--fan-efficiency")
            return number(h.fanEfficiency);
        if (arg == "--heat-efficiency")
            return number(h.heatEfficiency);
        if (arg == "--price")
            return optionalNumber(h.price);
        if (arg == "--first-cost")
            return optionalNumber(h.firstCost);
        if (arg == "--currency")
            return value(h.currency, "a text");
        if (arg == "--reheat") {
            std::string text;
            if (const int status = value(text, "recovered or new"))
                return status;
            const auto source = analysis::ReheatSourceFromName(text);
            if (!source)
                return UsageError(command, "--reheat must be recovered or new, not '" + text + "'");
            h.reheat = *source;
            return 0;
        }
        if (arg == "--hours") {
            std::string text;
            if (const int status = value(text, "H1-H2"))
                return status;
            return ReadSchedule(command, text, h);
        }
        // The purchase decision.
        analysis::EconomicSettings& e = h.economics;
        if (arg == "--days" || arg == "--first-day" || arg == "--bypass") {
            std::string text;
            if (const int status = value(text, arg == "--days"     ? "all or weekdays"
                                               : arg == "--bypass" ? "damper or none"
                                                                   : "a day (mon ... sun)"))
                return status;
            if (arg == "--days") {
                const auto days = analysis::DaysFromName(text);
                if (!days)
                    return UsageError(command,
                                      "--days must be all or weekdays, not '" + text + "'");
                h.days = *days;
            } else if (arg == "--bypass") {
                const auto bypass = analysis::BypassFromName(text);
                if (!bypass)
                    return UsageError(command,
                                      "--bypass must be damper or none, not '" + text + "'");
                h.bypass = *bypass;
            } else {
                const auto day = analysis::WeekdayFromName(text);
                if (!day)
                    return UsageError(command, "--first-day must be mon, tue, wed, thu, fri, sat "
                                               "or sun, not '" +
                                                   text + "'");
                h.firstDay = *day;
            }
            return 0;
        }
        if (arg == "--prices")
            return value(w.prices, "a file");
        if (arg == "--install-cost")
            return number(e.installCost);
        if (arg == "--damper-cost")
            return number(e.damperCost);
        if (arg == "--demand-charge")
            return optionalNumber(e.demandCharge);
        if (arg == "--chiller-cost")
            return optionalNumber(w.chillerCost);
        if (arg == "--life")
            return optionalNumber(w.life);
        if (arg == "--maintenance")
            return number(e.maintenance);
        if (arg == "--discount")
            return number(e.discount);
        if (arg == "--escalation")
            return number(e.escalation);
        if (arg == "--sensitivity") {
            w.sensitivity = true;
            return 0;
        }
        if (arg == "--coil-db")
            return UsageError(command, "--coil-db is no longer an option: the coil's leaving dry "
                                       "bulb follows the room's load each hour, down to the "
                                       "lowest given with --coil-min");
        if (arg == "--vra")
            return UsageError(command, "--vra is no option of weather: one air stream goes round "
                                       "the loop, and --vsa sets both volumes");
        if (w.file.empty() && !arg.empty() && arg[0] != '-') {
            w.file = arg;
            return 0;
        }
        return -1;
    };
    if (const int status = ParseCalcOptions(args, options, command, extra))
        return status;
    if (w.file.empty())
        return UsageError(command, "no weather file given (kestrix-cli weather FILE ...)");
    if (options.format != "json" && options.format != "text")
        return UsageError(command, "--format must be json or text, not '" + options.format + "'");
    if (!options.save.empty())
        return UsageError(command, "--save is not an option of weather");
    if (!w.design.empty() && w.design != "dp04" && w.design != "dp1" && w.design != "dp2")
        return UsageError(command, "--design must be dp04, dp1 or dp2, not '" + w.design + "'");

    // The settings in inch-pound.
    const bool si = options.si;
    const auto toF = [si](double t) { return si ? CelsiusToF(t) : t; };
    if (w.roomDb)
        h.roomDb = toF(*w.roomDb);
    if (w.designDb)
        h.designDb = toF(*w.designDb);
    if (w.coilMin)
        h.coilMinDb = toF(*w.coilMin);
    if (w.roomSensible)
        h.roomSensibleBtuh = si ? *w.roomSensible / BtuhToW(1) : *w.roomSensible;
    if (const auto problem = h.Problem()) {
        if (problem->setting == analysis::Setting::Hours)
            return UsageError(command, std::string("--hours: ") + problem->message);
        return UsageError(command, std::string(analysis::SettingOption(problem->setting)) + " " +
                                       RangeWords(problem->setting, si));
    }
    // The purchase decision: a whole life, a chiller cost per ton, the prices.
    if (w.life) {
        if (!(*w.life >= 1) || *w.life != std::floor(*w.life) || *w.life > 1000)
            return UsageError(command, "--life must be a whole number of years from 1 to 1000");
        h.economics.lifeYears = static_cast<int>(*w.life);
    }
    if (w.chillerCost)
        h.economics.chillerCost = si ? *w.chillerCost * kKwPerTonCooling : *w.chillerCost;
    if (const auto problem = h.economics.Problem())
        return UsageError(command, std::string(analysis::DecisionOption(problem->setting)) + " " +
                                       problem->message);
    if (!w.prices.empty()) {
        analysis::PriceListReading prices = analysis::ReadPriceList(w.prices);
        if (!prices.list)
            return UsageError(command, "--prices: " + prices.error);
        h.prices = std::move(*prices.list);
    }

    const analysis::WeatherReading reading = analysis::ReadWeatherFile(w.file);
    if (!reading.file)
        return UsageError(command, reading.error);
    const analysis::WeatherFile& file = *reading.file;

    // The case as calc makes it (the project, the typed values, the volume
    // the limits leave); the model is fixed afterwards, not picked in the list.
    if (Typed(options, ctl::txtVsa))
        for (const auto& [control, text] : std::vector(options.typed))
            if (control == ctl::txtVsa)
                options.typed.emplace_back(ctl::txtVra, text);
    const std::string model = options.model;
    const bool haveModel = options.haveModel;
    options.haveModel = false;
    CalcSession session(options, command);
    if (const int status = session.Run())
        return status;
    const Separators separators = session.NumberSeparators();
    const DesignCase& calculated = session.Case();

    // The site: the file's elevation in whole feet unless --elev named
    // another; the pressure model in force; the volume the case runs at, and
    // the one asked for when the limits changed it.
    analysis::WeatherSite site;
    site.elevationFt =
        Typed(options, ctl::txtElev) ? calculated.Elev : std::round(file.elevationM / 0.3048);
    site.pressure = options.pressure;
    site.volumeScfm = calculated.Vsa;
    for (const auto& [control, text] : options.typed)
        if (control == ctl::txtVsa) {
            const InputField* field = FindInputField(ctl::txtVsa);
            const double ratio = calculated.AcfmUnits
                                     ? ActualVolumeRatio(calculated, calculated.Toa, calculated.Woa)
                                     : 1.0;
            const InputReading asked = ReadInputNumber(
                *field,
                common::ParseNumberText(text, separators.decimalPoint, separators.groupSeparator),
                si, ratio);
            if (asked.Read() && std::fabs(asked.value - site.volumeScfm) >
                                    1e-9 * std::max(1.0, std::fabs(site.volumeScfm)))
                site.requestedVolumeScfm = asked.value;
        }
    const analysis::DesignPoints points = analysis::FindDesignPoints(file, site.Patm());
    const analysis::Derivation derivation = analysis::DeriveAirHandler(h, site, points, si);
    if (derivation.problem)
        return UsageError(command,
                          std::string(analysis::SettingOption(derivation.problem->setting)) + ": " +
                              derivation.problem->message);

    // The case the year runs on: numbers, not typed text, at the site's
    // elevation and pressure; with --design, the design point's case.
    DesignCase base = calculated;
    base.Elev = site.elevationFt;
    base.Vsa = base.Vra = site.volumeScfm;
    if (!w.design.empty()) {
        const analysis::DesignPoint& point = w.design == "dp04"  ? points.dp04
                                             : w.design == "dp1" ? points.dp1
                                                                 : points.dp2;
        const core::Inputs in = analysis::DesignCaseInputs(point, h, site);
        base.Toa = in.Toa;
        base.Woa = in.Woa;
        base.Tra = in.Tra;
        base.Wra = in.Wra;
    }
    analysis::CaseRunner runner(base, session.Component(), separators);
    if (haveModel && !runner.UseModel(model)) {
        std::string all;
        for (const std::string& m : runner.CatalogueModels())
            all += (all.empty() ? "" : ", ") + m;
        return UsageError(command,
                          "--model: no model named '" + model + "' in the catalogue (" + all + ")");
    }
    if (runner.Model().empty())
        return Failure(command, "no rotor model to run the year with");

    std::optional<analysis::WeatherRowsCsv> rows;
    if (!w.rows.empty()) {
        rows.emplace(w.rows);
        if (rows->Error())
            return Failure(command, *rows->Error());
    }
    std::optional<analysis::WeatherWorkbook> book;
    if (!w.xlsx.empty())
        book.emplace(w.xlsx, base.SIUnits);
    analysis::WeatherYear year(runner, session.Component(), file, h, site);
    if (rows || book)
        year.SetHourSink([&rows, &book](const analysis::WeatherHourResult& r) {
            if (rows)
                rows->Write(r);
            if (book)
                book->Write(r);
        });
    year.Run();
    const analysis::WeatherSummary& summary = year.Summary();

    // Every model the sizing lists, on every core, each thread its own
    // component object.
    std::vector<analysis::RotorYear> rotors;
    if (w.compare) {
        analysis::RotorYearThreads threads;
        if (!threads.Prepare(runner))
            return Failure(command, "the psychrometric component could not be created");
        rotors = analysis::RotorYearComparison::Run(base, threads.models, file, h, site,
                                                    threads.components);
    }
    // The year again with each setting moved, on every core.
    std::optional<analysis::Sensitivity> sensitivity;
    if (w.sensitivity && !year.Problem()) {
        analysis::RotorYearThreads threads;
        if (!threads.PrepareCores())
            return Failure(command, "the psychrometric component could not be created");
        sensitivity =
            analysis::RunSensitivity(runner.Base(), file, site, summary, threads.components);
    }
    const analysis::Sensitivity* moved = sensitivity ? &*sensitivity : nullptr;

    if (rows)
        if (const auto error = rows->Commit())
            return Failure(command, *error);
    if (book)
        if (const auto error = book->Finish(summary, rotors, separators, moved))
            return Failure(command, *error);
    if (!w.pdf.empty())
        if (const auto error = WriteWeatherPdf(w.pdf, summary, rotors, separators))
            return Failure(command, *error);

    if (options.format == "text")
        std::fputs(
            analysis::WeatherSummaryText(summary, separators, w.compare ? &rotors : nullptr, moved)
                .c_str(),
            stdout);
    else
        std::fputs(analysis::WeatherJson(summary, w.compare ? &rotors : nullptr, moved).c_str(),
                   stdout);
    return 0;
}

} // namespace kestrix::cli
