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


def test_a_weather_year_shows_whatever_it_carries():
    year = kestrix.weather(WEATHER, vsa=1500, design_db=96.62)
    page = year._repr_html_()
    shown = cells(page)
    assert shown["model"][0] == year["model"]
    assert shown["location name"][0] == year["location"]["name"]
    assert shown["fan kwh"][1] == "kWh"
    assert any(n.startswith("months: 12 records") for n in notes(page))
    # Keys the year may gain are shown too.
    more = kestrix.WeatherResult(dict(year, rotor_count=3, hours=[{"hour": 1}]))
    assert "rotor_count" in cells(more._repr_html_())
    assert any(n.startswith("hours: 1 records") for n in notes(more._repr_html_()))
