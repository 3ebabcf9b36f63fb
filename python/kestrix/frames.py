"""pandas data frames in and out: a period file's table given as a DataFrame,
and the results of period, weather, compare and sweep as DataFrames with the
columns the CSV exports write. pandas is imported only when a frame is made
or read; the module itself needs only numpy."""

from __future__ import annotations

import re
from typing import Any, Dict, Iterable, List, Mapping, Optional, Sequence

import numpy as np

from . import _kestrix


def _pandas():
    try:
        import pandas
    except ImportError as error:
        raise ImportError("kestrix: data frames need pandas, which is not installed; on Debian "
                          "install the package python3-pandas") from error
    return pandas


def is_data_frame(value: Any) -> bool:
    """Whether value is a pandas DataFrame (pandas is not imported to tell)."""
    return any(c.__name__ == "DataFrame" and c.__module__.startswith("pandas")
               for c in type(value).__mro__)


# ---- period from a DataFrame -----------------------------------------------

_INPUTS = [name for name, _kind, _ip, _si in _kestrix.INPUT_UNITS]
_HEADER = re.compile(r"^\s*(?P<name>[^\[]*?)\s*(\[\s*(?P<unit>.*?)\s*\])?\s*$")


def _split_header(column: Any) -> tuple:
    """A column's name split as a period file's header cell: (name in lower
    case, unit as written or None)."""
    found = _HEADER.match(str(column))
    if not found:
        return str(column).strip().lower(), None
    return found.group("name").lower(), found.group("unit")


def _numbers(frame_column: Any) -> np.ndarray:
    pandas = _pandas()
    if frame_column.dtype == object:
        frame_column = pandas.to_numeric(frame_column, errors="coerce")
    return frame_column.to_numpy(dtype=np.float64, na_value=np.nan)


def _iso_texts(index: Any) -> List[str]:
    """The times as ISO 8601 texts; a zone-aware time with its UTC offset
    (the wall time and the offset: 01:00-04:00 and 01:00-05:00 at the
    November change stay two hours)."""
    if index.tz is not None:
        return ["" if t is None or t != t else t.isoformat() for t in index]
    return [t if t != "NaT" else "" for t in
            np.datetime_as_string(index.to_numpy(), unit="s").tolist()]


def period_arguments(frame: Any) -> Dict[str, Any]:
    """The columns of a DataFrame named as a period file's: the inputs (a
    float array each), time (texts) and hours; "units" holds the unit each
    input's column declares in brackets (read as the file's reader reads
    it). An exported rows file's other columns (line, the results, warnings)
    are passed over; a time index gives the times when no column does."""
    pandas = _pandas()
    exported = {c.lower() for c in _kestrix.PERIOD_ROWS_COLUMNS}
    out: Dict[str, Any] = {"units": {}}
    seen: Dict[str, str] = {}
    for column in frame.columns:
        name, unit = _split_header(column)
        if name in seen:
            raise ValueError(f"{column}: the column {name} appears twice "
                             f"(as '{seen[name]}' too)")
        if name in _INPUTS:
            values = _numbers(frame[column])
            if unit is not None:
                out["units"][name] = unit
        elif name == "hours":
            if unit is not None and unit.lower() != "h":
                raise ValueError(f"{column}: unknown unit '{unit}' (hours takes h)")
            values = _numbers(frame[column])
        elif name == "time":
            values = ["" if pandas.isna(t) else
                      (t.isoformat() if isinstance(t, pandas.Timestamp) else str(t))
                      for t in frame[column]]
        elif name in exported:
            # An exported rows file's result column ("Tsa [°F]", "Tsa [°C]",
            # or "Tsa" from an older file).
            continue
        else:
            known = ", ".join(_INPUTS + ["time", "hours"])
            raise ValueError(f"{column}: unknown column (a period's columns are {known})")
        seen[name] = str(column)
        out[name] = values
    if "time" not in out and isinstance(frame.index, pandas.DatetimeIndex):
        out["time"] = _iso_texts(frame.index)
        # The rows' frame is indexed by these times as they are, with their
        # zone.
        out["index"] = frame.index
    if len(out) - ("index" in out) == 1:
        raise ValueError("frame: no column names an input, time or hours")
    return out


