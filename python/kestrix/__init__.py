"""Kestrix for Python: desiccant rotor selection for the Cromer cycle.

The functions run what ``kestrix-cli`` runs and give what its JSON gives:

- ``psych``    one moist-air state from the Hygrovex component
- ``calc``     the main window's Calc for a case: design case, messages, model list
- ``models``   the rotor catalogue
- ``compare``  every listed (or every catalogue) model with the same inputs
- ``sweep``    one input stepped over a range
- ``period``   many rows (sequences or numpy arrays) with the model fixed, summed
               by the hours each row stands for
- ``weather``  a year of an EPW or TMY3 weather file through the air handler

Inputs are keyword arguments named as the CLI's options (``toa``, ``woa``,
``tra``, ``wra``, ``vsa``, ``vra``, ``elev``) in the units in force: inch-pound
(°F, gr/lb, scfm, ft) or, with ``si=True``, SI (°C, g/kg, m³/h, m); with
``acfm=True`` volumes are actual volumes. An input left out keeps the
start-up value. ``pressure="standard"`` takes the barometric pressure at the
elevation from the ASHRAE standard atmosphere instead of the program's
quadratic fit (``"fit"``, the default), as the CLI's ``--pressure`` does. Results are design-case values in inch-pound units at full
precision, under the names ``kestrix-cli calc --format json`` uses; a number
that is not finite is None, as the JSON's null.

A value a field would refuse raises ValueError naming the argument; a
catalogue or project file that is missing raises FileNotFoundError, one that
cannot be used OSError. Every call runs with the interpreter lock released
and shares nothing with another call, so threads may call the functions side
by side.
"""

from __future__ import annotations

import errno
import math
import numbers
import os
from dataclasses import dataclass, field
from typing import Any, Dict, List, Mapping, Optional, Sequence, Tuple

import numpy as np

from . import _kestrix
from . import arrays as _arrays
from . import weather_table as _weather_table
from . import frames as _frames
from . import html as _html
from .frames import Records, Rows, SweepPoints, WeatherResult

__all__ = [
    "psych",
    "calc",
    "models",
    "compare",
    "sweep",
    "period",
    "weather",
    "CalcResult",
    "PeriodResult",
    "Rows",
    "SweepPoints",
    "WeatherResult",
    "Records",
    "INPUTS",
]

__version__ = _kestrix.__version__

#: The seven inputs, in the window's order, as the arguments name them.
INPUTS: Tuple[str, ...] = tuple(name for name, _caption in _kestrix.INPUTS)

_CATALOGUE = _kestrix.CATALOGUE_FILE_NAME


def _default_catalogue_dir() -> str:
    """Where the catalogue is when none is named: beside the package in the
    build, else the installed one under share/kestrix (the package is in
    <prefix>/lib/python3/dist-packages/kestrix)."""
    here = os.path.dirname(os.path.abspath(__file__))
    installed = os.path.normpath(os.path.join(here, "..", "..", "..", "..", "share", "kestrix"))
    for folder in (here, installed):
        if os.path.isfile(os.path.join(folder, _CATALOGUE)):
            return folder
    return here


_CATALOGUE_DIR = _default_catalogue_dir()


# ---- argument checks --------------------------------------------------------


def _number(name: str, value: Any) -> float:
    kind = type(value)
    # Plain floats and ints pass at once; the general check is for the rest.
    if kind is not float and kind is not int and (
            isinstance(value, (bool, np.bool_)) or not isinstance(value, numbers.Real)):
        raise TypeError(f"{name}: expected a number, not {kind.__name__}")
    number = float(value)
    if not math.isfinite(number):
        raise ValueError(f"{name}: must be a finite number, not {number}")
    return number


def _flag(name: str, value: Any) -> bool:
    if not isinstance(value, (bool, np.bool_)):
        raise TypeError(f"{name}: expected True or False, not {type(value).__name__}")
    return bool(value)


def _text(name: str, value: Any) -> Optional[str]:
    if value is None:
        return None
    if not isinstance(value, str):
        raise TypeError(f"{name}: expected a str, not {type(value).__name__}")
    return value


