"""The help page's example script runs and says what the module computes.
The tests do not need matplotlib: a stand-in records the plot instead of
drawing it."""

import html
import re
import runpy
import sys
import types
from pathlib import Path

import pytest

import kestrix
from conftest import EXAMPLES

PAGE = Path(__file__).resolve().parents[2] / "resources" / "help" / "Vardane" / "python.html"


class Recorder:
    """Stands in for matplotlib's pyplot, figure and axes: keeps the lines."""

    def __init__(self):
        self.lines = []
        self.saved = []

    def use(self, backend):
        pass

    def subplots(self):
        return self, self

    def plot(self, x, y, label=None):
        self.lines.append((label, list(x), list(y)))

    def savefig(self, name, **kw):
        self.saved.append(name)

    def __getattr__(self, name):  # set_xlabel, legend, ...
        return lambda *a, **kw: None


def the_script():
    found = re.search(r'<pre class="script">(.*?)</pre>', PAGE.read_text(encoding="utf-8"), re.S)
    return html.unescape(found.group(1))


def test_the_help_pages_script(tmp_path, monkeypatch, capsys):
    recorder = Recorder()
    fake = types.ModuleType("matplotlib")
    fake.use = recorder.use
    fake.pyplot = recorder
    monkeypatch.setitem(sys.modules, "matplotlib", fake)
    monkeypatch.setitem(sys.modules, "matplotlib.pyplot", recorder)
    script = tmp_path / "study.py"
    script.write_text(the_script(), encoding="utf-8")
    week = EXAMPLES / "period-humid-week.csv"
    monkeypatch.chdir(tmp_path)
    monkeypatch.setattr(sys, "argv", [str(script), str(week)])
    runpy.run_path(str(script), run_name="__main__")

    case = dict(woa=50, tra=75, wra=65, vsa=1500, vra=1500)
    rotors = kestrix.calc(**case).models[:3]
    assert [label for label, _x, _y in recorder.lines] == rotors
    assert len(rotors) == 3
    label, x, y = recorder.lines[0]
    assert x[0] == 45 and x[-1] == 60
    # The off-coil air keeps the case's relative humidity: no point is
    # corrected, and the first is the case at 45 °F with that humidity.
    first = kestrix.sweep("toa", 45, 45, 1, model=rotors[0], hold="rh", **case)[0]
    assert not first["corrected"]
    rh = kestrix.psych(50, gr=50)["RHO"]
    assert kestrix.psych(45, gr=first["woa"])["RHO"] == pytest.approx(rh, abs=1e-6)
    assert y[0] == kestrix.calc(**dict(case, toa=45, woa=first["woa"]),
                                model=rotors[0]).case["Wsa"]
    assert recorder.saved == ["supply-moisture.png"]
    out = capsys.readouterr().out
    assert out.startswith(f"rotor {kestrix.calc(vsa=1500, vra=1500).case['ModelName']}\n")
    assert "moisture removed" in out
