// The table reader of measured years.
#include "WeatherTable.h"

#include "CsvText.h"

#include "MoistAir.h"
#include "Units.h"

#include <common/NumberText.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace kestrix::analysis {

namespace {

// Drops a leading UTF-8 byte-order mark so that the first heading compares as "time". Text without
// one comes back unchanged.
std::string_view StripBom(std::string_view text) {
    if (text.rfind("\xEF\xBB\xBF", 0) == 0)
        text.remove_prefix(3);
    return text;
}

WeatherReading Fail(std::size_t line, const std::string& what) {
    WeatherReading r;
    r.error = (line ? "line " + std::to_string(line) + ": " : std::string()) + what;
    return r;
}

// What a column holds and in which unit.
enum class Quantity { None, Time, DryBulb, DewPoint, RelHumidity, Moisture };
// The units the reader converts from. Everything is carried in °F and gr/lb once a reading is
// taken.
enum class Unit { None, Celsius, Fahrenheit, Percent, GramsPerKg, GrainsPerLb };

// One header field's meaning. A heading ReadHeading does not know keeps None/None, and the reader
// passes it over.
struct Column {
    Quantity quantity = Quantity::None;
    Unit unit = Unit::None;
};

// Takes the bracketed unit as written: with or without the degree sign, or as "degC"/"degF". Any
// other spelling, an empty unit included, gives none, and ReadHeading turns that into a refusal.
std::optional<Unit> TemperatureUnit(std::string_view u) {
    if (u == "°C" || u == "C" || u == "degC")
        return Unit::Celsius;
    if (u == "°F" || u == "F" || u == "degF")
        return Unit::Fahrenheit;
    return std::nullopt;
}

// "Tout [°C]" as its name and unit; the problem when the unit is not one
// the column takes.
std::optional<std::string> ReadHeading(std::string_view heading, Column& c) {
    // Without brackets the whole heading is the name and the unit stays empty. With them the name
    // is the trimmed text before "[" and the unit is the trimmed text up to "]", or to the end
    // when "]" is missing, so "Tout [°C" still reads as °C.
    std::string_view name = heading, unit;
    if (const std::size_t open = heading.find('['); open != heading.npos) {
        const std::size_t close = heading.find(']', open);
        name = TrimBlanks(heading.substr(0, open), true);
        unit = TrimBlanks(
            heading.substr(open + 1, close == heading.npos ? heading.npos : close - open - 1),
            true);
    }
    // Names match only exactly as written, so "tout [°C]" or "Time" is another column and is
    // passed over.
    if (name == "time") {
        c.quantity = Quantity::Time;
        return std::nullopt;
    }
    // c is written only once the unit is known, so a refused heading leaves the column as None.
    const auto temperature = [&](Quantity q) -> std::optional<std::string> {
        const std::optional<Unit> u = TemperatureUnit(unit);
        if (!u)
            return "the column \"" + std::string(heading) + "\" needs its unit, [°C] or [°F]";
        c = {q, *u};
        return std::nullopt;
    };
    if (name == "Tout")
        return temperature(Quantity::DryBulb);
    if (name == "DPout")
        return temperature(Quantity::DewPoint);
    if (name == "RHout") {
        if (unit != "%")
            return "the column \"" + std::string(heading) + "\" needs its unit, [%]";
        c = {Quantity::RelHumidity, Unit::Percent};
        return std::nullopt;
    }
    // The moisture column keeps its unit here; the g/kg to gr/lb conversion happens per reading.
    if (name == "Wout") {
        if (unit == "g/kg")
            c = {Quantity::Moisture, Unit::GramsPerKg};
        else if (unit == "gr/lb")
            c = {Quantity::Moisture, Unit::GrainsPerLb};
        else
            return "the column \"" + std::string(heading) + "\" needs its unit, [g/kg] or [gr/lb]";
        return std::nullopt;
    }
    return std::nullopt; // another column: passed over
}

// A reading's time as written. No time zone is applied; a trailing "Z" is only accepted.
struct Stamp {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    double second = 0;
    bool operator<(const Stamp& o) const { return Key() < o.Key(); }
    // Folds the fields into one number that orders as the calendar does, because each field is
    // below its multiplier (month < 13, day < 32, hour < 24, minute and second < 60). 2019-07-01
    // 13:06 keys 60 above 13:05, and equal stamps give equal keys, which is how the reader tells a
    // repeated time from one out of order.
    double Key() const {
        return ((((static_cast<double>(year) * 13 + month) * 32 + day) * 24 + hour) * 60 + minute) *
                   60 +
               second;
    }
};

// "2019-07-01T13:05", "2019-07-01 13:05:30", "2019-07-01T13:05:00Z".
std::optional<Stamp> ReadTime(std::string_view t) {
    // Reads n decimal digits starting at position at. It gives none when the text ends first or a
    // character is not a digit, so "2019" at 0 gives 2019.
    const auto digits = [&](std::size_t at, std::size_t n) -> std::optional<int> {
        if (at + n > t.size())
            return std::nullopt;
        int v = 0;
        for (std::size_t i = at; i < at + n; ++i) {
            if (t[i] < '0' || t[i] > '9')
                return std::nullopt;
            v = v * 10 + (t[i] - '0');
        }
        return v;
    };
    // The positions are fixed: "YYYY-MM-DD", then 'T' or a space at 10, then "HH:MM" at 11.
    // Anything shorter than 16 characters fails.
    if (t.size() < 16 || t[4] != '-' || t[7] != '-' || (t[10] != 'T' && t[10] != ' ') ||
        t[13] != ':')
        return std::nullopt;
    const auto y = digits(0, 4), mo = digits(5, 2), d = digits(8, 2), h = digits(11, 2),
               mi = digits(14, 2);
    // Hour and minute are range-checked here. The month and day wait until after the seconds,
    // where they are checked against DaysInMonth.
    if (!y || !mo || !d || !h || !mi || *h > 23 || *mi > 59)
        return std::nullopt;
    Stamp s{*y, *mo, *d, *h, *mi, 0};
    std::string_view rest = t.substr(16);
    // Seconds may follow only as ":SS" at 16. A fraction after them, such as ".25", is read over
    // and dropped, so the stamp keeps whole seconds.
    if (!rest.empty() && rest.front() == ':') {
        const auto sec = digits(17, 2);
        if (!sec || *sec > 59)
            return std::nullopt;
        s.second = *sec;
        rest = t.substr(19);
        if (!rest.empty() && rest.front() == '.') {
            std::size_t i = 1;
            while (i < rest.size() && rest[i] >= '0' && rest[i] <= '9')
                ++i;
            rest.remove_prefix(i);
        }
    }
    // After the time only nothing or a single "Z" may remain, so "13:05+02:00" fails.
    if (!rest.empty() && rest != "Z")
        return std::nullopt;
    if (s.month < 1 || s.month > 12 || s.day < 1 || s.day > DaysInMonth(s.month))
        return std::nullopt;
    return s;
}

// The dew point of a humidity ratio (gr/lb) at P, °F: the saturation
// pressure solved for, so a dew point given comes back as it went in.
double DewPointOf(double w, double patm) {
    // Inverts pw = P·r/(0.621945 + r) for the vapour pressure pw of the ratio r in lb/lb. It then
    // bisects between -150 and 250 °F for the temperature whose SatPressure is pw, which relies on
    // SatPressure rising with temperature. The 1e-10 gap ends the loop after about 42 halvings,
    // well inside its 80.
    const double ratio = w / kGrainsPerLb;
    const double pw = patm * ratio / (0.621945 + ratio);
    double lo = -150, hi = 250;
    for (int i = 0; i < 80 && hi - lo > 1e-10; ++i) {
        const double mid = (lo + hi) / 2;
        (SatPressure(mid) < pw ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
}

// One clock hour's readings.
struct HourSum {
    // The stamp of the hour's first reading, from which the hour's row takes its date and hour.
    Stamp start;
    // The first reading's line, which the row reports.
    std::size_t line = 0;
    int readings = 0;
    double dryBulbF = 0, moisture = 0; // sums: °F, gr/lb
    double dewPointC = 0;              // of a single reading given as a dew point
    bool impossible = false;           // a reading left out for air that cannot be
};

} // namespace

// Reads the first line only, after any byte-order mark. It is true when the first field is exactly
// "time" and some field begins with "Tout", whatever that field's unit.
bool IsWeatherTable(std::string_view text) {
    text = StripBom(text);
    const std::vector<std::string_view> f = PlainFields(text.substr(0, text.find('\n')), true);
    if (f.empty() || f[0] != "time")
        return false;
    for (const std::string_view heading : f)
        if (heading.rfind("Tout", 0) == 0)
            return true;
    return false;
}

WeatherReading ParseWeatherTable(std::string_view text, double elevationM,
                                 const WeatherReadOptions& options) {
    text = StripBom(text);
    // The pressure used for the moisture conversions, at the elevation in feet (metres ÷ 0.3048).
    const double patm = PressureAtElevation(elevationM / 0.3048, PressureModel::Fit);
    std::size_t pos = 0, number = 0;
    const auto next = [&](std::string_view& line) {
        if (pos >= text.size())
            return false;
        const std::size_t end = text.find('\n', pos);
        line = text.substr(pos, end == std::string_view::npos ? text.npos : end - pos);
        pos = end == std::string_view::npos ? text.size() : end + 1;
        ++number;
        return true;
    };
    std::string_view line;
    if (!next(line))
        return Fail(0, "the table is empty");
    std::vector<Column> columns;
    std::optional<std::size_t> time, dry, moist;
    // Every heading is checked, so a known name with a wrong unit refuses the table even when it
    // repeats a column already found.
    for (std::string_view heading : PlainFields(line, true)) {
        Column c;
        if (const auto problem = ReadHeading(heading, c))
            return Fail(1, *problem);
        const std::size_t i = columns.size();
        columns.push_back(c);
        // The first time column and the first Tout column are the ones read; later ones stay in
        // columns but are never consulted. A second humidity column of any kind is refused
        // instead, so an hour's moisture comes from one source.
        if (c.quantity == Quantity::Time && !time)
            time = i;
        else if (c.quantity == Quantity::DryBulb && !dry)
            dry = i;
        else if ((c.quantity == Quantity::DewPoint || c.quantity == Quantity::RelHumidity ||
                  c.quantity == Quantity::Moisture)) {
            if (moist)
                return Fail(1,
                            "the table names more than one of DPout, RHout and Wout; it takes one");
            moist = i;
        }
    }
    if (!time || !dry || !moist)
        return Fail(1, "a table of measured hours has the columns time, Tout [°C] (or [°F]) and "
                       "one of DPout [°C], RHout [%] or Wout [g/kg] (or their °F and gr/lb)");

    std::vector<WeatherRow> rows;
    std::optional<HourSum> hour;
    std::optional<Stamp> last;
    std::size_t lastLine = 0;
    // Turns the open hour into a row labelled hour + 1, so the readings from 13:00 to 13:59 make
    // hour 14. An hour with no usable reading becomes Impossible when one was refused as
    // impossible air, and Missing otherwise. Otherwise dry bulb and moisture are averaged in °F
    // and gr/lb, and the dew point comes from the mean moisture. The exception is a lone reading
    // given as a dew point, which keeps that dew point exactly.
    const auto close = [&]() {
        if (!hour)
            return;
        WeatherHour h;
        h.year = hour->start.year;
        h.month = hour->start.month;
        h.day = hour->start.day;
        h.hour = hour->start.hour + 1;
        h.line = hour->line;
        WeatherRow row{h, WeatherRow::Kind::Read};
        if (hour->readings == 0) {
            row.kind = hour->impossible ? WeatherRow::Kind::Impossible : WeatherRow::Kind::Missing;
        } else {
            const double n = hour->readings;
            row.hour.dryBulbC = FToCelsius(hour->dryBulbF / n);
            row.hour.dewPointC = hour->readings == 1 && !std::isnan(hour->dewPointC)
                                     ? hour->dewPointC
                                     : FToCelsius(DewPointOf(hour->moisture / n, patm));
            // The mean is checked again as a whole and can still mark the row Impossible.
            if (!PossibleAir(row.hour.dryBulbC, row.hour.dewPointC))
                row.kind = WeatherRow::Kind::Impossible;
        }
        rows.push_back(row);
        // Clearing the hour makes the final close() after the loop do nothing when no hour is
        // open.
        hour.reset();
    };
    while (next(line)) {
        // Blank lines are passed over. Extra fields beyond the header's are allowed; too few are
        // refused.
        if (TrimBlanks(line, true).empty())
            continue;
        const std::vector<std::string_view> f = PlainFields(line, true);
        if (f.size() < columns.size())
            return Fail(number, "the row has " + std::to_string(f.size()) +
                                    " fields where the header names " +
                                    std::to_string(columns.size()));
        const std::optional<Stamp> stamp = ReadTime(f[*time]);
        if (!stamp)
            return Fail(number, "the time \"" + std::string(f[*time]) +
                                    "\" is not an ISO date and time (2019-07-01T13:00)");
        // Stamps must rise strictly. An equal key is a repeat and a smaller one is out of order;
        // both refuse the whole table, naming the earlier line.
        if (last && !(*last < *stamp))
            return Fail(number, last->Key() == stamp->Key()
                                    ? "the time repeats line " + std::to_string(lastLine) +
                                          "; every reading appears once"
                                    : "the time comes before line " + std::to_string(lastLine) +
                                          "'s; the rows run in time order");
        last = stamp;
        lastLine = number;
        // A reading in another calendar hour closes the open hour first. Clock hours with no
        // reading at all produce no row here.
        if (hour && (hour->start.year != stamp->year || hour->start.month != stamp->month ||
                     hour->start.day != stamp->day || hour->start.hour != stamp->hour))
            close();
        // The hour opens before its values are read, so an hour whose readings all lack values
        // still yields a Missing row. dewPointC starts as NaN so that close() can tell no dew
        // point was given.
        if (!hour) {
            hour = HourSum{};
            hour->start = *stamp;
            hour->line = number;
            hour->dewPointC = std::nan("");
        }
        // Values are read with "." as the decimal point. An unreadable or infinite value skips the
        // reading without refusing the table.
        const std::optional<double> t = common::ParseNumberText(f[*dry], ".", "");
        const std::optional<double> m = common::ParseNumberText(f[*moist], ".", "");
        if (!t || !m || !std::isfinite(*t) || !std::isfinite(*m))
            continue; // a reading without its value
        const Column& mc = columns[*moist];
        const double tC = columns[*dry].unit == Unit::Fahrenheit ? FToCelsius(*t) : *t;
        const double tF = CelsiusToF(tC);
        double w = 0, dpC = std::nan("");
        // A dry bulb outside -70 to 70 °C makes the reading impossible air, whichever humidity
        // column the table has.
        bool possible = tC >= -70 && tC <= 70;
        switch (mc.quantity) {
        // A dew point must be possible with the dry bulb. Its moisture is then the saturated ratio
        // at that dew point.
        case Quantity::DewPoint:
            dpC = mc.unit == Unit::Fahrenheit ? FToCelsius(*m) : *m;
            possible = possible && PossibleAir(tC, dpC);
            w = possible ? HumRatio(SatPressure(CelsiusToF(dpC)), patm) * kGrainsPerLb : 0;
            break;
        // RH up to 100.5 % is taken, as 100 %, so readings a little over saturation are kept.
        // Below 0 or above 100.5 is impossible.
        case Quantity::RelHumidity:
            possible = possible && *m >= 0 && *m <= 100.5;
            w = possible ? MoistAtRelHumidity(std::min(*m, 100.0), tF, patm) : 0;
            break;
        // Wout: g/kg × 7 gives gr/lb (7000 grains per pound over 1000 g per kg), so 10 g/kg is 70
        // gr/lb. Values up to 2 % over saturation at the dry bulb are kept.
        default:
            w = mc.unit == Unit::GramsPerKg ? *m * 7 : *m;
            possible = possible && w >= 0 && std::isfinite(SatMoist(tF, patm)) &&
                       w <= SatMoist(tF, patm) * 1.02;
            break;
        }
        // An impossible reading only flags the hour and adds nothing to the sums. An hour with at
        // least one good reading therefore stays a Read row.
        if (!possible || !std::isfinite(w)) {
            hour->impossible = true;
            continue;
        }
        ++hour->readings;
        hour->dryBulbF += tF;
        hour->moisture += w;
        // Overwritten on each reading; close() uses it only when the hour holds exactly one
        // reading.
        hour->dewPointC = dpC;
    }
    close();
    // A table with only a header, or with only blank lines after it, gives no rows.
    if (rows.empty())
        return Fail(0, "the table holds no rows after its header");
    WeatherFile file;
    file.format = "table";
    file.elevationM = elevationM;
    // The hours then pass the same acceptance as the other formats. A non-empty message from it
    // fails the reading without a line number.
    std::string error = TakeWeatherRows(std::move(rows), file, options);
    if (!error.empty())
        return Fail(0, error);
    WeatherReading r;
    r.file = std::move(file);
    return r;
}

} // namespace kestrix::analysis