def _file(name: str, value: Any) -> str:
    """A file argument as a path text (empty when not given). A file that is
    not there, or a folder, is refused here; the readers refuse the rest."""
    if value is None:
        return ""
    path = os.fspath(value)
    if isinstance(path, bytes):
        path = os.fsdecode(path)
    if not path:
        raise ValueError(f"{name}: the file name is empty")
    if not os.path.exists(path):
        raise FileNotFoundError(errno.ENOENT, f"{name}: no such file", path)
    if os.path.isdir(path):
        raise IsADirectoryError(errno.EISDIR, f"{name}: is a folder, not a file", path)
    return path


def _values(given: Mapping[str, Any]) -> List[Optional[float]]:
    return [None if given[n] is None else _number(n, given[n]) for n in INPUTS]


def _pressure(value: Any) -> bool:
    """The pressure argument: True for the standard atmosphere."""
    if value == "fit":
        return False
    if value == "standard":
        return True
    raise ValueError(f"pressure: must be 'fit' or 'standard', not {value!r}")


def _case_args(given: Mapping[str, Any], model: Any, si: Any, acfm: Any, catalogue: Any,
               project: Any, pressure: Any) -> tuple:
    return (
        _values(given),
        _flag("si", si),
        _flag("acfm", acfm),
        _text("model", model),
        _file("catalogue", catalogue),
        _CATALOGUE_DIR,
        _file("project", project),
        _pressure(pressure),
    )


# ---- psych ------------------------------------------------------------------

# The component's moisture codes by argument.
_MOISTURE = {"dp": 1, "wb": 2, "gr": 3, "rh": 4, "w": 5}


def psych(db: Any, wb: Any = None, dp: Any = None, rh: Any = None, gr: Any = None,
          w: Any = None, elev: Any = 0, volume: Any = 1000, si: bool = False,
          pressure: str = "fit", threads: Optional[int] = None) -> Dict[str, Any]:
    """The moist-air state of one air sample, as ``kestrix-cli psych``, or of
    many: numpy arrays or lists for db, the moisture, elev and volume give
    arrays of states.

    db is the dry bulb (°F, or °C with si); the moisture is one of wb (wet
    bulb), dp (dew point), rh (%), gr (gr/lb, or g/kg) or w (lb/lb, or kg/kg).
    elev is in feet in both unit systems (-2000 to 20000), volume the standard
    air volume (scfm, or m³/h), above zero.

    Returns a dict with the keys of ``kestrix-cli psych --format json``:
    DBTempO, WBTempO, DPTempO, RHO, HumidRatio1O, HumidRatio2O, EnthalpyO,
    SpecVolO, AirVolStandO, AirVolActO and the nine ...Units texts; "error"
    holds the component's range message when it gives one (the outputs then
    hold what it left in them).

    With arrays, the arguments broadcast as numpy broadcasts them (ValueError
    names those that cannot) and each output is a float array of the
    broadcast shape, every element equal to the scalar call's. A state the
    component refuses (its range message) or the scalar call would refuse
    (ValueError) is NaN in every output; "messages" lists (index, text) for
    each such state in index order, index being the state's place in the
    arrays (an int for 1-d results, a tuple otherwise). The states are
    computed without the interpreter lock, from 10,000 states on split over
    the machine's cores; threads sets how many threads to use.
    """
    given = {k: v for k, v in (("wb", wb), ("dp", dp), ("rh", rh), ("gr", gr), ("w", w))
             if v is not None}
    arrays = _arrays.any_array(db, *given.values(), elev, volume)
    if not arrays:
        _number("db", db)  # the first argument checked first
    if not given:
        raise ValueError("moisture: one of wb, dp, rh, gr or w is required")
    if len(given) > 1:
        raise ValueError(f"moisture: {' and '.join(given)} all give the moisture; give one")
    (moist_name, moist_value), = given.items()
    if arrays:
        return _arrays.psych(db, moist_name, moist_value, elev, volume, _MOISTURE[moist_name],
                             _flag("si", si), _pressure(pressure), threads)
    if threads is not None:
        _arrays.thread_count(threads)
    return _kestrix.psych(*_psych_state(db, moist_name, moist_value, elev, volume),
                          _flag("si", si), _pressure(pressure))


