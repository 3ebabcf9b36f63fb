#!/usr/bin/env python3
"""Writes the made-up files the command's weather-file tests read, each made
the way real ones go wrong or come: two calendar years in one EPW file, a
year with 100 hours whose dew point lies far above the dry bulb, a year
with its DESIGN CONDITIONS line, a station's
ZIP archive (the EPW beside its STAT and DDY files) and a trend log of
5-minute readings.

usage: make_weather_cases.py FOLDER
"""
import os
import sys
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_weather  # noqa: E402


def year_text(year):
    path = os.path.join(FOLDER, f".year-{year}.epw")
    make_weather.main_args(["epw", path])
    with open(path) as f:
        lines = f.read().splitlines(True)
    os.remove(path)
    return lines[:8], [str(year) + line[4:] for line in lines[8:]]


def write(name, lines):
    with open(os.path.join(FOLDER, name), "w", newline="\n") as out:
        out.writelines(lines)


FOLDER = sys.argv[1]
os.makedirs(FOLDER, exist_ok=True)
header, rows1999 = year_text(1999)
_, rows2000 = year_text(2000)
write("two-years.epw", header + rows1999 + rows2000)

impossible = list(rows1999)
for n in range(87, 87 * 101, 87):
    fields = impossible[n - 1].split(",")
    fields[7] = str(float(fields[6]) + 8)  # the dew point 8 °C above the dry bulb
    impossible[n - 1] = ",".join(fields)
write("dew-above.epw", header + impossible)

published = list(header)
published[1] = ("DESIGN CONDITIONS,1,Climate Design Data 2009 ASHRAE Handbook,,Heating,1,-3.8,"
                "-1.4,-14.3,1.2,-1.2,-11.8,1.5,-0.1,12.5,7.1,11.1,5.9,2.3,280,Cooling,7,10.9,"
                "35.1,23.8,33.6,23.6,32.5,23.3,26.2,31.3,25.6,30.7,25.1,30.1,3.9,130,24.9,20.1,"
                "27.8,24.3,19.3,27.5,23.8,18.7,27.1,85.2,31.2,83.4,30.7,81.8,30.3,654\n")
write("design-conditions.epw", published + rows1999)

with zipfile.ZipFile(os.path.join(FOLDER, "station.zip"), "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("Harbour.epw", "".join(header + rows1999))
    z.writestr("Harbour.stat", "statistics\n")
    z.writestr("Harbour.ddy", "design days\n")

with open(os.path.join(FOLDER, "log.csv"), "w", newline="\n") as out:
    out.write("time,Tout [°C],RHout [%]\n")
    for day in (1, 2):
        for hour in range(24):
            for minute in range(0, 60, 5):
                t = 26 + 4 * ((hour - 12) / 12.0) + minute / 600.0
                out.write(f"2019-07-{day:02d}T{hour:02d}:{minute:02d},{t:.3f},{60 + minute / 10:.1f}\n")
