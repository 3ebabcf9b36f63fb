"""Refusals: ValueError naming the argument, FileNotFoundError and OSError
for files, TypeError for a value of the wrong kind."""

import math
import re

import numpy as np
import pytest

import kestrix
from conftest import run_cli, typed

FIELD_CASES = {
    # argument, CLI option value, what the field says
    "a volume that is not above zero": dict(vsa=-5),
    "an elevation out of range": dict(elev=30000),
    "an SI elevation out of range": dict(elev=7000, si=True),
    "a temperature below absolute zero": dict(tra=-500),
    "negative moisture": dict(wra=-1),
}


@pytest.mark.parametrize("kw", FIELD_CASES.values(), ids=FIELD_CASES.keys())
def test_a_value_a_field_refuses_names_the_argument_in_the_fields_words(kw):
    (name, value), = [(k, v) for k, v in kw.items() if k != "si"]
    args = [f"--{name}", typed(value)] + (["--si"] if kw.get("si") else [])
    said = run_cli("calc", *args, status=2).stderr.strip().removeprefix("kestrix-cli calc: ")
    for call in (kestrix.calc, kestrix.compare):
        with pytest.raises(ValueError) as raised:
            call(**kw)
        assert str(raised.value) == f"{name}: {said}"
    with pytest.raises(ValueError, match=f"^{name}: "):
        kestrix.sweep("toa", 40, 50, 5, **kw)
    with pytest.raises(ValueError, match=f"^{name}: "):
        kestrix.period(toa=[45, 50], **kw)


REFUSED = {
    "not finite": (kestrix.calc, dict(toa=math.nan), ValueError, "^toa: must be a finite"),
    "infinite volume": (kestrix.compare, dict(vra=math.inf), ValueError, "^vra: "),
    "a text for a number": (kestrix.calc, dict(woa="55"), TypeError, "^woa: expected a number"),
    "a flag that is no flag": (kestrix.calc, dict(si=1), TypeError, "^si: "),
    "a model the list does not hold": (kestrix.calc, dict(model="RW99-900"), ValueError,
                                       r"^model: no model named 'RW99-900' in the model list \(RW19"),
    "a model the catalogue does not hold": (kestrix.period, dict(toa=[50], model="X"), ValueError,
                                            r"^model: no model named 'X' in the catalogue \(RW10"),
    "a refused base case": (kestrix.compare, dict(vra=1e-300), ValueError, "^inputs: "),
    "an unknown pressure model": (kestrix.calc, dict(pressure="standard atmosphere"), ValueError,
                                  "^pressure: must be 'fit' or 'standard'"),
    "psych with an unknown pressure model": (kestrix.psych, dict(db=70, rh=50, pressure=None),
                                             ValueError, "^pressure: "),
    "an unknown hold": (kestrix.sweep, dict(vary="toa", start=40, end=50, step=5, hold="h"),
                        ValueError, "^hold: must be w, rh or dp, not 'h'"),
    "a hold beside no dry bulb": (kestrix.sweep, dict(vary="vsa", start=600, end=700, step=50,
                                                      hold="rh"),
                                  ValueError, r"^hold: applies only while a dry bulb"),
    "psych without moisture": (kestrix.psych, dict(db=70), ValueError, "^moisture: one of"),
    "psych with two moistures": (kestrix.psych, dict(db=70, wb=60, rh=50), ValueError,
                                 "^moisture: wb and rh"),
    "psych volume zero": (kestrix.psych, dict(db=70, wb=60, volume=0), ValueError, "^volume: "),
    "psych elevation": (kestrix.psych, dict(db=70, wb=60, elev=-2001), ValueError, "^elev: "),
    "psych NaN dry bulb": (kestrix.psych, dict(db=math.nan, wb=60), ValueError, "^db: "),
    "sweep of no input": (kestrix.sweep, dict(vary="rh", start=1, end=2, step=1), ValueError,
                          "^vary: unknown input 'rh'"),
    "sweep step zero": (kestrix.sweep, dict(vary="toa", start=40, end=50, step=0), ValueError,
                        "^step: the step must be greater than zero"),
    "sweep backwards": (kestrix.sweep, dict(vary="toa", start=50, end=40, step=1), ValueError,
                        r"^end: the end \(40\) is before the start"),
    "sweep too many points": (kestrix.sweep, dict(vary="toa", start=0, end=100, step=0.001),
                              ValueError, "^step: the range gives more than 10000"),
    "sweep model and all listed": (kestrix.sweep, dict(vary="toa", start=40, end=50, step=5,
                                                       model="RW19-100", all_listed=True),
                                   ValueError, "^all_listed: "),
    "period without a sequence": (kestrix.period, dict(toa=50), ValueError, "^rows: "),
    "period of unequal lengths": (kestrix.period, dict(toa=[50, 51], woa=[50]), ValueError,
                                  "^woa: 1 values where toa has 2"),
    "period of no rows": (kestrix.period, dict(toa=[]), ValueError, "^toa: no rows"),
    "period of a table": (kestrix.period, dict(toa=np.ones((2, 2))), ValueError, "^toa: .*2-d"),
    "period of words": (kestrix.period, dict(toa=["warm", "cold"]), TypeError,
                        "^toa: expected numbers, not texts"),
    "period of numbers as texts": (kestrix.period, dict(toa=["50", "52"]), TypeError,
                                   "^toa: expected numbers, not texts"),
    "period of complex numbers": (kestrix.period, dict(woa=np.array([50 + 1j])), TypeError,
                                  "^woa: expected numbers, not complex"),
    "period of dates": (kestrix.period, dict(hours=np.array(["2026-01-01"], dtype="M8[D]")),
                        TypeError, "^hours: expected numbers, not dates"),
    "period where no row computes": (kestrix.period, dict(toa=[math.nan, math.inf]), ValueError,
                                     r"^rows: .*\n  row 0: toa: no value\n  row 1: toa: \"Inf\" is not a finite number"),
    "period hours per row of another length": (kestrix.period, dict(toa=[50], hours=[1, 2]),
                                               ValueError, "^hours: 2 values"),
}


