"""What a notebook shows for a result of calc, period or weather: a compact
HTML table of the model, the main results with their units and the
warnings, instead of the printed dict."""

from __future__ import annotations

import math
from html import escape
from typing import Any, Iterable, List, Mapping, Optional, Tuple

from . import _kestrix, frames

# Each result's caption and inch-pound unit, by its key.
_RESULTS = {key: (caption, unit) for key, caption, unit in _kestrix.RESULTS}

# The results a calc's table shows, in the window's reading order.
_CALC_KEYS = ["Tsa", "Wsa", "Tea", "Wea", "MoistRate", "HeatS", "HeatL", "HeatT", "VelSa",
              "VelEa", "DPs", "DPr", "CondE", "Frost"]

# The unit a summary key's ending names (moisture_lb, coil_rotor_kbtu, ...).
_KEY_UNITS = [("_kbtu", "kBtu"), ("_btu", "Btu"), ("_kwh", "kWh"), ("_lb", "lb"),
              ("_hours", "h"), ("_ft", "ft"), ("_db", "°F"), ("_w", "gr/lb")]

_STYLE = ("<style>.kestrix-result td,.kestrix-result th{padding:1px 8px;text-align:left}"
          ".kestrix-result td.n{text-align:right;font-variant-numeric:tabular-nums}"
          ".kestrix-result caption{text-align:left;font-weight:bold}</style>")


def _number(value: Any) -> str:
    if value is None or (isinstance(value, float) and not math.isfinite(value)):
        return "–"
    if isinstance(value, bool):
        return "yes" if value else "no"
    if isinstance(value, int):
        return f"{value:,}"
    if isinstance(value, float):
        if value == int(value) and abs(value) < 1e15:
            return f"{int(value):,}"
        if abs(value) >= 1e5:
            # Whole units, digits grouped: never the scientific form.
            return f"{value:,.0f}"
        return f"{value:,.5g}" if abs(value) >= 1 else f"{value:.4g}"
    return str(value)


def _table(caption: str, rows: Iterable[Tuple[str, Any, str]],
           notes: Optional[List[Tuple[str, List[str]]]] = None) -> str:
    """A table of (label, value, unit) rows, then lists of notes under their
    headings."""
    parts = [_STYLE, '<table class="kestrix-result">', f"<caption>{escape(caption)}</caption>"]
    for label, value, unit in rows:
        kind = "" if isinstance(value, str) else ' class="n"'
        parts.append(f"<tr><th>{escape(label)}</th><td{kind}>{escape(_number(value))}</td>"
                     f"<td>{escape(unit)}</td></tr>")
    for heading, items in notes or []:
        if items:
            listed = "".join(f"<li>{escape(i)}</li>" for i in items)
            parts.append(f'<tr><th>{escape(heading)}</th><td colspan="2"><ul style="margin:0;'
                         f'padding-left:1.2em">{listed}</ul></td></tr>')
    parts.append("</table>")
    return "".join(parts)


def calc_html(result: Any) -> str:
    case = result.case
    rows = [("Model", case.get("ModelName", ""), "")]
    if not result.refused:
        units = getattr(result, "units", None) or {}
        for key in _CALC_KEYS:
            caption, unit = _RESULTS.get(key, (key, ""))
            rows.append((caption, case.get(key), units.get(key, unit)))
    warnings = [text for _title, text in result.message_boxes if text != result.refused]
    notes = [("Refused", [result.refused] if result.refused else []), ("Messages", warnings)]
    return _table("kestrix.calc", rows, notes)


def _si_unit(key: str) -> Optional[str]:
    """The unit of a member of an SI summary or year, None when its key does
    not tell."""
    if key in frames._SI_TEMPERATURES:
        return "°C"
    if key in frames._SI_MOISTURES:
        return "g/kg"
    if key in frames._SI_LOADS:
        return "W"
    for _ending, si_ending, unit, _factor in frames._SI_ENDINGS:
        if key.endswith(si_ending):
            return unit
    return None


def _key_unit(key: str, si: bool) -> str:
    if si:
        unit = _si_unit(key)
        if unit is not None:
            return unit
    return next((u for end, u in _KEY_UNITS if key.endswith(end)), "")


