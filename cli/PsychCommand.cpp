// kestrix-cli psych: one Calculate of a fresh Hygrovex object, printed as JSON
// or as the rows of the component's output window.
#include "CalcOptions.h"
#include "Commands.h"
#include "ComponentWetBulbs.h"
#include "Json.h"
#include "Units.h"

#include "Texts.h"
#include "common/JsonWriter.h"

#include "common/NumberText.h"
#include "hygrovex/OutputProperties.h"
#include "hygrovex/OutputText.h"
#include "hygrovex/clsHygrovex.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace kestrix::cli {

namespace {

// The help text lists each option with its units. The exit status section says the output is
// printed even when the component reports its range message.
constexpr const char* kPsychUsage =
    "usage: kestrix-cli psych [--si] --db T (--wb V | --dp V | --rh V | --gr V | --w V)\n"
    "                         [--elev Z] [--volume V] [--pressure fit|standard]\n"
    "                         [--format json|text]\n"
    "\n"
    "Computes the moist-air state of one air sample with the Hygrovex component.\n"
    "  --si           metric inputs and outputs (°C, g/kg, kg/kg, m³/h)\n"
    "  --db T         dry-bulb temperature, °F (°C with --si)\n"
    "  --wb V         wet-bulb temperature, °F (°C)\n"
    "  --dp V         dew-point temperature, °F (°C)\n"
    "  --rh V         relative humidity, %\n"
    "  --gr V         humidity ratio, gr/lb (g/kg)\n"
    "  --w V          humidity ratio, lb/lb (kg/kg)\n"
    "  --elev Z       site elevation, ft, -2000 to 20000 (m with --si, -610 to\n"
    "                 6096) (default 0)\n"
    "  --volume V     standard air volume above zero, scfm (m³/h) (default 1000)\n"
    "  --pressure P   pressure at elevation: fit (the quadratic fit, default) or\n"
    "                 standard (the ASHRAE standard atmosphere)\n"
    "  --format F     json (default) or text\n"
    "\n"
    "Exit status: 0 when the state was computed; 1 when the component reports its\n"
    "range message (the output is still printed, JSON with an \"error\" member,\n"
    "and the outputs hold what the component left in them); 2 on a usage error.\n";

// The elevations the main window's field takes, ft, and with SI units, m.
constexpr double kElevMinFt = -2000, kElevMaxFt = 20000;
// These are the feet limits in metres: -2000 ft × 0.3048 = -609.6 ≈ -610, and 20000 ft × 0.3048 =
// 6096.
constexpr double kElevMinM = -610, kElevMaxM = 6096;

struct PsychOptions {
    bool si = false;
    double dryBulb = 0;
    std::int16_t moistCode = 0;
    const char* moistOption = nullptr;
    double moisture = 0;
    double elevation = 0; // as given: ft, or m with si
    double volume = 1000;
    bool json = true;
    kestrix::PressureModel pressure = kestrix::PressureModel::Fit;
};

// Psych's own usage error: the prefix names psych and the status is 2.
int UsageError(const std::string& message) {
    std::fprintf(stderr, "kestrix-cli psych: %s\n", message.c_str());
    return 2;
}

// The moisture options and the component's moisture codes.
struct MoistOption {
    const char* name;
    std::int16_t code;
};
// Maps each moisture option to the component's moisture code. RunPsych finds an entry by comparing
// the option name.
constexpr MoistOption kMoistOptions[] = {
    {"--dp", hygrovex::kDewPoint}, {"--wb", hygrovex::kWetBulb}, {"--gr", hygrovex::kGrains},
    {"--rh", hygrovex::kRelHum},   {"--w", hygrovex::kLbPerLb},
};

// Records the component's range message instead of printing it.
void RecordMessage(void* context, const hygrovex::Message& message) {
    *static_cast<std::optional<std::string>*>(context) = message.text;
}

} // namespace

