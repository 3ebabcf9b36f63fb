"""kestrix.psych over arrays: the arguments broadcast to one shape, the states
computed in the compiled part (without the interpreter lock), the outputs
given back in that shape."""

from __future__ import annotations

import numbers
from typing import Any, Dict, List, Optional, Tuple

import numpy as np

from . import _kestrix

# What became of a state (the compiled part's codes).
_COMPUTED, _RANGE_MESSAGE, _REFUSED, _FAILED = 0, 1, 2, 3



def _is_scalar(value: Any) -> bool:
    return isinstance(value, (numbers.Number, np.generic, str, bytes)) or value is None


def any_array(*values: Any) -> bool:
    """Whether any argument is a sequence or array rather than one value."""
    for v in values:
        # Plain numbers at once: the scalar call is the one made most often.
        if type(v) is not float and type(v) is not int and not _is_scalar(v):
            return True
    return False


def _as_array(name: str, value: Any) -> np.ndarray:
    try:
        if hasattr(value, "to_numpy") and not isinstance(value, np.ndarray) and getattr(
                value, "dtype", None) != np.bool_:
            # A pandas column, of a nullable kind too: a missing value is NaN.
            value = value.to_numpy(dtype=np.float64, na_value=np.nan)
        array = np.asarray(value)
        if array.dtype == np.bool_:
            raise TypeError(f"{name}: expected numbers, not booleans")
        return array.astype(np.float64, copy=False)
    except (TypeError, ValueError) as error:
        if str(error).startswith(f"{name}:"):
            raise
        raise TypeError(f"{name}: expected a number or an array of numbers ({error})") from None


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


def psych(db: Any, moist_name: str, moist_value: Any, elev: Any, volume: Any, code: int,
          si: bool, standard_atmosphere: bool, threads: Optional[int]) -> Dict[str, Any]:
    from . import _psych_state

    named = [("db", _as_array("db", db)), (moist_name, _as_array(moist_name, moist_value)),
             ("elev", _as_array("elev", elev)), ("volume", _as_array("volume", volume))]
    shape = broadcast_shape(named)
    count = int(np.prod(shape, dtype=np.int64))
    flat = [_flat(a, shape) for _n, a in named]
    result, status, failures = _kestrix.psych_arrays(count, *flat, code, si,
                                                     standard_atmosphere, thread_count(threads))
    for key, value in result.items():
        if isinstance(value, np.ndarray):
            result[key] = value.reshape(shape)

    messages: List[Tuple[Any, str]] = []
    failed = dict(failures)
    for i in np.flatnonzero(status).tolist():
        kind = status[i]
        if kind == _RANGE_MESSAGE:
            text = _kestrix.PSYCH_RANGE_MESSAGE
        elif kind == _FAILED:
            text = failed.get(i, "the state could not be computed")
        else:
            # The scalar call's own check says what it refuses.
            text = "the state could not be computed"
            d, m, z, v = (float(a[0] if a.size == 1 else a[i]) for a in flat)
            try:
                _psych_state(d, moist_name, m, z, v)
            except (ValueError, TypeError) as error:
                text = str(error)
        index = i if len(shape) == 1 else tuple(int(k) for k in np.unravel_index(i, shape))
        messages.append((index, text))
    result["messages"] = messages
    return result