def _summary_rows(summary: Mapping[str, Any], si: bool = False) -> List[Tuple[str, Any, str]]:
    """A summary's numbers by key, a unit from the key's ending; a member
    with min, mean and max as three rows."""
    rows: List[Tuple[str, Any, str]] = []
    for key, value in summary.items():
        unit = _key_unit(key, si)
        label = key.replace("_", " ")
        if isinstance(value, Mapping) and {"min", "mean", "max"} <= set(value):
            for part in ("min", "mean", "max"):
                rows.append((f"{label} {part}", value[part], unit))
        elif isinstance(value, (int, float)) or value is None:
            rows.append((label, value, unit))
    return rows


def _warning_lines(warnings: Any) -> List[str]:
    if isinstance(warnings, Mapping):
        return [f"{_number(hours)} h: {text}" for text, hours in warnings.items()]
    return [str(w) for w in warnings or []]


def period_html(result: Any) -> str:
    rows = [("Model", result.model, "")] + _summary_rows(result.summary,
                                                         getattr(result, "_si", False))
    skipped = [f"row {s['line']}: {s['reason']}" for s in result.skipped]
    notes = [("Warnings", _warning_lines(result.summary.get("warnings"))),
             ("Skipped", skipped), ("Notes", [str(n) for n in result.summary.get("notes", [])])]
    return _table("kestrix.period", rows, notes)


# A weather year's summary as an engineer reads it first: hours by mode,
# the energy with and without the rotor, and what it saves. (key, label,
# unit); "¤" is the year's currency.
_WEATHER_HOURS = [
    ("off_hours", "Off (outside the schedule)"), ("vent_hours", "Ventilation only"),
    ("cool_hours", "Cooling"), ("dehum_hours", "Dehumidifying"),
    ("rotor_on_hours", "Rotor on"), ("rotor_bypassed_hours", "Rotor bypassed"),
    ("rotor_unable_hours", "Rotor unable to hold the room"),
    ("coil_only_unmet_hours", "Unmet, coil only"), ("system_unmet_hours", "Unmet, with rotor"),
]
_WEATHER_ENERGY = [
    ("coil_only_kbtu", "Coil, coil only", "kBtu"), ("coil_rotor_kbtu", "Coil, with rotor", "kBtu"),
    ("reheat_only_kbtu", "Reheat, coil only", "kBtu"),
    ("reheat_rotor_kbtu", "Reheat, with rotor", "kBtu"), ("fan_kwh", "Rotor fans", "kWh"),
    ("kwh_only", "Electricity, coil only", "kWh"), ("kwh_rotor", "Electricity, with rotor", "kWh"),
]
_WEATHER_SAVING = [
    ("net_kwh_saved", "Electricity saved", "kWh"), ("cost_saved", "Cost saved", "¤"),
    ("payback_years", "Payback", "years"),
    ("peak_coil_only_tons", "Peak coil, coil only", "tons"),
    ("peak_coil_rotor_tons", "Peak coil, with rotor", "tons"),
    ("moisture_lb", "Moisture removed by the rotor", "lb"),
]
# The units of the other members a year carries, by key (inch-pound).
_WEATHER_UNITS = {
    "oa": "fraction", "room_db": "°F", "room_rh": "%", "room_sensible": "Btu/h",
    "internal_share": "fraction", "room_shr": "fraction", "design_db": "°F", "coil_min": "°F",
    "coil_rh": "%", "cop": "", "fan_efficiency": "fraction", "heat_efficiency": "fraction",
    "price": "¤/kWh", "first_cost": "¤", "supply_volume_scfm": "scfm",
    "requested_volume_scfm": "scfm", "mass_flow_lbh": "lb/h", "q_sd_btuh": "Btu/h",
    "q_l_btuh": "Btu/h", "design_db_used": "°F", "w_lim": "gr/lb", "w_smax": "gr/lb",
    "elevation_ft": "ft", "pressure_psia": "psia", "dew_point": "°F", "mcdb": "°F", "w": "gr/lb",
    "dry_bulb": "°F", "hours": "h", "skipped_hours": "h", "humidity_hours_gained": "h", "kwh_only": "kWh",
    "kwh_rotor": "kWh", "cost_saved": "¤", "payback_years": "years",
    "peak_coil_only_tons": "tons", "peak_coil_rotor_tons": "tons",
}


def _weather_unit(key: str, currency: str, si: bool = False) -> str:
    unit = _si_unit(key) if si else None
    if unit is None:
        unit = _WEATHER_UNITS.get(key)
    if unit is None:
        unit = next((u for end, u in _KEY_UNITS if key.endswith(end)), "")
    return unit.replace("¤", currency or "currency")


