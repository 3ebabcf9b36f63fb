"""pandas in, pandas out: Series paired by their labels, results framed with
the input's index (time zone and all) and the unit in every column name,
and a period's frame that pandas can sort, group, merge and write and read."""

import io

import numpy as np
import pandas as pd
import pytest

import kestrix
from conftest import EXAMPLES

WEEK = EXAMPLES / "period-humid-week.csv"


def test_series_are_paired_by_their_labels():
    db = pd.Series([70.0, 80.0], index=["a", "b"])
    rh = pd.Series([60.0, 50.0], index=["b", "a"])
    frame = kestrix.psych(db, rh=rh)
    assert list(frame.index) == ["a", "b"]
    assert frame.loc["a", "DPTempO [°F]"] == kestrix.psych(70, rh=50)["DPTempO"]
    assert frame.loc["b", "DPTempO [°F]"] == kestrix.psych(80, rh=60)["DPTempO"]


@pytest.mark.parametrize("other", [
    pd.Series([50.0, 60.0], index=["a", "c"]),
    pd.Series([50.0, 60.0, 70.0], index=["a", "b", "c"]),
    pd.Series([50.0, 60.0], index=["a", "a"]),
])
def test_series_whose_labels_differ_are_refused(other):
    db = pd.Series([70.0, 80.0], index=["a", "b"])
    with pytest.raises(ValueError, match="^db, rh: the Series have different indexes"):
        kestrix.psych(db, rh=other)


def test_a_frame_of_the_outputs_with_units_in_the_names():
    db = pd.Series([70.0, np.nan, 300.0], index=pd.Index([10, 20, 30], name="reading"))
    frame = kestrix.psych(db, rh=50)
    assert isinstance(frame, pd.DataFrame)
    assert frame.index.equals(db.index)
    assert list(frame.columns) == [
        "DBTempO [°F]", "WBTempO [°F]", "DPTempO [°F]", "RHO [%]", "HumidRatio1O [gr/lb]",
        "HumidRatio2O [lb/lb]", "EnthalpyO [BTU/lb]", "SpecVolO [cu.ft/lb]",
        "AirVolStandO [scfm]", "AirVolActO [cfm]"]
    # The states without a result: NaN, listed by label with their reasons.
    assert frame.iloc[1:].isna().all().all()
    assert list(frame.attrs["bad"]) == [20, 30]
    texts = frame.attrs["reason_texts"]
    assert [texts[int(r)] for r in frame.attrs["reasons"]] == [
        "db: must be a finite number", kestrix._kestrix.PSYCH_RANGE_MESSAGE]
    si = kestrix.psych(pd.Series([20.0]), rh=50, si=True)
    assert "EnthalpyDatum0CO [kJ/kg]" in si.columns and "DBTempO [°C]" in si.columns


def test_every_array_result_gives_the_frame():
    db = np.array([70.0, 80.0])
    states = kestrix.psych(db, rh=50)
    frame = states.to_frame()
    assert frame.equals(kestrix.psych(pd.Series(db), rh=50))
    # The dict itself makes a frame too: outputs as columns, unit texts repeated.
    assert pd.DataFrame(states)["WBTempO"].tolist() == states["WBTempO"].tolist()
    grid = kestrix.psych(np.array([[70.0, 80.0, 90.0]]).T, rh=[40, 60]).to_frame()
    assert grid.shape == (6, 10) and grid.index.nlevels == 2
    assert grid.loc[(2, 1), "RHO [%]"] == pytest.approx(60)


def test_masked_values_are_missing():
    db = np.ma.masked_array([70.0, 80.0, 90.0], mask=[False, True, False])
    got = kestrix.psych(db, rh=50)
    assert np.isnan(got["RHO"][1]) and not np.isnan(got["RHO"][[0, 2]]).any()
    assert got.bad.tolist() == [1]
    rh = np.ma.masked_invalid([50.0, np.inf])
    assert kestrix.psych(70, rh=rh).bad.tolist() == [1]


def test_a_time_zone_survives_psych_and_period():
    # The November change: 01:00 twice, an hour apart.
    index = pd.date_range("2026-11-01 00:00", periods=4, freq="h", tz="America/New_York")
    db = pd.Series([70.0, 71.0, 72.0, 73.0], index=index)
    states = kestrix.psych(db, rh=50)
    assert states.index.equals(index) and str(states.index.tz) == "America/New_York"
    rows = pd.DataFrame({"toa": [80.0, 81.0, 82.0, 83.0], "woa": [100.0, 105.0, 110.0, 115.0]},
                        index=index)
    frame = kestrix.period(rows).to_frame()
    assert frame.index.equals(index) and frame.index.name == "time"
    assert frame.index.is_unique
    # Written and read back, each row keeps its instant.
    text = io.StringIO()
    frame.to_csv(text)
    text.seek(0)
    again = kestrix.period(pd.read_csv(text)).to_frame()
    assert list(again.index) == list(index)


def test_a_timed_period_frame_works_with_pandas(tmp_path):
    result = kestrix.period(pd.read_csv(WEEK), vsa=1500, vra=1500)
    frame = result.to_frame()
    assert frame.index.name == "time" and "time" not in frame.columns
    # What an analyst does with it.
    flat = frame.reset_index()
    assert flat.columns[0] == "time" and list(flat["time"]) == list(frame.index)
    assert flat.sort_values("time")["line"].tolist() == frame["line"].tolist()
    assert len(frame.groupby("time")["Tsa [°F]"].mean()) == len(frame)
    merged = frame.merge(frame[["Tsa [°F]"]].rename(columns={"Tsa [°F]": "again"}), on="time")
    assert (merged["Tsa [°F]"] == merged["again"]).all()
    # to_csv with its index, read back: the same rows run again.
    path = tmp_path / "rows.csv"
    frame.to_csv(path)
    again = kestrix.period(pd.read_csv(path), vsa=1500, vra=1500)
    assert again.summary == result.summary
    # And the frame itself, as it is.
    assert kestrix.period(frame, vsa=1500, vra=1500).summary == result.summary