def _psych_state(db: Any, moist_name: str, moist_value: Any, elev: Any,
                 volume: Any) -> tuple:
    """One state's arguments checked as psych checks them: (db, moisture
    code, moisture, elev, volume); ValueError or TypeError names the one
    refused."""
    db = _number("db", db)
    moisture = _number(moist_name, moist_value)
    volume = _number("volume", volume)
    if not volume > 0:
        raise ValueError("volume: must be a number greater than zero")
    elev = _number("elev", elev)
    if not -2000 <= elev <= 20000:
        raise ValueError(f"elev: {_kestrix.ELEVATION_RANGE_IP}")
    return db, _MOISTURE[moist_name], moisture, elev, volume


# ---- calc -------------------------------------------------------------------


@dataclass(frozen=True)
class CalcResult:
    """One case as the main window leaves it after its Calc."""

    #: Every scalar field of the design case by name (``Toa`` ... ``Tsa``,
    #: ``Wsa``, ``HeatT``, ``ModelName``, ...), inch-pound, full precision.
    case: Dict[str, Any]
    #: The texts of the message boxes the run showed, in order.
    messages: List[str]
    #: The model list's entries, in order.
    models: List[str]
    #: The list's selected index (-1 when none).
    selected: int
    #: Why the run gave no current results (the warning the window showed),
    #: or None. The case then holds the results of the start-up calculation.
    refused: Optional[str]
    #: The messages as (title, text), in order.
    message_boxes: List[Tuple[str, str]] = field(default_factory=list, repr=False)

    def _repr_html_(self) -> str:
        """A notebook's view: the model, the main results with their units
        and the warnings."""
        return _html.calc_html(self)


def calc(toa: Optional[float] = None, woa: Optional[float] = None,
         tra: Optional[float] = None, wra: Optional[float] = None,
         vsa: Optional[float] = None, vra: Optional[float] = None,
         elev: Optional[float] = None, model: Optional[str] = None, si: bool = False,
         acfm: bool = False, catalogue: Optional[str] = None,
         project: Optional[str] = None, pressure: str = "fit") -> CalcResult:
    """Runs a case as the main window's user would, as ``kestrix-cli calc``.

    Start-up with the unit settings si and acfm; project, when given, opened
    as File > Open does (its unit flags then rule); each value given typed
    into its field in the units in force; the Calc command; then, with
    model, that entry picked in the model list and the Calc command again.
    catalogue names another rotor catalogue than the one installed.

    A refused run (the model cannot take the inputs) is a result whose
    refused gives the reason. ValueError names an argument a field refuses,
    or a model the list does not hold.
    """
    args = _case_args(locals(), model, si, acfm, catalogue, project, pressure)
    out = _kestrix.calc(*args)
    # Filled in place of the frozen class's __init__, which sets each field
    # through object.__setattr__: half a microsecond of every call.
    result = object.__new__(CalcResult)
    result.__dict__.update(
        case=out["case"],
        messages=[text for _title, text in out["messages"]],
        models=out["models"],
        selected=out["selected"],
        refused=out["refused"],
        message_boxes=out["messages"],
    )
    return result


# ---- models -----------------------------------------------------------------


def models(catalogue: Optional[str] = None) -> List[Tuple[str, float, float]]:
    """The rotor catalogue as (name, depth in mm, face area in ft²), in
    catalogue order (increasing face area)."""
    return _kestrix.models(_file("catalogue", catalogue), _CATALOGUE_DIR)


# ---- compare and sweep ------------------------------------------------------


def compare(toa: Optional[float] = None, woa: Optional[float] = None,
            tra: Optional[float] = None, wra: Optional[float] = None,
            vsa: Optional[float] = None, vra: Optional[float] = None,
            elev: Optional[float] = None, model: Optional[str] = None, si: bool = False,
            acfm: bool = False, catalogue: Optional[str] = None,
            project: Optional[str] = None, pressure: str = "fit",
            all: bool = False) -> List[Dict[str, Any]]:
    """Every model of the model list (of the catalogue with all=True) run
    with the case's inputs, as ``kestrix-cli compare --format json``.

    The case is set up as calc sets it up; each row equals what calc with
    that model gives. A row has ModelName, the design-case fields (Depth,
    Area, VelS, ..., Frost; None for a run without a result), valid,
    corrected and messages. A case the model refuses raises ValueError.
    ``.to_frame()`` gives the rows as a pandas DataFrame laid out as
    ``--format csv`` writes them.
    """
    args = _case_args(locals(), model, si, acfm, catalogue, project, pressure)
    return _frames.Rows(_kestrix.compare(*args, _flag("all", all)))


