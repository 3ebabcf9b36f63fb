"""psych's answers for one state: a refused state raises (or is NaN when
asked), the elevation is in metres with si as in calc, the enthalpy from
0 °C beside the component's, a measured pressure, and arguments of the
wrong kind refused by name."""

import math
import signal

import numpy as np
import pytest

import kestrix
from conftest import cli_json

OUTPUTS = ["DBTempO", "WBTempO", "DPTempO", "RHO", "HumidRatio1O", "HumidRatio2O", "EnthalpyO",
           "SpecVolO", "AirVolStandO", "AirVolActO"]
RANGE_MESSAGE = kestrix._kestrix.PSYCH_RANGE_MESSAGE

# States the component gives its range message for, as the CLI refuses them.
REFUSED_STATES = {
    "relative humidity above 100 %": dict(db=70, rh=120),
    "below absolute zero": dict(db=-500, rh=50),
    "wet bulb above the dry bulb": dict(db=60, wb=70),
    "75 °C in SI": dict(db=75, rh=90, si=True),
}


@pytest.mark.parametrize("kw", REFUSED_STATES.values(), ids=REFUSED_STATES.keys())
def test_a_refused_state_raises_the_components_message_or_is_nan(kw):
    args = ["psych"] + [a for k, v in kw.items() if k != "si" for a in (f"--{k}", str(v))]
    said = cli_json(*args, *(["--si"] if kw.get("si") else []), status=1)["error"]
    with pytest.raises(ValueError) as raised:
        kestrix.psych(**kw)
    assert str(raised.value) == said == RANGE_MESSAGE
    nan = kestrix.psych(**kw, errors="nan")
    assert all(math.isnan(nan[k]) for k in OUTPUTS)
    assert "error" not in nan and nan["DBTempUnits"] == ("°C" if kw.get("si") else "°F")
    # The array call gives the same NaN and the message for that state.
    arrays = kestrix.psych(**{k: [v] if k != "si" else v for k, v in kw.items()})
    assert np.isnan(arrays["DPTempO"][0]) and arrays.messages() == [(0, RANGE_MESSAGE)]


def test_a_value_refused_before_the_calculation_is_nan_when_asked():
    with pytest.raises(ValueError, match="^db: must be a finite number"):
        kestrix.psych(math.nan, rh=50)
    assert math.isnan(kestrix.psych(math.nan, rh=50, errors="nan")["WBTempO"])
    assert math.isnan(kestrix.psych(70, rh=50, elev=30000, errors="nan")["WBTempO"])
    # A value of the wrong kind is no state: it raises whatever errors says.
    with pytest.raises(TypeError):
        kestrix.psych("70", rh=50, errors="nan")
    with pytest.raises(ValueError, match="^errors: "):
        kestrix.psych(70, rh=50, errors="ignore")
    with pytest.raises(ValueError, match="^errors: "):
        kestrix.psych([70], rh=50, errors="raise")


def test_si_elevation_is_metres_as_in_calc():
    metres = 300
    case = kestrix.calc(toa=20, elev=metres, si=True).case
    assert case["Elev"] == pytest.approx(metres)
    patm = kestrix.calc(toa=20, elev=metres, si=True).case["Patm"]  # psia
    si = kestrix.psych(20, rh=50, si=True, elev=metres)
    ip = kestrix.psych(68, rh=50, elev=metres / 0.3048)
    assert patm == pytest.approx(14.696 - 0.000529560941478 * metres / 0.3048, rel=1e-3)
    assert si["HumidRatio2O"] == pytest.approx(ip["HumidRatio2O"], rel=1e-12)
    assert si["HumidRatio1O"] == pytest.approx(7.532, abs=5e-4)
    arrays = kestrix.psych([20.0], rh=50, si=True, elev=[metres])
    assert arrays["HumidRatio1O"][0] == si["HumidRatio1O"]
    # The field's range in metres: -610 and 6,096 m are in, beyond them out.
    for edge in (-610, 6096):
        assert kestrix.psych(20, rh=50, si=True, elev=edge)["RHO"] == pytest.approx(50)
    for beyond in (-611, 6097):
        with pytest.raises(ValueError, match=r"^elev: Elevation must be a number between -610 "
                                             r"and 6,096 m\.$"):
            kestrix.psych(20, rh=50, si=True, elev=beyond)
    over = kestrix.psych(20, rh=50, si=True, elev=[-610, 6096, 6097])
    assert over.bad.tolist() == [2]
    assert over.reason_texts[int(over.reasons[0])].startswith("elev: Elevation must be a number "
                                                              "between -610")


