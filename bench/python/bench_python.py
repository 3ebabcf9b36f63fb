#!/usr/bin/python3
"""Speed of the Python module, measured in one run: CPU time of one
kestrix.calc call and of kestrix.period over a year of hourly numpy rows.

    PYTHONPATH=build/python /usr/bin/python3 bench/python/bench_python.py

Each figure is the best of several repeats (the least disturbed by other
work on the machine), as CPU time of this process.
"""

import time

import numpy as np

import kestrix


def best_cpu_seconds(run, repeats):
    best = float("inf")
    for _ in range(repeats):
        start = time.process_time()
        run()
        best = min(best, time.process_time() - start)
    return best


def main():
    calls = 2000

    def calcs():
        for i in range(calls):
            kestrix.calc(toa=50 + (i % 20) * 0.5, woa=52)

    def psychs():
        for i in range(calls):
            kestrix.psych(80, wb=60 + (i % 10))

    hours = 8760
    t = np.arange(hours)
    toa = 52 + 6 * np.sin(2 * np.pi * t / hours) + 2 * np.sin(2 * np.pi * t / 24)
    woa = 55 + 8 * np.sin(2 * np.pi * t / hours)
    tra = np.full(hours, 75.0)
    wra = 65 + 5 * np.cos(2 * np.pi * t / 24)

    def year():
        kestrix.period(toa=toa, woa=woa, tra=tra, wra=wra)

    kestrix.calc()  # the first call loads what later ones reuse
    calc_us = best_cpu_seconds(calcs, 5) / calls * 1e6
    psych_us = best_cpu_seconds(psychs, 5) / calls * 1e6
    period_ms = best_cpu_seconds(year, 5) * 1e3
    print(f"kestrix.calc   {calc_us:8.1f} µs CPU per call")
    print(f"kestrix.psych  {psych_us:8.1f} µs CPU per call")
    print(f"kestrix.period {period_ms:8.1f} ms CPU for {hours} numpy rows")


if __name__ == "__main__":
    main()
