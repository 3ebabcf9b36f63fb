#!/usr/bin/python3
"""Speed of the Python module, measured in one run:

- CPU time of one kestrix.calc, beside the same call in C++ (bench_engine's
  SessionCalc, run in the same go), and of one scalar kestrix.psych call;
- kestrix.psych over 200,000 states of each moisture form, per state: CPU
  and elapsed time on one thread, elapsed time on two and the rate two give
  over one, beside Hygrovex's own Calculate of that form in bench_hygrovex,
  run in the same go; the cost of outputs= (one output) and of missing
  values beside every output of real data, and the peak memory beyond the
  outputs;
- kestrix.period over a year of 8,760 hourly rows from numpy arrays and from
  a pandas DataFrame with the same columns (and with their times).

    PYTHONPATH=build/python /usr/bin/python3 bench/python/bench_python.py

Each figure is the best of several repeats, the one least disturbed by other
work on the machine. bench_hygrovex and bench_engine are looked for beside
the build's package (build/bin), or where KESTRIX_BENCH_HYGROVEX and
KESTRIX_BENCH_ENGINE name them.
"""

import json
import os
import subprocess
import tempfile
import time
import tracemalloc
from pathlib import Path

import numpy as np

import kestrix


def best_seconds(run, repeats, clock=time.process_time):
    best = float("inf")
    for _ in range(repeats):
        start = clock()
        run()
        best = min(best, clock() - start)
    return best


# The moisture forms: psych's argument, bench_hygrovex's benchmark and its
# state at 95 °F.
FORMS = [("dp", "dew_point", 66.8), ("wb", "wet_bulb", 75.0), ("gr", "grains", 98.46),
         ("rh", "relative_humidity", 39.82), ("w", "lb_per_lb", 0.014066)]


def hygrovex_calculate_ns():
    """bench_hygrovex's Calculate of each form: {benchmark: (CPU, elapsed)}
    ns, or None when the program is not there."""
    program = os.environ.get("KESTRIX_BENCH_HYGROVEX") or str(
        Path(kestrix.__file__).resolve().parents[2] / "bin" / "bench_hygrovex")
    if not os.access(program, os.X_OK):
        return None
    with tempfile.TemporaryDirectory() as tmp:
        out = Path(tmp) / "hygrovex.json"
        subprocess.run([program, "--benchmark_filter=^Calculate/",
                        "--benchmark_repetitions=5", f"--benchmark_out={out}",
                        "--benchmark_out_format=json"], capture_output=True, check=True)
        report = json.loads(out.read_text(encoding="utf-8"))
    found = {}
    for b in report["benchmarks"]:
        if b.get("run_type") != "iteration":
            continue
        name = b["run_name"].split("/")[1] if "/" in b["run_name"] else b["run_name"]
        cpu, real = found.get(name, (float("inf"), float("inf")))
        found[name] = (min(cpu, b["cpu_time"]), min(real, b["real_time"]))
    return found


def session_calc_us():
    """bench_engine's SessionCalc: CPU µs of the C++ call kestrix.calc
    makes, or None when the program is not there."""
    program = os.environ.get("KESTRIX_BENCH_ENGINE") or str(
        Path(kestrix.__file__).resolve().parents[2] / "bin" / "bench_engine")
    if not os.access(program, os.X_OK):
        return None
    with tempfile.TemporaryDirectory() as tmp:
        out = Path(tmp) / "engine.json"
        subprocess.run([program, "--benchmark_filter=^SessionCalc$",
                        "--benchmark_repetitions=5", f"--benchmark_out={out}",
                        "--benchmark_out_format=json"], capture_output=True, check=True)
        report = json.loads(out.read_text(encoding="utf-8"))
    times = [b["cpu_time"] for b in report["benchmarks"] if b.get("run_type") == "iteration"]
    return min(times) / 1e3 if times else None


