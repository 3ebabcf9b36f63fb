// kestrix-cli weather: a year of the user's weather file through the rotor's
// air handler, with the energy the rotor saves against a coil alone.
#include "CalcOptions.h"
#include "Commands.h"
#include "FixedModel.h"
#include "WeatherPdf.h"

#include "analysis/CaseRunner.h"
#include "analysis/WeatherFile.h"
#include "analysis/WeatherOutput.h"
#include "analysis/WeatherYear.h"
#include "common/NumberText.h"
#include "core/Units.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace kestrix::cli {

namespace {

constexpr const char* kWeatherUsage =
    "usage: kestrix-cli weather FILE [PROJECT.pjt] [calc options] [--model NAME] [--oa F]\n"
    "                           [--room-db T] [--room-rh RH] [--coil-db T] [--coil-rh RH]\n"
    "                           [--hours H1-H2] [--fan-efficiency E] [--cop C]\n"
    "                           [--heat-efficiency E] [--price P] [--design dp04|dp1|dp2]\n"
    "                           [--rows OUT.csv] [--xlsx OUT.xlsx] [--pdf OUT.pdf]\n"
    "                           [--format json|text]\n"
    "\n"
    "Runs every hour of an EnergyPlus (EPW) or TMY3 weather file through the rotor's\n"
    "air handler: outdoor air mixed with room air enters the rotor as return/mixed\n"
    "air; the coil, fed by the rotor's exhaust, makes the off-coil air. Sums what the\n"
    "rotor does and the energy it saves against a coil that dehumidifies alone.\n"
    "The elevation is the file's unless --elev is given; --vsa sets both volumes.\n"
    "Temperatures are in the units in force (--si).\n";
constexpr const char* kWeatherOwnUsage =
    "  --model            the rotor model (default: the sizing's for the design case)\n"
    "  --oa               outdoor-air fraction, 0 to 1 (default 0.3)\n"
    "  --room-db          room dry bulb (default 75 °F)\n"
    "  --room-rh          room relative humidity, % (default 50)\n"
    "  --coil-db          coil leaving dry bulb (default 50 °F)\n"
    "  --coil-rh          coil leaving relative humidity, % (default 95)\n"
    "  --hours            the hours of the day it runs, H1-H2 (start inclusive, end\n"
    "                     exclusive; default 0-24)\n"
    "  --fan-efficiency   of the rotor's fans (default 0.6)\n"
    "  --cop              of the cooling plant (default 3.0)\n"
    "  --heat-efficiency  of the reheat (default 1.0, electric)\n"
    "  --price            per kWh, for the cost saved\n"
    "  --design           the design case from the year's dew point exceeded in\n"
    "                     0.4 %, 1 % or 2 % of the hours\n"
    "  --rows, --xlsx, --pdf  write the hours, a workbook, a one-page PDF\n"
    "  --format           json (default, inch-pound) or text (units in force)\n"
    "\n"
    "Exit status: 0 success; 2 a usage error or a file that cannot be read (named\n"
    "on stderr with the line); 1 any other failure.\n";

struct WeatherOptions {
    std::string file;
    std::string rows, xlsx, pdf;
    std::string design;
    std::optional<double> roomDb, coilDb; // units in force
    analysis::AirHandler handler;
};

// A number of an own option: plain, with "." as decimal point.
int ReadNumber(const std::string& command, const std::string& option, const std::string& text,
               double& out) {
    const std::optional<double> v = common::ParseNumberText(text, ".", "");
    if (!v || !std::isfinite(*v))
        return UsageError(command, option + " needs a number, not '" + text + "'");
    out = *v;
    return 0;
}

int ReadSchedule(const std::string& command, const std::string& text, analysis::AirHandler& h) {
    const std::size_t dash = text.find('-');
    const auto whole = [](const std::string& t) -> std::optional<int> {
        const std::optional<double> v = common::ParseNumberText(t, ".", "");
        if (!v || *v != std::floor(*v) || *v < 0 || *v > 24)
            return std::nullopt;
        return static_cast<int>(*v);
    };
    const std::optional<int> a =
        dash == std::string::npos ? std::nullopt : whole(text.substr(0, dash));
    const std::optional<int> b =
        dash == std::string::npos ? std::nullopt : whole(text.substr(dash + 1));
    if (!a || !b || *a >= *b)
        return UsageError(command, "--hours must be H1-H2 with whole hours 0 <= H1 < H2 <= 24, "
                                   "not '" +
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

// A value typed into a field in the units in force.
void Type(CalcOptions& o, Control field, double value) {
    o.typed.emplace_back(field, common::PlainNumberText(value));
}

} // namespace

int RunWeather(const std::vector<std::string>& args) {
    const std::string command = "weather";
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            std::fputs(kWeatherUsage, stdout);
            std::fputs(kCalcOptionsUsage, stdout);
            std::fputs(kWeatherOwnUsage, stdout);
            return 0;
        }
    }
    WeatherOptions w;
    analysis::AirHandler& h = w.handler;
    CalcOptions options;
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
        if (arg == "--oa")
            return number(h.outdoorFraction);
        if (arg == "--room-db")
            return optionalNumber(w.roomDb);
        if (arg == "--room-rh")
            return number(h.roomRh);
        if (arg == "--coil-db")
            return optionalNumber(w.coilDb);
        if (arg == "--coil-rh")
            return number(h.coilRh);
        if (arg == "--fan-efficiency")
            return number(h.fanEfficiency);
        if (arg == "--cop")
            return number(h.cop);
        if (arg == "--heat-efficiency")
            return number(h.heatEfficiency);
        if (arg == "--price")
            return optionalNumber(h.price);
        if (arg == "--hours") {
            std::string text;
            if (const int status = value(text, "H1-H2"))
                return status;
            return ReadSchedule(command, text, h);
        }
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
    const auto toF = [&options](double t) { return options.si ? CelsiusToF(t) : t; };
    if (w.roomDb)
        h.roomDb = toF(*w.roomDb);
    if (w.coilDb)
        h.coilDb = toF(*w.coilDb);
    if (const auto problem = h.Problem())
        return UsageError(command, *problem);

