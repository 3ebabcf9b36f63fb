"""What a notebook shows for calc, period and weather results: the model,
the main results with their units, and the warnings, as HTML."""

import html
import re
from pathlib import Path

import kestrix

WEATHER = Path(__file__).resolve().parents[2] / "tests" / "analysis" / "weather" / "july-3days.epw"


def cells(page):
    """The table's rows as (label, value, unit) texts."""
    rows = re.findall(r'<tr><th>(.*?)</th><td(?: class="n")?>(.*?)</td><td>(.*?)</td></tr>', page)
    return {html.unescape(label): (html.unescape(value), html.unescape(unit))
            for label, value, unit in rows}


def notes(page):
    return [html.unescape(i) for i in re.findall(r"<li>(.*?)</li>", page)]


def test_a_calc_shows_model_results_and_warnings():
    result = kestrix.calc(toa=120, tra=40)
    page = result._repr_html_()
    shown = cells(page)
    assert shown["Model"][0] == result.case["ModelName"]
    assert shown["Supply dry bulb"] == (f"{result.case['Tsa']:,.5g}", "°F")
    assert shown["Total heat"][1] == "BTU/h"
    assert result.messages and notes(page) == result.messages


def test_a_refused_calc_says_why_and_shows_no_results():
    result = kestrix.calc(vra=1e-300)
    assert result.refused
    page = result._repr_html_()
    assert "Supply dry bulb" not in cells(page)
    assert result.refused in notes(page)


def test_a_period_shows_its_totals_and_warning_hours():
    week = kestrix.period(toa=[45, 120, 50], woa=[50, 50, 50], tra=75, wra=65)
    page = week._repr_html_()
    shown = cells(page)
    assert shown["Model"][0] == week.model
    assert shown["moisture lb"][1] == "lb"
    assert shown["supply db max"][1] == "°F"
    for text, hours in week.summary["warnings"].items():
        assert f"{hours:,.0f} h: {text}" in notes(page)


def summary_cells(page):
    """The rows of the first table (the part shown before the fold)."""
    first = page.split("<details>")[0]
    rows = re.findall(r'<tr><td>(.*?)</td><td(?: class="n")?>(.*?)</td><td>(.*?)</td></tr>', first)
    return {html.unescape(label): (html.unescape(value), html.unescape(unit))
            for label, value, unit in rows}


def test_a_weather_year_shows_its_summary_first_with_units():
    year = kestrix.weather(WEATHER, vsa=1500, design_db=96.62, price=0.12, first_cost=5000, currency="USD")
    page = year._repr_html_()
    shown = summary_cells(page)
    summary = year["summary"]
    assert shown["Model"][0] == year["model"]
    assert shown["Dehumidifying"] == (f"{summary['dehum_hours']:,}", "h")
    assert shown["Coil, coil only"][1] == "kBtu"
    assert shown["Electricity, coil only"][1] == "kWh"
    assert shown["Cost saved"][1] == "USD"
    assert shown["Payback"][1] == "years"
    assert shown["Peak coil, with rotor"][1] == "tons"
    # Every number of the summary part has its unit; none in scientific form.
    for label, (value, unit) in shown.items():
        if label not in ("Model", "Location"):
            assert unit, label
        assert "e+" not in value, (label, value)
    # The rest is folded below, whatever the year carries, with units.
    folded = cells(page.split("<details>")[1])
    assert folded["air handler coil min"] == ("45", "°F")
    assert folded["air handler room rh"] == ("55", "%")
    assert any(n.startswith("months: 12 records") for n in notes(page))
    more = kestrix.WeatherResult(dict(year, rotor_count=3, hours=[{"hour": 1}]))
    assert "rotor count" in cells(more._repr_html_())
    assert any(n.startswith("hours: 1 records") for n in notes(more._repr_html_()))


def test_large_numbers_show_grouped_digits():
    from kestrix import html as views

    assert views._number(296160.4) == "296,160"
    assert views._number(1234.567) == "1,234.6"
    assert views._number(0.01234) == "0.01234"


def test_the_package_offers_only_its_api():
    offered = [n for n in dir(kestrix) if not n.startswith("_")]
    assert sorted(offered) == sorted(kestrix.__all__)
    for leaked in ("np", "os", "math", "Any", "dataclass", "numbers", "errno"):
        assert leaked not in offered


def test_the_interpreter_check_passes_here():
    import subprocess
    import sys

    script = Path(__file__).resolve().parents[1] / "check_python.py"
    done = subprocess.run([sys.executable, str(script)], capture_output=True, text=True,
                          check=False)
    assert done.returncode == 0, done.stderr
    assert "has what kestrix needs" in done.stdout