def _section(title: str, rows: Iterable[Tuple[str, Any, str]]) -> str:
    parts = [f'<tr><th colspan="3" style="padding-top:6px">{escape(title)}</th></tr>']
    for label, value, unit in rows:
        kind = "" if isinstance(value, str) else ' class="n"'
        parts.append(f"<tr><td>{escape(label)}</td><td{kind}>{escape(_number(value))}</td>"
                     f"<td>{escape(unit)}</td></tr>")
    return "".join(parts)


def _members(prefix: str, mapping: Mapping[str, Any], currency: str,
             skip: Iterable[str] = (), si: bool = False) -> List[Tuple[str, Any, str]]:
    """A mapping's members as rows, nested ones under "prefix key"."""
    rows: List[Tuple[str, Any, str]] = []
    skipped = set(skip)
    for key, value in mapping.items():
        if key in skipped:
            continue
        label = f"{prefix} {key}".strip().replace("_", " ")
        if isinstance(value, Mapping):
            rows += _members(label, value, currency, si=si)
        elif isinstance(value, (str, int, float)) or value is None:
            rows.append((label, value, _weather_unit(key, currency, si)))
    return rows


def weather_html(year: Mapping[str, Any]) -> str:
    """The summary first, with its units and grouped digits (hours by mode,
    energy, saving, payback); everything else the year carries folded
    below it."""
    si = bool(getattr(year, "si", False))

    def named(ip_key: str) -> str:
        return frames.si_key(ip_key) if si else ip_key

    def unit_for(ip_key: str, ip_unit: str) -> str:
        return (_si_unit(frames.si_key(ip_key)) or ip_unit) if si else ip_unit

    summary = year.get("summary") if isinstance(year.get("summary"), Mapping) else {}
    handler = year.get("air_handler") if isinstance(year.get("air_handler"), Mapping) else {}
    currency = str(handler.get("currency") or "")
    location = year.get("location") if isinstance(year.get("location"), Mapping) else {}
    head = [("Model", year.get("model"), ""), ("Location", location.get("name"), ""),
            ("Hours in the file", location.get("hours"), "h"),
            ("Supply volume", year.get(named("supply_volume_scfm")),
             unit_for("supply_volume_scfm", "scfm"))]
    shown = {k for k, _l in _WEATHER_HOURS} | {named(k) for k, _l, _u in _WEATHER_ENERGY} | {
        named(k) for k, _l, _u in _WEATHER_SAVING}
    parts = [_STYLE, '<table class="kestrix-result">', "<caption>kestrix.weather</caption>",
             _section("Year", [r for r in head if r[1] is not None]),
             _section("Hours by mode", [(label, summary.get(k), "h") for k, label in _WEATHER_HOURS
                                        if k in summary]),
             _section("Energy", [(label, summary.get(named(k)), unit_for(k, u))
                                 for k, label, u in _WEATHER_ENERGY if named(k) in summary]),
             _section("Saving", [(label, summary.get(named(k)),
                                  unit_for(k, u).replace("¤", currency or "currency"))
                                 for k, label, u in _WEATHER_SAVING if named(k) in summary])]
    warnings = _warning_lines(summary.get("warnings"))
    notes = [("Warnings", warnings), ("Notes", [str(n) for n in summary.get("notes", [])])]
    for heading, items in notes:
        if items:
            listed = "".join(f"<li>{escape(i)}</li>" for i in items)
            parts.append(f'<tr><th>{escape(heading)}</th><td colspan="2"><ul style="margin:0;'
                         f'padding-left:1.2em">{listed}</ul></td></tr>')
    parts.append("</table>")
    # The rest, folded: the summary's other numbers, the location, the
    # design points, the air handler and any member the year gains.
    rest = _members("", summary, currency, skip=shown | {"warnings", "notes"}, si=si)
    tables: List[str] = []
    for key, value in year.items():
        if key in ("summary", "model", named("supply_volume_scfm")):
            continue
        if isinstance(value, Mapping):
            rest += _members(key, value, currency, si=si)
        elif isinstance(value, list):
            tables.append(f"{key}: {len(value)} records (.to_frame({key!r}))")
        elif isinstance(value, (str, int, float)) or value is None:
            rest.append((key.replace("_", " "), value, _weather_unit(key, currency, si)))
    parts.append("<details><summary>More: the location, the design points, the air handler"
                 "</summary>")
    parts.append(_table("", rest, [("Tables", tables)]))
    parts.append("</details>")
    return "".join(parts)
