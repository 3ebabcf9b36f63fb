"""With si=True the results are SI, with their units named: calc's case,
compare rows, sweep points and period rows, and their frames."""

import pytest

import kestrix

# (key, the inch-pound value to SI by the textbook factors, SI unit); the
# window's factors are rounded (0.293 W per Btu/h), within 0.1 %.
CONVERSIONS = [
    ("Tsa", lambda f: (f - 32) / 1.8, "°C"),
    ("Wsa", lambda gr: gr / 7.0, "g/kg"),
    ("HeatT", lambda btuh: btuh * 0.29307107, "W"),
    ("DPs", lambda inwc: inwc * 249.08891, "Pa"),
    ("VelSa", lambda fpm: fpm * 0.00508, "am/s"),
    ("MoistRate", lambda lbh: lbh * 0.45359237, "kg H2O/h"),
    ("Area", lambda ft2: ft2 * 0.09290304, "m²"),
]
CASE = dict(toa=10, woa=7, tra=24, wra=9, vsa=2500, vra=2500)


def test_calc_gives_si_with_units():
    si = kestrix.calc(**CASE, si=True)
    assert si.case["Toa"] == pytest.approx(10) and si.units["Toa"] == "°C"
    assert si.units["Vsa"] == "scmh" and si.case["Vsa"] == pytest.approx(2500)
    assert si.units["Elev"] == "m"
    assert "ModelName" not in si.units and si.case["ModelName"]
    plain = kestrix.calc(toa=50)
    assert plain.units["Tsa"] == "°F" and plain.units["HeatT"] == "BTU/h"
    html = si._repr_html_()
    assert f"<td>{si.units['Tsa']}</td>" in html and "<td>°F</td>" not in html


@pytest.mark.parametrize("key, convert, unit", CONVERSIONS, ids=[c[0] for c in CONVERSIONS])
def test_each_kind_of_result_converts_as_the_textbook_does(key, convert, unit):
    si = kestrix.compare(**CASE, si=True)
    # The same run's rows as the compiled part gives them: inch-pound.
    inch_pound = kestrix.frames.Rows(kestrix._kestrix.compare(
        *kestrix._case_args(dict(CASE, elev=None), None, True, False, None, None, "fit"), False))
    for s, i in zip(si, inch_pound):
        if i[key] is not None:
            assert s[key] == pytest.approx(convert(i[key]), rel=1e-3), key
    assert f"{key} [{unit}]" in si.to_frame().columns


def test_sweep_points_are_si_throughout():
    points = kestrix.sweep("toa", 8, 12, 2, **CASE, si=True)
    assert [p["value"] for p in points] == [8, 10, 12]
    assert points[1]["Tsa"] == pytest.approx(kestrix.calc(**CASE, si=True).case["Tsa"])
    frame = points.to_frame()
    assert list(frame.columns[:2]) == ["toa [°C]", "woa [g/kg]"]
    assert "HeatT [W]" in frame.columns


def test_period_rows_and_frame_are_si():
    rows = kestrix.period(toa=[10.0, 12.0], woa=[7.0, 7.5], si=True, vsa=2500, vra=2500)
    assert rows.rows["Toa"].tolist() == pytest.approx([10, 12])
    case = kestrix.calc(toa=10, woa=7, vsa=2500, vra=2500, si=True, model=rows.model)
    assert rows.rows["Tsa"][0] == pytest.approx(case.case["Tsa"])
    # The summary's keys name the SI units of its values.
    inch_pound = kestrix.period(toa=[50.0, 53.6], woa=[49.0, 52.5], vsa=2500 / 1.699,
                                vra=2500 / 1.699)
    assert "moisture_lb" not in rows.summary
    assert rows.summary["moisture_kg"] == pytest.approx(
        inch_pound.summary["moisture_lb"] * 0.4536, rel=1e-6)
    assert rows.summary["heat_total_kwh"] == pytest.approx(
        inch_pound.summary["heat_total_btu"] * 0.293071e-3, rel=1e-6)
    assert rows.summary["supply_db"]["max"] == pytest.approx(
        (inch_pound.summary["supply_db"]["max"] - 32) / 1.8, rel=1e-6)
    frame = rows.to_frame()
    for column in ("Toa [°C]", "Woa [g/kg]", "Vsa [scmh]", "Elev [m]", "Tsa [°C]",
                   "HeatT [W]", "DPs [Pa]"):
        assert column in frame.columns, column
    # The SI frame runs again, its units declared in its columns.
    assert kestrix.period(frame, si=True, vsa=2500, vra=2500).summary == rows.summary
    assert kestrix.period(frame, vsa=2500 / 1.699, vra=2500 / 1.699).rows["Toa"] == \
        pytest.approx([50, 53.6])
