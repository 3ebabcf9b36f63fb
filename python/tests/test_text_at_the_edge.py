"""Text that is not UTF-8 (a station name or a title in Windows-1252, as
older files and terminals give it) is read once at the edge: every output
that carries it is valid (JSON loads, the workbook's XML is well-formed) and
shows the name as written."""

import json
import os
import subprocess
import zipfile
from pathlib import Path
from xml.etree import ElementTree

import kestrix
from conftest import CLI

DAYS = Path(__file__).resolve().parents[2] / "tests" / "analysis" / "weather" / "july-3days.epw"


def _latin1_station(tmp_path: Path) -> Path:
    """The three July days with their station named "São Paulo" in Latin-1."""
    text = DAYS.read_bytes()
    first, rest = text.split(b"\n", 1)
    fields = first.split(b",")
    fields[1] = b"S\xe3o Paulo"
    path = tmp_path / "sao-paulo.epw"
    path.write_bytes(b",".join(fields) + b"\n" + rest)
    return path


def _run(*args):
    env = dict(os.environ, LC_ALL="C", QT_QPA_PLATFORM="offscreen")
    done = subprocess.run([os.fsencode(CLI), *args], capture_output=True, env=env, check=False)
    assert done.returncode == 0, done.stderr
    return done.stdout


def test_a_latin1_station_name_gives_valid_json_workbook_and_python(tmp_path):
    epw = _latin1_station(tmp_path)
    book = tmp_path / "year.xlsx"
    out = _run(b"weather", os.fsencode(epw), b"--design-db", b"96.62", b"--xlsx", os.fsencode(book))
    year = json.loads(out.decode("utf-8"))
    assert year["location"]["name"] == "São Paulo"
    assert any("Windows-1252" in note for note in year["summary"]["notes"])
    with zipfile.ZipFile(book) as z:
        for name in z.namelist():
            if name.endswith(".xml"):
                ElementTree.fromstring(z.read(name))
        assert any("São Paulo".encode() in z.read(n) for n in z.namelist())
    assert kestrix.weather(epw, design_db=96.62)["location"]["name"] == "São Paulo"


def test_a_title_in_windows_1252_gives_valid_json():
    out = _run(b"calc", b"--title", b"Caf\xe9 \x93Nord\x94", b"--format", b"json")
    assert json.loads(out.decode("utf-8"))["case"]["Title"] == "Café “Nord”"
