"""Calls from many threads give what one thread gives; sequences of any
kind (lists, numpy arrays of any dtype, pandas Series) are taken alike."""

import math
from concurrent.futures import ThreadPoolExecutor

import numpy as np
import pytest

import kestrix

HOURS = 240
TOA = 45 + 10 * np.sin(np.linspace(0, 6 * np.pi, HOURS))
WOA = 50 + 8 * np.cos(np.linspace(0, 4 * np.pi, HOURS))

# Calls that exercise each path, including the component's range message
# (whose handler is per thread) and corrections.
CALLS = [
    (kestrix.psych, dict(db=60, wb=70, errors="nan")),
    (kestrix.psych, dict(db=80, rh=40, si=False)),
    (kestrix.calc, dict(toa=120, tra=40)),
    (kestrix.calc, dict(elev=5000, model="RW19-200")),
    (kestrix.calc, dict(si=True, toa=9, vsa=1500)),
    (kestrix.compare, dict(all=True)),
    (kestrix.sweep, dict(vary="toa", start=40, end=70, step=1)),
    (kestrix.period, dict(toa=TOA, woa=WOA)),
    # The pressure model is in force per call on its own thread.
    (kestrix.calc, dict(elev=8000, pressure="standard")),
    (kestrix.psych, dict(db=80, rh=50, elev=8000, pressure="standard")),
    (kestrix.period, dict(toa=TOA, woa=WOA, elev=8000, pressure="standard")),
    (kestrix.calc, dict(elev=8000)),
]


def outcome(call, kw):
    result = call(**kw)
    if call is kestrix.psych:
        # NaN is not equal to itself.
        return {k: repr(v) for k, v in result.items()}
    if isinstance(result, kestrix.PeriodResult):
        return (result.model, result.summary,
                {k: v.tolist() for k, v in result.rows.items()})
    return result


def test_threads_give_what_one_thread_gives():
    expected = [outcome(call, kw) for call, kw in CALLS]
    work = CALLS * 6
    with ThreadPoolExecutor(max_workers=6) as pool:
        got = list(pool.map(lambda c: outcome(*c), work))
    assert got == expected * 6


def test_threads_run_side_by_side():
    """The interpreter lock is released while a call computes: a thread
    that counts keeps counting while another one calculates."""
    import threading
    counts = []
    stop = threading.Event()

    def count():
        n = 0
        while not stop.is_set():
            n += 1
        counts.append(n)

    counter = threading.Thread(target=count)
    counter.start()
    try:
        kestrix.period(toa=np.resize(TOA, 20000))
    finally:
        stop.set()
        counter.join()
    assert counts[0] > 0


SEQUENCES = {
    "list": lambda a: list(a),
    "tuple": lambda a: tuple(a),
    "float64 array": lambda a: np.asarray(a, dtype=np.float64),
    "float32 array": lambda a: np.asarray(a, dtype=np.float32),
    "strided view": lambda a: np.repeat(a, 2)[::2],
}


@pytest.mark.parametrize("make", SEQUENCES.values(), ids=SEQUENCES.keys())
def test_any_sequence_is_taken_alike(make):
    # Quarter steps, which every float type holds exactly.
    toa, woa = np.round(TOA * 4) / 4, np.round(WOA * 4) / 4
    expected = kestrix.period(toa=toa, woa=woa)
    got = kestrix.period(toa=make(toa), woa=make(woa))
    assert got.summary == expected.summary
    for name, values in expected.rows.items():
        assert got.rows[name].tolist() == values.tolist()


def test_integers_and_numpy_scalars():
    ints = np.array([50, 55, 60], dtype=np.int32)
    assert kestrix.period(toa=ints).summary == kestrix.period(toa=[50.0, 55.0, 60.0]).summary
    assert kestrix.calc(toa=np.float64(52.5), vsa=np.int64(900)) == kestrix.calc(toa=52.5, vsa=900)


def test_a_scalar_stands_for_every_row_and_is_typed_into_the_case():
    """A number is the design case's value (it sizes the rotor); the same
    value as a column gives the same rows for the same model."""
    as_number = kestrix.period(toa=TOA, vsa=2000)
    assert as_number.model == kestrix.calc(vsa=2000).case["ModelName"]
    as_column = kestrix.period(toa=TOA, vsa=np.full(HOURS, 2000.0), model=as_number.model)
    assert as_column.summary == as_number.summary
    assert (as_number.rows["Vsa"] == 2000).all()


def test_rows_and_summary():
    hours = np.where(np.arange(HOURS) % 2 == 0, 1.0, 0.5)
    toa = TOA.copy()
    toa[[3, 7]] = [math.nan, -1000]  # missing; below absolute zero
    result = kestrix.period(toa=toa, woa=WOA, hours=hours, time=[f"t{i}" for i in range(HOURS)])
    s = result.summary
    assert s["rows"] == HOURS - 2 and s["skipped_rows"] == 2
    assert [r["line"] for r in result.skipped] == [3, 7]
    assert result.skipped[0]["reason"] == "toa: no value"
    kept = np.delete(np.arange(HOURS), [3, 7])
    np.testing.assert_array_equal(result.rows["line"], kept)
    assert list(result.rows["time"]) == [f"t{i}" for i in kept]
    assert s["hours"] == pytest.approx(hours[kept].sum())
    assert s["moisture_lb"] == pytest.approx(
        (result.rows["MoistRate"] * result.rows["hours"]).sum())
    assert result.rows["Tsa"].dtype == np.float64 and result.rows["Frost"].dtype == np.int64
    assert s["supply_db"]["min"] == result.rows["Tsa"].min()


def test_pandas_when_present():
    pd = pytest.importorskip("pandas")
    frame = pd.DataFrame({"toa": TOA, "woa": WOA})
    expected = kestrix.period(toa=TOA, woa=WOA)
    assert kestrix.period(toa=frame["toa"], woa=frame["woa"]).summary == expected.summary
    assert pd.DataFrame(expected.rows).shape[0] == HOURS


def test_a_calc_result_crosses_to_another_process():
    """A result pickles (a process pool hands it back so) and copies whole,
    whether or not its case was read before."""
    import copy
    import pickle
    for read_first in (False, True):
        result = kestrix.calc(toa=13, si=True)
        if read_first:
            assert result.case["Toa"] == pytest.approx(13)
        again = pickle.loads(pickle.dumps(result))
        assert again == result == copy.deepcopy(result)
        assert again.units["Tsa"] == "°C" and again.message_boxes == result.message_boxes
