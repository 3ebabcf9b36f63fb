"""kestrix.psych over arrays gives, state by state, what the scalar call
gives, bit for bit, on one thread or several; a state the scalar call
refuses or the component cannot compute is NaN with its message."""

import itertools

import numpy as np
import pytest

import kestrix

OUTPUTS = ["DBTempO", "WBTempO", "DPTempO", "RHO", "HumidRatio1O", "HumidRatio2O", "EnthalpyO",
           "SpecVolO", "AirVolStandO", "AirVolActO"]
UNITS = ["DBTempUnits", "WBTempUnits", "DPTempUnits", "HumidRatio1Units", "HumidRatio2Units",
         "EnthalpyUnits", "SpecVolUnits", "AirVolStandUnits", "AirVolActUnits"]

# (db, moisture, elev, volume) per moisture form and unit system: ordinary
# states, the edges of the elevations, a state the component's range message
# refuses (RH above 100 %, a wet bulb above the dry bulb), ones the scalar
# call refuses before it calculates (not finite, elevation or volume out of
# range), and the freezing point where the saturation pressure switches.
STATES = {
    (False, "rh"): [(95, 39.82, 0, 1000), (32, 50, -2000, 1000), (70, 50, 20000, 500),
                    (80, 200, 0, 1000), (np.nan, 50, 0, 1000), (70, np.inf, 0, 1000),
                    (70, 50, 20001, 1000), (70, 50, 0, 0), (-40, 5, 5000, 1000)],
    (False, "wb"): [(95, 75, 0, 1000), (60, 70, 0, 1000), (32, 30, 8000, 250),
                    (110, 60, -1500, 1000)],
    (False, "dp"): [(95, 66.8, 0, 1000), (50, 60, 0, 1000), (75, 20, 12000, 1000)],
    (False, "gr"): [(95, 98.46, 0, 1000), (40, 400, 0, 1000), (80, 0, 0, 1000)],
    (False, "w"): [(95, 0.014066, 0, 1000), (70, -0.01, 0, 1000), (70, 0.02, 3000, 1000)],
    (True, "rh"): [(35, 39.82, 0, 1700), (0, 100, 6000, 1700), (25, 120, 0, 1700),
                   (-np.inf, 50, 0, 1700)],
    (True, "wb"): [(30, 20, 0, 1700), (10, 15, 0, 1700)],
    (True, "dp"): [(30, 18, 1000, 1700), (-10, -20, 0, 1700)],
    (True, "gr"): [(25, 10, 0, 1700), (20, 50, 0, 1700)],
    (True, "w"): [(25, 0.01, 0, 1700), (25, 0.0, -2000, 1700)],
}


def bits(value):
    """A number as the scalar call's dict holds it: its exact text, None for
    what is not finite."""
    return None if value is None or not np.isfinite(value) else repr(float(value))


def scalar(db, moist, m, elev, volume, si, pressure):
    """The scalar call's outputs and the ValueError's text."""
    try:
        r = kestrix.psych(float(db), **{moist: float(m)}, elev=float(elev),
                          volume=float(volume), si=si, pressure=pressure)
    except ValueError as error:
        return None, str(error)
    return r, None


CASES = [(si, moist, pressure, threads)
         for (si, moist), pressure, threads in itertools.product(
             STATES, ["fit", "standard"], [1, 2])]


@pytest.mark.parametrize("si,moist,pressure,threads", CASES,
                         ids=[f"{'si' if c[0] else 'ip'}-{c[1]}-{c[2]}-{c[3]}thread"
                              for c in CASES])
def test_each_state_is_the_scalar_call(si, moist, pressure, threads):
    states = np.array(STATES[(si, moist)], dtype=float)
    db, m, elev, volume = states.T
    got = kestrix.psych(db, **{moist: m}, elev=elev, volume=volume, si=si, pressure=pressure,
                        threads=threads)
    assert list(got.bad) == sorted(got.bad) and len(got.reasons) == len(got.bad)
    messages = dict(got.messages())
    for i, state in enumerate(states):
        expected, error = scalar(*state[:1], moist, *state[1:], si, pressure)
        if error is not None:
            # The component's message as the scalar call raises it; a
            # refused argument named as the scalar call names it.
            text = messages.pop(i)
            assert text == error if ":" not in error[:12] else (
                text.split(":")[0] == error.split(":")[0]), (i, text, error)
            assert all(np.isnan(got[k][i]) for k in OUTPUTS), i
            continue
        for k in OUTPUTS:
            assert bits(got[k][i]) == bits(expected[k]), (i, k)
    assert not messages
    units = kestrix.psych(20, rh=50, si=si)
    assert {k: got[k] for k in UNITS} == {k: units[k] for k in UNITS}


