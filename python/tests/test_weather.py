"""kestrix.weather gives what ``kestrix-cli weather`` gives, its arguments
named as the command's options, and refuses what the command refuses,
naming the argument."""

import _thread
import signal
import subprocess
import sys
import threading
from pathlib import Path

import pytest

import kestrix
from conftest import assert_same_document, cli_json

WEATHER = Path(__file__).resolve().parents[2] / "tests" / "analysis" / "weather" / "july-3days.epw"
MAKE_WEATHER = WEATHER.parent / "make_weather.py"


@pytest.mark.parametrize("name, kw, cli", [
    ("defaults", {"vsa": 3000, "design_db": 96.62}, ["--vsa", "3000", "--design-db", "96.62"]),
    ("the air handler in SI",
     {"si": True, "vsa": 5000, "oa": 0.5, "room_db": 24, "room_rh": 60, "coil_min": 11,
      "room_sensible": 20000, "internal_share": 0.3, "room_shr": 0.8, "design_db": 34,
      "coil_rh": 92, "hours": (22, 6), "cop": 4, "fan_efficiency": 0.5, "reheat": "new",
      "heat_efficiency": 0.9, "price": 0.12, "first_cost": 9000, "currency": "EUR"},
     ["--si", "--vsa", "5000", "--oa", "0.5", "--room-db", "24", "--room-rh", "60",
      "--coil-min", "11", "--room-sensible", "20000", "--internal-share", "0.3",
      "--room-shr", "0.8", "--design-db", "34", "--coil-rh", "92", "--hours", "22-6",
      "--cop", "4", "--fan-efficiency", "0.5", "--reheat", "new", "--heat-efficiency", "0.9",
      "--price", "0.12", "--first-cost", "9000", "--currency", "EUR"]),
    ("design point and model",
     {"vsa": 3000, "design_db": 96.62, "design": "dp1", "model": "RW48-200"},
     ["--vsa", "3000", "--design-db", "96.62", "--design", "dp1", "--model", "RW48-200"]),
    ("every listed model",
     {"vsa": 3000, "design_db": 96.62, "compare": True, "pressure": "standard", "elev": 3000},
     ["--vsa", "3000", "--design-db", "96.62", "--compare", "--pressure", "standard",
      "--elev", "3000"]),
])
def test_weather_equals_the_cli(name, kw, cli):
    expected = cli_json("weather", WEATHER, *cli)
    # The JSON is inch-pound; the module's year is in the units of the call.
    if kw.get("si"):
        expected = kestrix.frames.si_summary(expected)
    assert_same_document(kestrix.weather(WEATHER, **kw), expected)


def test_a_year_in_si_names_its_units():
    ip = kestrix.weather(WEATHER, vsa=3000 * 1.699, design_db=96.62, si=False)
    si = kestrix.weather(WEATHER, vsa=3000 * 1.699 * 1.699, design_db=(96.62 - 32) / 1.8, si=True)
    assert si.si and not ip.si
    assert si["supply_volume_m3h"] == pytest.approx(ip["supply_volume_scfm"] * 1.699)
    assert "supply_volume_scfm" not in si
    s, i = si["summary"], ip["summary"]
    # The engine's factors, as the command's SI summary converts.
    assert s["coil_only_kwh"] == pytest.approx(i["coil_only_kbtu"] * 0.293071)
    assert s["moisture_kg"] == pytest.approx(i["moisture_lb"] * 0.4536)
    assert s["peak_coil_only_kw"] == pytest.approx(i["peak_coil_only_tons"] * 3.516853)
    assert s["dehum_hours"] == i["dehum_hours"] and s["kwh_only"] == i["kwh_only"]
    assert si["air_handler"]["room_db"] == pytest.approx((75 - 32) / 1.8)
    assert si["design"]["dp04"]["w"] == pytest.approx(ip["design"]["dp04"]["w"] / 7)
    months = si.to_frame()
    assert "coil_only_kwh" in months.columns and "coil_only_kbtu" not in months.columns
    page = si._repr_html_()
    assert "<td>kWh</td>" in page and "kBtu" not in page and "<td>kW</td>" in page