# ---- results as DataFrames --------------------------------------------------

_ISO_TIME = (r"^\d{4}-\d{2}-\d{2}([T ]\d{2}:\d{2}(:\d{2}(\.\d+)?)?"
             r"(Z|[+-]\d{2}:?\d{2})?)?$")


def _time_index(frame: Any, times: Sequence[Any]) -> Any:
    """frame indexed by its times when every one is an ISO 8601 date or time."""
    pandas = _pandas()
    texts = pandas.Series(list(times), dtype=object)
    if len(texts) == 0 or not texts.map(lambda t: isinstance(t, str)).all():
        return frame
    if not texts.str.match(_ISO_TIME).all():
        return frame
    texts = texts.str.replace(" ", "T", regex=False)
    try:
        index = pandas.to_datetime(texts)
        if not isinstance(index.dtype, pandas.DatetimeTZDtype) and index.dtype.kind != "M":
            # Offsets that differ (a zone's change of season): the instants
            # in UTC.
            index = pandas.to_datetime(texts, utc=True)
        index = pandas.DatetimeIndex(index)
    except (ValueError, OverflowError, TypeError):
        return frame
    frame.index = index.rename("time")
    return frame.drop(columns=["time"], errors="ignore")


def _joined(messages: Any) -> str:
    if isinstance(messages, str):
        return messages
    return " | ".join(messages or [])


def _number_or_nan(value: Any) -> Any:
    return np.nan if value is None else value


# What each result measures, by its key; each input, by its argument name
# and by the design case's member name.
_RESULT_QUANTITY = dict(_kestrix.RESULT_QUANTITIES)
_INPUT_QUANTITY = {name: kind for name, kind, _ip, _si in _kestrix.INPUT_UNITS}
_INPUT_QUANTITY.update({name.capitalize(): kind for name, kind in list(_INPUT_QUANTITY.items())})


_kestrix_inputs = frozenset(name for name, _kind, _ip, _si in _kestrix.INPUT_UNITS)


def quantity_of(key: str) -> Optional[str]:
    """What a result, an input or a case member measures (None: not known)."""
    return _RESULT_QUANTITY.get(key) or _INPUT_QUANTITY.get(key)


def unit_of(key: str, si: bool, acfm: bool = False) -> str:
    """The unit of a result or input in a unit system ("" for none)."""
    quantity = quantity_of(key)
    if quantity is None:
        return ""
    return _kestrix.shown_unit(quantity, si, acfm)


def shown(key: str, value: Any, si: bool) -> Any:
    """An inch-pound value of a result or input in the unit system (None and
    values of no known quantity as they are)."""
    # The inputs by argument name (a sweep's varied input, its moisture) are
    # in the units given already; the case's members (Toa) are inch-pound.
    quantity = None if key in _kestrix_inputs else quantity_of(key)
    if (not si or quantity in (None, "flag", "depth", "condensate") or value is None
            or isinstance(value, (bool, str))):
        return value
    if isinstance(value, np.ndarray):
        return _kestrix.shown_values(quantity, value.astype(np.float64), True)
    return float(_kestrix.shown_values(quantity, np.array([float(value)]), True)[0])


def shown_mapping(mapping: Dict[str, Any], si: bool) -> Dict[str, Any]:
    """A row, point or case with its known quantities in the unit system,
    each value as shown() gives it; converted in one call."""
    if not si:
        return mapping
    keys, quantities, values = [], [], []
    for key, value in mapping.items():
        quantity = None if key in _kestrix_inputs else quantity_of(key)
        if (quantity not in (None, "flag", "depth", "condensate")
                and isinstance(value, (int, float)) and not isinstance(value, bool)):
            keys.append(key)
            quantities.append(quantity)
            values.append(value)
    out = dict(mapping)
    if keys:
        converted = _kestrix.shown_each(quantities, np.array(values, dtype=float), True)
        out.update(zip(keys, converted.tolist()))
    return out