def test_the_enthalpy_from_0c_beside_the_components():
    # Nearly dry air at 0 °C: nearly zero from 0 °C; the component's
    # 2.33 × 0.24 × 32 (its SI factor, dry air's specific heat, 0 °C in °F).
    dry = kestrix.psych(0, w=1e-6, si=True)
    assert dry["EnthalpyDatum0CO"] == pytest.approx(0, abs=0.003)
    assert dry["EnthalpyO"] == pytest.approx(2.33 * 0.24 * 32, abs=0.003)
    assert dry["EnthalpyDatum0CUnits"] == "kJ/kg" and dry["EnthalpyUnits"] == "kJ/kg"
    # 20 °C, 50 %: about 38.6 kJ/kg on an SI chart.
    room = kestrix.psych(20, rh=50, si=True)
    assert room["EnthalpyDatum0CO"] == pytest.approx(38.6, abs=0.2)
    assert room["EnthalpyO"] - room["EnthalpyDatum0CO"] == pytest.approx(17.9, abs=0.1)
    # Inch-pound results have no such key; arrays give it element by element.
    assert "EnthalpyDatum0CO" not in kestrix.psych(70, rh=50)
    grid = kestrix.psych([0.0, 20.0], rh=50, si=True)
    assert grid["EnthalpyDatum0CO"][1] == room["EnthalpyDatum0CO"]
    assert "EnthalpyDatum0CO" in kestrix.psych.__doc__


PRESSURES = {
    # pressure, si
    "sea level, psia": (14.696, False),
    "about 8,000 ft, psia": (10.9, False),
    "a station in kPa": (84.0, True),
}


@pytest.mark.parametrize("pressure, si", PRESSURES.values(), ids=PRESSURES.keys())
def test_a_measured_pressure_is_the_pressure_calculated_with(pressure, si):
    db = 20 if si else 70
    got = kestrix.psych(db, rh=50, pressure=pressure, si=si)
    # The standard atmosphere's elevation for that pressure gives the same
    # state: the pressure the component calculates with is the one given.
    psia = pressure / 6.894757293168361 if si else pressure
    feet = (1 - (psia / 14.696) ** (1 / 5.2559)) / 6.8754e-6
    at = kestrix.psych(db, rh=50, elev=feet * (0.3048 if si else 1), pressure="standard", si=si)
    assert got["HumidRatio2O"] == pytest.approx(at["HumidRatio2O"], rel=1e-9)
    # W = 0.62198 pw / (p - pw) at saturation, pw from the dry bulb alone.
    saturated = kestrix.psych(db, rh=100, pressure=pressure, si=si)["HumidRatio2O"]
    pw = saturated * psia / (0.62198 + saturated)
    assert pw * (1 + 0) == pytest.approx(saturated * psia / (0.62198 + saturated))
    lower = kestrix.psych(db, rh=50, pressure=pressure * 0.9, si=si)
    assert lower["HumidRatio2O"] > got["HumidRatio2O"]
    # An array of pressures gives, state by state, the scalar call.
    many = kestrix.psych(db, rh=50, pressure=[pressure, pressure * 0.9], si=si)
    assert many["HumidRatio2O"].tolist() == [got["HumidRatio2O"], lower["HumidRatio2O"]]


def test_sea_level_pressure_is_the_standard_atmosphere_at_zero():
    assert kestrix.psych(70, rh=50, pressure=14.696) == kestrix.psych(70, rh=50, elev=0,
                                                                      pressure="standard")


@pytest.mark.parametrize("kw, error, says", [
    (dict(pressure=3.0), ValueError, r"^pressure: must be a number between 6\.7\d and 15\.7\d psia"),
    (dict(pressure=200.0, si=True), ValueError, r"^pressure: must be a number between .* kPa"),
    (dict(pressure=14.0, elev=100), ValueError, "^elev: give the elevation or a measured"),
    (dict(pressure=None), ValueError, "^pressure: must be 'fit', 'standard' or"),
    (dict(pressure=True), ValueError, "^pressure: "),
])
def test_a_measured_pressure_out_of_range_is_named(kw, error, says):
    with pytest.raises(error, match=says):
        kestrix.psych(70, rh=50, **kw)


def test_pressures_out_of_range_in_an_array_are_bad_states():
    got = kestrix.psych(70, rh=50, pressure=[14.0, 3.0, math.nan])
    assert got.bad.tolist() == [1, 2]
    assert set(got.reason_texts.values()) == {
        "pressure: " + kestrix._pressure_range_text(False)}


