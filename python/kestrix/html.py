"""What a notebook shows for a result of calc, period or weather: a compact
HTML table of the model, the main results with their units and the
warnings, instead of the printed dict."""

from __future__ import annotations

import math
from html import escape
from typing import Any, Iterable, List, Mapping, Optional, Tuple

from . import _kestrix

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
        for key in _CALC_KEYS:
            caption, unit = _RESULTS.get(key, (key, ""))
            rows.append((caption, case.get(key), unit))
    warnings = [text for _title, text in result.message_boxes if text != result.refused]
    notes = [("Refused", [result.refused] if result.refused else []), ("Messages", warnings)]
    return _table("kestrix.calc", rows, notes)


def _summary_rows(summary: Mapping[str, Any]) -> List[Tuple[str, Any, str]]:
    """A summary's numbers by key, a unit from the key's ending; a member
    with min, mean and max as three rows."""
    rows: List[Tuple[str, Any, str]] = []
    for key, value in summary.items():
        unit = next((u for end, u in _KEY_UNITS if key.endswith(end)), "")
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
    rows = [("Model", result.model, "")] + _summary_rows(result.summary)
    skipped = [f"row {s['line']}: {s['reason']}" for s in result.skipped]
    notes = [("Warnings", _warning_lines(result.summary.get("warnings"))),
             ("Skipped", skipped), ("Notes", [str(n) for n in result.summary.get("notes", [])])]
    return _table("kestrix.period", rows, notes)


def weather_html(year: Mapping[str, Any]) -> str:
    """Whatever the year carries: its scalar members, the location's and the
    summary's numbers, and what its lists of records hold."""
    rows: List[Tuple[str, Any, str]] = []
    lists: List[str] = []
    for key, value in year.items():
        if isinstance(value, Mapping) and key != "design":
            sub = _summary_rows(value)
            rows += [(f"{key} {label}" if key != "summary" else label, v, u)
                     for label, v, u in sub]
            rows += [(f"{key} {k}", str(v), "") for k, v in value.items()
                     if isinstance(v, str)]
        elif isinstance(value, list):
            lists.append(f"{key}: {len(value)} records (.to_frame({key!r}))")
        elif isinstance(value, (str, int, float)) or value is None:
            rows.append((key, value, ""))
    summary = year.get("summary", {})
    notes = [("Warnings", _warning_lines(summary.get("warnings") if isinstance(summary, Mapping)
                                         else None)),
             ("Notes", [str(n) for n in (summary.get("notes", [])
                                         if isinstance(summary, Mapping) else [])]),
             ("Tables", lists)]
    return _table("kestrix.weather", rows, notes)