def test_refused_states_are_among_the_tested_ones():
    """The table holds states of each kind of refusal, each reason's text
    given once."""
    db, m, elev, volume = np.array(STATES[(False, "rh")], dtype=float).T
    got = kestrix.psych(db, rh=m, elev=elev, volume=volume)
    with pytest.raises(ValueError) as raised:
        kestrix.psych(80, rh=200)
    assert sorted(got.reason_texts.values()) == sorted([
        str(raised.value), "db: must be a finite number", "rh: must be a finite number",
        "elev: Elevation must be a number between -2,000 and 20,000 ft.",
        "volume: must be a finite number greater than zero"])
    assert set(got.reasons.tolist()) == set(got.reason_texts)


def test_arguments_broadcast_as_numpy_broadcasts_them():
    db = np.arange(40.0, 101.0, 10.0)[:, None]  # 7 × 1
    rh = [10.0, 50.0, 90.0, 130.0]  # a list of 4: the last too humid
    grid = kestrix.psych(db, rh=rh, elev=5000)
    assert grid["WBTempO"].shape == (7, 4)
    assert grid["WBTempO"][2, 1] == kestrix.psych(60.0, rh=50.0, elev=5000)["WBTempO"]
    # Every state with 130 % is refused, each under its place in the grid.
    assert [index for index, _text in grid.messages()] == [(i, 3) for i in range(7)]
    assert grid.bad.tolist() == [4 * i + 3 for i in range(7)]
    assert np.isnan(grid["RHO"][:, 3]).all() and not np.isnan(grid["RHO"][:, :3]).any()


@pytest.mark.parametrize("kw,named", [
    (dict(db=[70, 80, 90], rh=[50, 60]), "db, rh"),
    (dict(db=70, w=[0.01, 0.02], elev=[0, 1000, 2000]), "w, elev"),
    (dict(db=np.zeros((2, 3)), dp=np.zeros(3), volume=np.ones(2)), "db, volume"),
])
def test_arguments_that_cannot_broadcast_are_named(kw, named):
    with pytest.raises(ValueError, match=f"^{named}: shapes"):
        kestrix.psych(**kw)


def test_shapes_and_kinds_of_arrays():
    # A 0-length array gives 0-length outputs; a pandas-like sequence, a
    # tuple and an integer array are taken alike.
    empty = kestrix.psych(np.array([]), rh=50)
    assert empty["RHO"].shape == (0,) and empty.bad.size == 0 and empty.reason_texts == {}
    assert empty["DBTempUnits"] == "°F"
    a = kestrix.psych((70, 80), rh=np.array([50, 50], dtype=np.int32))
    b = kestrix.psych(np.array([70.0, 80.0]), rh=50.0)
    assert all(np.array_equal(a[k], b[k]) for k in OUTPUTS)
    # A pandas column of a nullable kind: a missing value is a refused state.
    import pandas as pd
    column = pd.Series([70, None, 80], dtype="Int64")
    from_series = kestrix.psych(column, rh=50)
    assert np.isnan(from_series["RHO [%]"][1]) and list(from_series.attrs["bad"]) == [1]
    assert from_series["WBTempO [°F]"][2] == kestrix.psych(80, rh=50)["WBTempO"]
    # A scalar call is what it was: numbers, no messages.
    assert "messages" not in kestrix.psych(70, rh=50)
    assert isinstance(kestrix.psych(70, rh=50)["RHO"], float)


def test_many_states_split_over_threads_give_what_one_thread_gives():
    rng = np.random.default_rng(7)
    n = 3 * kestrix._kestrix.PSYCH_STATES_PER_THREAD + 17
    db = rng.uniform(-20, 130, n)
    rh = rng.uniform(-5, 105, n)  # some refused
    one = kestrix.psych(db, rh=rh, threads=1)
    for threads in (None, 2, 3, 10**12):
        many = kestrix.psych(db, rh=rh, threads=threads)
        assert np.array_equal(many.bad, one.bad) and np.array_equal(many.reasons, one.reasons)
        for k in OUTPUTS:
            assert np.array_equal(many[k], one[k], equal_nan=True), (threads, k)
    assert one.bad.size, "the random states include refused ones"