def sweep(vary: str, start: float, end: float, step: float, toa: Optional[float] = None,
          woa: Optional[float] = None, tra: Optional[float] = None,
          wra: Optional[float] = None, vsa: Optional[float] = None,
          vra: Optional[float] = None, elev: Optional[float] = None,
          model: Optional[str] = None, all_listed: bool = False, si: bool = False,
          acfm: bool = False, catalogue: Optional[str] = None,
          project: Optional[str] = None, pressure: str = "fit",
          hold: str = "w") -> List[Dict[str, Any]]:
    """One input (vary: toa, woa, tra, wra, vsa, vra or elev) stepped from
    start to end by step, in the units in force, as ``kestrix-cli sweep
    --format json``: at most 10,000 points, for the model in use (model picks
    it in the list first) or every listed model (all_listed=True).

    While a dry bulb (toa, tra) is varied, hold says what stays as in the case
    beside it: "w" its moisture (the default), "rh" its relative humidity, "dp"
    its dew point.

    A point has value (the varied input), for a varied dry bulb the moisture
    it ran with (woa or wra), then the keys of a compare row.
    ``.to_frame()`` gives the points as a pandas DataFrame laid out as
    ``--format csv`` writes them (the varied input under its own name).
    """
    if not isinstance(vary, str):
        raise TypeError(f"vary: expected a str, not {type(vary).__name__}")
    args = _case_args(locals(), model, si, acfm, catalogue, project, pressure)
    return _frames.sweep_points(
        _kestrix.sweep(*args, vary, _number("start", start), _number("end", end),
                       _number("step", step), _flag("all_listed", all_listed),
                       _text("hold", hold) or ""), vary, si=bool(si), acfm=bool(acfm))


# ---- period -----------------------------------------------------------------


@dataclass(frozen=True)
class PeriodResult:
    """A period analysis: the summary and the computed rows."""

    #: The rotor model every row ran with.
    model: str
    #: The keys of ``kestrix-cli period``'s summary (rows, hours,
    #: skipped_rows, skipped_hours, moisture_lb, heat_sensible_btu,
    #: heat_latent_btu, heat_total_btu, condensate_lb, condensate_hours,
    #: frost_hours, warnings, supply_db, supply_w), inch-pound.
    summary: Dict[str, Any]
    #: The first ten skipped rows as {"line": row index, "reason": text}.
    skipped: List[Dict[str, Any]]
    #: The computed rows by the rows CSV's column names: line (the row's
    #: index in the sequences given), time, hours, Toa ... Elev, Tsa ... DPr
    #: and warnings (the row's messages joined by " | "), each a numpy array.
    rows: Dict[str, np.ndarray]

    def to_frame(self) -> Any:
        """The rows as a pandas DataFrame with the rows CSV's columns
        ("Toa [°F]", ..., "Tsa", ..., "warnings"), indexed by time when the
        rows were given ISO 8601 times."""
        return _frames.period_frame(self)

    def _repr_html_(self) -> str:
        """A notebook's view: the model, the totals with their units and the
        warnings."""
        return _html.period_html(self)


def _column(name: str, value: Any) -> Optional[np.ndarray]:
    """A sequence as a 1-d float array, or None for a scalar."""
    if isinstance(value, numbers.Real) and not isinstance(value, (bool, np.bool_)):
        return None
    try:
        array = np.asarray(value, dtype=np.float64)
    except (TypeError, ValueError) as error:
        raise ValueError(f"{name}: not a number or a sequence of numbers ({error})") from None
    if array.ndim == 0:
        return None
    if array.ndim != 1:
        raise ValueError(f"{name}: expected a number or a 1-d sequence, not {array.ndim}-d")
    return np.ascontiguousarray(array)


