#!/usr/bin/python3
"""Speed of the Python module, measured in one run:

- CPU time of one kestrix.calc, beside the same call in C++ (bench_engine's
  SessionCalc, run in the same go), and of one scalar kestrix.psych call;
- kestrix.psych over 200,000 states of each moisture form, per state: CPU
  and elapsed time on one thread and on two and the rate two give over one,
  beside Hygrovex's own Calculate of that form and its
  calculation alone in bench_hygrovex, run in the same go; the cost of
  outputs= and of missing values beside every output of real data; one
  thread against two on 1,000,000 states (elapsed and CPU, with the cores
  other processes kept busy meanwhile); the peak memory of 10,000,000
  states beyond the outputs;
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
import sys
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


# The moisture forms: psych's argument, bench_hygrovex's benchmark and its
# state at 95 °F.
FORMS = [("dp", "dew_point", 66.8), ("wb", "wet_bulb", 75.0), ("gr", "grains", 98.46),
         ("rh", "relative_humidity", 39.82), ("w", "lb_per_lb", 0.014066)]


def hygrovex_calculate_ns():
    """bench_hygrovex's Calculate of each form and its calculation alone
    (on a record, without the object): {("Calculate" or "Record", form):
    CPU ns}, or None when the program is not there."""
    program = os.environ.get("KESTRIX_BENCH_HYGROVEX") or str(
        Path(kestrix.__file__).resolve().parents[2] / "bin" / "bench_hygrovex")
    if not os.access(program, os.X_OK):
        return None
    with tempfile.TemporaryDirectory() as tmp:
        out = Path(tmp) / "hygrovex.json"
        subprocess.run([program, "--benchmark_filter=^(Calculate|Record)/",
                        "--benchmark_repetitions=5", f"--benchmark_out={out}",
                        "--benchmark_out_format=json"], capture_output=True, check=True)
        report = json.loads(out.read_text(encoding="utf-8"))
    found = {}
    for b in report["benchmarks"]:
        if b.get("run_type") != "iteration":
            continue
        kind, name = b["run_name"].split("/")[:2]
        found[kind, name] = min(found.get((kind, name), float("inf")), b["cpu_time"])
    return found


def load_text():
    """The machine's load average over the last minute, and its cores."""
    return f"load {os.getloadavg()[0]:.2f} on {os.cpu_count()} cores"


def psych_forms(states=200_000):
    """Each moisture form over one state repeated (bench_hygrovex's), per
    state: CPU and elapsed on one thread and on two and the rate two give
    (elapsed), beside Calculate and the calculation alone in bench_hygrovex."""
    hygrovex = hygrovex_calculate_ns()
    print(f"kestrix.psych over {states:,} states at 95 °F (bench_hygrovex's state), ns a state"
          f" ({load_text()}):\n"
          "  form  1 thread CPU elapsed | 2 threads CPU elapsed rate | Calculate CPU ratio"
          " | calculation alone")
    db = np.full(states, 95.0)
    for arg, bench, value in FORMS:
        moisture = np.full(states, value)

        def run(threads):
            return lambda: kestrix.psych(db, **{arg: moisture}, threads=threads)

        one_cpu = best_seconds(run(1), 5) / states * 1e9
        one = best_seconds(run(1), 5, time.perf_counter) / states * 1e9
        two_cpu = best_seconds(run(2), 5) / states * 1e9
        two = best_seconds(run(2), 5, time.perf_counter) / states * 1e9
        line = (f"  {arg:4s} {one_cpu:8.0f} {one:7.0f} | {two_cpu:9.0f} {two:7.0f}"
                f" {one / two:5.2f}x")
        if hygrovex and ("Calculate", bench) in hygrovex:
            calculate = hygrovex["Calculate", bench]
            line += f" | {calculate:8.0f} {one_cpu / calculate:5.2f}x"
            if ("Record", bench) in hygrovex:
                line += f" | {hygrovex['Record', bench]:6.0f}"
        print(line)
    if not hygrovex:
        print("  (bench_hygrovex not found: build it, or name it in KESTRIX_BENCH_HYGROVEX)")


