// kestrix-cli weather: a year of the user's weather file through an air
// handler with a control signal, room loads and a humidity limit:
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
#include "analysis/WeatherSettings.h"
#include "analysis/WeatherYear.h"
#include "common/NumberText.h"
#include "common/Utf8.h"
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

// The help prints this, then the calc options usage without --model and --save, then
// kWeatherOwnUsage, the setting lines and kWeatherExitUsage.
constexpr const char* kWeatherUsage =
    "usage: kestrix-cli weather FILE|--table FILE.csv [PROJECT.pjt] [calc options]\n"
    "         [--year Y] [--member NAME] [--design-source file|published] [--model NAME]\n"
    "         [air handler and price options] [--design dp04|dp1|dp2]\n"
    "         [--compare] [--rows OUT.csv] [--xlsx OUT.xlsx] [--pdf OUT.pdf]\n"
    "         [--format json|text] [--prices FILE.csv] [--sensitivity]\n"
    "\n"
    "Runs every hour of an EnergyPlus (EPW) or TMY3 weather file (or a ZIP archive\n"
    "holding one, or a table of measured hours) through an air\n"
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
// The second part of the help, printed after the filtered calc options.
constexpr const char* kWeatherOwnUsage =
    "\n"
    "weather options:\n"
    "  --model            the rotor model (default: the sizing's for the case)\n"
    "  --design           the case from the year's dew point exceeded in 0.4 %, 1 %\n"
    "                     or 2 % of the hours (the room at its limit; the coil at\n"
    "                     the lowest off-coil dry bulb), at the site's elevation\n"
    "  --compare          the year for every model the sizing lists, on every core\n"
    "  --rows, --xlsx, --pdf  write the hours, a workbook, a one-page PDF\n"
    "  --format           json (default, inch-pound) or text (units in force)\n"
    "\n"
    "file options:\n"
    "  --year             the rows of that year, of a file that holds several (its\n"
    "                     rows' own year); a ZIP archive of several weather files\n"
    "                     needs the one named: --member NAME\n"
    "  --table            a CSV of measured hours instead of FILE: time (ISO, the\n"
    "                     hour's start), Tout and one of DPout, RHout or Wout, each\n"
    "                     with its unit in brackets (Tout [°C]); needs --elev;\n"
    "                     finer rows are averaged to the hour\n"
    "  --design-source    file (default: the design points from the hours) or\n"
    "                     published (the EPW's DESIGN CONDITIONS line)\n";
// The last part of the help, printed after the air handler and price setting lines.
constexpr const char* kWeatherExitUsage =
    "\n"
    "purchase decision options:\n"
    "  --prices           a CSV file with the header model,first_cost: each model's\n"
    "                     price (else --first-cost)\n"
    "  --sensitivity      the year again with each setting moved, ranked by the swing\n"
    "                     of the net present value\n"
    "\n"
    "Exit status: 0 success; 2 a usage error, a value out of range (named on\n"
    "stderr by its option) or a file that cannot be read (named with the line);\n"
    "1 any other failure.\n";

// The calc options' usage without --model, which weather lists with its own
// meaning, and --save, which it refuses.
std::string CalcUsageWithoutModel() {
    // Walks kCalcOptionsUsage line by line, each line kept with its newline. Lines beginning "
    // --model" or "  --save" are dropped; rfind with start 0 is a prefix test. For example "
    // --model NAME ...\n" goes and "  --si ...\n" stays.
    std::string out;
    std::string usage = kCalcOptionsUsage;
    std::size_t pos = 0;
    while (pos < usage.size()) {
        std::size_t end = usage.find('\n', pos);
        // A last line without a newline ends at the final character, so the substring takes the
        // rest and pos then reaches the end.
        if (end == std::string::npos)
            end = usage.size() - 1;
        const std::string line = usage.substr(pos, end + 1 - pos);
        if (line.rfind("  --model", 0) != 0 && line.rfind("  --save", 0) != 0)
            out += line;
        pos = end + 1;
    }
    return out;
}

