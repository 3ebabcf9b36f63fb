"""The help page's array and data-frame examples run with the real
matplotlib (Agg) and pandas (python3-matplotlib and python3-pandas, which the
test command installs), and compute what the module computes."""

import html
import re
import runpy
import sys
from pathlib import Path

import numpy as np
import pytest

import kestrix
from conftest import EXAMPLES

PAGE = Path(__file__).resolve().parents[2] / "resources" / "help" / "Vardane" / "python.html"


def script(name):
    found = re.search(rf'<pre class="script" id="{name}">(.*?)</pre>',
                      PAGE.read_text(encoding="utf-8"), re.S)
    assert found, name
    return html.unescape(found.group(1))


def run(name, tmp_path, monkeypatch, *argv):
    path = tmp_path / f"{name}.py"
    path.write_text(script(name), encoding="utf-8")
    monkeypatch.chdir(tmp_path)
    monkeypatch.setattr(sys, "argv", [str(path), *map(str, argv)])
    return runpy.run_path(str(path), run_name="__main__")


def test_the_grid_example_draws_the_states_psych_gives(tmp_path, monkeypatch, capsys):
    done = run("grid", tmp_path, monkeypatch)
    png = (tmp_path / "psychrometric-grid.png").read_bytes()
    assert png.startswith(b"\x89PNG") and len(png) > 20000
    curves, lines = done["curves"], done["lines"]
    assert curves["HumidRatio1O"].shape == (10, 81)
    for i, j in [(0, 0), (4, 40), (9, 80)]:
        state = kestrix.psych(float(done["db"][j]), rh=float(done["rh"][i, 0]))
        assert curves["HumidRatio1O"][i, j] == state["HumidRatio1O"]
    # The saturation curve bounds the wet bulb lines: each line meets it
    # where the dry bulb equals the wet bulb.
    saturated = curves["HumidRatio1O"][-1]
    for row, wet_bulb in zip(lines["HumidRatio1O"], done["wb"][:, 0]):
        at = int(np.flatnonzero(done["db"] == wet_bulb)[0])
        assert row[at] == pytest.approx(saturated[at], rel=1e-6)
        assert np.isnan(row[:at]).all()
    assert f"{lines.bad.size} outside the chart" in capsys.readouterr().out


def test_the_trend_log_example_sums_the_period_by_day(tmp_path, monkeypatch, capsys):
    import pandas as pd

    done = run("trend-log", tmp_path, monkeypatch, EXAMPLES / "trend-log.csv")
    hours, daily = done["hours"], done["daily"]
    assert hours.summary["rows"] == 96 and hours.summary["skipped_rows"] == 0
    assert list(daily.index) == list(pd.date_range("2026-07-06", periods=4, freq="D"))
    assert daily["moisture removed (lb)"].sum() == pytest.approx(hours.summary["moisture_lb"])
    # The frame's moisture column is what psych gives for the hour's means.
    hourly = done["hourly"]
    first = kestrix.psych(hourly.iloc[0]["Off-coil DB (°F)"], rh=hourly.iloc[0]["Off-coil RH (%)"])
    assert done["rows"].iloc[0]["woa [gr/lb]"] == first["HumidRatio1O"]
    out = capsys.readouterr().out
    assert out.startswith(f"rotor {hours.model} over 96 hours\n")
    assert "moisture removed (lb)" in out


@pytest.mark.parametrize("name", ["grid", "trend-log"])
def test_the_scripts_are_text_the_help_viewer_shows_whole(name):
    """A "<" of the code written as it is would start a tag and cut the
    script short in the viewer."""
    raw = re.search(rf'<pre class="script" id="{name}">(.*?)</pre>',
                    PAGE.read_text(encoding="utf-8"), re.S).group(1)
    assert "<" not in raw and ">" not in raw
