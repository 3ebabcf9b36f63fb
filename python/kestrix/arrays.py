"""kestrix.psych over arrays: the arguments checked for their kind and
broadcast to one shape, the states computed in the compiled part (without
the interpreter lock), the outputs given back in that shape; pandas Series
in, a DataFrame out."""

from __future__ import annotations

import numbers
from typing import Any, Dict, List, Optional, Sequence, Tuple

import numpy as np

from . import _kestrix

# What became of a state (the compiled part's codes): computed, or why not.
COMPUTED = 0
RANGE_MESSAGE = 1
FAILED = 2
DB_REFUSED = 3
MOISTURE_REFUSED = 4
VOLUME_REFUSED = 5
ELEVATION_REFUSED = 6

#: The component's outputs, in its order.
OUTPUTS: Tuple[str, ...] = tuple(_kestrix.PSYCH_OUTPUTS)
#: With si, the enthalpy from a 0 °C datum beside the component's own.
ENTHALPY_0C = "EnthalpyDatum0CO"

# The unit text of each output by its ...Units key ("" : the output has none).
_UNIT_KEYS = {"DBTempO": "DBTempUnits", "WBTempO": "WBTempUnits", "DPTempO": "DPTempUnits",
              "HumidRatio1O": "HumidRatio1Units", "HumidRatio2O": "HumidRatio2Units",
              "EnthalpyO": "EnthalpyUnits", "SpecVolO": "SpecVolUnits",
              "AirVolStandO": "AirVolStandUnits", "AirVolActO": "AirVolActUnits"}

# The component's SI enthalpy is its Btu/lb (dry air at 0 °F is zero)
# times this factor; the 0 °C datum takes off what dry air at 0 °C holds on
# the 0 °F datum (its specific heat 0.24 Btu/lb·°F times 32 °F) and converts
# with the exact factor. Water's datum is liquid at 32 °F in both.
_COMPONENT_KJ_PER_BTU = 2.33
_KJ_PER_BTU = 2.326
_DRY_AIR_AT_0C_BTU = 0.24 * 32.0


def enthalpy_0c(enthalpy: Any) -> Any:
    """The component's SI enthalpy (kJ/kg, zero at 0 °F) from a 0 °C datum."""
    return (enthalpy / _COMPONENT_KJ_PER_BTU - _DRY_AIR_AT_0C_BTU) * _KJ_PER_BTU


def unit_of(name: str, result: Dict[str, Any]) -> str:
    """The unit text of an output of a psych result."""
    if name == "RHO":
        return "%"
    if name == ENTHALPY_0C:
        return "kJ/kg"
    return str(result.get(_UNIT_KEYS.get(name, ""), ""))


def _is_scalar(value: Any) -> bool:
    return isinstance(value, (numbers.Number, np.generic, str, bytes)) or value is None


def any_array(*values: Any) -> bool:
    """Whether any argument is a sequence or array rather than one value."""
    for v in values:
        # Plain numbers at once: the scalar call is the one made most often.
        if type(v) is not float and type(v) is not int and not _is_scalar(v):
            return True
    return False


def is_series(value: Any) -> bool:
    """Whether value is a pandas Series (pandas is not imported to tell)."""
    return any(c.__name__ == "Series" and c.__module__.startswith("pandas")
               for c in type(value).__mro__)


_KIND_NAMES = {"b": "booleans", "c": "complex numbers", "M": "dates and times",
               "m": "durations", "U": "texts", "S": "texts", "V": "records"}


def _refuse_kind(name: str, kind: str, dtype: Any) -> None:
    what = _KIND_NAMES.get(kind, f"values of type {dtype}")
    raise TypeError(f"{name}: expected numbers, not {what}")


def _objects_as_numbers(name: str, array: np.ndarray) -> np.ndarray:
    """An array of Python objects as floats when every one is a real number
    (None a missing value); TypeError names the first that is not."""
    out = np.empty(array.shape, dtype=np.float64)
    flat_out = out.reshape(-1)
    for i, v in enumerate(array.reshape(-1).tolist()):
        if v is None:
            flat_out[i] = np.nan
        elif isinstance(v, numbers.Real) and not isinstance(v, (bool, np.bool_)):
            flat_out[i] = float(v)
        else:
            raise TypeError(f"{name}: expected numbers, not {type(v).__name__} ({v!r})")
    return out


