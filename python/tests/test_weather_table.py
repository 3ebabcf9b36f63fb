"""kestrix.weather over a measured year given as a DataFrame: a trend log
of 5-minute readings runs as its hours averaged by hand."""

import numpy as np
import pytest

import kestrix

pandas = pytest.importorskip("pandas")


def five_minute_log():
    times = pandas.date_range("2019-07-01", periods=3 * 24 * 12, freq="5min")
    n = np.arange(len(times))
    return pandas.DataFrame({
        "Tout [°F]": 78 + 8 * np.sin(n / 40.0),
        "Wout [gr/lb]": 95 + 10 * np.cos(n / 55.0),
        "fan status": 1,
    }, index=times)


def test_a_five_minute_log_runs_as_its_hours_averaged_by_hand():
    log = five_minute_log()
    hourly = log[["Tout [°F]", "Wout [gr/lb]"]].resample("1h").mean()
    kw = dict(vsa=3000, elev=50, design_db=95)
    a = kestrix.weather(log, **kw)
    b = kestrix.weather(hourly, **kw)
    assert a["location"]["hours"] == 72
    assert a["location"]["span"] == "July 1 to July 3"
    assert a["location"]["format"] == "table"
    for key in ("summary", "design"):
        for name, value in a[key].items():
            if isinstance(value, float):
                assert value == pytest.approx(b[key][name], rel=1e-9, abs=1e-9), name


def test_a_time_column_and_relative_humidity_serve_as_well():
    frame = pandas.DataFrame({
        "time": ["2019-07-01T00:00", "2019-07-01T01:00", "2019-07-01T02:00"],
        "Tout [°C]": [28.0, 27.5, 27.0],
        "RHout [%]": [70.0, 72.0, 75.0],
    })
    year = kestrix.weather(frame, vsa=3000, elev=0, design_db=95)
    assert year["location"]["hours"] == 3


@pytest.mark.parametrize("frame, match", [
    (lambda: pandas.DataFrame({"Tout [°C]": [20.0]}), "time index"),
    (lambda: pandas.DataFrame({"RHout [%]": [50.0]},
                              index=pandas.DatetimeIndex(["2019-07-01"])), "Tout"),
])
def test_a_frame_without_its_columns_is_refused(frame, match):
    with pytest.raises(ValueError, match=match):
        kestrix.weather(frame(), vsa=3000, elev=0, design_db=95)


def test_a_table_needs_the_elevation():
    with pytest.raises(OSError, match="elevation"):
        kestrix.weather(five_minute_log(), vsa=3000, design_db=95)