    const analysis::WeatherReading reading = analysis::ReadWeatherFile(w.file);
    if (!reading.file)
        return UsageError(command, reading.error);
    const analysis::WeatherFile& file = *reading.file;

    // The site: the file's elevation in whole feet, unless --elev names another.
    const bool elevGiven = Typed(options, ctl::txtElev);
    const double fileElevFt = std::round(file.elevationM / 0.3048);
    if (!elevGiven)
        Type(options, ctl::txtElev, options.si ? FtToMetres(fileElevFt) : fileElevFt);
    if (Typed(options, ctl::txtVsa))
        for (const auto& [control, text] : std::vector(options.typed))
            if (control == ctl::txtVsa)
                options.typed.emplace_back(ctl::txtVra, text);
    if (!w.design.empty()) {
        // The design point at the site's pressure, as the design case.
        const double patm = PressureAtElevation(fileElevFt, options.pressure);
        const analysis::DesignPoints points = analysis::FindDesignPoints(file, patm);
        const analysis::DesignPoint& point = w.design == "dp04"  ? points.dp04
                                             : w.design == "dp1" ? points.dp1
                                                                 : points.dp2;
        const analysis::DesignInputs d = analysis::DesignCaseInputs(point, h, patm);
        const auto t = [&options](double f) { return options.si ? FToCelsius(f) : f; };
        const auto m = [&options](double gr) { return options.si ? GrlbToGkg(gr) : gr; };
        Type(options, ctl::txtToa, t(d.toa));
        Type(options, ctl::txtWoa, m(d.woa));
        Type(options, ctl::txtTra, t(d.tra));
        Type(options, ctl::txtWra, m(d.wra));
    }

    FixedModelRun fixed = StartFixedModel(options, command, "the year");
    if (fixed.status)
        return fixed.status;
    CalcSession& session = *fixed.session;
    analysis::CaseRunner& runner = *fixed.runner;
    const Separators& separators = fixed.separators;

    const DesignCase& design = session.Case();
    const double elevationFt = elevGiven ? design.Elev : fileElevFt;
    std::optional<analysis::WeatherRowsCsv> rows;
    if (!w.rows.empty()) {
        rows.emplace(w.rows);
        if (rows->Error())
            return Failure(command, *rows->Error());
    }
    analysis::WeatherYear year(runner, file, h, elevationFt, design.Vsa);
    if (rows)
        year.SetHourSink([&rows](const analysis::WeatherHourResult& r) { rows->Write(r); });
    year.Run();
    const analysis::WeatherSummary& summary = year.Summary();

    if (rows)
        if (const auto error = rows->Commit())
            return Failure(command, *error);
    if (!w.xlsx.empty())
        if (const auto error = analysis::SaveWeatherWorkbook(w.xlsx, summary, h, separators))
            return Failure(command, *error);
    if (!w.pdf.empty())
        if (const auto error = WriteWeatherPdf(w.pdf, summary, h, separators))
            return Failure(command, *error);

    if (options.format == "text")
        std::fputs(analysis::WeatherSummaryText(summary, h, separators).c_str(), stdout);
    else
        std::fputs(analysis::WeatherJson(summary, h).c_str(), stdout);
    return 0;
}

} // namespace kestrix::cli
