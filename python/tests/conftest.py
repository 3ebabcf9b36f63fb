"""Shared helpers: the kestrix-cli of the same build, run for its JSON."""

import json
import os
import subprocess
from pathlib import Path

import pytest

import kestrix


def _cli_path() -> Path:
    given = os.environ.get("KESTRIX_CLI")
    if given:
        return Path(given)
    # The package is build/python/kestrix; the programs are in build/bin.
    return Path(kestrix.__file__).resolve().parent.parent.parent / "bin" / "kestrix-cli"


CLI = _cli_path()
EXAMPLES = Path(__file__).resolve().parents[2] / "resources" / "examples"


def typed(value) -> str:
    """A number as the module types it into a field: the shortest text that
    reads back exactly, without a ".0" (typing "0.0" over the "0" a field
    shows is a change, typing "0" is not)."""
    text = repr(float(value))
    return text[:-2] if text.endswith(".0") else text


def cli_args(**kw):
    """Python keyword arguments as kestrix-cli options, inputs in the
    window's order, numbers as the module types them."""
    args = []
    for name in kestrix.INPUTS:
        if kw.get(name) is not None:
            args += [f"--{name}", typed(kw[name])]
    for flag in ("si", "acfm"):
        if kw.get(flag):
            args.append(f"--{flag}")
    if kw.get("model") is not None:
        args += ["--model", kw["model"]]
    if kw.get("pressure") is not None:
        args += ["--pressure", kw["pressure"]]
    if kw.get("catalogue") is not None:
        args += ["--catalogue", str(kw["catalogue"])]
    if kw.get("project") is not None:
        args.insert(0, str(kw["project"]))
    return args


def run_cli(*args, status=0):
    """Runs kestrix-cli; returns the completed process after checking its
    exit status (status=None: any)."""
    env = dict(os.environ, LC_ALL="C", QT_QPA_PLATFORM="offscreen")
    done = subprocess.run([str(CLI), *map(str, args)], capture_output=True, text=True, env=env,
                          check=False)
    assert status is None or done.returncode == status, (args, done.returncode, done.stderr)
    return done


def cli_json(*args, status=0):
    return json.loads(run_cli(*args, "--format", "json", status=status).stdout)


@pytest.fixture(scope="session", autouse=True)
def the_cli_is_there():
    if not CLI.is_file():
        pytest.fail(f"kestrix-cli not found at {CLI}; set KESTRIX_CLI")


def assert_same_document(got, expected, at="year"):
    """got holds what expected holds, as json.loads made it: the same keys in
    the same order, values of the same kinds (an int is not a float, None is
    not a number) and equal."""
    def kind(value):
        return dict if isinstance(value, dict) else list if isinstance(value, list) else type(value)

    assert kind(got) is kind(expected), (at, got, expected)
    if isinstance(expected, dict):
        assert list(got) == list(expected), at
        for key in expected:
            assert_same_document(got[key], expected[key], f"{at}.{key}")
    elif isinstance(expected, list):
        assert len(got) == len(expected), at
        for i, (g, e) in enumerate(zip(got, expected)):
            assert_same_document(g, e, f"{at}[{i}]")
    else:
        assert got == expected, (at, got, expected)
