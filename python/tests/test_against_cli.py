"""Every function gives what kestrix-cli's JSON gives for the same case."""

import csv
import json
import math
from pathlib import Path

import numpy as np
import pytest

import kestrix
from conftest import EXAMPLES, cli_args, cli_json, run_cli, typed

# ---- psych ------------------------------------------------------------------

PSYCH_CASES = {
    "wet bulb": dict(db=80, wb=65),
    "dew point at altitude": dict(db=95, dp=60, elev=5280),
    "relative humidity, other volume": dict(db=70, rh=50, volume=2500),
    "grains": dict(db=55, gr=60),
    "lb/lb": dict(db=75, w=0.0093),
    "SI wet bulb": dict(db=30, wb=20, si=True),
    "SI g/kg": dict(db=12.5, gr=8.1, si=True),
    "SI at altitude: metres": dict(db=20, rh=50, elev=300, si=True),
    "below freezing": dict(db=20, rh=80),
    "beyond saturation: the range message": dict(db=60, wb=70),
    "standard atmosphere at altitude": dict(db=80, rh=50, elev=8000, pressure="standard"),
    "fit named": dict(db=80, rh=50, elev=8000, pressure="fit"),
}


@pytest.mark.parametrize("kw", PSYCH_CASES.values(), ids=PSYCH_CASES.keys())
def test_psych_equals_the_cli(kw):
    args = ["psych"]
    for name, value in kw.items():
        args += (["--si"] if name == "si" else
                 [f"--{name}", value] if name == "pressure" else [f"--{name}", typed(value)])
    done = run_cli(*args, "--format", "json", status=None)
    expected = json.loads(done.stdout)
    # Exit 1 exactly when the component gave its range message.
    assert done.returncode == (1 if "error" in expected else 0)
    if "error" in expected:
        # The command exits 1 with its message; the module raises it.
        with pytest.raises(ValueError) as raised:
            kestrix.psych(**kw)
        assert str(raised.value) == expected["error"]
        return
    got = kestrix.psych(**kw)
    # With si, the enthalpy from 0 °C beside the component's.
    assert ("EnthalpyDatum0CO" in got) == bool(kw.get("si"))
    got.pop("EnthalpyDatum0CO", None)
    got.pop("EnthalpyDatum0CUnits", None)
    assert got == expected


# ---- calc -------------------------------------------------------------------

CALC_CASES = {
    "start-up": dict(),
    "every input": dict(toa=52.5, woa=55, tra=76, wra=68, vsa=1500, vra=1400, elev=0),
    "elevation changed: warning and second run": dict(elev=5000),
    "a model picked in the list": dict(vsa=1500, vra=1500, model="RW28-200"),
    "limits corrected the inputs": dict(toa=120, tra=40),
    "RH order corrected": dict(toa=20, woa=15, tra=30, wra=20),
    "too much air for the largest rotor": dict(vsa=100000, vra=100000),
    "SI": dict(toa=11, woa=8, tra=24, wra=9.5, vsa=1000, vra=1000, elev=300, si=True),
    "actual volumes": dict(toa=48, vsa=900, vra=800, acfm=True),
    "SI and actual volumes at altitude": dict(vsa=2000, elev=1500, si=True, acfm=True),
    "standard atmosphere at 8,000 ft": dict(elev=8000, pressure="standard"),
    "standard atmosphere, SI, actual volumes": dict(elev=2500, si=True, acfm=True,
                                                    pressure="standard"),
}


def in_si(mapping, si):
    """The CLI's inch-pound JSON values as the module gives them in SI."""
    return kestrix.frames.shown_mapping(mapping, si)


def check_calc(result, expected):
    assert result.case == in_si(expected["case"], expected["case"]["SIUnits"])
    assert result.models == expected["models"]
    assert result.selected == expected["selected"]
    assert result.messages == [m["text"] for m in expected["messages"]]
    assert result.message_boxes == [(m["title"], m["text"]) for m in expected["messages"]]
    assert result.refused is None


@pytest.mark.parametrize("kw", CALC_CASES.values(), ids=CALC_CASES.keys())
def test_calc_equals_the_cli(kw):
    check_calc(kestrix.calc(**kw), cli_json("calc", *cli_args(**kw)))


def test_calc_of_a_project_and_another_catalogue(tmp_path):
    project = tmp_path / "site.pjt"
    run_cli("calc", "--si", "--toa", "12", "--vsa", "1800", "--save", project)
    catalogue = tmp_path / "three.dta"
    catalogue.write_text('100,"A-1",1.5\n200,"B-2",3.0\n100,"C-3",6.0\n')
    for kw in (dict(project=project), dict(project=project, woa=7.5),
               dict(catalogue=catalogue, vsa=1200, vra=1200)):
        check_calc(kestrix.calc(**kw), cli_json("calc", *cli_args(**kw)))
    assert kestrix.models(catalogue) == [("A-1", 100, 1.5), ("B-2", 200, 3.0), ("C-3", 100, 6.0)]


def test_a_refused_run_is_a_result_with_the_reason():
    result = kestrix.calc(vra=1e-300)
    failed = run_cli("calc", "--vra", "1e-300", status=1)
    assert result.refused
    assert result.refused in failed.stderr
    assert result.messages[-1] == result.refused
    # The case is left as the window leaves it: the start-up results.
    assert result.case["Tsa"] == kestrix.calc().case["Tsa"]


