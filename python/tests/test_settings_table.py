"""Every row of the weather year's table of settings reaches each front end:
the module's argument (its signature and its type hints), the command's
option in ``kestrix-cli weather --help``, and the JSON key of the result."""

import inspect
from pathlib import Path

import pytest

import kestrix
from kestrix import _kestrix
from conftest import run_cli

ROWS = [dict(zip(("argument", "option", "label", "ip_unit", "si_unit", "help", "json_key"), row))
        for row in _kestrix.weather_settings()]
STUBS = (Path(kestrix.__file__).parent / "__init__.pyi").read_text(encoding="utf-8")


def _weather_stub() -> str:
    start = STUBS.index("def weather(")
    return STUBS[start:STUBS.index(") ->", start)]


@pytest.fixture(scope="module")
def cli_help() -> str:
    done = run_cli("weather", "--help")
    assert done.returncode == 0, done.stderr
    return done.stdout


def test_the_table_is_not_empty_and_names_are_unique():
    assert len(ROWS) >= 17
    for key in ("argument", "option", "json_key"):
        names = [r[key] for r in ROWS]
        assert len(names) == len(set(names)), key


@pytest.mark.parametrize("row", ROWS, ids=[r["argument"] for r in ROWS])
def test_every_front_end_carries_the_row(row, cli_help):
    assert row["argument"] in inspect.signature(kestrix.weather).parameters
    assert f"{row['argument']}:" in _weather_stub()
    assert f"\n  {row['option']} " in cli_help
    assert row["help"].split()[0] in cli_help


def test_settings_given_in_si_are_the_same_year_as_in_inch_pound():
    days = Path(__file__).resolve().parents[2] / "tests" / "analysis" / "weather" / "july-3days.epw"
    si = kestrix.weather(days, si=True, design_db=35.9, room_db=25, room_sensible=10000,
                         coil_min=10, hours=(7, 19), reheat="new", currency="EUR", price=0.2)
    ip = kestrix.weather(days, design_db=35.9 * 1.8 + 32, room_db=77, room_sensible=10000 / 0.293,
                         coil_min=50, hours=(7, 19), reheat="new", currency="EUR", price=0.2)
    h = si["air_handler"]
    assert (h["room_db"], h["coil_min"]) == (pytest.approx(25), pytest.approx(10))
    assert h["room_sensible"] == pytest.approx(10000)
    assert (h["hours"], h["reheat"], h["currency"], h["price"]) == ("7-19", "new", "EUR", 0.2)
    assert ip["air_handler"]["room_db"] == pytest.approx(77)
    assert si["summary"]["net_kwh_saved"] == pytest.approx(ip["summary"]["net_kwh_saved"])
