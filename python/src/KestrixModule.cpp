// The compiled part of the Python module kestrix: turns Python arguments into
// the runs of Runs.h and their results into Python objects with the keys
// kestrix-cli's JSON uses. Every run happens with the interpreter lock
// released. The package's __init__.py checks and names the arguments; this
// layer takes them in a fixed order.
#include "Runs.h"
#include "WeatherDocument.h"
#include "WeatherOutput.h"
#include "WeatherRun.h"
#include "WeatherSettings.h"

#include "ArrayPsych.h"
#include "CalcCall.h"
#include "Headings.h"
#include "OutcomeTexts.h"

#include "Catalogue.h"
#include "PeriodOutput.h"
#include "ResultFields.h"
#include "Texts.h"
#include "Units.h"

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace py = pybind11;

namespace kestrix::python {

namespace {

using Values = std::array<std::optional<double>, kInputFieldCount>;

// A number as the JSON gives it: null (None) when it is not finite.
py::object Number(double v) {
    // Both infinities and NaN come out as None, so a result the engine could not work out reads as
    // missing in Python, not as inf or nan; for example, Number(NAN) gives None while Number(3.5)
    // gives 3.5.
    return std::isfinite(v) ? py::object(py::float_(v)) : py::object(py::none());
}

// The strings are taken by value and moved into the setup; the one flag standardAtmosphere chooses
// between the two pressure models, StandardAtmosphere when true and Fit otherwise.
CaseSetup Setup(const Values& values, bool si, bool acfm, std::optional<std::string> model,
                std::string catalogue, std::string catalogueDir, std::string project,
                bool standardAtmosphere) {
    CaseSetup s;
    s.values = values;
    s.si = si;
    s.acfm = acfm;
    s.model = std::move(model);
    s.catalogue = std::move(catalogue);
    s.catalogueDir = std::move(catalogueDir);
    s.project = std::move(project);
    s.pressure = standardAtmosphere ? PressureModel::StandardAtmosphere : PressureModel::Fit;
    return s;
}

// A comparison row or sweep point: "ModelName", the fields, "valid",
// "corrected", "messages".
void AddRowMembers(py::dict& d, const analysis::ResultRow& row) {
    d["ModelName"] = row.model;
    // The keys come from Info on each entry of kRowResults, so every row's dict has the same
    // result keys in the table's order, and a value that is not finite is None.
    for (std::size_t i = 0; i < analysis::kRowResultCount; ++i)
        d[Info(analysis::kRowResults[i]).key] = Number(row.values[i]);
    d["valid"] = row.valid;
    d["corrected"] = row.corrected;
    d["messages"] = py::cast(row.messages);
}

py::dict Stat(const analysis::PeriodStat& s) {
    py::dict d;
    // A statistic over no rows (count zero) gives None for min and max through NaN; the mean is
    // whatever Mean() returns, passed through the same finite check.
    d["min"] = Number(s.count ? s.min : std::nan(""));
    d["mean"] = Number(s.Mean());
    d["max"] = Number(s.count ? s.max : std::nan(""));
    return d;
}

py::dict Summary(const analysis::PeriodSummary& s) {
    py::dict d;
    // The pressure model goes out as the text PressureModelStatement makes of it, not as the enum.
    d["pressure_at_elevation"] = PressureModelStatement(s.pressure);
    d["rows"] = s.rows;
    d["hours"] = Number(s.hours);
    d["skipped_rows"] = s.skippedRows;
    d["skipped_hours"] = Number(s.skippedHours);
    d["moisture_lb"] = Number(s.moistureLb);
    d["heat_sensible_btu"] = Number(s.heatSensibleBtu);
    d["heat_latent_btu"] = Number(s.heatLatentBtu);
    d["heat_total_btu"] = Number(s.heatTotalBtu);
    d["condensate_lb"] = Number(s.condensateLb);
    d["condensate_hours"] = Number(s.condensateHours);
    d["frost_hours"] = Number(s.frostHours);
    py::dict warnings;
    for (const auto& [warning, hours] : s.warnings)
        warnings[py::str(WarningText(warning, {}))] = Number(hours);
    d["warnings"] = warnings;
    d["supply_db"] = Stat(s.supplyDb);
    d["supply_w"] = Stat(s.supplyW);
    py::list notes;
    for (const std::string& note : s.notes)
        notes.append(note);
    d["notes"] = notes;
    return d;
}

// Copies element by element into a new one-dimensional array of T; with an integer T the cast
// truncates each double.
template <class T> py::array_t<T> ToArray(const std::vector<double>& v) {
    py::array_t<T> a(static_cast<py::ssize_t>(v.size()));
    T* p = a.mutable_data();
    for (std::size_t i = 0; i < v.size(); ++i)
        p[i] = static_cast<T>(v[i]);
    return a;
}

// An object array keeps each element as a Python str, not as a fixed-width numpy string.
py::array Texts(const std::vector<std::string>& v) {
    // A numpy array of str objects.
    return py::module_::import("numpy").attr("array")(py::cast(v), py::arg("dtype") = "object");
}

py::dict PsychCall(double db, std::int16_t code, double moisture, double elev, double volume,
                   bool si, bool standardAtmosphere) {
    PsychResult r;
    {
        // Only the engine call runs without the lock; the dict below is built after the lock is
        // taken back, since making Python objects needs it.
        py::gil_scoped_release unlocked;
        r = Psych({db, code, moisture, elev, volume, si,
                   standardAtmosphere ? PressureModel::StandardAtmosphere : PressureModel::Fit});
    }
    py::dict d;
    // Numbers go in first, then texts, then error, so a later entry with the same name replaces an
    // earlier one.
    for (const auto& [name, v] : r.numbers)
        d[name] = Number(v);
    for (const auto& [name, v] : r.texts)
        d[name] = v;
    if (r.error)
        d["error"] = *r.error;
    return d;
}

py::list ModelsCall(std::string catalogue, std::string catalogueDir) {
    std::vector<CatalogueModel> models;
    {
        py::gil_scoped_release unlocked;
        models = Models(catalogue, catalogueDir);
    }
    py::list out;
    for (const CatalogueModel& m : models) {
        // A whole depth within ±1e9 goes back as a Python int and anything else as a float: 8.0
        // becomes 8, 8.5 stays 8.5, NaN fails the equality test and infinity fails the bound, so
        // the cast to long only sees values that fit.
        const bool whole = m.depth == std::floor(m.depth) && std::fabs(m.depth) < 1e9;
        out.append(py::make_tuple(m.name,
                                  whole ? py::object(py::int_(static_cast<long>(m.depth)))
                                        : py::object(py::float_(m.depth)),
                                  m.area));
    }
    return out;
}

py::list CompareCall(const Values& values, bool si, bool acfm, std::optional<std::string> model,
                     std::string catalogue, std::string catalogueDir, std::string project,
                     bool standardAtmosphere, bool all) {
    const CaseSetup setup = Setup(values, si, acfm, std::move(model), std::move(catalogue),
                                  std::move(catalogueDir), std::move(project), standardAtmosphere);
    std::vector<analysis::ResultRow> rows;
    {
        // The rows are turned into dicts after the lock is back, in the order Compare returned
        // them.
        py::gil_scoped_release unlocked;
        rows = Compare(setup, all);
    }
    py::list out;
    for (const analysis::ResultRow& row : rows) {
        py::dict d;
        AddRowMembers(d, row);
        out.append(d);
    }
    return out;
}

py::list SweepCall(const Values& values, bool si, bool acfm, std::optional<std::string> model,
                   std::string catalogue, std::string catalogueDir, std::string project,
                   bool standardAtmosphere, std::string vary, double start, double end, double step,
                   bool allListed, std::string hold) {
    const CaseSetup setup = Setup(values, si, acfm, std::move(model), std::move(catalogue),
                                  std::move(catalogueDir), std::move(project), standardAtmosphere);
    // The varied input is looked up here only to name the paired-moisture member; an unknown name
    // gives no pairing here, and Sweep itself refuses it with an ArgumentError.
    const std::optional<analysis::Input> varied = analysis::InputFromName(vary);
    const std::optional<analysis::Input> paired =
        varied ? analysis::PairedMoisture(*varied) : std::nullopt;
    std::vector<analysis::SweepPoint> points;
    {
        py::gil_scoped_release unlocked;
        // vary is moved into the request only after the lookup above has read it.
        points = Sweep(setup, {std::move(vary), start, end, step, allListed, std::move(hold)});
    }
    py::list out;
    for (const analysis::SweepPoint& p : points) {
        py::dict d;
        d["value"] = Number(p.value);
        // Beside a varied dry bulb, the moisture the point ran with.
        if (paired)
            d[py::str(std::string(analysis::InputName(*paired)))] = Number(p.moisture);
        AddRowMembers(d, p.row);
        out.append(d);
    }
    return out;
}

using Column = py::array_t<double, py::array::c_style | py::array::forcecast>;

py::tuple PeriodCall(const Values& values, bool si, bool acfm, std::optional<std::string> model,
                     std::string catalogue, std::string catalogueDir, std::string project,
                     bool standardAtmosphere, std::size_t rows,
                     const std::vector<std::optional<Column>>& columns,
                     const std::optional<Column>& hours,
                     const std::optional<std::vector<std::string>>& times,
                     const std::vector<std::string>& units) {
    // The model is left out of the setup and given through request.model, so Period fixes it on
    // its runner instead of picking it in the design's model list.
    CaseSetup setup = Setup(values, si, acfm, std::nullopt, std::move(catalogue),
                            std::move(catalogueDir), std::move(project), standardAtmosphere);
    PeriodRequest request;
    request.rows = rows;
    request.model = std::move(model);
    // Each column handed over must be one-dimensional and exactly rows long; the request keeps
    // pointers into the numpy buffers, not copies, and these live as long as the call's own
    // arguments do.
    const auto data = [rows](const Column& c, const char* what) {
        if (c.ndim() != 1 || static_cast<std::size_t>(c.shape(0)) != rows)
            throw std::invalid_argument(std::string(what) + ": not a sequence of the rows' length");
        return c.data();
    };
    if (columns.size() != kInputFieldCount)
        throw std::invalid_argument("one column per input is expected");
    for (std::size_t i = 0; i < kInputFieldCount; ++i)
        if (columns[i])
            request.columns[i] = data(*columns[i], kInputFields[i].name);
    if (units.size() != kInputFieldCount)
        throw std::invalid_argument("one unit per input is expected");
    for (std::size_t i = 0; i < kInputFieldCount; ++i)
        request.units[i] = units[i];
    if (hours)
        request.hours = data(*hours, "hours");
    if (times) {
        if (times->size() != rows)
            throw std::invalid_argument("time: not a sequence of the rows' length");
        request.times = &*times;
    }
    // Ctrl-C between rows: the signal handlers run with the lock taken back
    // for a moment.
    request.interrupted = [] {
        const py::gil_scoped_acquire locked;
        return PyErr_CheckSignals() != 0;
    };
    PeriodResult r;
    try {
        py::gil_scoped_release unlocked;
        r = Period(setup, request);
    } catch (const Interrupted&) {
        // PyErr_CheckSignals has already set the Python exception (KeyboardInterrupt for Ctrl-C),
        // so error_already_set raises that one rather than a new error.
        throw py::error_already_set();
    }
    py::dict rowsOut;
    for (std::size_t i = 0; i < r.numberColumns.size(); ++i) {
        const std::string& name = r.numberColumns[i];
        // line and Frost go out as int64 columns; every other numeric column stays float64.
        if (name == "line" || name == "Frost")
            rowsOut[py::str(name)] = ToArray<std::int64_t>(r.numbers[i]);
        else
            rowsOut[py::str(name)] = ToArray<double>(r.numbers[i]);
        // time is text and not among the numeric columns, so it is added here, beside hours.
        if (name == "hours")
            rowsOut["time"] = Texts(r.time);
    }
    rowsOut["warnings"] = Texts(r.warnings);
    // The rows CSV's column order.
    py::dict ordered;
    // The dict keeps insertion order, so copying by the CSV's column list makes the frame's
    // columns come out in the export's order.
    for (const std::string& name : analysis::PeriodRowsCsvColumns())
        ordered[py::str(name)] = rowsOut[py::str(name)];
    py::list skipped;
    for (const analysis::SkippedRow& s : r.summary.skipped) {
        py::dict d;
        d["line"] = s.line;
        d["reason"] = s.reason;
        skipped.append(d);
    }
    // The package unpacks this tuple in this order: model name, summary, skipped rows, then the
    // columns.
    return py::make_tuple(r.summary.model, Summary(r.summary), skipped, ordered);
}

// The air handler's settings from the package's arguments, each by the
// table of settings: numbers in the units in force (None: left out, or the
// default), the schedule as (start, end), the words as text.
analysis::AirHandler HandlerFrom(const py::dict& given, bool si) {
    analysis::AirHandler h;
    // Only settings named in given are touched, and the rest keep the values a fresh AirHandler
    // holds.
    for (const analysis::SettingRow& row : analysis::SettingRows()) {
        const py::str name(row.argument);
        if (!given.contains(name))
            continue;
        const py::object value = given[name];
        if (value.is_none()) {
            // None empties an optional setting; for one that is not optional it is skipped,
            // leaving the setting as it was.
            if (row.optional && row.set)
                row.set(h, std::nullopt);
            continue;
        }
        if (row.quantity == analysis::SettingQuantity::Schedule) {
            // A schedule such as (8, 17) becomes the text "8-17" and goes through the same text
            // check as a typed option, so its refusal reads the same.
            const auto hours = value.cast<std::pair<int, int>>();
            const std::string text =
                std::to_string(hours.first) + "-" + std::to_string(hours.second);
            if (const auto problem = row.setText(h, text))
                throw ArgumentError(row.argument, *problem);
        } else if (row.setText) {
            const std::string text = value.cast<std::string>();
            if (const auto problem = row.setText(h, text))
                throw ArgumentError(row.argument, *problem);
        } else {
            // A plain number goes through StoredSetting with the row's quantity and si, turning
            // the number given in the units in force into what the handler stores.
            row.set(h, analysis::StoredSetting(row.quantity, value.cast<double>(), si));
        }
    }
    return h;
}

// The scheduled hours for the package's frame: the rows CSV's headings, its
// numbers (one row an hour), the modes' and the rotor's codes with their
// names (-1: none) and each row's own year.
py::tuple HoursTuple(WeatherHours& hours) {
    constexpr std::size_t columns = analysis::WeatherRowsCsv::kColumns;
    // There is one row per mode entry, and hours.numbers must hold n × columns values, laid out
    // row by row.
    const std::size_t n = hours.modes.size();
    // The numbers are handed to numpy as they are, not copied: the array
    // owns them.
    auto* kept = new std::vector<double>(std::move(hours.numbers));
    // The capsule deletes the vector when numpy frees the array, so the buffer lives exactly as
    // long as the array; the move leaves hours.numbers empty, so the hours can be turned into a
    // tuple only once.
    const py::capsule owner(kept, [](void* v) { delete static_cast<std::vector<double>*>(v); });
    py::array_t<double> numbers({n, columns}, kept->data(), owner);
    py::array_t<std::int8_t> modes(n), rotors(n);
    py::array_t<int> years(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Mode codes go out unchanged; modeNames below lists Off, Vent, Cool and Dehum in that
        // order.
        modes.mutable_data()[i] = hours.modes[i];
        // No rotor action is a blank cell in the CSV.
        rotors.mutable_data()[i] =
            hours.rotors[i] == static_cast<std::int8_t>(analysis::RotorAction::None)
                ? std::int8_t{-1}
                : static_cast<std::int8_t>(hours.rotors[i] - 1);
        years.mutable_data()[i] = hours.years[i];
    }
    py::list modeNames, rotorNames;
    for (const auto mode : {analysis::HourMode::Off, analysis::HourMode::Vent,
                            analysis::HourMode::Cool, analysis::HourMode::Dehum})
        modeNames.append(analysis::HourModeName(mode));
    for (const auto action : {analysis::RotorAction::On, analysis::RotorAction::Bypassed,
                              analysis::RotorAction::Unable})
        rotorNames.append(analysis::RotorActionName(action));
    return py::make_tuple(py::cast(analysis::WeatherRowsCsv::Header(false)), numbers, modes,
                          modeNames, rotors, rotorNames, years);
}

// The year as the command's JSON gives it (WeatherDocument), and with rows
// its hours (HoursTuple) or None; the package makes them a WeatherResult and
// a frame.
py::tuple WeatherCall(const Values& values, bool si, bool acfm, std::optional<std::string> model,
                      std::string catalogue, std::string catalogueDir, std::string project,
                      bool standardAtmosphere, std::string path, const py::dict& settings,
                      std::optional<std::string> design, bool compare, std::optional<int> year,
                      std::optional<std::string> member, std::string designSource, bool rows,
                      std::optional<std::string> prices, bool sensitivity) {
    // As for period, the model is left out of the setup and given through request.model.
    const CaseSetup setup = Setup(values, si, acfm, std::nullopt, std::move(catalogue),
                                  std::move(catalogueDir), std::move(project), standardAtmosphere);
    WeatherRequest request;
    request.path = std::move(path);
    // The settings are taken before the design source below, since HandlerFrom builds the whole
    // handler and would otherwise replace the source set here.
    request.settings = HandlerFrom(settings, si);
    request.design = std::move(design);
    request.model = std::move(model);
    request.compare = compare;
    request.year = year;
    // An absent member becomes an empty string.
    request.member = member.value_or("");
    using analysis::DesignSource;
    // "file" leaves the handler's design source as HandlerFrom left it; "published" sets
    // Published; any other word is refused, naming design_source.
    if (designSource == analysis::DesignSourceName(DesignSource::Published))
        request.settings.designSource = DesignSource::Published;
    else if (designSource != analysis::DesignSourceName(DesignSource::File))
        throw ArgumentError("design_source",
                            "must be file or published, not '" + designSource + "'");
    request.rows = rows;
    // The purchase decision: the price list's file and the sensitivity.
    request.prices = std::move(prices);
    request.sensitivity = sensitivity;
    // Ctrl-C while the year runs: the signal handlers run with the lock
    // taken back for a moment.
    request.interrupted = [] {
        const py::gil_scoped_acquire locked;
        return PyErr_CheckSignals() != 0;
    };
    WeatherOutcome outcome;
    try {
        py::gil_scoped_release unlocked;
        outcome = Weather(setup, request);
    } catch (const Interrupted&) {
        throw py::error_already_set();
    }
    // The document is built after the lock is back, with null pointers standing for a year run
    // without rotors or sensitivity.
    const py::object document =
        WeatherDocument(outcome.summary, outcome.rotors ? &*outcome.rotors : nullptr,
                        outcome.sensitivity ? &*outcome.sensitivity : nullptr);
    // The hours are converted only when rows were asked for; otherwise the second member is None.
    return py::make_tuple(document, rows ? py::object(HoursTuple(outcome.hours)) : py::none());
}

// The table of the weather year's settings, for the package: argument,
// option, label, inch-pound unit, SI unit, help line and JSON key of each row.
py::list WeatherSettingRows() {
    py::list rows;
    for (const analysis::SettingRow& row : analysis::SettingRows())
        rows.append(py::make_tuple(row.argument, row.option, row.label,
                                   analysis::SettingUnit(row, false),
                                   analysis::SettingUnit(row, true), row.help, row.jsonKey));
    return rows;
}

} // namespace

} // namespace kestrix::python