def test_the_year_has_the_models_keys():
    year = kestrix.weather(WEATHER, vsa=3000, design_db=96.62, reheat="new", price=0.1)
    s = year["summary"]
    assert s["rotor_on_hours"] + s["rotor_bypassed_hours"] + s["rotor_unable_hours"] \
        == s["dehum_hours"]
    assert s["off_hours"] + s["vent_hours"] + s["cool_hours"] + s["dehum_hours"] == 72
    assert s["net_kwh_saved"] == pytest.approx(s["kwh_only"] - s["kwh_rotor"])
    assert s["cost_saved"] == pytest.approx(0.1 * s["net_kwh_saved"])
    assert year["air_handler"]["reheat"] == "new"
    assert year["location"]["pressure_at_elevation"] == "quadratic fit (default)"
    assert [m["name"] for m in year["months"]][:2] == ["January", "February"]


@pytest.mark.parametrize("kw, error, match", [
    ({"oa": 1.5}, ValueError, "oa: the outdoor-air fraction"),
    ({"room_shr": 0}, ValueError, "room_shr"),
    ({"room_sensible": -1}, ValueError, "room_sensible"),
    ({"hours": (25, 6)}, ValueError, "hours"),
    ({"hours": (1.5, 6)}, ValueError, "hours"),
    ({"design_db": 70}, ValueError, "design_db: the design dry bulb"),
    # Three July days hold no year's 0.4 % dry bulb.
    ({"vsa": 3000}, ValueError, "design_db: the file's hours cover July, 1 of the twelve"),
    ({"reheat": "electric"}, ValueError, "reheat"),
    ({"design": "dp5"}, ValueError, "design"),
    ({"vsa": 3000, "design_db": 96.62, "model": "RW00"}, ValueError, "model"),
])
def test_refusals_name_the_argument(kw, error, match):
    with pytest.raises(error, match=match):
        kestrix.weather(WEATHER, **kw)


def test_files_that_are_no_weather_are_refused(tmp_path):
    with pytest.raises(FileNotFoundError):
        kestrix.weather(tmp_path / "no-such.epw")
    not_weather = tmp_path / "rows.csv"
    not_weather.write_text("toa,woa\n50,51.8\n")
    with pytest.raises(OSError, match="neither an EPW weather file"):
        kestrix.weather(not_weather)


def test_ctrl_c_stops_a_comparison_of_years(tmp_path):
    """Ctrl-C while every listed model runs a whole year stops the call
    (its threads too). Ctrl-C is pressed again and again, as someone does
    when nothing happens, and only the third press heard during the call is
    acted on: a call that lets signals be handled only once it is over hears
    its presses as one, and ends without KeyboardInterrupt."""
    year = tmp_path / "year.epw"
    subprocess.run([sys.executable, str(MAKE_WEATHER), "epw", str(year)], check=True)
    before = kestrix.weather(WEATHER, vsa=3000, design_db=96.62)
    heard = []
    inside = threading.Event()

    def on_ctrl_c(signum, frame):
        heard.append(signum)
        if inside.is_set() and len(heard) >= 3:
            raise KeyboardInterrupt

    stop = threading.Event()

    def press():
        while not stop.wait(0.02):
            _thread.interrupt_main()

    kept = signal.signal(signal.SIGINT, on_ctrl_c)
    presser = threading.Thread(target=press)
    try:
        presser.start()
        with pytest.raises(KeyboardInterrupt):
            inside.set()
            kestrix.weather(year, vsa=3000, compare=True, sensitivity=True)
    finally:
        inside.clear()
        stop.set()
        presser.join()
        signal.signal(signal.SIGINT, kept)
    # Nothing of the stopped run is left behind.
    assert kestrix.weather(WEATHER, vsa=3000, design_db=96.62) == before