# A summary's keys that end in an inch-pound unit: the SI ending, the SI
# unit and the factor (the longer endings first).
_F = _kestrix.UNIT_FACTORS
_SI_ENDINGS = [
    ("_kbtu", "_kwh", "kWh", _F["kwh_per_kbtu"]), ("_btuh", "_w", "W", _F["w_per_btuh"]),
    ("_btu", "_kwh", "kWh", _F["kwh_per_kbtu"] / 1000), ("_lbh", "_kgh", "kg/h", _F["kg_per_lb"]),
    ("_lb", "_kg", "kg", _F["kg_per_lb"]), ("_scfm", "_m3h", "m³/h", _F["m3h_per_scfm"]),
    ("_ft", "_m", "m", _F["m_per_ft"]), ("_psia", "_kpa", "kPa", _F["kpa_per_psi"]),
    ("_tons", "_kw", "kW", _F["kw_per_ton"]),
]
# Members named without a unit: temperatures (°F), moistures (gr/lb) and a
# load (Btu/h).
_SI_TEMPERATURES = {"room_db", "design_db", "design_db_used", "coil_min", "dew_point", "mcdb",
                    "dry_bulb", "supply_db"}
_SI_MOISTURES = {"w", "w_lim", "w_smax", "supply_w"}
_SI_LOADS = {"room_sensible"}


def _si_number(value: Any, convert: Any) -> Any:
    if isinstance(value, Mapping):
        return {k: _si_number(v, convert) for k, v in value.items()}
    if isinstance(value, bool) or not isinstance(value, (int, float)):
        return value
    return convert(value)


def si_key(key: str) -> str:
    """A summary key as it reads in SI ("moisture_lb" → "moisture_kg")."""
    for ending, si_ending, _unit, _factor in _SI_ENDINGS:
        if key.endswith(ending):
            return key[:-len(ending)] + si_ending
    return key


def si_summary(mapping: Mapping[str, Any]) -> Dict[str, Any]:
    """A summary, a weather year or one of its records in SI: keys that end
    in an inch-pound unit end in the SI one, with their values converted;
    temperatures and moistures named without a unit converted as named;
    lists of records each so; anything else as it was."""
    out: Dict[str, Any] = {}
    for key, value in mapping.items():
        if key in _SI_TEMPERATURES:
            out[key] = _si_number(value, lambda f: (f - _F["f_at_0c"]) / _F["f_per_c"])
        elif key in _SI_MOISTURES:
            out[key] = _si_number(value, lambda gr: gr * _F["gkg_per_grlb"])
        elif key in _SI_LOADS:
            out[key] = _si_number(value, lambda btuh: btuh * _F["w_per_btuh"])
        elif isinstance(value, Mapping) and si_key(key) == key:
            out[key] = si_summary(value)
        elif isinstance(value, list) and value and all(isinstance(v, Mapping) for v in value):
            out[key] = [si_summary(v) for v in value]
        else:
            factor = next((f for ending, _e, _u, f in _SI_ENDINGS if key.endswith(ending)), None)
            out[si_key(key)] = value if factor is None else _si_number(
                value, lambda v, f=factor: v * f)
    return out


def period_frame(result: Any) -> Any:
    """The rows of a period as the rows CSV lays them out (line being the
    row's index in what was given), indexed by time when the rows had ISO
    times."""
    pandas = _pandas()
    rows = result.rows
    si = getattr(result, "_si", False)
    if si:
        # In SI, every input and result with its SI unit in its name.
        headers = [_with_unit(key, unit_of(key, True)) if quantity_of(key) not in (None, "flag")
                   else key for key in _kestrix.PERIOD_ROWS_COLUMNS]
    else:
        headers = list(_kestrix.PERIOD_ROWS_HEADER)
    data = {header: rows[key] for key, header in zip(_kestrix.PERIOD_ROWS_COLUMNS, headers)}
    frame = pandas.DataFrame(data, columns=headers)
    given = getattr(result, "_index", None)
    if given is not None:
        # The rows were given as a frame indexed by time: each row keeps
        # its time as given, zone and all.
        frame.index = given[rows["line"]].rename("time")
        return frame.drop(columns=["time"])
    return _time_index(frame, rows["time"])


