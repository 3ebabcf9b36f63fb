#!/usr/bin/env python3
"""Writes a made-up year of hourly weather for a humid coastal site, in the
EnergyPlus weather-file layout (EPW) or the TMY3 CSV layout, following each
format's documented fields. The numbers are smooth seasonal and daily waves,
not measurements; they give a year with humid summers, dry winters and a few
frosty nights.

usage: make_weather.py epw|tmy3 OUT [--hours N]
"""
import math
import sys

DAYS = [31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31]


def hours(count):
    n = 0
    for month, days in enumerate(DAYS, start=1):
        for day in range(1, days + 1):
            for hour in range(1, 25):
                if n >= count:
                    return
                t = n / 8760.0
                season = -math.cos(2 * math.pi * (t - 0.03))  # -1 in January, +1 in July
                daily = -math.cos(2 * math.pi * (hour - 4) / 24.0)
                dry = 19.0 + 11.0 * season + 4.5 * daily + 1.5 * math.sin(n * 0.37)
                spread = 3.0 + 2.5 * (1 - season) + 2.0 * daily + 1.0 * math.sin(n * 0.11)
                cap = 14.0 + 10.0 * season + 0.8 * math.sin(n * 0.23)
                dew = min(dry - max(spread, 0.3), cap)
                yield month, day, hour, round(dry, 1), round(dew, 1)
                n += 1


def epw(out, count):
    out.write("LOCATION,Harbour Point,XX,USA,Made-up,999999,29.95,-90.07,-6.0,3.0\n")
    out.write("DESIGN CONDITIONS,0\n")
    out.write("TYPICAL/EXTREME PERIODS,0\n")
    out.write("GROUND TEMPERATURES,0\n")
    out.write("HOLIDAYS/DAYLIGHT SAVINGS,No,0,0,0\n")
    out.write("COMMENTS 1,A made-up year for tests\n")
    out.write("COMMENTS 2,\n")
    out.write("DATA PERIODS,1,1,Data,Sunday, 1/ 1,12/31\n")
    for month, day, hour, dry, dew in hours(count):
        rh = 100 * math.exp(17.62 * dew / (243.12 + dew)) / math.exp(17.62 * dry / (243.12 + dry))
        fields = [1999, month, day, hour, 60, "?9?9?9?9E0?9?9?9?9?9?9?9?9?9?9?9?9?9?9?9*9*9?9?9?9",
                  dry, dew, round(rh), 101290, 0, 0, 300, 0, 0, 0, 0, 0, 0, 0, 180, 3.1, 5, 5,
                  16.1, 77777, 9, 999999999, 0, 0.1, 0, 88, 0.0, 0.0, 0.0]
        out.write(",".join(str(f) for f in fields) + "\n")


def tmy3(out, count):
    out.write('722310,"HARBOUR POINT, MADE-UP",XX,-6.0,29.950,-90.070,3\n')
    out.write("Date (MM/DD/YYYY),Time (HH:MM),ETR (W/m^2),ETRN (W/m^2),GHI (W/m^2),"
              "GHI source,GHI uncert (%),Dry-bulb (C),Dry-bulb source,Dry-bulb uncert (%),"
              "Dew-point (C),Dew-point source,Dew-point uncert (%),RHum (%),Pressure (mbar)\n")
    for month, day, hour, dry, dew in hours(count):
        out.write(f"{month:02d}/{day:02d}/1999,{hour:02d}:00,0,0,0,1,0,{dry},A,7,{dew},A,7,80,1013\n")


def main():
    main_args(sys.argv[1:])


def main_args(argv):
    kind, path = argv[0], argv[1]
    count = int(argv[3]) if len(argv) > 3 and argv[2] == "--hours" else 8760
    with open(path, "w", newline="\n") as out:
        (epw if kind == "epw" else tmy3)(out, count)


if __name__ == "__main__":
    main()