def period(toa: Any = None, woa: Any = None, tra: Any = None, wra: Any = None,
           vsa: Any = None, vra: Any = None, elev: Any = None, hours: Any = None,
           time: Optional[Sequence[Any]] = None, model: Optional[str] = None,
           si: bool = False, acfm: bool = False, catalogue: Optional[str] = None,
           project: Optional[str] = None, pressure: str = "fit") -> PeriodResult:
    """Rows of inputs run as Calcs with the rotor model fixed and summed by
    the hours each stands for, as ``kestrix-cli period``.

    Each input is a sequence (list, numpy array, pandas Series) with a value
    per row, or a number: a number is typed into the design case as the
    CLI's option would be (it sizes the rotor and stands for every row), a
    sequence is a column of the period file. An input left out takes the
    design case's value. hours (the duration of each row, default 1) and
    time (texts, echoed; ISO 8601 dates) are per row too. model is any
    catalogue model; by default the one the sizing picks for the design case.

    The first argument may instead be a pandas DataFrame whose columns are
    named as a period file's: the inputs, with their unit in brackets or
    without ("toa [°C]", "vsa"), time and hours; an exported rows file's
    other columns (line, the results, warnings) are passed over, so
    ``period(pandas.read_csv(rows_csv))`` and ``period(result.to_frame())``
    run the same rows again. A DatetimeIndex gives the times when there is
    no time column. A declared unit is read as the file's reader reads it; a
    number given beside an input's column sets the design case, as the CLI's
    option beside a file's column does.

    A row with a value that is not finite, or that a field would refuse, or
    that gives no result, is skipped and counted. ValueError when no row can
    be computed or the sequences differ in length.
    """
    given = {"toa": toa, "woa": woa, "tra": tra, "wra": wra, "vsa": vsa, "vra": vra,
             "elev": elev}
    design: Dict[str, Any] = {}
    units: Dict[str, str] = {}
    if _frames.is_data_frame(toa):
        # A period file's table as a DataFrame. A number given beside an
        # input's column sets the design case, as the CLI's option beside a
        # file's column does.
        frame = _frames.period_arguments(toa)
        given["toa"] = None
        for name in INPUTS:
            if name in frame:
                if given[name] is not None and _column(name, given[name]) is not None:
                    raise ValueError(f"{name}: given both as a column of the frame and as a "
                                     "sequence")
                design[name], given[name] = given[name], frame[name]
        units = frame["units"]
        for name, value in (("hours", hours), ("time", time)):
            if name in frame and value is not None:
                raise ValueError(f"{name}: given both as a column of the frame and as an "
                                 "argument")
        hours = frame.get("hours", hours)
        time = frame.get("time", time)
    columns: List[Optional[np.ndarray]] = []
    scalars: Dict[str, Any] = {}
    for name in INPUTS:
        column = None if given[name] is None else _column(name, given[name])
        columns.append(column)
        scalars[name] = given[name] if column is None else design.get(name)
    hours_column = None if hours is None else _column("hours", hours)
    times = None if time is None else [str(t) for t in time]

    lengths = [(n, len(c)) for n, c in zip(INPUTS, columns) if c is not None]
    if hours_column is not None:
        lengths.append(("hours", len(hours_column)))
    if times is not None:
        lengths.append(("time", len(times)))
    if not lengths:
        raise ValueError("rows: give at least one input, hours or time as a sequence")
    first, rows = lengths[0]
    for name, length in lengths[1:]:
        if length != rows:
            raise ValueError(f"{name}: {length} values where {first} has {rows}")
    if rows == 0:
        raise ValueError(f"{first}: no rows")
    if hours is not None and hours_column is None:
        hours_column = np.full(rows, _number("hours", hours))

    args = _case_args(scalars, model, si, acfm, catalogue, project, pressure)
    chosen, summary, skipped, table = _kestrix.period(*args, rows, columns, hours_column, times,
                                                      [units.get(n, "") for n in INPUTS])
    return PeriodResult(model=chosen, summary=summary, skipped=skipped, rows=table)


# ---- weather ----------------------------------------------------------------


