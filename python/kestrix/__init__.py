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
quadratic fit (``"fit"``, the default), as the CLI's ``--pressure`` does.
Results are design-case values at full precision, under the names
``kestrix-cli calc --format json`` uses, in the units in force: with
``si=True`` calc's case (its inputs and results; ``.units`` names each
unit), the compare rows, the sweep points and the period rows are SI, and
their frames name the unit in every column; the period summary and the
weather year are SI too, their keys that name a unit naming the SI one
(``moisture_lb`` becomes ``moisture_kg``, ``coil_only_kbtu``
``coil_only_kwh``). A number that is not finite is None, as the JSON's
null.

A value a field would refuse raises ValueError naming the argument; a
catalogue or project file that is missing raises FileNotFoundError, one that
cannot be used OSError. Every call runs with the interpreter lock released
and shares with other calls only what never changes (a catalogue's reading,
read again once the file changes on disk, and the start-up over it), so
threads may call the functions side by side.
"""

from __future__ import annotations

import errno
import math
import numbers
import os
import types
from dataclasses import dataclass, field
from typing import Any, Dict, List, Mapping, Optional, Sequence, Tuple

import numpy as np

from . import _kestrix
from . import arrays as _arrays
from . import weather_table as _weather_table
from . import frames as _frames
from . import html as _html
from .arrays import PsychStates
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
    "PsychStates",
    "INPUTS",
]

__version__ = _kestrix.__version__


def __dir__() -> List[str]:
    """What completion offers (kestrix.<Tab>): the API, not the modules and
    names the package itself imports."""
    return sorted(__all__ + ["__version__"])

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

_M_PER_FT = _kestrix.UNIT_FACTORS["m_per_ft"]
_KPA_PER_PSI = _kestrix.UNIT_FACTORS["kpa_per_psi"]
# The elevations psych takes, ft; with si the field's range in metres.
_ELEV_FT = tuple(_kestrix.PSYCH_ELEVATION_FT)
_ELEV_M = (-610.0, 6096.0)


def _standard_pressure_psia(elev_ft: float) -> float:
    return 14.696 * (1 - 6.8754e-6 * elev_ft) ** 5.2559


def _standard_elevation_ft(psia: Any) -> Any:
    """The elevation whose standard-atmosphere pressure is psia (the
    component's model inverted)."""
    return (1 - (psia / 14.696) ** (1 / 5.2559)) / 6.8754e-6


# A measured pressure is taken over the pressures of the elevations psych
# takes, rounded inwards.
_PRESSURE_PSIA = (math.ceil(_standard_pressure_psia(_ELEV_FT[1]) * 100) / 100,
                  math.floor(_standard_pressure_psia(_ELEV_FT[0]) * 100) / 100)
_PRESSURE_KPA = (math.ceil(_PRESSURE_PSIA[0] * _KPA_PER_PSI * 10) / 10,
                 math.floor(_PRESSURE_PSIA[1] * _KPA_PER_PSI * 10) / 10)


def _pressure_range_text(si: bool) -> str:
    low, high = _PRESSURE_KPA if si else _PRESSURE_PSIA
    return f"must be a number between {low:g} and {high:g} {'kPa' if si else 'psia'}"


def _elevation_range_text(si: bool) -> str:
    return _kestrix.ELEVATION_RANGE_SI if si else _kestrix.ELEVATION_RANGE_IP


class _Place:
    """How psych turns the elevation or the measured pressure into the
    component's elevation (ft) and pressure model."""

    def __init__(self, elev: Any, pressure: Any, si: bool):
        self.si = si
        self.measured = not isinstance(pressure, str)
        if self.measured and (pressure is None or isinstance(pressure, (bool, np.bool_)) or (
                not isinstance(pressure, numbers.Real) and not _arrays.any_array(pressure))):
            raise ValueError("pressure: must be 'fit', 'standard' or the measured pressure "
                             f"({'kPa' if si else 'psia'}), not {pressure!r}")
        if not self.measured:
            self.standard = _pressure(pressure)
            self.value = 0 if elev is None else elev
            self.name = "elev"
            self.ft_range = (_ELEV_M[0] / _M_PER_FT, _ELEV_M[1] / _M_PER_FT) if si else _ELEV_FT
            return
        if elev is not None:
            raise ValueError("elev: give the elevation or a measured pressure, not both")
        self.standard = True
        self.value = pressure
        self.name = "pressure"
        # Pressures out of range become elevations out of this one.
        self.ft_range = _ELEV_FT

    def to_elev_ft(self, value: Any) -> Any:
        if not self.measured:
            return value / _M_PER_FT if self.si else value
        psia = value / _KPA_PER_PSI if self.si else value
        low, high = _PRESSURE_PSIA
        with np.errstate(invalid="ignore"):
            inside = (psia >= low) & (psia <= high)
            ft = _standard_elevation_ft(np.where(inside, psia, 14.696))
        return np.where(inside, ft, np.nan)

    def scalar_ft(self) -> float:
        value = _number(self.name, self.value)
        if self.measured:
            low, high = _PRESSURE_KPA if self.si else _PRESSURE_PSIA
            if not low <= value <= high:
                raise ValueError(f"pressure: {_pressure_range_text(self.si)}")
            return float(_standard_elevation_ft(value / _KPA_PER_PSI if self.si else value))
        low, high = _ELEV_M if self.si else _ELEV_FT
        if not low <= value <= high:
            raise ValueError(f"elev: {_elevation_range_text(self.si)}")
        return value / _M_PER_FT if self.si else value


def psych(db: Any, wb: Any = None, dp: Any = None, rh: Any = None, gr: Any = None,
          w: Any = None, elev: Any = None, volume: Any = 1000, si: bool = False,
          pressure: Any = "fit", threads: Optional[int] = None, errors: Optional[str] = None,
          outputs: Optional[Sequence[str]] = None) -> Any:
    """The moist-air state of one air sample, as ``kestrix-cli psych``, or of
    many: numpy arrays, lists or pandas Series for db, the moisture, elev
    (or pressure) and volume give arrays of states.

    db is the dry bulb (°F, or °C with si); the moisture is one of wb (wet
    bulb), dp (dew point), rh (%), gr (gr/lb, or g/kg) or w (lb/lb, or kg/kg).
    elev is the elevation, ft (-2,000 to 20,000), or m with si (-610 to
    6,096); the pressure there follows pressure="fit" (the program's
    quadratic fit, the default) or "standard" (the ASHRAE standard
    atmosphere). pressure may instead be the measured barometric pressure, a
    number or an array: psia (6.76 to 15.78), or kPa with si (46.7
    to 108.7); elev is then not given. volume is the standard air volume
    (scfm, or m³/h), above zero.

    Returns a dict with the keys of ``kestrix-cli psych --format json``:
    DBTempO, WBTempO, DPTempO, RHO, HumidRatio1O, HumidRatio2O, EnthalpyO,
    SpecVolO, AirVolStandO, AirVolActO and the nine ...Units texts. EnthalpyO
    is the component's enthalpy: Btu/lb from dry air at 0 °F, and with si
    that figure times 2.33 in kJ/kg (so still zero at 0 °F, about 17.9
    kJ/kg above an SI chart's); with si the dict also holds
    EnthalpyDatum0CO, the enthalpy from the 0 °C datum of SI charts, kJ/kg
    (EnthalpyDatum0CUnits).

    A state the component refuses (its range message: a relative humidity
    above 100 %, a wet bulb above the dry bulb, a temperature out of its
    range) raises ValueError with the component's message; with
    errors="nan" each output is NaN instead, as over arrays. An argument out
    of range raises ValueError naming it, one of the wrong kind (a text, a
    complex number, a date, a flag) TypeError naming it.

    Over arrays the arguments broadcast as numpy broadcasts them (ValueError
    names those that cannot) and each output is a float array of the
    broadcast shape, every element equal to the scalar call's. A state
    without a result (the component's range message, or a value the scalar
    call refuses: not finite, missing, out of range) is NaN in every output;
    the result's ``.bad`` holds their places, ``.reasons`` a reason code for
    each and ``.reason_texts`` the text of each code. Pandas Series are
    paired by their labels (ValueError when their labels differ) and give a
    DataFrame with the Series' index and each output's unit in its column
    name ("DBTempO [°F]"; the bad states in its ``.attrs``); any array
    result gives one with ``.to_frame()``. A masked element is a missing
    value. outputs names the outputs to give (["DPTempO"]): the others are
    neither stored nor returned.

    The states are computed without the interpreter lock, from 10,000
    states on split over the machine's cores (threads sets how many
    threads); Ctrl-C stops a long call within a fraction of a second.
    """
    given = {k: v for k, v in (("wb", wb), ("dp", dp), ("rh", rh), ("gr", gr), ("w", w))
             if v is not None}
    pressure_array = not isinstance(pressure, str) and _arrays.any_array(pressure)
    arrays = pressure_array or _arrays.any_array(db, *given.values(), elev, volume)
    if not arrays:
        try:
            _number("db", db)  # the first argument's kind checked first
        except ValueError:
            pass  # a value out of range: a refused state, below
    if not given:
        raise ValueError("moisture: one of wb, dp, rh, gr or w is required")
    if len(given) > 1:
        raise ValueError(f"moisture: {' and '.join(given)} all give the moisture; give one")
    if errors not in (None, "raise", "nan"):
        raise ValueError(f"errors: must be 'raise' or 'nan', not {errors!r}")
    (moist_name, moist_value), = given.items()
    si = _flag("si", si)
    place = _Place(elev, pressure, si)
    wanted = _arrays.wanted_outputs(outputs, si)
    if arrays:
        if errors == "raise":
            raise ValueError("errors: over arrays a state without a result is NaN; "
                             "errors='raise' is for one state")
        return _arrays.psych(
            [("db", db), (moist_name, moist_value), (place.name, place.value),
             ("volume", volume)], _MOISTURE[moist_name], place.ft_range, si, place.standard,
            threads, wanted, place.to_elev_ft, place.measured, _elevation_range_text(si),
            _pressure_range_text(si))
    if threads is not None:
        _arrays.thread_count(threads)
    try:
        state = _psych_state(db, moist_name, moist_value, place, volume)
    except ValueError:
        if errors != "nan":
            raise
        return _no_state(wanted, si)
    out = _kestrix.psych(*state, si, place.standard)
    error = out.pop("error", None)
    if error is not None:
        if errors != "nan":
            raise ValueError(error)
        return _no_state(wanted, si)
    if si:
        out[_arrays.ENTHALPY_0C] = _arrays.enthalpy_0c(out["EnthalpyO"])
        out["EnthalpyDatum0CUnits"] = "kJ/kg"
    if outputs is not None:
        for name in _arrays.OUTPUTS + (_arrays.ENTHALPY_0C,):
            if name not in wanted:
                out.pop(name, None)
    return out


def _no_state(wanted: Sequence[str], si: bool) -> Dict[str, Any]:
    """A state without a result as errors="nan" gives it: NaN outputs."""
    out: Dict[str, Any] = {name: math.nan for name in wanted}
    for key, text in zip(_UNIT_TEXT_KEYS, _unit_texts(si)):
        out[key] = text
    if si and _arrays.ENTHALPY_0C in wanted:
        out["EnthalpyDatum0CUnits"] = "kJ/kg"
    return out


_UNIT_TEXT_KEYS = ("DBTempUnits", "WBTempUnits", "DPTempUnits", "HumidRatio1Units",
                   "HumidRatio2Units", "EnthalpyUnits", "SpecVolUnits", "AirVolStandUnits",
                   "AirVolActUnits")


def _unit_texts(si: bool) -> List[str]:
    state = _kestrix.psych(20.0 if si else 70.0, 4, 50.0, 0.0, 1000.0, si, False)
    return [state[k] for k in _UNIT_TEXT_KEYS]


def _psych_state(db: Any, moist_name: str, moist_value: Any, place: "_Place",
                 volume: Any) -> tuple:
    """One state's arguments checked as psych checks them: (db, moisture
    code, moisture, elevation in ft, volume); ValueError or TypeError names
    the one refused."""
    db = _number("db", db)
    moisture = _number(moist_name, moist_value)
    volume = _number("volume", volume)
    if not volume > 0:
        raise ValueError("volume: must be a number greater than zero")
    return db, _MOISTURE[moist_name], moisture, place.scalar_ft(), volume


# ---- calc -------------------------------------------------------------------


@dataclass(frozen=True)
class CalcResult:
    """One case as the main window leaves it after its Calc."""

    #: Every scalar field of the design case by name (``Toa`` ... ``Tsa``,
    #: ``Wsa``, ``HeatT``, ``ModelName``, ...), inch-pound, full precision;
    #: with si the inputs and results (those in ``units``) in SI.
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
    #: The unit of each member of case that has one, in the units of the
    #: call ("Tsa": "°C" with si).
    units: Mapping[str, str] = field(default_factory=dict, repr=False)

    def _repr_html_(self) -> str:
        """A notebook's view: the model, the main results with their units
        and the warnings."""
        return _html.calc_html(self)

    def __getattr__(self, name: str) -> Any:
        # What a calc gives stays the engine's until it is read: the case,
        # its units, the model list and the messages are made together, once,
        # on first use, in the units of the call (a project's when it set
        # them).
        d = self.__dict__
        outcome = d.get("_outcome")
        if outcome is None or name not in _CALC_LAZY:
            raise AttributeError(name)
        case, si, acfm, models, boxes = outcome.fields()
        d["case"] = _frames.shown_mapping(case, True) if si else case
        d["units"] = _case_units(case, si, acfm)
        d["models"] = models
        d["messages"] = [text for _title, text in boxes]
        d["message_boxes"] = boxes
        del d["_outcome"]
        return d[name]


    def __getstate__(self) -> Dict[str, Any]:
        # Pickled (for another process, a deep copy) with its fields made;
        # the units, a read-only view shared by the results alike, as a dict.
        self.case
        state = dict(self.__dict__)
        state["units"] = dict(state["units"])
        return state

    def __setstate__(self, state: Dict[str, Any]) -> None:
        self.__dict__.update(state, units=types.MappingProxyType(state["units"]))


_CALC_LAZY = frozenset(("case", "units", "models", "messages", "message_boxes"))

# kestrix.calc's door into the engine: the arguments in calc's order, checked
# there as plain numbers, flags and texts and otherwise by the checks above;
# it answers with a CalcResult whose selected and refused are set and whose
# other fields are made when read (CalcResult.__getattr__).
_calc = _kestrix.calc_function(CalcResult, _number, _flag, _text, _file, _pressure,
                               _CATALOGUE_DIR)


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
    return _calc(toa, woa, tra, wra, vsa, vra, elev, model, si, acfm, catalogue, project,
                 pressure)


# The units of a case's members by unit system: the members are the same in
# every case, so each system's units are worked out once (a calc costs
# microseconds; looking up eighty units would double it).
_CASE_UNITS: Dict[Tuple[bool, bool], Mapping[str, str]] = {}


def _case_units(case: Mapping[str, Any], si: bool, acfm: bool) -> Mapping[str, str]:
    units = _CASE_UNITS.get((si, acfm))
    if units is None:
        units = types.MappingProxyType(
            {key: unit for key in case if (unit := _frames.unit_of(key, si, acfm))})
        _CASE_UNITS[(si, acfm)] = units
    return units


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
    return _frames.compare_rows(_kestrix.compare(*args, _flag("all", all)), args[1])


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
    #: frost_hours, warnings, supply_db, supply_w), inch-pound; with si
    #: in SI, the keys naming the SI units (moisture_kg, heat_total_kwh,
    #: condensate_kg; supply_db in °C, supply_w in g/kg).
    summary: Dict[str, Any]
    #: The first ten skipped rows as {"line": row index, "reason": text}.
    skipped: List[Dict[str, Any]]
    #: The computed rows by the rows CSV's column names: line (the row's
    #: index in the sequences given), time, hours, Toa ... Elev, Tsa ... DPr
    #: and warnings (the row's messages joined by " | "), each a numpy
    #: array; with si the inputs and results in SI.
    rows: Dict[str, np.ndarray]

    def to_frame(self) -> Any:
        """The rows as a pandas DataFrame with the rows CSV's columns
        ("Toa [°F]", ..., "Tsa [°F]", ..., "warnings"; with si each input
        and result with its SI unit, "Tsa [°C]"), indexed by time (and then
        without a time column) when the rows were given ISO 8601 times or a
        frame indexed by time, zone and all: ``to_csv`` and ``read_csv``
        give rows that run again."""
        return _frames.period_frame(self)

    def _repr_html_(self) -> str:
        """A notebook's view: the model, the totals with their units and the
        warnings."""
        return _html.period_html(self)


def _column(name: str, value: Any) -> Optional[np.ndarray]:
    """A sequence as a 1-d float array, or None for a scalar."""
    if isinstance(value, numbers.Real) and not isinstance(value, (bool, np.bool_)):
        return None
    # Texts, complex numbers, dates and flags are refused (TypeError), as
    # psych refuses them, never read as numbers.
    array = _arrays.as_numbers(name, value)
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
    be computed or the sequences differ in length. Ctrl-C stops a long run
    between rows.
    """
    given = {"toa": toa, "woa": woa, "tra": tra, "wra": wra, "vsa": vsa, "vra": vra,
             "elev": elev}
    design: Dict[str, Any] = {}
    units: Dict[str, str] = {}
    index = None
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
        index = frame.get("index")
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
    in_si = args[1]
    if in_si:
        table = {key: _frames.shown(key, value, True) for key, value in table.items()}
    if in_si:
        summary = _frames.si_summary(summary)
    result = PeriodResult(model=chosen, summary=summary, skipped=skipped, rows=table)
    object.__setattr__(result, "_index", index)
    object.__setattr__(result, "_si", in_si)
    return result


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
            compare: bool = False,
            year: Optional[int] = None, member: Optional[str] = None,
            design_source: str = "file", rows: bool = False, days: str = "all",
            first_day: Optional[str] = None, bypass: str = "damper", prices: Any = None,
            install_cost: float = 0, damper_cost: float = 0,
            demand_charge: Optional[float] = None, chiller_cost: Optional[float] = None,
            life: int = 15, maintenance: float = 0, discount: float = 0.03,
            escalation: float = 0, sensitivity: bool = False) -> Dict[str, Any]:
    """A year of the site's weather file (EPW or TMY3) through the air
    handler, as ``kestrix-cli weather``: a mapping with its JSON keys
    (title, location, model, supply_volume_scfm, design, air_handler,
    summary, months and, with compare, rotors), inch-pound; with si in SI,
    each key that names a unit naming the SI one (supply_volume_m3h,
    coil_only_kwh, moisture_kg, peak_coil_only_kw), temperatures in °C and
    moistures in g/kg.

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

    As the command's file options: year runs the rows of that year of a file
    that holds several (each row's own year); member names the weather file
    of an archive that holds several (refused naming them when not given);
    design_source "published" takes the design dry bulb and the design points
    from the EPW's DESIGN CONDITIONS line instead of the hours ("file", the
    default). rows=True keeps the scheduled hours, as the command's --rows
    writes them: ``year.to_frame("hours")`` gives one row an hour with the
    rows CSV's columns (inch-pound, whatever si), indexed by the rows' dates
    where the file gives their years.
    """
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
    # The file's year, member and design source, as the command's options.
    if year is not None:
        if isinstance(year, (bool, np.bool_)) or not isinstance(year, numbers.Integral):
            raise TypeError(f"year: expected a whole year such as 2019, not {year!r}")
        if not 0 <= int(year) <= 9999:
            raise ValueError(f"year: expected a year such as 2019, not {int(year)}")
        year = int(year)
    # A DataFrame of measured hours is read as a table (weather_table.py).
    with _weather_table.as_path(path) as path:
        year_result, hours = _kestrix.weather(*args, _file("path", path), settings,
                                       _text("design", design), _flag("compare", compare),
                                       year, _text("member", member),
                                       _text("design_source", design_source) or "file",
                                       _flag("rows", rows),
                                       None if prices is None else _file("prices", prices),
                                       _flag("sensitivity", sensitivity))
    return _frames.WeatherResult(year_result, si=si, hours=hours)