def main():
    calls = 2000

    def calcs():
        for i in range(calls):
            kestrix.calc(toa=50 + (i % 20) * 0.5, woa=52)

    def psychs():
        for i in range(calls):
            kestrix.psych(80, wb=60 + (i % 10))

    kestrix.calc()  # the first call loads what later ones reuse
    calc_us = best_seconds(calcs, 5) / calls * 1e6
    psych_us = best_seconds(psychs, 5) / calls * 1e6
    session_us = session_calc_us()
    if session_us:
        print(f"kestrix.calc   {calc_us:8.1f} µs CPU per call (SessionCalc {session_us:.1f} µs, "
              f"{calc_us / session_us:4.2f}x)")
    else:
        print(f"kestrix.calc   {calc_us:8.1f} µs CPU per call (bench_engine not found: build it, "
              "or name it in KESTRIX_BENCH_ENGINE)")
    print(f"kestrix.psych  {psych_us:8.1f} µs CPU per call")

    # ---- psych over arrays ----
    states = 200_000
    hygrovex = hygrovex_calculate_ns()
    print(f"kestrix.psych over {states:,} states at 95 °F (bench_hygrovex's state), per state:"
          "\n  form  1 thread CPU  elapsed | 2 threads elapsed  rate | Calculate CPU  ratio")
    db = np.full(states, 95.0)
    for arg, bench, value in FORMS:
        moisture = np.full(states, value)

        def run(threads, **kw):
            return lambda: kestrix.psych(db, **{arg: moisture}, threads=threads, **kw)

        one_cpu = best_seconds(run(1), 5) / states * 1e9
        one = best_seconds(run(1), 5, time.perf_counter) / states * 1e9
        two = best_seconds(run(2), 5, time.perf_counter) / states * 1e9
        line = (f"  {arg:4s} {one_cpu:8.0f} ns {one:7.0f} ns | {two:10.0f} ns {one / two:5.2f}x")
        if hygrovex and bench in hygrovex:
            cpu, _real = hygrovex[bench]
            line += f" | {cpu:8.0f} ns {one_cpu / cpu:6.2f}x"
        print(line)
    if not hygrovex:
        print("  (bench_hygrovex not found: build it, or name it in KESTRIX_BENCH_HYGROVEX)")

    rng = np.random.default_rng(1)
    db, rh = rng.uniform(40, 110, states), rng.uniform(10, 95, states)
    every = best_seconds(lambda: kestrix.psych(db, rh=rh, threads=1), 5) / states * 1e9
    print(f"  40-110 °F, 10-95 % rh: {every:5.0f} ns CPU a state, one thread, every output")
    for outputs in (["DPTempO"], ["HumidRatio1O"]):
        some = best_seconds(lambda: kestrix.psych(db, rh=rh, threads=1, outputs=outputs),
                            5) / states * 1e9
        print(f"  outputs={outputs}: {some:5.0f} ns ({some / every:4.2f}x every output)")
    gaps = np.full(states, np.nan)
    missing = best_seconds(lambda: kestrix.psych(gaps, rh=rh, threads=1), 5) / states * 1e9
    print(f"  missing dry bulbs (NaN): {missing:5.0f} ns a state ({missing / every:4.2f}x data)")
    # Peak memory of a call over 2,000,000 states beyond its outputs (numpy's
    # allocations, which tracemalloc sees): the per-state status and the bad
    # states' list.
    many = 2_000_000
    wet = np.full(many, 50.0)
    for name, dry in (("data", rng.uniform(40, 110, many)), ("gaps", np.full(many, np.nan))):
        tracemalloc.start()
        got = kestrix.psych(dry, rh=wet)
        peak = tracemalloc.get_traced_memory()[1]
        tracemalloc.stop()
        kept = sum(v.nbytes for v in got.values() if isinstance(v, np.ndarray))
        print(f"  peak memory with every output, {name}: the outputs + {peak / kept - 1:5.1%}")

    # ---- period: numpy arrays and a DataFrame ----
    hours = 8760
    t = np.arange(hours)
    columns = {
        "toa": 52 + 6 * np.sin(2 * np.pi * t / hours) + 2 * np.sin(2 * np.pi * t / 24),
        "woa": 55 + 8 * np.sin(2 * np.pi * t / hours),
        "tra": np.full(hours, 75.0),
        "wra": 65 + 5 * np.cos(2 * np.pi * t / 24),
    }
    arrays_ms = best_seconds(lambda: kestrix.period(**columns), 5) * 1e3
    print(f"kestrix.period {arrays_ms:8.1f} ms CPU for {hours} numpy rows")
    try:
        import pandas
    except ImportError:
        print("kestrix.period from a DataFrame: pandas is not installed")
        return
    frame = pandas.DataFrame(columns)
    frame_ms = best_seconds(lambda: kestrix.period(frame), 5) * 1e3
    print(f"kestrix.period {frame_ms:8.1f} ms CPU for a {hours}-row DataFrame "
          f"({frame_ms / arrays_ms:4.2f}x the arrays)")
    stamps = pandas.date_range("2026-01-01", periods=hours, freq="h")
    times = [s.isoformat() for s in stamps]
    timed_arrays_ms = best_seconds(lambda: kestrix.period(**columns, time=times), 5) * 1e3
    timed = frame.set_index(stamps)
    timed_ms = best_seconds(lambda: kestrix.period(timed), 5) * 1e3
    print(f"kestrix.period {timed_ms:8.1f} ms CPU for it indexed by time "
          f"({timed_ms / timed_arrays_ms:4.2f}x the arrays with the same times)")


if __name__ == "__main__":
    main()
