"""A notebook as an analyst writes it – a weather year, a period from a
DataFrame, psych of a Series – executed by nbconvert (Debian's
python3-nbconvert and python3-ipykernel) into HTML that shows the units."""

import json
import os
import subprocess
import sys
from pathlib import Path

import pytest

nbformat = pytest.importorskip("nbformat", reason="python3-nbformat is not installed")
pytest.importorskip("nbconvert", reason="python3-nbconvert is not installed")
pytest.importorskip("ipykernel", reason="python3-ipykernel is not installed")

import kestrix  # noqa: E402

ROOT = Path(__file__).resolve().parents[2]
WEATHER = ROOT / "tests" / "analysis" / "weather" / "july-3days.epw"
WEEK = ROOT / "resources" / "examples" / "period-humid-week.csv"

CELLS = [
    "import kestrix\nimport pandas as pd",
    f"year = kestrix.weather({str(WEATHER)!r}, vsa=1500, design_db=96.62, price=0.12, first_cost=5000, "
    "currency='USD')\nyear",
    f"week = kestrix.period(pd.read_csv({str(WEEK)!r}), vsa=1500, vra=1500)\nweek",
    "frame = week.to_frame()\nframe.reset_index().sort_values('time').head(3)",
    "db = pd.Series([70.0, 80.0], index=pd.date_range('2026-07-06', periods=2, freq='h', "
    "tz='America/New_York'))\nkestrix.psych(db, rh=50)",
]


def test_a_notebook_runs_and_shows_units(tmp_path):
    notebook = nbformat.v4.new_notebook()
    notebook.cells = [nbformat.v4.new_code_cell(source) for source in CELLS]
    path = tmp_path / "study.ipynb"
    nbformat.write(notebook, str(path))
    # A kernel of this interpreter, wherever python3 on the PATH points.
    kernel = tmp_path / "kernels" / "kestrix-test"
    kernel.mkdir(parents=True)
    (kernel / "kernel.json").write_text(json.dumps({
        "argv": [sys.executable, "-m", "ipykernel_launcher", "-f", "{connection_file}"],
        "display_name": "kestrix test", "language": "python"}))
    package = str(Path(kestrix.__file__).resolve().parents[1])
    env = dict(os.environ, JUPYTER_PATH=str(tmp_path),
               PYTHONPATH=os.pathsep.join([package, os.environ.get("PYTHONPATH", "")]),
               JUPYTER_PLATFORM_DIRS="1", HOME=str(tmp_path))
    done = subprocess.run([sys.executable, "-m", "nbconvert", "--to", "html", "--execute",
                           "--ExecutePreprocessor.kernel_name=kestrix-test",
                           "--ExecutePreprocessor.timeout=300", str(path)],
                          capture_output=True, text=True, env=env, cwd=tmp_path, check=False)
    assert done.returncode == 0, done.stderr[-3000:]
    page = (tmp_path / "study.html").read_text(encoding="utf-8")
    # The weather year's summary with its units; the period's totals; the
    # frames with the unit in every heading and the time zone kept.
    for shown in ("Hours by mode", "kBtu", "kWh", "USD", "years", "kestrix.period",
                  "Toa [°F]", "DBTempO [°F]", "HumidRatio1O [gr/lb]", "-04:00"):
        assert shown in page, shown
    assert "e+0" not in page.split("Hours by mode")[1].split("</table>")[0]