PYBIND11_MODULE(_kestrix, m) {
    using namespace kestrix::python;
    m.doc() = "The compiled part of kestrix; use the functions of the kestrix package.";

    // ArgumentError becomes ValueError and FileProblem becomes OSError; any other exception leaves
    // this handler uncaught and is left to pybind11's other translators.
    py::register_exception_translator([](std::exception_ptr p) {
        try {
            // A null pointer means there is nothing to translate.
            if (p)
                std::rethrow_exception(p);
        } catch (const ArgumentError& e) {
            PyErr_SetString(PyExc_ValueError, e.what());
        } catch (const FileProblem& e) {
            PyErr_SetString(PyExc_OSError, e.what());
        }
    });

    std::vector<py::tuple> inputs;
    for (const kestrix::InputField& f : kestrix::kInputFields)
        inputs.push_back(py::make_tuple(f.name, f.caption));
    m.attr("INPUTS") = inputs;
    m.attr("CATALOGUE_FILE_NAME") = kestrix::kCatalogueFileName;
    m.attr("ELEVATION_RANGE_IP") = kestrix::text::kElevationRangeIp;
    m.attr("ELEVATION_RANGE_SI") = kestrix::text::kElevationRangeSi;
    m.attr("__version__") = KESTRIX_VERSION;

    m.def("psych", &PsychCall);
    RegisterCalc(m);
    m.def("models", &ModelsCall);
    m.def("compare", &CompareCall);
    m.def("sweep", &SweepCall);
    m.def("period", &PeriodCall);
    m.def("weather", &WeatherCall);
    m.def("weather_settings", &WeatherSettingRows);
    // The engine's own unit factors (SI per inch-pound), so that the package
    // converts exactly as the command's SI outputs do.
    py::dict factors;
    factors["w_per_btuh"] = kestrix::BtuhToW(1);
    factors["kwh_per_kbtu"] = kestrix::kKwhPerKbtu;
    factors["kg_per_lb"] = kestrix::kKgPerLb;
    factors["m3h_per_scfm"] = kestrix::ScfmToM3h(1);
    factors["m_per_ft"] = kestrix::FtToMetres(1);
    factors["kpa_per_psi"] = kestrix::kKpaPerPsi;
    factors["kw_per_ton"] = kestrix::kKwPerTon;
    factors["gkg_per_grlb"] = kestrix::GrlbToGkg(1);
    // The package converts Celsius as f_per_c × C + f_at_0c; with the usual conversion these are
    // 1.8 and 32, taken from CelsiusToF so that they match the engine's own.
    factors["f_per_c"] = kestrix::CelsiusToF(1) - kestrix::CelsiusToF(0);
    factors["f_at_0c"] = kestrix::CelsiusToF(0);
    m.attr("UNIT_FACTORS") = factors;
    // The array psychrometrics and headings come last, after the module's constants and functions.
    RegisterArrayPsych(m);
    RegisterHeadings(m);
}
