"""Data frames: a period given as a DataFrame runs the rows a period file
with the same table runs; results as DataFrames carry the CSV exports'
columns and read back; without pandas, a clear ImportError."""

import io
import sys

import numpy as np
import pandas as pd
import pytest

import kestrix
from conftest import EXAMPLES, cli_json, run_cli

WEEK = EXAMPLES / "period-humid-week.csv"
WEATHER = EXAMPLES.parents[1] / "tests" / "analysis" / "weather" / "july-3days.epw"


def cli_period(path, *args):
    """kestrix-cli period of a file: its JSON and its rows CSV as a frame."""
    rows = path.parent / (path.stem + "-rows.csv")
    summary = cli_json("period", path, "--rows", rows, *args)
    return summary, pd.read_csv(rows, keep_default_na=False, na_values=[""],
                                float_precision="round_trip")


def assert_same_rows(frame, exported):
    """A to_frame() against the rows CSV the CLI wrote: the same columns and
    values; line is the row's index there and the file's line number here.
    Times that are dates are the frame's index, and only that."""
    if frame.index.name == "time":
        assert "time" not in frame.columns
        times = frame.index
        frame = frame.reset_index(drop=True)
        frame.insert(1, "time", [t.isoformat() for t in times])
        exported = exported.assign(time=[pd.Timestamp(t).isoformat() for t in exported["time"]])
    assert list(frame.columns) == list(exported.columns)
    assert (frame["line"].to_numpy() + 2 == exported["line"].to_numpy()).all()
    for column in frame.columns:
        if column in ("line", "time", "warnings"):
            continue
        assert np.array_equal(frame[column].to_numpy(dtype=float),
                              exported[column].to_numpy(dtype=float), equal_nan=True), column
    assert frame["warnings"].fillna("").tolist() == exported["warnings"].fillna("").tolist()
    assert frame["time"].tolist() == exported["time"].fillna("").astype(str).tolist()


def same_period(a, b):
    assert a.model == b.model
    assert a.summary == b.summary
    assert a.skipped == b.skipped
    for key in a.rows:
        if key == "time" and a.rows[key].tolist() != b.rows[key].tolist():
            # The same times, written by to_csv in its own form.
            assert list(pd.to_datetime(a.rows[key])) == list(pd.to_datetime(b.rows[key]))
            continue
        assert np.array_equal(a.rows[key], b.rows[key]) or a.rows[key].tolist() == \
            b.rows[key].tolist(), key


# A table with each kind of header a period file may have: units declared in
# the other system, in the units in force, none; a missing value; a row the
# fields refuse; time; hours; and an exported file's result column.
TABLES = {
    "the example week": WEEK.read_text(encoding="utf-8"),
    "declared units": ("time,Toa [°C],woa [g/kg],TRA [F],wra,hours [h],Elev [m],vra [acfm],"
                       "Tsa\n"
                       "2026-01-01T00:00,10,7.5,75,65,1,300,1600,1\n"
                       "2026-01-01T01:00,12.5,8,76.5,66,2,300,1700,1\n"
                       "2026-01-01T03:00,11,,74,64,1,300,1600,1\n"
                       "2026-01-01T04:00,11,8,74,64,0.5,300,1500,\n"),
    "free-text times and a refused row": ("time,hours,toa,woa,tra,wra\n"
                                          '"bin 1",122,51.5,53.0,77.5,78.0\n'
                                          '"bin 2",356,52.0,54.0,77.0,76.0\n'
                                          '"bin 3",10,52.0,54.0,77.0,-5\n'),
}


@pytest.mark.parametrize("name", TABLES)
@pytest.mark.parametrize("si", [False, True])
def test_a_data_frame_runs_what_the_file_runs(tmp_path, name, si):
    path = tmp_path / "rows.csv"
    path.write_text(TABLES[name], encoding="utf-8")
    kw = dict(vsa=1500, vra=1500) if not si else dict(vsa=2500, vra=2500)
    summary, exported = cli_period(path, *(["--si"] if si else []), "--vsa",
                                   str(kw["vsa"]), "--vra", str(kw["vra"]))
    frame = pd.read_csv(path)
    result = kestrix.period(frame, si=si, **kw)
    assert result.model == summary["model"]
    assert result.summary == (kestrix.frames.si_summary(summary["summary"]) if si
                              else summary["summary"])
    assert len(result.skipped) == len(summary["skipped"])
    # The CLI's rows follow --si as the frame does.
    assert_same_rows(result.to_frame(), exported)


def test_rows_read_back_through_the_csv_export(tmp_path):
    first = kestrix.period(pd.read_csv(WEEK), vsa=1500, vra=1500)
    frame = first.to_frame()
    # The frame itself, its CSV, and that CSV read by the CLI run the same rows.
    again = kestrix.period(frame, vsa=1500, vra=1500)
    same_period(first, again)
    # Written with its time index, as to_csv writes a frame by default.
    csv = tmp_path / "again.csv"
    frame.to_csv(csv)
    same_period(first, kestrix.period(pd.read_csv(csv), vsa=1500, vra=1500))
    summary, exported = cli_period(csv, "--vsa", "1500", "--vra", "1500")
    assert summary["summary"] == first.summary
    assert_same_rows(frame, exported)


def test_times_index_the_frame_when_they_are_dates():
    week = kestrix.period(pd.read_csv(WEEK)).to_frame()
    assert isinstance(week.index, pd.DatetimeIndex)
    assert week.index[1] == pd.Timestamp("2026-07-06T01:00")
    bins = kestrix.period(pd.read_csv(EXAMPLES / "period-bins.csv")).to_frame()
    assert not isinstance(bins.index, pd.DatetimeIndex)
    # A frame indexed by time and without a time column gives its times.
    table = pd.read_csv(WEEK, parse_dates=["time"]).set_index("time")
    result = kestrix.period(table)
    assert result.rows["time"][0] == "2026-07-06T00:00:00"
    assert isinstance(result.to_frame().index, pd.DatetimeIndex)


