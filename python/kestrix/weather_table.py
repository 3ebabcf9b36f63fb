"""A measured year given to ``kestrix.weather`` as a pandas DataFrame: its
time index (or a ``time`` column) and the outdoor columns named as the rows
CSV names them -- ``Tout`` and one of ``DPout``, ``RHout`` or ``Wout``, each
with its unit in brackets (``"Tout [°C]"``, ``"RHout [%]"``) -- written as the
table ``kestrix-cli weather --table`` reads, for the year's reader to take.
Readings finer than an hour are averaged to the hour there."""

import contextlib
import os
import tempfile
from typing import Any, Iterator

_QUANTITIES = ("Tout", "DPout", "RHout", "Wout")


def is_frame(value: Any) -> bool:
    """Whether value is a pandas DataFrame (without importing pandas)."""
    return type(value).__name__ == "DataFrame" and hasattr(value, "columns")


def _quantity(column: Any) -> str:
    return str(column).split("[", 1)[0].strip()


def table_text(frame: Any) -> str:
    """The frame as the table's CSV text: time (ISO, each row's start) and
    the outdoor columns; other columns are passed over."""
    import pandas

    if "time" in frame.columns:
        times = pandas.DatetimeIndex(pandas.to_datetime(frame["time"]))
    elif isinstance(frame.index, pandas.DatetimeIndex):
        times = frame.index
    else:
        raise ValueError("path: a DataFrame of measured hours needs a time index "
                         "(a DatetimeIndex) or a 'time' column")
    if times.tz is not None:
        times = times.tz_localize(None)
    columns = [c for c in frame.columns if _quantity(c) in _QUANTITIES]
    if not any(_quantity(c) == "Tout" for c in columns):
        raise ValueError("path: a DataFrame of measured hours needs a column 'Tout [°C]' "
                         "(or [°F]) and one of DPout, RHout or Wout with its unit")
    lines = [",".join(["time"] + [str(c) for c in columns])]
    values = [frame[c].to_numpy(dtype=float) for c in columns]
    stamps = times.strftime("%Y-%m-%dT%H:%M:%S")
    for i, stamp in enumerate(stamps):
        cells = [stamp]
        for v in values:
            x = v[i]
            cells.append("" if x != x else repr(float(x)))
        lines.append(",".join(cells))
    return "\n".join(lines) + "\n"


@contextlib.contextmanager
def as_path(path: Any) -> Iterator[Any]:
    """path itself, or for a DataFrame a table file written for the call
    (removed after it)."""
    if not is_frame(path):
        yield path
        return
    text = table_text(path)
    with tempfile.TemporaryDirectory(prefix="kestrix-weather-") as folder:
        table = os.path.join(folder, "DataFrame.csv")
        with open(table, "w", encoding="utf-8", newline="\n") as out:
            out.write(text)
        yield table