@pytest.mark.parametrize("call, kw, error, says", REFUSED.values(), ids=REFUSED.keys())
def test_refusals(call, kw, error, says):
    with pytest.raises(error, match=re.compile(says, re.S)):
        call(**kw)


def test_files(tmp_path):
    missing = tmp_path / "none.dta"
    for call in (kestrix.calc, kestrix.models, kestrix.compare):
        with pytest.raises(FileNotFoundError) as raised:
            call(catalogue=missing)
        assert raised.value.filename == str(missing)
    with pytest.raises(FileNotFoundError):
        kestrix.calc(project=tmp_path / "none.pjt")
    with pytest.raises(IsADirectoryError):
        kestrix.calc(catalogue=tmp_path)
    with pytest.raises(ValueError, match="^catalogue: the file name is empty"):
        kestrix.models("")

    # Files that are there but are no catalogue or project: OSError with
    # what kestrix-cli says of them.
    garbage = tmp_path / "garbage.dta"
    garbage.write_bytes(b"\x00\xff not a catalogue")
    said = run_cli("calc", "--catalogue", garbage, status=2).stderr.strip()
    with pytest.raises(OSError) as raised:
        kestrix.models(garbage)
    assert said.endswith(str(raised.value))
    not_a_project = tmp_path / "text.pjt"
    not_a_project.write_text("hello\n")
    said = run_cli("calc", not_a_project, status=2).stderr.strip()
    with pytest.raises(OSError) as raised:
        kestrix.calc(project=not_a_project)
    assert said.endswith(str(raised.value))
    with pytest.raises(OSError):
        kestrix.models("/dev/null")


def test_nothing_is_left_over_after_a_refusal():
    """A refused call leaves the next one as if it had not happened."""
    clean = kestrix.calc(toa=55)
    with pytest.raises(ValueError):
        kestrix.calc(toa=55, vsa=-1)
    assert kestrix.calc(toa=55) == clean
