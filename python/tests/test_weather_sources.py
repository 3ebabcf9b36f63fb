"""kestrix.weather's file options as the command's: one year of a file that
holds several, one member of an archive that holds several, the design
conditions the file publishes, and the scheduled hours kept as numbers
(rows=True) equal to the command's --rows file of the same run."""

import io
import sys
import zipfile
from pathlib import Path

import numpy as np
import pytest

import kestrix
from conftest import assert_same_document, cli_json, run_cli

WEATHER = Path(__file__).resolve().parents[2] / "tests" / "analysis" / "weather"
sys.path.insert(0, str(WEATHER))
import make_weather  # noqa: E402

pandas = pytest.importorskip("pandas")

HEADER_LINES = 8


def epw_lines(year, warmer=0.0, design_conditions=None):
    """A made-up EPW year: its header lines and its rows, each row carrying
    year as its own year; warmer (°C) lifts every dry bulb and dew point so
    that two years give different answers."""
    out = io.StringIO()
    make_weather.epw(out, 8760)
    lines = out.getvalue().splitlines(True)
    header, rows = lines[:HEADER_LINES], []
    if design_conditions:
        header[1] = design_conditions + "\n"
    for line in lines[HEADER_LINES:]:
        fields = line.split(",")
        fields[0] = str(year)
        fields[6] = f"{float(fields[6]) + warmer:.1f}"
        fields[7] = f"{float(fields[7]) + warmer:.1f}"
        rows.append(",".join(fields))
    return header, rows


def write(path, lines):
    path.write_text("".join(lines), encoding="utf-8", newline="\n")
    return path


RUN = dict(vsa=3000, price=0.12, first_cost=20000)


def without_file_name(year):
    """The year's mapping without what names the file read."""
    year = dict(year)
    year["location"] = {k: v for k, v in year["location"].items() if k not in ("file", "member")}
    return year


@pytest.fixture(scope="module")
def years(tmp_path_factory):
    """Two calendar years in one file (the second warmer), and each cut out
    by hand."""
    folder = tmp_path_factory.mktemp("years")
    header, rows1999 = epw_lines(1999)
    _, rows2000 = epw_lines(2000, warmer=1.5)
    return {
        "both": write(folder / "two-years.epw", header + rows1999 + rows2000),
        1999: write(folder / "cut-1999.epw", header + rows1999),
        2000: write(folder / "cut-2000.epw", header + rows2000),
    }


def test_a_file_of_two_years_is_refused_naming_them(years):
    with pytest.raises(OSError, match=r"1999.*2000.*year=Y runs one of them"):
        kestrix.weather(years["both"], **RUN)


@pytest.mark.parametrize("year", [1999, 2000])
def test_year_runs_the_year_cut_out_by_hand(years, year):
    picked = kestrix.weather(years["both"], year=year, **RUN)
    cut = kestrix.weather(years[year], **RUN)
    assert without_file_name(picked) == without_file_name(cut)
    other = kestrix.weather(years[3999 - year], **RUN)
    assert picked["summary"] != other["summary"], "the two years must differ to tell them apart"


def test_year_equals_the_command_with_year(years):
    expected = cli_json("weather", years["both"], "--year", "2000", "--vsa", "3000",
                        "--price", "0.12", "--first-cost", "20000")
    assert_same_document(kestrix.weather(years["both"], year=2000, **RUN), expected)


@pytest.fixture(scope="module")
def archive(tmp_path_factory):
    """A ZIP of two EPWs beside a STAT file, and the second EPW alone."""
    folder = tmp_path_factory.mktemp("archive")
    header, coast = epw_lines(1999)
    _, inland = epw_lines(1999, warmer=2.0)
    path = folder / "stations.zip"
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("Coast.epw", "".join(header + coast))
        z.writestr("Inland.epw", "".join(header + inland))
        z.writestr("Inland.stat", "statistics\n")
    return path, write(folder / "Inland.epw", header + inland)


def test_an_archive_of_two_epws_asks_for_the_member_naming_both(archive):
    path, _ = archive
    with pytest.raises(OSError, match=r"Coast\.epw.*Inland\.epw.*name one with member=NAME"):
        kestrix.weather(path, **RUN)
    with pytest.raises(OSError, match="Nowhere.epw"):
        kestrix.weather(path, member="Nowhere.epw", **RUN)


def test_member_runs_that_epw_as_the_epw_itself(archive):
    path, inland = archive
    year = kestrix.weather(path, member="Inland.epw", **RUN)
    assert year["location"]["member"] == "Inland.epw"
    assert without_file_name(year) == without_file_name(kestrix.weather(inland, **RUN))
    assert_same_document(year, cli_json("weather", path, "--member", "Inland.epw", "--vsa",
                                        "3000", "--price", "0.12", "--first-cost", "20000"))