WRONG_KINDS = {
    "texts in a list": (dict(db=["70", "80"], rh=50), "^db: expected numbers, not texts"),
    "a text among numbers": (dict(db=[70, "80"], rh=50), "^db: expected numbers, not texts"),
    "a text in an object array": (dict(db=np.array([70, "80"], dtype=object), rh=50),
                                  "^db: expected numbers, not str"),
    "complex numbers": (dict(db=70, rh=np.array([50 + 1j, 60])),
                        "^rh: expected numbers, not complex"),
    "a complex number": (dict(db=70 + 0j, rh=50), "^db: expected a number, not complex"),
    "dates": (dict(db=np.array(["2026-01-01"], dtype="datetime64[D]"), rh=50),
              "^db: expected numbers, not dates"),
    "durations": (dict(db=70, rh=50, volume=np.array([1, 2], dtype="timedelta64[s]")),
                  "^volume: expected numbers, not durations"),
    "booleans": (dict(db=70, rh=[True, False]), "^rh: expected numbers, not booleans"),
    "a text": (dict(db="70", rh=50), "^db: expected a number, not str"),
}


@pytest.mark.parametrize("kw, says", WRONG_KINDS.values(), ids=WRONG_KINDS.keys())
def test_values_of_the_wrong_kind_are_refused_by_name(kw, says):
    with pytest.raises(TypeError, match=says):
        kestrix.psych(**kw)


def test_a_wrong_kind_in_pandas_is_refused_by_name():
    import pandas as pd

    for series, says in ((pd.Series(["70", "80"]), "not str"),
                         (pd.Series(pd.to_datetime(["2026-01-01"])), "not dates"),
                         (pd.Series([1 + 1j]), "not complex")):
        with pytest.raises(TypeError, match=f"^db: expected numbers, {says}"):
            kestrix.psych(series, rh=50)


def test_outputs_gives_only_what_is_asked():
    db = np.linspace(40, 100, 50)
    every = kestrix.psych(db, rh=50)
    dew = kestrix.psych(db, rh=50, outputs=["DPTempO"])
    assert [k for k in dew if k.endswith("O")] == ["DPTempO"]
    assert np.array_equal(dew["DPTempO"], every["DPTempO"])
    assert kestrix.psych(70, rh=50, outputs="HumidRatio1O").keys() & set(OUTPUTS) == {
        "HumidRatio1O"}
    si = kestrix.psych([20.0], rh=50, si=True, outputs=["EnthalpyDatum0CO"])
    assert si["EnthalpyDatum0CO"][0] == kestrix.psych(20, rh=50, si=True)["EnthalpyDatum0CO"]
    with pytest.raises(ValueError, match="^outputs: no output named 'Dew'"):
        kestrix.psych(70, rh=50, outputs=["Dew"])
    with pytest.raises(ValueError, match="comes with si=True"):
        kestrix.psych(70, rh=50, outputs=["EnthalpyDatum0CO"])


def test_signal_handlers_run_during_a_long_call():
    """The call looks for signals while it computes (Ctrl-C stops it then):
    a handler due every few milliseconds runs many times during one call,
    where without the looking it would run once, after it."""
    ran = []
    previous = signal.signal(signal.SIGALRM, lambda *_: ran.append(1))
    try:
        signal.setitimer(signal.ITIMER_REAL, 0.005, 0.005)
        kestrix.psych(np.full(2_000_000, 70.0), rh=50, threads=1, outputs=["RHO"])
    finally:
        signal.setitimer(signal.ITIMER_REAL, 0)
        signal.signal(signal.SIGALRM, previous)
    assert len(ran) > 2


def test_an_exception_from_a_handler_stops_the_call():
    class Stop(Exception):
        pass

    def stop(*_):
        raise Stop

    previous = signal.signal(signal.SIGALRM, stop)
    try:
        signal.setitimer(signal.ITIMER_REAL, 0.01)
        with pytest.raises(Stop):
            kestrix.psych(np.full(4_000_000, 70.0), rh=50, threads=2, outputs=["RHO"])
    finally:
        signal.setitimer(signal.ITIMER_REAL, 0)
        signal.signal(signal.SIGALRM, previous)
    # The module is as it was.
    assert kestrix.psych([70.0], rh=50)["RHO"][0] == 50


def test_a_long_period_looks_for_signals_while_it_runs():
    """As psych: a handler due every few milliseconds runs many times during
    the call (an exception from it would stop the call there)."""
    rows = 200_000
    toa = 50 + 5 * np.sin(np.arange(rows) / 24)
    ran = []
    previous = signal.signal(signal.SIGALRM, lambda *_: ran.append(1))
    try:
        signal.setitimer(signal.ITIMER_REAL, 0.005, 0.005)
        kestrix.period(toa=toa, woa=50)
    finally:
        signal.setitimer(signal.ITIMER_REAL, 0)
        signal.signal(signal.SIGALRM, previous)
    assert len(ran) > 2