def rows_frame(rows: Iterable[Mapping[str, Any]], first: Sequence[tuple] = ()) -> Any:
    """Comparison rows or sweep points as the CSV exports lay them out: the
    columns of first ((column, key) pairs), then ModelName, the fields,
    valid, corrected and messages (joined by " | ")."""
    pandas = _pandas()
    heading = list(_kestrix.ROW_CSV_HEADING)
    columns = [c for c, _k in first] + heading
    records = []
    for row in rows:
        record = [_number_or_nan(row.get(key)) for _c, key in first]
        for key in heading:
            value = row.get(key)
            record.append(_joined(value) if key == "messages" else _number_or_nan(value))
        records.append(record)
    frame = pandas.DataFrame.from_records(records, columns=columns)
    for flag in ("valid", "corrected"):
        frame[flag] = frame[flag].astype(bool)
    return frame


def records_frame(records: Sequence[Mapping[str, Any]]) -> Any:
    """Any list of records (a weather year's months or hours) as a frame:
    a column per key in the order the records give them, nested members as
    "key.member", indexed by time when the records carry ISO times."""
    pandas = _pandas()
    frame = pandas.json_normalize(list(records))
    if "time" in frame.columns:
        frame = _time_index(frame, frame["time"].tolist())
    return frame


def _units_named(frame: Any, si: bool, acfm: bool) -> Any:
    """An SI frame's result columns with their unit in their names."""
    if not si:
        return frame
    return frame.rename(columns={c: _with_unit(c, unit_of(c, True, acfm)) for c in frame.columns
                                 if c in _RESULT_QUANTITY and unit_of(c, True, acfm)})


class Rows(list):
    """Comparison rows: a list of dicts, one a model, and as a DataFrame."""

    si: bool = False

    def to_frame(self) -> Any:
        """The rows as ``kestrix-cli compare --format csv`` writes them; in
        SI, each result's unit in its column's name ("Tsa [°C]")."""
        return _units_named(rows_frame(self), self.si, False)


def compare_rows(rows: List[Dict[str, Any]], si: bool) -> Rows:
    """Comparison rows, with si in SI units."""
    out = Rows(shown_mapping(r, si) for r in rows)
    out.si = si
    return out


# The inch-pound units of a sweep's CSV columns: the inputs (volumes in scfm,
# or acfm as actual volumes) and the result fields; a field not named has none.
_SWEEP_INPUT_UNITS = {"toa": "°F", "woa": "gr/lb", "tra": "°F", "wra": "gr/lb",
                      "vsa": "scfm", "vra": "scfm", "elev": "ft"}
_SWEEP_RESULT_UNITS = {
    "Depth": "mm", "Area": "ft²", "VelS": "afpm", "VelE": "afpm", "VelSa": "afpm",
    "VelEa": "afpm", "DPs": "in.WC", "DPr": "in.WC", "Tsa": "°F", "Wsa": "gr/lb",
    "Tea": "°F", "Wea": "gr/lb", "MoistRate": "lb H2O/h", "HeatS": "BTU/h",
    "HeatL": "BTU/h", "HeatT": "BTU/h", "CondS": "lb/h", "CondE": "lb/h"}
def _with_unit(name: str, unit: Optional[str]) -> str:
    return f"{name} [{unit}]" if unit else name


class SweepPoints(list):
    """Sweep points: a list of dicts, one a point, and as a DataFrame."""

    vary: str = "value"
    paired: Optional[str] = None
    si: bool = False
    acfm: bool = False

    def _input_column(self, name: str) -> str:
        unit = _SWEEP_INPUT_UNITS.get(name)
        if self.acfm and unit == "scfm":
            unit = "acfm"
        return _with_unit(name, unit)

    def to_frame(self) -> Any:
        """The points as ``kestrix-cli sweep --format csv`` writes them, with
        each column's unit in its name: the varied input first ("toa
        [°F]"), a varied dry bulb's moisture, then the comparison row's
        columns ("Tsa [°F]"); in the units the sweep ran in."""
        first = [(self.vary, "value")] + ([(self.paired, self.paired)] if self.paired else [])
        frame = rows_frame(self, first)
        if self.si:
            names = {name: _with_unit(name, unit_of(name, True, self.acfm)) for name, _k in first}
            frame = frame.rename(columns=names)
            return _units_named(frame, True, self.acfm)
        names = {name: self._input_column(name) for name, _key in first}
        names.update({key: _with_unit(key, unit) for key, unit in _SWEEP_RESULT_UNITS.items()})
        return frame.rename(columns=names)