@pytest.mark.parametrize("threads", [0, -1, 1.5, True, "2"])
def test_threads_must_be_a_count(threads):
    for db in ([70, 80], 70):
        with pytest.raises(ValueError, match="^threads:"):
            kestrix.psych(db, rh=50, threads=threads)


@pytest.mark.parametrize("kw,error", [
    (dict(db=["a", "b"], rh=50), TypeError),
    (dict(db=[70, 80], rh=[True, False]), TypeError),
    (dict(db=[70, 80]), ValueError),
    (dict(db=[70, 80], rh=[50, 50], w=0.01), ValueError),
])
def test_bad_arguments(kw, error):
    with pytest.raises(error):
        kestrix.psych(**kw)


@pytest.mark.parametrize("size", [0, 1, 7, 8, 100])
def test_bad_places_found_chunk_by_chunk_are_numpys(size):
    """The places and reasons, found a chunk at a time, are what numpy's
    search over the whole gives, across the chunks' borders."""
    from kestrix.arrays import bad_places

    status = np.random.default_rng(size).integers(0, 7, size).astype(np.int8)
    status[::5] = 0
    places, reasons = bad_places(status, chunk=7)
    assert places.tolist() == np.flatnonzero(status).tolist()
    assert reasons.tolist() == status[status != 0].tolist()
    assert places.dtype == np.int32 and reasons.dtype == np.int8


def random_states(moist, si, n, seed):
    """n random states of a moisture form, many of them where the component
    fails or nearly does: very cold air, hot and humid air, saturation, a
    moisture above what the air can hold, every elevation."""
    rng = np.random.default_rng(seed)
    db_f = rng.uniform(-60, 210, n)
    moisture = {
        "rh": rng.uniform(-2, 102, n),
        "wb": db_f - rng.uniform(-2, 60, n),
        "dp": db_f - rng.uniform(-2, 120, n),
        "gr": rng.uniform(-5, 520, n),
        "w": rng.uniform(-0.002, 0.075, n),
    }[moist]
    elev_ft = rng.uniform(-2000, 20000, n)
    if not si:
        return db_f, moisture, elev_ft
    if moist in ("wb", "dp"):
        moisture = (moisture - 32) / 1.8
    elif moist == "gr":
        moisture = moisture / 7
    return (db_f - 32) / 1.8, moisture, elev_ft * 0.3048


FORM_CASES = list(itertools.product([False, True], ["rh", "wb", "dp", "gr", "w"]))


@pytest.mark.parametrize("si,moist", FORM_CASES,
                         ids=[f"{'si' if c[0] else 'ip'}-{c[1]}" for c in FORM_CASES])
def test_random_states_of_every_form_are_the_scalar_call_bit_for_bit(si, moist):
    db, m, elev = random_states(moist, si, 300, seed=len(moist) + si)
    got = kestrix.psych(db, **{moist: m}, elev=elev, si=si, threads=2)
    refused = set(got.bad.tolist())
    computed = 0
    for i in range(len(db)):
        expected, error = scalar(db[i], moist, m[i], elev[i], 1000, si, "fit")
        assert (error is not None) == (i in refused), (i, error)
        if error is None:
            computed += 1
            for k in OUTPUTS:
                assert bits(got[k][i]) == bits(expected[k]), (i, k)
    assert 30 < computed < len(db), "both kinds of state are among the random ones"


SUBSETS = [["DPTempO"], ["HumidRatio1O"], ["WBTempO"], ["RHO", "EnthalpyO"],
           ["SpecVolO", "AirVolActO"], ["DPTempO", "WBTempO"]]


@pytest.mark.parametrize("si,moist", FORM_CASES,
                         ids=[f"{'si' if c[0] else 'ip'}-{c[1]}" for c in FORM_CASES])
def test_outputs_asked_alone_are_those_of_every_output_and_fail_alike(si, moist):
    """outputs= leaves out what it need not compute, never what decides
    whether a state has a result: the same states are refused for the same
    reasons, and each output asked is the same bits."""
    db, m, elev = random_states(moist, si, 20000, seed=99)
    every = kestrix.psych(db, **{moist: m}, elev=elev, si=si, pressure="standard")
    assert 0 < every.bad.size < len(db)
    for outputs in SUBSETS:
        some = kestrix.psych(db, **{moist: m}, elev=elev, si=si, pressure="standard",
                             outputs=outputs)
        assert np.array_equal(some.bad, every.bad), outputs
        assert np.array_equal(some.reasons, every.reasons), outputs
        for k in outputs:
            assert np.array_equal(some[k].view(np.int64), every[k].view(np.int64)), (outputs, k)