DESIGN_CONDITIONS = (
    "DESIGN CONDITIONS,1,Climate Design Data 2009 ASHRAE Handbook,,Heating,1,-3.8,"
    "-1.4,-14.3,1.2,-1.2,-11.8,1.5,-0.1,12.5,7.1,11.1,5.9,2.3,280,Cooling,7,10.9,"
    "35.1,23.8,33.6,23.6,32.5,23.3,26.2,31.3,25.6,30.7,25.1,30.1,3.9,130,24.9,20.1,"
    "27.8,24.3,19.3,27.5,23.8,18.7,27.1,85.2,31.2,83.4,30.7,81.8,30.3,654")


@pytest.fixture(scope="module")
def published(tmp_path_factory):
    folder = tmp_path_factory.mktemp("published")
    header, rows = epw_lines(1999, design_conditions=DESIGN_CONDITIONS)
    plain_header, _ = epw_lines(1999)
    return write(folder / "published.epw", header + rows), write(folder / "plain.epw",
                                                                 plain_header + rows)


def test_design_source_published_takes_the_lines_design_conditions(published):
    path, _ = published
    own = kestrix.weather(path, design="dp04", **RUN)
    year = kestrix.weather(path, design="dp04", design_source="published", **RUN)
    # Cooling 0.4 % dry bulb 35.1 °C; dehumidification 0.4 % dew point 24.9 °C.
    assert year["design"]["design_source"] == "published"
    assert year["air_handler"]["design_db_used"] == pytest.approx(35.1 * 1.8 + 32, abs=1e-9)
    assert year["design"]["published"]["dp04"]["dew_point"] == pytest.approx(
        24.9 * 1.8 + 32, abs=1e-9)
    assert own["air_handler"]["design_db_used"] == own["design"]["db04"]["dry_bulb"]
    assert year["summary"] != own["summary"]
    assert_same_document(year, cli_json("weather", path, "--design", "dp04", "--design-source",
                                        "published", "--vsa", "3000", "--price", "0.12",
                                        "--first-cost", "20000"))


@pytest.mark.parametrize("which, source, error, match", [
    ("plain", "published", ValueError, r"design_source: published: .*plain\.epw publishes no "
                                       r"design conditions"),
    ("published", "ashrae", ValueError, "design_source: must be file or published, not 'ashrae'"),
    ("published", 1, TypeError, "design_source"),
])
def test_design_source_refusals_name_the_argument(published, which, source, error, match):
    path = published[0] if which == "published" else published[1]
    with pytest.raises(error, match=match):
        kestrix.weather(path, design_source=source, **RUN)


@pytest.mark.parametrize("year, error", [
    ("1999", TypeError), (True, TypeError), (1999.0, TypeError), (-1, ValueError),
])
def test_year_must_be_a_whole_year(years, year, error):
    with pytest.raises(error, match="year"):
        kestrix.weather(years["both"], year=year, **RUN)


@pytest.mark.parametrize("name, kw, options", [
    ("scheduled, new reheat", {"design_db": 96.62, "hours": (6, 22), "reheat": "new"},
     ["--design-db", "96.62", "--hours", "6-22", "--reheat", "new"]),
    ("the rotor on and unable", {"design_db": 96.62, "room_rh": 40, "coil_min": 50},
     ["--design-db", "96.62", "--room-rh", "40", "--coil-min", "50"]),
])
def test_rows_equal_the_commands_rows_file(tmp_path, name, kw, options):
    days = WEATHER / "july-3days.epw"
    rows = tmp_path / "rows.csv"
    expected_json = cli_json("weather", days, "--vsa", "3000", *options, "--rows", rows)
    year = kestrix.weather(days, vsa=3000, rows=True, **kw)
    assert year == expected_json
    frame = year.to_frame("hours")
    expected = pandas.read_csv(rows, keep_default_na=False, na_values=[""],
                               float_precision="round_trip")
    assert list(frame.columns) == list(expected.columns)
    assert len(frame) == len(expected) > 0
    assert set(frame["mode"].dropna()) & {"DEHUM"}
    for column in expected.columns:
        got, want = frame[column], expected[column]
        if column in ("mode", "rotor"):
            assert list(got.astype(object).where(got.notna(), "")) == \
                list(want.astype(object).where(want.notna(), "")), column
        else:
            np.testing.assert_array_equal(got.to_numpy(dtype=float), want.to_numpy(dtype=float),
                                          err_msg=column)
    # The file's rows carry their year: the index is each hour's start.
    assert isinstance(frame.index, pandas.DatetimeIndex)
    first = frame.iloc[0]
    assert frame.index[0] == pandas.Timestamp(1999, int(first["month"]), int(first["day"]),
                                              int(first["Hour start [0-23]"]))
    assert frame.index.is_monotonic_increasing


def test_the_hours_frame_needs_rows():
    year = kestrix.weather(WEATHER / "july-3days.epw", vsa=3000, design_db=96.62)
    with pytest.raises(KeyError, match="rows=True"):
        year.to_frame("hours")