def sweep_points(points: List[Dict[str, Any]], vary: str, si: bool = False,
                 acfm: bool = False) -> SweepPoints:
    """The points of a sweep run in SI (si) or with actual volumes (acfm)
    give their frame in inch-pound units, as the CSV does."""
    out = SweepPoints(shown_mapping(p, si) if si else p for p in points)
    out.vary = vary
    out.si = si
    out.acfm = acfm
    out.paired = {"toa": "woa", "tra": "wra"}.get(vary)
    if points and out.paired not in points[0]:
        out.paired = None
    return out


class Records(list):
    """A list of records (dicts) and as a DataFrame."""

    def to_frame(self) -> Any:
        """A column per key; nested members as "key.member"."""
        return records_frame(self)


class WeatherResult(dict):
    """A weather year: the mapping of ``kestrix-cli weather``'s JSON; its
    lists of records (months, hours, ...) give DataFrames. With si the year
    is in SI: keys that end in a unit end in the SI one ("coil_only_kwh",
    "moisture_kg", "supply_volume_m3h"), temperatures in °C, moistures in
    g/kg."""

    si: bool = False

    def __init__(self, mapping: Mapping[str, Any], si: bool = False, hours: Any = None):
        if si:
            mapping = si_summary(mapping)
        super().__init__(mapping)
        self.si = si
        # The scheduled hours as the compiled part keeps them with rows=True
        # (headings, numbers, mode and rotor codes with their names, years).
        self._hours = hours
        for key, value in self.items():
            if isinstance(value, list) and value and all(isinstance(v, dict) for v in value):
                self[key] = Records(value)

    def to_frame(self, part: str = "months") -> Any:
        """One list of the year as a DataFrame: "months" by default, or any
        other key that holds records; "hours" the scheduled hours kept with
        rows=True, as the command's --rows CSV (its headings, inch-pound)."""
        if part == "hours" and part not in self:
            return self._hours_frame()
        value = self.get(part)
        if not isinstance(value, list):
            tables = [k for k, v in self.items() if isinstance(v, list)]
            raise KeyError(f"part: the year has no records under {part!r} "
                           f"(it has {', '.join(map(repr, tables)) or 'none'})")
        return records_frame(value)

    def _hours_frame(self) -> Any:
        """The scheduled hours, one row each, with the rows CSV's columns;
        indexed by each row's date and hour start where the rows carry their
        years in order."""
        if self._hours is None:
            raise KeyError("part: the year kept no hours; run kestrix.weather with rows=True "
                           "for to_frame(\"hours\")")
        import numpy as np
        import pandas

        headings, numbers, modes, mode_names, rotors, rotor_names, years = self._hours
        frame = pandas.DataFrame(numbers, columns=list(headings), copy=False)
        # Counts as whole numbers; the line, date and rotor columns of an
        # hour without them stay NaN, as the CSV leaves them blank.
        for heading in ("line", "month", "day", "Hour start [0-23]", "sensible_unmet",
                        "coil_only_unmet"):
            if not frame[heading].isna().any():
                frame[heading] = frame[heading].astype(np.int64)
        frame["mode"] = pandas.Categorical.from_codes(modes, categories=list(mode_names))
        frame["rotor"] = pandas.Categorical.from_codes(rotors, categories=list(rotor_names))
        if len(frame) and (years > 0).all() and not frame["month"].isna().any():
            index = pandas.to_datetime(pandas.DataFrame({
                "year": years, "month": frame["month"], "day": frame["day"],
                "hour": frame["Hour start [0-23]"]}))
            if index.is_monotonic_increasing:
                frame.index = pandas.DatetimeIndex(index, name="time")
        return frame

    def _repr_html_(self) -> str:
        from . import html
        return html.weather_html(self)