def psych_outputs(states=200_000):
    """outputs= beside every output, and missing values beside data."""
    rng = np.random.default_rng(1)
    db, rh = rng.uniform(40, 110, states), rng.uniform(10, 95, states)
    every = best_seconds(lambda: kestrix.psych(db, rh=rh, threads=1), 5) / states * 1e9
    print(f"  40-110 °F, 10-95 % rh: {every:5.0f} ns CPU a state, one thread, every output")
    for outputs in (["DPTempO"], ["HumidRatio1O"], ["WBTempO"], ["RHO", "EnthalpyO"]):
        some = best_seconds(lambda: kestrix.psych(db, rh=rh, threads=1, outputs=outputs),
                            5) / states * 1e9
        print(f"  outputs={outputs}: {some:5.0f} ns ({some / every:4.2f}x every output)")
    gaps = np.full(states, np.nan)
    missing = best_seconds(lambda: kestrix.psych(gaps, rh=rh, threads=1), 5) / states * 1e9
    print(f"  missing dry bulbs (NaN): {missing:5.0f} ns a state ({missing / every:4.2f}x data)")


def _machine_ticks():
    """The machine's (all, idle) CPU ticks so far, from /proc/stat."""
    with open("/proc/stat", encoding="ascii") as f:
        ticks = [int(x) for x in f.readline().split()[1:]]
    return sum(ticks), ticks[3] + ticks[4]


def timed_with_others(run):
    """One run: (elapsed s, this process's CPU s, the cores other
    processes kept busy meanwhile)."""
    all0, idle0 = _machine_ticks()
    cpu0, wall0 = time.process_time(), time.perf_counter()
    run()
    cpu, wall = time.process_time() - cpu0, time.perf_counter() - wall0
    all1, idle1 = _machine_ticks()
    busy = ((all1 - all0) - (idle1 - idle0)) / os.sysconf("SC_CLK_TCK")
    return wall, cpu, max(0.0, busy - cpu) / wall


def psych_threads(states=1_000_000, repeats=7):
    """One thread against two on a million states: the best elapsed time
    of each over several runs, its CPU time, and how many cores other
    processes kept busy during it (the rate two threads give needs the
    second core free)."""
    rng = np.random.default_rng(2)
    db, rh = rng.uniform(40, 110, states), rng.uniform(10, 95, states)
    best = {}
    for _ in range(repeats):
        for threads in (1, 2):
            got = timed_with_others(lambda: kestrix.psych(db, rh=rh, threads=threads))
            if threads not in best or got[0] < best[threads][0]:
                best[threads] = got
    print(f"kestrix.psych over {states:,} states (40-110 °F, 10-95 % rh), every output,"
          f" best of {repeats} ({load_text()}):")
    for threads, (wall, cpu, others) in best.items():
        print(f"  {threads} thread{'s' if threads > 1 else ' '} {wall * 1e3:7.1f} ms elapsed,"
              f" {cpu * 1e3:7.1f} ms CPU, other processes busy on {others:4.2f} cores")
    print(f"  two threads: {best[1][0] / best[2][0]:4.2f}x the one-thread rate")


# A child process's peak beyond its start: the states' inputs made first,
# then one psych call with every output; prints the peak resident memory
# the call added and the bytes of its outputs.
_PEAK_CHILD = """
import resource, sys
import numpy as np
import kestrix
states = int(sys.argv[1])
rng = np.random.default_rng(3)
db, rh = rng.uniform(40, 110, states), rng.uniform(10, 95, states)
if sys.argv[2] == "gaps":
    db[::3] = np.nan
kestrix.psych(db[:20000], rh=rh[:20000])  # what the first call loads
def resident():
    with open("/proc/self/statm") as f:
        return int(f.read().split()[1]) * resource.getpagesize()
start = resident()
got = kestrix.psych(db, rh=rh)
peak = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss * 1024
kept = sum(v.nbytes for v in got.values() if isinstance(v, np.ndarray))
print(max(peak, resident()) - start, kept)
"""


def psych_memory(states=10_000_000):
    """Peak memory of one call with every output, in a process of its own,
    beyond the outputs themselves."""
    for name in ("data", "gaps"):
        done = subprocess.run([sys.executable, "-c", _PEAK_CHILD, str(states), name],
                              capture_output=True, text=True, check=True)
        added, kept = (int(x) for x in done.stdout.split())
        print(f"  peak memory of {states:,} states with every output ({name}):"
              f" the outputs ({kept / 2**20:,.0f} MiB) + {added / kept - 1:5.1%}")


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
    psych_forms()
    psych_outputs()
    psych_threads()
    psych_memory()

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