def weather(path: Any, toa: Any = None, woa: Any = None, tra: Any = None, wra: Any = None,
            vsa: Any = None, elev: Any = None, model: Optional[str] = None, si: bool = False,
            acfm: bool = False, catalogue: Optional[str] = None, project: Optional[str] = None,
            pressure: str = "fit",
            oa: float = 0.3, room_db: Optional[float] = None, room_rh: float = 55,
            room_sensible: Optional[float] = None, internal_share: float = 0.5,
            room_shr: float = 0.85, design_db: Optional[float] = None,
            coil_min: Optional[float] = None, coil_rh: float = 95,
            hours: Tuple[int, int] = (0, 24), cop: float = 3.0, fan_efficiency: float = 0.6,
            reheat: str = "recovered", heat_efficiency: float = 1.0,
            price: Optional[float] = None, first_cost: Optional[float] = None,
            currency: str = "", design: Optional[str] = None,
            compare: bool = False, days: str = "all", first_day: Optional[str] = None,
            bypass: str = "damper", prices: Any = None, install_cost: float = 0,
            damper_cost: float = 0, demand_charge: Optional[float] = None,
            chiller_cost: Optional[float] = None, life: int = 15, maintenance: float = 0,
            discount: float = 0.03, escalation: float = 0,
            sensitivity: bool = False) -> Dict[str, Any]:
    """A year of the site's weather file (EPW or TMY3) through the air
    handler, as ``kestrix-cli weather``: a mapping with its JSON keys
    (title, location, model, supply_volume_scfm, design, air_handler,
    summary, months and, with compare, rotors), inch-pound.

    The inputs set up the case as calc's options do; vsa sets both volumes;
    the elevation is the file's unless elev is given. The air handler's
    settings are named as the command's options: room_db, design_db and
    coil_min are in the units in force (defaults 75 °F, the year's 0.4 % dry
    bulb, 45 °F), room_sensible in Btu/h (W with si; default: the volume
    sized for a 55 °F supply); room_rh is the room's humidity limit, %;
    hours the schedule (start, end) in whole hours of the day (22, 6 runs
    overnight); reheat "recovered" or "new". design "dp04", "dp1" or "dp2"
    makes that design point the case first; compare runs the year for every
    model the sizing lists.

    The purchase decision, as the command's options: days "all" or
    "weekdays"; first_day "mon" ... "sun" (default: the EPW's DATA PERIODS
    weekday, else Sunday); bypass "damper" or "none" (the wheel stays in the
    airstream); prices a CSV file of model,first_cost; install_cost,
    damper_cost, demand_charge (per kW per month), chiller_cost (per ton
    of peak coil load), life (whole years), maintenance (per year), discount
    and escalation (rates per year); sensitivity runs the year again with
    each setting moved (``year.to_frame("sensitivity")``; the rotors with
    their economics: ``year.to_frame("rotors")``).

    The mapping's lists of records give pandas DataFrames:
    ``year.to_frame("months")`` or ``year["months"].to_frame()``.

    path may also be a ZIP archive holding one weather file, a table of
    measured readings or a pandas DataFrame of them (a time index, "Tout [°C]"
    and one of DPout, RHout or Wout with its unit), averaged to the hour at
    the elevation elev gives.
    """
    import json

    given = {"toa": toa, "woa": woa, "tra": tra, "wra": wra, "vsa": vsa, "vra": None,
             "elev": elev}
    args = _case_args(given, model, si, acfm, catalogue, project, pressure)
    si = bool(si)

    # Each setting of the table of settings, checked here and converted to
    # inch-pound by the engine (the units in force are si's).
    given_settings = locals()
    settings: Dict[str, Any] = {}
    for name, *_ in _kestrix.weather_settings():
        value = given_settings[name]
        if value is None:
            continue
        if name == "hours":
            if not isinstance(value, (tuple, list)) or len(value) != 2:
                raise ValueError("hours: expected (start, end)")
            start, end = (_number("hours", h) for h in value)
            if start != int(start) or end != int(end):
                raise ValueError(f"hours: whole hours of the day, not {tuple(value)!r}")
            settings[name] = (int(start), int(end))
        elif name in ("reheat", "currency", "days", "first_day", "bypass"):
            if not isinstance(value, str):
                raise TypeError(f"{name}: expected a str, not {type(value).__name__}")
            settings[name] = _text(name, value) or ""
        else:
            settings[name] = _number(name, value)
    # A DataFrame of measured hours is read as a table (weather_table.py).
    with _weather_table.as_path(path) as path:
        text = _kestrix.weather(*args, _file("path", path), settings, _text("design", design),
                                _flag("compare", compare),
                                None if prices is None else _file("prices", prices),
                                _flag("sensitivity", sensitivity))
    return _frames.WeatherResult(json.loads(text))