def as_numbers(name: str, value: Any) -> np.ndarray:
    """An argument as a float array: numbers of any numeric kind; a missing
    value (NaN, None, pandas' NA, a masked element) as NaN. Texts, complex
    numbers, dates, durations and booleans raise TypeError naming the
    argument: they are never read as numbers."""
    if is_series(value) or (hasattr(value, "to_numpy") and not isinstance(value, np.ndarray)):
        dtype = getattr(value, "dtype", None)
        kind = getattr(dtype, "kind", "O")
        if kind in "iuf":
            # Of a nullable kind too: a missing value is NaN.
            return value.to_numpy(dtype=np.float64, na_value=np.nan)
        if kind != "O":
            _refuse_kind(name, kind, dtype)
        value = value.to_numpy(dtype=object, na_value=None)
    if isinstance(value, np.ma.MaskedArray):
        if value.dtype.kind not in "iuf":
            _refuse_kind(name, value.dtype.kind, value.dtype)
        return np.ma.filled(value.astype(np.float64), np.nan)
    try:
        array = np.asarray(value)
    except (TypeError, ValueError) as error:
        raise TypeError(f"{name}: expected a number or an array of numbers ({error})") from None
    kind = array.dtype.kind
    if kind in "iuf":
        return array.astype(np.float64, copy=False)
    if kind == "O":
        return _objects_as_numbers(name, array)
    _refuse_kind(name, kind, array.dtype)
    raise AssertionError  # not reached


def align(named: List[Tuple[str, Any]]) -> Tuple[List[Tuple[str, Any]], Any]:
    """The pandas Series among the arguments put in the order of the first
    one's index: the same labels in another order are paired by label;
    other labels raise ValueError naming the two. Returns the arguments and
    the index the results take (None without a Series)."""
    series = [(n, v) for n, v in named if is_series(v)]
    if not series:
        return named, None
    first_name, first = series[0]
    index = first.index
    out = []
    for name, value in named:
        if is_series(value) and value is not first and not value.index.equals(index):
            same_labels = (index.is_unique and value.index.is_unique and len(index) == len(
                value.index) and index.isin(value.index).all())
            if not same_labels:
                raise ValueError(f"{first_name}, {name}: the Series have different indexes "
                                 "(align them first, e.g. with Series.align or "
                                 "DataFrame.dropna)")
            value = value.reindex(index)
        out.append((name, value))
    return out, index


def broadcast_shape(arrays: List[Tuple[str, np.ndarray]]) -> Tuple[int, ...]:
    """The shape the arrays broadcast to; ValueError names two that do not
    broadcast together."""
    try:
        return np.broadcast_shapes(*(a.shape for _n, a in arrays))
    except ValueError:
        pass
    for i, (first, a) in enumerate(arrays):
        for second, b in arrays[i + 1:]:
            try:
                np.broadcast_shapes(a.shape, b.shape)
            except ValueError:
                raise ValueError(f"{first}, {second}: shapes {a.shape} and {b.shape} cannot be "
                                 "broadcast together") from None
    raise ValueError(", ".join(n for n, _a in arrays) + ": cannot be broadcast together")


def _flat(array: np.ndarray, shape: Tuple[int, ...]) -> np.ndarray:
    """The values as the compiled part takes them: one value for every
    state, or one per state in C order."""
    if array.size == 1:
        return array.reshape(1)
    if array.shape != shape:
        array = np.broadcast_to(array, shape)
    return np.ascontiguousarray(array).reshape(-1)


def thread_count(value: Any) -> int:
    """The threads argument: 0 for the automatic choice."""
    if value is None:
        return 0
    if isinstance(value, (bool, np.bool_)) or not isinstance(value, numbers.Integral) or value < 1:
        raise ValueError(f"threads: must be a whole number of at least 1, not {value!r}")
    # The compiled part uses no more than it has states (nor 256) anyway.
    return min(int(value), 1 << 16)


def wanted_outputs(outputs: Any, si: bool) -> Tuple[str, ...]:
    """The outputs argument as output names, in the component's order."""
    every = OUTPUTS + ((ENTHALPY_0C,) if si else ())
    if outputs is None:
        return every
    if isinstance(outputs, str):
        outputs = [outputs]
    try:
        asked = list(outputs)
    except TypeError:
        raise TypeError("outputs: expected a list of output names, not "
                        f"{type(outputs).__name__}") from None
    for name in asked:
        if name not in every:
            extra = "" if si or name != ENTHALPY_0C else " (it comes with si=True)"
            raise ValueError(f"outputs: no output named {name!r}{extra}; the outputs are "
                             + ", ".join(every))
    if not asked:
        raise ValueError("outputs: name at least one output")
    return tuple(n for n in every if n in asked)


class PsychStates(dict):
    """psych over arrays: each output by its name (an array of the broadcast
    shape) and the unit texts, as the scalar call's dict holds them; the
    states without a result are listed once, not in the mapping:

    - ``bad``: their places, as indexes into the outputs raveled in C order
      (for 1-d outputs, their positions; ``numpy.unravel_index(bad, shape)``
      gives the places in an n-d grid),
    - ``reasons``: a reason code for each (int8, beside ``bad``),
    - ``reason_texts``: the text of each code that occurs.
    """

    bad: np.ndarray
    reasons: np.ndarray
    reason_texts: Dict[int, str]
    shape: Tuple[int, ...]

    def messages(self) -> List[Tuple[Any, str]]:
        """(place, text) for each state without a result, in index order."""
        places = self.bad.tolist() if len(self.shape) == 1 else list(
            zip(*(p.tolist() for p in np.unravel_index(self.bad, self.shape))))
        return [(p, self.reason_texts[int(r)]) for p, r in zip(places, self.reasons.tolist())]

    def to_frame(self) -> Any:
        """The outputs as a pandas DataFrame, one row a state (in C order),
        each column's unit in its name ("DBTempO [°F]")."""
        from .frames import _pandas
        pandas = _pandas()
        columns = {f"{n} [{unit_of(n, self)}]" if unit_of(n, self) else n: self[n].reshape(-1)
                   for n in self.output_names}
        index = None
        if len(self.shape) > 1:
            index = pandas.MultiIndex.from_product([range(k) for k in self.shape])
        return pandas.DataFrame(columns, index=index)

    output_names: Tuple[str, ...] = ()