// What is read as the year's weather: the file (or archive member, or table)
// and which of its years; where the design points come from.
struct WeatherSource {
    // Left empty when --year is not given; it is passed to the reader as it stands.
    std::optional<int> year;
    std::string member;
    std::string table;
    std::optional<double> tableElevation; // --elev, for a table
    std::string designSource = "file";    // or "published"
};

// --year, --member, --table and --design-source; -1 for any other option.
int ReadSourceOption(const std::string& command, const std::vector<std::string>& a, std::size_t& i,
                     WeatherSource& source) {
    // Any other option returns -1 so the caller tries its own options. Each of the four needs a
    // value, which ++i consumes.
    const std::string& arg = a[i];
    if (arg != "--year" && arg != "--member" && arg != "--table" && arg != "--design-source")
        return -1;
    if (i + 1 >= a.size())
        return UsageError(command, arg + " needs a value");
    const std::string& text = a[++i];
    if (arg == "--year") {
        // Only one to four digits are accepted, so stoi sees no sign and cannot overflow. "2019"
        // gives 2019, "19" gives 19, and "-1", "20190" or "" are refused.
        const bool digits =
            !text.empty() && text.size() <= 4 &&
            std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (!digits)
            return UsageError(command, "--year needs a year such as 2019, not '" + text + "'");
        source.year = std::stoi(text);
    } else if (arg == "--member") {
        source.member = text;
    } else if (arg == "--table") {
        source.table = text;
    } else {
        if (text != "file" && text != "published")
            return UsageError(command,
                              "--design-source must be file or published, not '" + text + "'");
        source.designSource = text;
    }
    return 0;
}

// The own options' raw numbers, in the units in force until converted.
struct WeatherOptions {
    // The weather file: the first bare argument that reaches the callback, or the --table file.
    std::string file;
    std::string rows, xlsx, pdf;
    std::string design;
    bool compare = false;
    // The purchase decision's price list and sensitivity.
    std::string prices;
    bool sensitivity = false;
    // Filled in place from given once the units are known, and from the price list; it holds
    // inch-pound values.
    analysis::AirHandler settings;
    // Each setting's option and text as given, read once the units in
    // force are known (--si may come after them).
    std::vector<std::pair<const analysis::SettingRow*, std::string>> given;
    // Collects --year, --member, --table and --design-source through ReadSourceOption.
    WeatherSource source;
};

// True when any typed text exists for the field, whatever the text is; it tells whether the user
// gave the value, not what it is.
bool Typed(const CalcOptions& o, Control field) {
    for (const auto& [control, text] : o.typed)
        if (control == field)
            return true;
    return false;
}

} // namespace