def test_models_are_the_catalogue():
    every = cli_json("compare", "--all")["models"]
    assert kestrix.models() == [(r["ModelName"], r["Depth"], r["Area"]) for r in every]


# ---- compare and sweep ------------------------------------------------------

COMPARE_CASES = {
    "the listed models": dict(),
    "every catalogue model": dict(all=True, vsa=2500, vra=2400),
    "SI at altitude, corrected inputs": dict(si=True, toa=45, tra=20, elev=900),
}


@pytest.mark.parametrize("kw", COMPARE_CASES.values(), ids=COMPARE_CASES.keys())
def test_compare_equals_the_cli(kw):
    extra = ["--all"] if kw.get("all") else []
    expected = cli_json("compare", *cli_args(**kw), *extra)["models"]
    assert kestrix.compare(**kw) == [in_si(r, kw.get("si", False)) for r in expected]


SWEEP_CASES = {
    "off-coil dry bulb for the model in use": dict(vary="toa", start=40, end=60, step=2.5),
    "a picked model": dict(vary="woa", start=40, end=70, step=5, model="RW22-200"),
    "every listed model over the supply volume, SI": dict(
        vary="vsa", start=900, end=1300, step=100, all_listed=True, si=True),
    "elevation, a fractional step": dict(vary="elev", start=0, end=1, step=0.1),
    "off-coil dry bulb at the case's relative humidity": dict(vary="toa", start=40, end=60,
                                                              step=5, hold="rh"),
    "return dry bulb at its dew point, SI": dict(vary="tra", start=20, end=30, step=2.5,
                                                 hold="dp", si=True),
}


@pytest.mark.parametrize("kw", SWEEP_CASES.values(), ids=SWEEP_CASES.keys())
def test_sweep_equals_the_cli(kw):
    rng = f"{kw['vary']}={kw['start']}:{kw['end']}:{kw['step']}"
    extra = ["--all-listed"] if kw.get("all_listed") else []
    extra += ["--hold", kw["hold"]] if kw.get("hold") else []
    expected = cli_json("sweep", *cli_args(**kw), "--vary", rng, *extra)
    assert expected["vary"] == kw["vary"]
    assert kestrix.sweep(**kw) == [in_si(p, kw.get("si", False)) for p in expected["points"]]


# ---- period -----------------------------------------------------------------


def read_columns(path):
    with open(path, newline="", encoding="utf-8") as f:
        rows = list(csv.DictReader(f))
    return {name: [r[name] for r in rows] for name in rows[0]}


def period_kwargs(columns):
    kw = {}
    for name, values in columns.items():
        if name == "time":
            kw["time"] = values
        else:
            kw[name] = np.array([float(v) if v.strip() else math.nan for v in values])
    return kw


def rows_csv_as_arrays(path):
    columns = read_columns(path)
    out = {}
    for header, values in columns.items():
        name = header.split(" [")[0]  # the inputs carry their unit: "Toa [°F]"
        if name in ("time", "warnings"):
            out[name] = values
        else:
            out[name] = np.array([float(v) for v in values])
    return out


PERIOD_CASES = {
    "a humid week, hourly": ("period-humid-week.csv", dict()),
    "bins with hours, a model and the volumes typed": (
        "period-bins.csv", dict(vsa=1800, vra=1700, model="RW28-100")),
    "SI, a missing value and a volume the field refuses": ("si-rows.csv", dict(si=True)),
}


@pytest.mark.parametrize("name, kw", PERIOD_CASES.values(), ids=PERIOD_CASES.keys())
def test_period_equals_the_cli(tmp_path, name, kw):
    source = EXAMPLES / name
    if not source.exists():
        source = tmp_path / name
        source.write_text("toa,woa,vsa\n12,8,1000\n14,,1100\n13.5,9.1,-5\n16,9.5,1200\n")
    rows_out = tmp_path / "rows.csv"
    expected = cli_json("period", source, *cli_args(**kw), "--rows", rows_out)
    result = kestrix.period(**kw, **period_kwargs(read_columns(source)))
    assert result.model == expected["model"]
    assert result.summary == (kestrix.frames.si_summary(expected["summary"]) if kw.get("si")
                              else expected["summary"])
    # The CLI counts file lines (the header is line 1); the module counts rows.
    assert [(s["line"] + 2, s["reason"]) for s in result.skipped] == \
        [(s["line"], s["reason"]) for s in expected["skipped"]]
    # The CLI's rows are in the units in force, as the module's.
    want = rows_csv_as_arrays(rows_out)
    assert list(result.rows) == list(want)
    for column, values in want.items():
        if column == "line":
            np.testing.assert_array_equal(result.rows["line"] + 2, values)
        elif column in ("time", "warnings"):
            assert list(result.rows[column]) == values
        elif kw.get("si"):
            np.testing.assert_allclose(result.rows[column], values, rtol=1e-12, atol=1e-12,
                                       err_msg=column)
        else:
            np.testing.assert_array_equal(result.rows[column], values, err_msg=column)