def reason_texts(codes: Sequence[int], moist_name: str, si: bool, pressure_given: bool,
                 failures: Sequence[Tuple[int, str]], elevation_range: str,
                 pressure_range: str) -> Dict[int, str]:
    """The text of each reason code, in the words the scalar call raises."""
    texts = {
        RANGE_MESSAGE: _kestrix.PSYCH_RANGE_MESSAGE,
        DB_REFUSED: "db: must be a finite number",
        MOISTURE_REFUSED: f"{moist_name}: must be a finite number",
        VOLUME_REFUSED: "volume: must be a finite number greater than zero",
        ELEVATION_REFUSED: (f"pressure: {pressure_range}" if pressure_given
                            else f"elev: {elevation_range}"),
    }
    out = {}
    for code in codes:
        if code == FAILED:
            seen = sorted({text for _i, text in failures})
            out[code] = "the state could not be computed: " + "; ".join(seen)
        else:
            out[code] = texts[code]
    return out


def bad_places(status: np.ndarray,
               chunk: int = 1 << 16) -> Tuple[np.ndarray, np.ndarray]:
    """The places of the states without a result and their reason codes.
    The places are 32-bit indexes while they fit, and both are filled a
    chunk at a time: an array of gaps costs no 64-bit index array of them
    all, as numpy's own search and indexing would make."""
    kind = np.int32 if status.size < 2**31 else np.int64
    count = int(np.count_nonzero(status))
    places = np.empty(count, dtype=kind)
    reasons = np.empty(count, dtype=status.dtype)
    filled = 0
    for start in range(0, status.size if count else 0, chunk):
        part = status[start:start + chunk]
        found = np.flatnonzero(part)
        np.add(found, start, out=places[filled:filled + found.size], casting="unsafe")
        reasons[filled:filled + found.size] = part[found]
        filled += found.size
    return places, reasons


def psych(named: List[Tuple[str, Any]], code: int, elev_ft_range: Tuple[float, float], si: bool,
          standard_atmosphere: bool, threads: Optional[int], outputs: Tuple[str, ...],
          to_elev_ft: Any, pressure_given: bool, elevation_range: str,
          pressure_range: str) -> Any:
    """The states of the arguments (db, moisture, elevation or pressure,
    volume; each as given) computed; a DataFrame when a Series was given."""
    named, index = align(named)
    arrays = [(n, as_numbers(n, v)) for n, v in named]
    shape = broadcast_shape(arrays)
    if index is not None and len(shape) != 1:
        raise ValueError(f"{', '.join(n for n, _a in arrays)}: a Series pairs only with "
                         f"1-d arrays, not with a {len(shape)}-d result")
    count = int(np.prod(shape, dtype=np.int64))
    flat = [_flat(a, shape) for _n, a in arrays]
    # The elevation as the compiled part takes it: feet.
    flat[2] = np.asarray(to_elev_ft(flat[2]), dtype=np.float64)
    wanted = [n in outputs or (n == "EnthalpyO" and ENTHALPY_0C in outputs) for n in OUTPUTS]
    result, status, failures = _kestrix.psych_arrays(count, *flat, code, *elev_ft_range, si,
                                                     standard_atmosphere, thread_count(threads),
                                                     wanted)
    out = PsychStates()
    for name in outputs:
        if name == ENTHALPY_0C:
            out[name] = enthalpy_0c(result["EnthalpyO"]).reshape(shape)
        else:
            out[name] = result[name].reshape(shape)
    for key, value in result.items():
        if not isinstance(value, np.ndarray):
            out[key] = value
    if ENTHALPY_0C in outputs:
        out["EnthalpyDatum0CUnits"] = "kJ/kg"
    bad, reasons = bad_places(status)
    out.bad = bad
    out.reasons = reasons
    # The codes that occur, seen a reason at a time (no index-sized copy).
    codes = [code for code in range(RANGE_MESSAGE, ELEVATION_REFUSED + 1)
             if bad.size and (reasons == code).any()]
    out.reason_texts = reason_texts(codes, named[1][0], si, pressure_given, failures,
                                    elevation_range, pressure_range)
    out.shape = shape
    out.output_names = outputs
    if index is None:
        return out
    frame = out.to_frame()
    frame.index = index
    frame.attrs["bad"] = index[bad]
    frame.attrs["reasons"] = reasons
    frame.attrs["reason_texts"] = out.reason_texts
    return frame