// Order: parse all options, check the combinations, read the settings in the units in force, run
// the case as calc does with its model held back, read the weather, derive the air handler, run
// the year, then the optional comparison, sensitivity, files and the printed summary.
int RunWeather(const std::vector<std::string>& args) {
    const std::string command = "weather";
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            std::fputs(kWeatherUsage, stdout);
            std::fputs(CalcUsageWithoutModel().c_str(), stdout);
            std::fputs(kWeatherOwnUsage, stdout);
            std::fputs("\nair handler and price options (in the units in force):\n", stdout);
            std::fputs(analysis::SettingHelpLines(false).c_str(), stdout);
            std::fputs(kWeatherExitUsage, stdout);
            return 0;
        }
    }
    WeatherOptions w;
    analysis::AirHandler& h = w.settings;
    CalcOptions options;
    // The option each number came from, for the refusal of a value out of range.
    const ExtraOption extra = [&](const std::vector<std::string>& a, std::size_t& i) {
        // Source options come first. Any status other than -1, including 0 for a taken option, is
        // returned as is.
        if (const int status = ReadSourceOption(command, a, i, w.source); status != -1)
            return status;
        const std::string& arg = a[i];
        // The lambda shares i by reference, so taking a value advances the parser past it; a
        // missing value names the option and what it needs.
        const auto value = [&](std::string& out, const char* what) {
            if (i + 1 >= a.size())
                return UsageError(command, arg + " needs " + what);
            out = a[++i];
            return 0;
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
        if (arg == "--prices")
            return value(w.prices, "a file");
        if (arg == "--sensitivity") {
            w.sensitivity = true;
            return 0;
        }
        // A setting option keeps its text unread, because --si may follow it; row->get decides
        // whether the message asks for a number or a value.
        if (const analysis::SettingRow* row = analysis::SettingRowOfOption(arg)) {
            std::string text;
            if (const int status = value(text, row->get ? "a number" : "a value"))
                return status;
            // A text (the currency) is read as the readers read text.
            w.given.emplace_back(row, ::common::ToUtf8(text));
            return 0;
        }
        // Refused with a text that says how the coil's leaving dry bulb is set instead, rather
        // than left to the parser as unknown.
        if (arg == "--coil-db")
            return UsageError(command, "--coil-db is no longer an option: the coil's leaving dry "
                                       "bulb follows the room's load each hour, down to the "
                                       "lowest given with --coil-min");
        // --vra is refused because the single air stream's volume comes from --vsa, which is
        // copied to the return volume below.
        if (arg == "--vra")
            return UsageError(command, "--vra is no option of weather: one air stream goes round "
                                       "the loop, and --vsa sets both volumes");
        // The first bare argument that reaches here is the weather file. Later bare ones return -1
        // and are left to the parser.
        if (w.file.empty() && !arg.empty() && arg[0] != '-') {
            w.file = arg;
            return 0;
        }
        return -1;
    };
    if (const int status = ParseCalcOptions(args, options, command, extra))
        return status;
    // A table takes the file's place. It needs a typed elevation, since only the typed --elev
    // gives the reader one.
    if (!w.source.table.empty()) {
        if (!w.file.empty())
            return UsageError(command, "give a weather file or --table, not both");
        if (!Typed(options, ctl::txtElev))
            return UsageError(command, "--table needs the site's elevation (--elev)");
        w.file = w.source.table;
    }
    if (w.file.empty())
        return UsageError(command, "no weather file given (kestrix-cli weather FILE ...)");
    // Text and json are the only formats; the check comes after parsing, so --format may stand
    // anywhere.
    if (options.format != "json" && options.format != "text")
        return UsageError(command, "--format must be json or text, not '" + options.format + "'");
    // --save is parsed as a calc option but refused here, so no project file is written by
    // weather.
    if (!options.save.empty())
        return UsageError(command, "--save is not an option of weather");
    // An empty design means the case's own inputs are run; any other name than the three is
    // refused.
    if (!w.design.empty() && w.design != "dp04" && w.design != "dp1" && w.design != "dp2")
        return UsageError(command, "--design must be dp04, dp1 or dp2, not '" + w.design + "'");

    // The settings in inch-pound, each read in the units in force.
    const bool si = options.si;
    // Each text is converted to inch-pound into h in the order given. The first text that cannot
    // be read stops the command with its problem.
    for (const auto& [row, text] : w.given)
        if (const auto problem = analysis::ReadSettingText(*row, text, si, h))
            return UsageError(command, *problem);
    // The whole set is checked together. Hours, or a setting with no row, report the message
    // itself; any other setting reports its option and its allowed range in the units in force.
    if (const auto problem = h.Problem()) {
        const analysis::SettingRow* row = analysis::FindSettingRow(problem->setting);
        if (problem->setting == analysis::Setting::Hours || !row)
            return UsageError(command, std::string(analysis::SettingOption(problem->setting)) +
                                           ": " + problem->message);
        return UsageError(command,
                          std::string(row->option) + " " + analysis::SettingRangeWords(*row, si));
    }
    // The purchase decision: its money and rates, and the prices.
    if (const auto problem = h.economics.Problem())
        return UsageError(command, std::string(analysis::SettingOption(problem->setting)) + " " +
                                       problem->message);
    // A price list replaces h.prices; a file that cannot be read is a usage error with the
    // reader's text.
    if (!w.prices.empty()) {
        analysis::PriceListReading prices = analysis::ReadPriceList(w.prices);
        if (!prices.list)
            return UsageError(command, "--prices: " + prices.error);
        h.prices = std::move(*prices.list);
    }

    // The case as calc makes it (the project, the typed values, the volume
    // the limits leave); the model is fixed afterwards, not picked in the list.
    if (Typed(options, ctl::txtVsa))
        for (const auto& [control, text] : std::vector(options.typed))
            if (control == ctl::txtVsa)
                options.typed.emplace_back(ctl::txtVra, text);
    // The model is held back and haveModel cleared so the session does not pick it in the list.
    // UseModel below applies it instead and can take any catalogue model.
    const std::string model = options.model;
    const bool haveModel = options.haveModel;
    options.haveModel = false;
    // This is the case as calc makes it. calculated refers into the session, which stays alive to
    // the end of the function.
    CalcSession session(options, command);
    if (const int status = session.Run())
        return status;
    const Separators separators = session.NumberSeparators();
    const DesignCase& calculated = session.Case();

    // The weather: a file, an archive's member or a table of measured hours.
    analysis::WeatherReadOptions readOptions;
    readOptions.year = w.source.year;
    readOptions.member = w.source.member;
    // Only a typed elevation is passed, converted from feet to metres by 0.3048; 1000 ft gives
    // 304.8 m. Otherwise the reader's own elevation is kept.
    if (Typed(options, ctl::txtElev))
        readOptions.elevationM = calculated.Elev * 0.3048;
    // The reading holds either the file or an error text, which is refused as a usage error.
    const analysis::WeatherReading reading = analysis::ReadWeatherFile(w.file, readOptions);
    if (!reading.file)
        return UsageError(command, reading.error);
    const analysis::WeatherFile& file = *reading.file;

    // The site: the file's elevation in whole feet unless --elev named
    // another; the pressure model in force; the volume the case runs at, and
    // the one asked for when the limits changed it.
    analysis::WeatherSite site;
    // Without a typed --elev, the file's metres become whole feet: 304.8 m gives 1000 ft, and 100
    // m gives 328.08, rounded to 328.
    site.elevationFt =
        Typed(options, ctl::txtElev) ? calculated.Elev : std::round(file.elevationM / 0.3048);
    site.pressure = options.pressure;
    // This is the volume the case ran at, which can differ from the typed one when the limits
    // changed it.
    site.volumeScfm = calculated.Vsa;
    for (const auto& [control, text] : options.typed)
        if (control == ctl::txtVsa) {
            // Each typed supply volume is read again as the case would read it, with the
            // actual-volume ratio when the case is in ACFM units and 1 otherwise.
            const InputField* field = FindInputField(ctl::txtVsa);
            const double ratio = calculated.AcfmUnits
                                     ? ActualVolumeRatio(calculated, calculated.Toa, calculated.Woa)
                                     : 1.0;
            const InputReading asked = ReadInputNumber(
                *field,
                common::ParseNumberText(text, separators.decimalPoint, separators.groupSeparator),
                si, ratio);
            // A typed volume counts as changed only beyond a relative tolerance. At 2000 scfm,
            // differences over 2e-6 count; below 1 scfm the tolerance stays 1e-9. If --vsa was
            // typed more than once, the last differing text wins.
            if (asked.Read() && std::fabs(asked.value - site.volumeScfm) >
                                    1e-9 * std::max(1.0, std::fabs(site.volumeScfm)))
                site.requestedVolumeScfm = asked.value;
        }
    // Published design points come from the file's design conditions; file is the default.
    if (w.source.designSource == "published")
        h.designSource = analysis::DesignSource::Published;
    // The design points are taken at the site's pressure. Getting none is refused as a file
    // without published design points, naming the file.
    const std::optional<analysis::DesignPoints> chosen =
        analysis::ChosenDesignPoints(file, site.Patm(), h);
    if (!chosen)
        return UsageError(command, "--design-source published: " +
                                       analysis::NoPublishedDesignText(w.file, file));
    const analysis::DesignPoints& points = *chosen;
    // The settings, site and design points give the air handler. Any problem is held in
    // derivation.problem, which may be replaced below by the part-year problem.
    analysis::Derivation derivation = analysis::DeriveAirHandler(h, site, points, si);
    // A part year's own design dry bulb is refused as no year's, before
    // anything is said of its value.
    if (const auto partYear = analysis::PartYearProblem(h, points);
        partYear &&
        (!derivation.problem || derivation.problem->setting == analysis::Setting::DesignDb))
        derivation.problem = partYear;
    // A remaining problem is named by its setting's option.
    if (derivation.problem)
        return UsageError(command,
                          std::string(analysis::SettingOption(derivation.problem->setting)) + ": " +
                              derivation.problem->message);

    // The case the year runs on: numbers, not typed text, at the site's
    // elevation and pressure; with --design, the design point's case.
    DesignCase base = calculated;
    // Both volumes get the site's volume because one air stream goes round the loop.
    base.Elev = site.elevationFt;
    base.Vsa = base.Vra = site.volumeScfm;
    // With --design, only the four inlet inputs are replaced by those of the chosen design point;
    // elevation and volumes stay as set above.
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
    // An unknown model is refused with every catalogue model listed, comma-separated.
    if (haveModel && !runner.UseModel(model)) {
        std::string all;
        for (const std::string& m : runner.CatalogueModels())
            all += (all.empty() ? "" : ", ") + m;
        return UsageError(command,
                          "--model: no model named '" + model + "' in the catalogue (" + all + ")");
    }
    // With no model given and none from the case, nothing can run, which is a failure (1) rather
    // than a usage error.
    if (runner.Model().empty())
        return Failure(command, "no rotor model to run the year with");

    // The rows file is opened before the year runs, so an error it reports stops the command
    // before any hour is computed.
    std::optional<analysis::WeatherRowsCsv> rows;
    if (!w.rows.empty()) {
        rows.emplace(w.rows, base.SIUnits);
        if (rows->Error())
            return Failure(command, *rows->Error());
    }
    std::optional<analysis::WeatherWorkbook> book;
    if (!w.xlsx.empty())
        book.emplace(w.xlsx, base.SIUnits);
    analysis::WeatherYear year(runner, session.Component(), file, h, site);
    // Each hour goes to the open outputs as it is computed. The sink captures both optionals by
    // reference, and they outlive the run.
    if (rows || book)
        year.SetHourSink([&rows, &book](const analysis::WeatherHourResult& r) {
            if (rows)
                rows->Write(r);
            if (book)
                book->Write(r);
        });
    // Summary is read only after Run has gone through the year.
    year.Run();
    const analysis::WeatherSummary& summary = year.Summary();

    // Every model the sizing lists, on every core, each thread its own
    // component object.
    std::vector<analysis::RotorYear> rotors;
    // The comparison gets a component per thread. If they cannot be made, the run fails with 1;
    // otherwise rotors stays empty.
    if (w.compare) {
        analysis::RotorYearThreads threads;
        if (!threads.Prepare(runner))
            return Failure(command, "the psychrometric component could not be created");
        rotors = analysis::RotorYearComparison::Run(base, threads.models, file, h, site,
                                                    threads.components);
    }
    // The year again with each setting moved, on every core.
    std::optional<analysis::Sensitivity> sensitivity;
    // The sensitivity runs only when the year gave no problem. With --sensitivity and a problem,
    // moved stays null.
    if (w.sensitivity && !year.Problem()) {
        analysis::RotorYearThreads threads;
        if (!threads.PrepareCores())
            return Failure(command, "the psychrometric component could not be created");
        sensitivity =
            analysis::RunSensitivity(runner.Base(), file, site, summary, threads.components);
    }
    // The outputs take a null pointer as "no sensitivity".
    const analysis::Sensitivity* moved = sensitivity ? &*sensitivity : nullptr;

    // The rows are committed, then the workbook finished, then the PDF written. The first error
    // returns 1, and the outputs after it are not written.
    if (rows)
        if (const auto error = rows->Commit())
            return Failure(command, *error);
    if (book)
        if (const auto error = book->Finish(summary, rotors, separators, moved))
            return Failure(command, *error);
    if (!w.pdf.empty())
        if (const auto error = WriteWeatherPdf(w.pdf, summary, rotors, separators, moved))
            return Failure(command, *error);

    // Rotors are passed only with --compare; otherwise a null pointer stands for no comparison.
    // Both formats go to stdout after all files are written.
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
