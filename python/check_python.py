"""Checks that the Python interpreter running it can build and run kestrix
from the checkout, and names the Debian package for whatever is missing.

    /usr/bin/python3 python/check_python.py

Exit status 0 when everything is there, 1 otherwise. Another interpreter
(pyenv's, a conda one) first on the PATH is the usual cause of "invalid
command 'bdist_wheel'" or a numpy the module was not built against."""

import importlib.util
import shutil
import sys
from pathlib import Path

# (what, how to tell it is there, the Debian package that brings it)
NEEDED = [
    ("numpy", lambda: importlib.util.find_spec("numpy") is not None, "python3-numpy"),
    ("venv", lambda: importlib.util.find_spec("ensurepip") is not None
     or importlib.util.find_spec("venv") is not None, "python3-venv"),
    ("pip", lambda: importlib.util.find_spec("pip") is not None, "python3-pip"),
    ("setuptools", lambda: importlib.util.find_spec("setuptools") is not None,
     "python3-setuptools"),
    ("wheel (pip's bdist_wheel)", lambda: importlib.util.find_spec("wheel") is not None,
     "python3-wheel"),
    ("the Python headers", lambda: Path(
        f"/usr/include/python{sys.version_info[0]}.{sys.version_info[1]}/Python.h").is_file(),
     "python3-dev"),
    ("pybind11's CMake files", lambda: any(
        Path(p).is_dir() for p in ("/usr/lib/cmake/pybind11", "/usr/share/cmake/pybind11")),
     "pybind11-dev"),
    ("cmake", lambda: shutil.which("cmake") is not None, "cmake"),
]


def main() -> int:
    problems = []
    if sys.version_info[:2] < (3, 11):
        problems.append(f"Python {sys.version.split()[0]} is too old: Kestrix needs 3.11 "
                        "(Debian 12's /usr/bin/python3)")
    if not sys.executable.startswith("/usr/bin/"):
        print(f"note: this is {sys.executable}, not Debian's /usr/bin/python3; the packages "
              "below are looked for in its own site.")
    missing = [(what, package) for what, there, package in NEEDED if not there()]
    for what, package in missing:
        problems.append(f"{what} is missing: install the Debian package {package}")
    if missing and not sys.executable.startswith("/usr/bin/"):
        problems.append("Debian's packages serve /usr/bin/python3: make the environment with "
                        "/usr/bin/python3 -m venv --system-site-packages")
    if problems:
        print("\n".join(problems), file=sys.stderr)
        if missing:
            print("sudo apt-get install " + " ".join(p for _w, p in missing), file=sys.stderr)
        return 1
    print(f"{sys.executable} ({sys.version.split()[0]}) has what kestrix needs")
    return 0


if __name__ == "__main__":
    sys.exit(main())
