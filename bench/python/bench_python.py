#!/usr/bin/python3
"""Speed of the Python module, measured in one run:

- CPU time of one kestrix.calc and one scalar kestrix.psych call;
- kestrix.psych over 100,000 states from dry bulb and relative humidity, per
  state: CPU time on one thread, and elapsed time on one and on two threads
  (with the CPU time of both), beside Hygrovex's own Calculate of
  bench_hygrovex, run in the same go;
- kestrix.period over a year of 8,760 hourly rows from numpy arrays and from
  a pandas DataFrame with the same columns (and with their times).

    PYTHONPATH=build/python /usr/bin/python3 bench/python/bench_python.py

Each figure is the best of several repeats, the one least disturbed by other
work on the machine. bench_hygrovex is looked for beside the build's package
(build/bin), or where KESTRIX_BENCH_HYGROVEX names it.
"""

import json
import os
import subprocess
import tempfile
import time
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


def hygrovex_calculate_ns():
    """bench_hygrovex's Calculate from dry bulb and relative humidity: (CPU,
    elapsed) ns, or None when the program is not there."""
    program = os.environ.get("KESTRIX_BENCH_HYGROVEX") or str(
        Path(kestrix.__file__).resolve().parents[2] / "bin" / "bench_hygrovex")
    if not os.access(program, os.X_OK):
        return None
    with tempfile.TemporaryDirectory() as tmp:
        out = Path(tmp) / "hygrovex.json"
        subprocess.run([program, "--benchmark_filter=Calculate/relative_humidity",
                        "--benchmark_repetitions=5", f"--benchmark_out={out}",
                        "--benchmark_out_format=json"], capture_output=True, check=True)
        report = json.loads(out.read_text(encoding="utf-8"))
    runs = [b for b in report["benchmarks"] if b.get("run_type") == "iteration"]
    return min(b["cpu_time"] for b in runs), min(b["real_time"] for b in runs)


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
    print(f"kestrix.calc   {calc_us:8.1f} µs CPU per call")
    print(f"kestrix.psych  {psych_us:8.1f} µs CPU per call")

    # ---- psych over arrays ----
    states = 100_000
    rng = np.random.default_rng(1)
    spread = (rng.uniform(40, 110, states), rng.uniform(10, 95, states))
    # bench_hygrovex's own state, 95 °F at 39.82 %, in every element.
    same = (np.full(states, 95.0), np.full(states, 39.82))
    print(f"kestrix.psych over {states:,} states (db, rh), per state:")
    for name, (db, rh) in (("40-110 °F, 10-95 %", spread), ("95 °F, 39.82 %", same)):
        one_cpu = best_seconds(lambda: kestrix.psych(db, rh=rh, threads=1), 7) / states * 1e9
        one = best_seconds(lambda: kestrix.psych(db, rh=rh, threads=1), 7,
                           time.perf_counter) / states * 1e9
        two = best_seconds(lambda: kestrix.psych(db, rh=rh, threads=2), 7,
                           time.perf_counter) / states * 1e9
        # The CPU time of both threads together: what the split costs beside
        # one thread; on two idle cores the elapsed time is about half of it.
        two_cpu = best_seconds(lambda: kestrix.psych(db, rh=rh, threads=2), 7) / states * 1e9
        print(f"  {name:20s} 1 thread {one_cpu:6.0f} ns CPU, {one:6.0f} ns elapsed;"
              f"  2 threads {two:6.0f} ns elapsed, {two_cpu:6.0f} ns CPU in all")
    hygrovex = hygrovex_calculate_ns()
    if hygrovex:
        cpu, real = hygrovex
        print(f"  bench_hygrovex Calculate/relative_humidity {cpu:6.0f} ns CPU, "
              f"{real:6.0f} ns elapsed; one thread over it (95 °F): "
              f"{one_cpu / cpu:4.2f}x CPU, {one / real:4.2f}x elapsed")
    else:
        print("  (bench_hygrovex not found: build it, or name it in KESTRIX_BENCH_HYGROVEX)")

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