def test_a_frame_and_numpy_columns_run_alike():
    table = pd.read_csv(WEEK)
    arrays = {name: table[name].to_numpy() for name in ("toa", "woa", "tra", "wra")}
    same_period(kestrix.period(table), kestrix.period(**arrays, time=table["time"]))


@pytest.mark.parametrize("columns,kw,message", [
    (["toa", "humidity"], {}, "^humidity: unknown column"),
    (["toa [K]", "woa"], {}, r'the column "toa \[K\]" names an unknown unit "K"'),
    (["toa", "TOA [°F]"], {}, "the column toa appears twice"),
    (["toa", "woa"], dict(woa=[50]), "^woa: given both as a column of the frame"),
    (["toa", "hours"], dict(hours=2), "^hours: given both as a column of the frame"),
    (["toa", "hours [min]"], {}, "unknown unit 'min'"),
    (["line", "Tsa"], {}, "^frame: no column names an input"),
])
def test_frames_it_cannot_read_are_named(columns, kw, message):
    frame = pd.DataFrame([[50.0] * len(columns)], columns=columns)
    with pytest.raises(ValueError, match=message):
        kestrix.period(frame, **kw)


def test_comparison_and_sweep_frames_are_the_csv_exports():
    case = dict(toa=45, woa=50, vsa=1500, vra=1500)
    exported = pd.read_csv(io.StringIO(run_cli("compare", "--toa", "45", "--woa", "50", "--vsa",
                                               "1500", "--vra", "1500", "--format",
                                               "csv").stdout), float_precision="round_trip")
    exported["messages"] = exported["messages"].fillna("")
    pd.testing.assert_frame_equal(kestrix.compare(**case).to_frame(), exported,
                                  check_dtype=False)
    for vary, args in (("toa", ["--vary", "toa=40:50:2", "--hold", "rh"]),
                       ("vsa", ["--vary", "vsa=1000:2000:500", "--all-listed"])):
        exported = pd.read_csv(io.StringIO(run_cli(
            "sweep", "--toa", "45", "--woa", "50", *args, "--format", "csv").stdout),
            float_precision="round_trip")
        points = kestrix.sweep(vary, *map(float, args[1].split("=")[1].split(":")), toa=45,
                               woa=50, hold="rh" if vary == "toa" else "w",
                               all_listed=vary == "vsa")
        frame = points.to_frame()
        assert frame.columns[0] == {"toa": "toa [°F]", "vsa": "vsa [scfm]"}[vary]
        exported["messages"] = exported["messages"].fillna("")
        pd.testing.assert_frame_equal(frame, exported, check_dtype=False)


@pytest.mark.parametrize("vary, rng, flags, first", [
    ("tra", "20:30:5", dict(si=True), ["tra [°C]", "wra [g/kg]"]),
    ("vsa", "1699:3398:1699", dict(si=True, acfm=True), ["vsa [acmh]"]),
    ("elev", "0:500:250", dict(si=True), ["elev [m]"]),
])
def test_a_sweep_frame_in_si_is_the_csv_in_si(vary, rng, flags, first):
    """Points run in SI give an SI frame with the units named, as the CLI's
    --si CSV names and holds them."""
    cli_flags = [f"--{name}" for name in flags] + (["--hold", "rh"] if vary == "tra" else [])
    exported = pd.read_csv(io.StringIO(run_cli(
        "sweep", *cli_flags, "--vary", f"{vary}={rng}", "--format", "csv").stdout),
        float_precision="round_trip")
    exported["messages"] = exported["messages"].fillna("")
    points = kestrix.sweep(vary, *map(float, rng.split(":")), hold="rh" if vary == "tra" else "w",
                           **flags)
    frame = points.to_frame()
    # The CLI's CSV follows --si: the same columns, units and values.
    assert list(frame.columns[:len(first)]) == first
    assert list(exported.columns) == list(frame.columns)
    assert "Tsa [°C]" in frame.columns and "Area [m²]" in frame.columns
    assert frame[first[0]].tolist() == [p["value"] for p in points]
    pd.testing.assert_frame_equal(frame, exported, check_dtype=False, rtol=1e-12)


def test_weather_records_become_frames_whatever_their_keys():
    year = kestrix.weather(WEATHER, vsa=1500, design_db=96.62)
    months = year.to_frame()
    assert len(months) == 12
    assert list(months.columns) == list(year["months"][0])
    assert months["moisture_lb"].sum() == pytest.approx(year["summary"]["moisture_lb"])
    assert year["months"].to_frame().equals(months)
    with pytest.raises(KeyError, match="'months'"):
        year.to_frame("nothing")
    # Records of any shape: nested members and ISO times as the index.
    records = kestrix.frames.Records([{"time": "2026-07-06T01:00", "a": {"b": 1}},
                                      {"time": "2026-07-06T02:00", "a": {"b": 2}}])
    frame = records.to_frame()
    assert list(frame.columns) == ["a.b"]
    assert isinstance(frame.index, pd.DatetimeIndex)


def test_without_pandas_the_error_names_the_package(monkeypatch):
    result = kestrix.period(toa=[50, 51], woa=[50, 50])
    monkeypatch.setitem(sys.modules, "pandas", None)
    for make in (result.to_frame, kestrix.compare().to_frame):
        with pytest.raises(ImportError, match="python3-pandas"):
            make()