int RunPsych(const std::vector<std::string>& args) {
    PsychOptions options;
    bool haveDryBulb = false;
    std::set<std::string> given;
    // Values are consumed with ++i, so an argument right after an option is its value even if it
    // looks like "--help". For example, "--db -h" fails as a number instead of printing help.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kPsychUsage, stdout);
            return 0;
        }
        // Every argument starting with "--" is recorded, --si included, so any option given twice
        // is refused. Values skipped by ++i are never recorded.
        if (arg.rfind("--", 0) == 0 && !given.insert(arg).second)
            return UsageError("option " + arg + " is given twice; give it once");
        if (arg == "--si") {
            options.si = true;
            continue;
        }
        // Anything not starting with "--" at this point is not an option's value. A negative
        // number can only come in as the value of an option.
        if (arg.rfind("--", 0) != 0)
            return UsageError("unexpected argument '" + arg + "'");
        if (i + 1 >= args.size())
            return UsageError("option " + arg + " needs a value");
        const std::string& value = args[++i];
        // --format and --pressure take words, so they are handled before the value is parsed as a
        // number.
        if (arg == "--format") {
            if (value != "json" && value != "text")
                return UsageError("option --format must be json or text, not '" + value + "'");
            options.json = value == "json";
            continue;
        }
        if (arg == "--pressure") {
            const std::optional<kestrix::PressureModel> model = PressureModelFromOption(value);
            if (!model)
                return UsageError(std::string("option --pressure must be ") + kPressureValues +
                                  ", not '" + value + "'");
            options.pressure = *model;
            continue;
        }
        const std::optional<double> number = common::ParseNumberText(value);
        const auto readNumber = [&](double& into) {
            if (!number)
                return false;
            into = *number;
            return true;
        };
        const MoistOption* moist = nullptr;
        for (const MoistOption& m : kMoistOptions) {
            if (arg == m.name)
                moist = &m;
        }
        bool known = true;
        if (arg == "--db") {
            haveDryBulb = true;
            readNumber(options.dryBulb);
        } else if (arg == "--elev")
            readNumber(options.elevation);
        else if (arg == "--volume")
            readNumber(options.volume);
        else if (moist) {
            // A second moisture option is refused by name. For example, "--wb 60 --rh 50" gives
            // "options --wb and --rh both give the moisture".
            if (options.moistOption)
                return UsageError("options " + std::string(options.moistOption) + " and " + arg +
                                  " both give the moisture; give one");
            options.moistOption = moist->name;
            options.moistCode = moist->code;
            readNumber(options.moisture);
        } else
            known = false;
        if (!known)
            return UsageError("unknown option " + arg);
        if (!number)
            return UsageError("option " + arg + " needs a number, not '" + value + "'");
    }
    if (!haveDryBulb)
        return UsageError("option --db (dry-bulb temperature) is required");
    // !(volume > 0) also refuses NaN, and isfinite refuses infinity.
    if (!(options.volume > 0) || !std::isfinite(options.volume))
        return UsageError("option --volume must be a number greater than zero");
    // Both limits are inclusive and depend on --si. For example, "--si --elev 6096" is taken and
    // 6100 is refused. A NaN fails every comparison and is refused.
    const bool elevationTaken =
        options.si ? options.elevation >= kElevMinM && options.elevation <= kElevMaxM
                   : options.elevation >= kElevMinFt && options.elevation <= kElevMaxFt;
    if (!elevationTaken)
        return UsageError(
            std::string("option --elev: ") +
            (options.si ? kestrix::text::kElevationRangeSi : kestrix::text::kElevationRangeIp));
    // Moisture is checked last, so a missing --db, a bad volume or a bad elevation is reported
    // first.
    if (!options.moistOption)
        return UsageError("one of --wb, --dp, --rh, --gr or --w (moisture) is required");

    // The object is released with HygrovexReleaseObject when psych goes out of scope, including on
    // the early return below.
    std::unique_ptr<hygrovex::_clsHygrovex, decltype(&HygrovexReleaseObject)> psych(
        HygrovexCreateObject(hygrovex::kClassId), &HygrovexReleaseObject);
    if (!psych) {
        std::fputs("kestrix-cli psych: the Hygrovex object could not be created\n", stderr);
        return 1;
    }
    std::optional<std::string> error;
    // The handler writes into error only around Calculate and is cleared right after, so it never
    // points at error once RunPsych returns. A later message overwrites an earlier one.
    HygrovexSetMessageHandler(&RecordMessage, &error);
    psych->SI(options.si);
    psych->MoistUnitsI(options.moistCode);
    psych->PressureModelI(kestrix::ComponentPressureModel(options.pressure));
    psych->MoistureI(options.moisture);
    psych->TemperatureI(options.dryBulb);
    psych->StandardUnitsI(true);
    // The component takes feet in both unit systems.
    psych->ElevationI(options.si ? kestrix::MetresToFt(options.elevation) : options.elevation);
    psych->VolumeI(options.volume);
    psych->Calculate();
    HygrovexSetMessageHandler(nullptr, nullptr);

    // Output numbers come first and then their units, both through the same member writer,
    // followed by "error" when the component reported a message.
    if (options.json) {
        common::JsonWriter w;
        w.BeginObject();
        const auto member = [&w](const char* name, const auto& value) { w.Member(name, value); };
        hygrovex::ForEachOutputNumber(*psych, member);
        hygrovex::ForEachOutputUnits(*psych, member);
        if (error)
            w.Member("error", *error);
        w.EndObject();
        std::fputs((w.Text() + "\n").c_str(), stdout);
    } else {
        // Each row is a caption left-justified in 17 columns, then its value. The range message
        // goes to stderr, so stdout holds only the rows.
        for (const hygrovex::OutputRowText& row : hygrovex::LastOutputRows())
            std::printf("%-17s %s\n", row.caption.c_str(), row.value.c_str());
        if (error)
            std::fprintf(stderr, "kestrix-cli psych: %s\n", error->c_str());
    }
    // Status 1 means the component's message was recorded. The output above has been printed
    // either way.
    return error ? 1 : 0;
}

} // namespace kestrix::cli
