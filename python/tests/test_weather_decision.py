"""kestrix.weather's purchase decision gives what ``kestrix-cli weather``
gives with the same options, and refuses what it refuses, naming the
argument."""

from pathlib import Path

import pytest

import kestrix
from conftest import assert_same_document, cli_json

WEATHER = Path(__file__).resolve().parents[2] / "tests" / "analysis" / "weather" / "july-3days.epw"


def test_the_decision_equals_the_cli(tmp_path):
    prices = tmp_path / "prices.csv"
    prices.write_text("model,first_cost\nRW19-100,21000\nRW22-100,26000\n")
    kw = {"vsa": 3000, "design_db": 95, "price": 0.12, "reheat": "new", "days": "weekdays", "first_day": "fri",
          "bypass": "none", "prices": prices, "install_cost": 2000, "damper_cost": 800,
          "demand_charge": 12.5, "chiller_cost": 1500, "life": 20, "maintenance": 150,
          "discount": 0.05, "escalation": 0.02, "compare": True, "sensitivity": True}
    cli = ["--vsa", "3000", "--design-db", "95", "--price", "0.12", "--reheat", "new", "--days", "weekdays",
           "--first-day", "fri", "--bypass", "none", "--prices", str(prices),
           "--install-cost", "2000", "--damper-cost", "800", "--demand-charge", "12.5",
           "--chiller-cost", "1500", "--life", "20", "--maintenance", "150",
           "--discount", "0.05", "--escalation", "0.02", "--compare", "--sensitivity"]
    year = kestrix.weather(WEATHER, **kw)
    assert_same_document(year, cli_json("weather", WEATHER, *cli))
    assert year["schedule"] == {"hours": "0-24", "days": "weekdays", "first_day": "fri",
                                "first_day_source": "option"}
    assert year["bypass"] == "none"
    assert year["economics"]["damper_cost"] == 0  # no damper without a bypass
    assert len(year["sensitivity"]) == 8
    frame = year.to_frame("sensitivity")
    assert "low.net_kwh_saved" in frame.columns or len(frame) == 8


@pytest.mark.parametrize("kw, error, match", [
    ({"days": "weekends"}, ValueError, "days"),
    ({"first_day": "someday"}, ValueError, "first_day"),
    ({"bypass": "open"}, ValueError, "bypass"),
    ({"life": 2.5}, ValueError, "life"),
    ({"discount": -1}, ValueError, "discount"),
    ({"install_cost": -1}, ValueError, "install_cost"),
])
def test_refusals_name_the_argument(kw, error, match):
    with pytest.raises(error, match=match):
        kestrix.weather(WEATHER, **kw)


def test_a_price_list_naming_a_model_twice_is_refused_with_its_line(tmp_path):
    prices = tmp_path / "prices.csv"
    prices.write_text("model,first_cost\nRW19-100,21000\nRW19-100,22000\n")
    with pytest.raises(OSError, match="line 3: the model RW19-100 is named twice"):
        kestrix.weather(WEATHER, prices=prices)
