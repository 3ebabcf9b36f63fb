"""Builds the compiled part of the Python module kestrix with CMake and
packs it with the package's Python files and the rotor catalogue, for
``pip install --no-build-isolation .`` (see pyproject.toml).

The compiled part comes from a CMake build of its own under
build/python-pip/, configured without the desktop program, the tests and the
benchmarks. KESTRIX_BUILD_DIR names an existing CMake build instead (the
README's normal build, say): its module is brought up to date there and
taken as it is.
"""

import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext
from setuptools.command.build_py import build_py

ROOT = Path(__file__).resolve().parent
CATALOGUE = ROOT / "resources" / "qvdcmd121.dta"
REUSED = os.environ.get("KESTRIX_BUILD_DIR")


def version():
    found = re.search(r"project\(Kestrix VERSION ([0-9.]+)",
                      (ROOT / "CMakeLists.txt").read_text(encoding="utf-8"))
    return found.group(1)


def run(*command):
    print(" ".join(map(str, command)), flush=True)
    subprocess.run([str(c) for c in command], check=True)


class CMakeBuild(build_ext):
    """The module's shared object from CMake, put where setuptools packs it."""

    def build_extension(self, ext):
        if REUSED:
            build_dir = Path(REUSED).resolve()
        else:
            build_dir = Path(self.build_temp).resolve() / "cmake"
            if not (build_dir / "CMakeCache.txt").exists():
                generator = ["-G", "Ninja"] if shutil.which("ninja") else []
                run("cmake", "-S", ROOT, "-B", build_dir, *generator,
                    "-DCMAKE_BUILD_TYPE=Release", "-DKESTRIX_BUILD_GUI=OFF",
                    "-DKESTRIX_BUILD_TESTS=OFF", "-DKESTRIX_BUILD_BENCH=OFF",
                    "-DKESTRIX_BUILD_PYTHON=ON", f"-DPython_EXECUTABLE={sys.executable}")
        run("cmake", "--build", build_dir, "--target", "_kestrix", "--parallel",
            str(os.cpu_count() or 1))
        built = sorted((build_dir / "python" / "kestrix").glob("_kestrix*.so"))
        if not built:
            raise RuntimeError(f"no _kestrix module in {build_dir / 'python' / 'kestrix'}")
        target = Path(self.get_ext_fullpath(ext.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(built[-1], target)


class BuildPy(build_py):
    """The Python files, and the catalogue beside them, where the package
    looks for it first."""

    def run(self):
        super().run()
        package = Path(self.build_lib) / "kestrix"
        package.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(CATALOGUE, package / CATALOGUE.name)


# setuptools' own files go beside the CMake build, not into the checkout's root.
BUILD_BASE = str(Path(REUSED).resolve() / "python-pip") if REUSED else "build/python-pip"

setup(
    version=version(),
    packages=["kestrix"],
    package_dir={"kestrix": "python/kestrix"},
    package_data={"kestrix": ["__init__.pyi", "py.typed"]},
    ext_modules=[Extension("kestrix._kestrix", sources=[])],
    cmdclass={"build_ext": CMakeBuild, "build_py": BuildPy},
    options={"build": {"build_base": BUILD_BASE}, "egg_info": {"egg_base": BUILD_BASE}},
    zip_safe=False,
)
