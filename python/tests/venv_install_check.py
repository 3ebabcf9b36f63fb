#!/usr/bin/python3
"""pip installs the package from the checkout into a new virtual environment
that sees Debian's packages (numpy), without a network, as the README's two
lines do, and the package works there: it finds its catalogue and its
compiled part. Run by CTest (python_venv_install) with KESTRIX_BUILD_DIR
naming the build whose module the install takes, so that nothing is
compiled twice."""

import os
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]

SMOKE = """
import os, sys
import kestrix
here = os.path.dirname(kestrix.__file__)
assert here.startswith(sys.prefix), (here, sys.prefix)
assert kestrix._CATALOGUE_DIR == here, kestrix._CATALOGUE_DIR
assert len(kestrix.models()) > 0
case = kestrix.calc(toa=50, woa=52).case
assert case["ModelName"] and case["Wsa"] < 52, case
states = kestrix.psych([70, 80, 300], rh=50)
assert states["WBTempO"][0] == kestrix.psych(70, rh=50)["WBTempO"]
assert states.bad.tolist() == [2], states.messages()
print("kestrix", kestrix.__version__, "from", here)
"""


def main() -> int:
    env = {k: v for k, v in os.environ.items() if k != "PYTHONPATH"}
    env["PIP_DISABLE_PIP_VERSION_CHECK"] = "1"
    with tempfile.TemporaryDirectory(prefix="kestrix-venv-") as tmp:
        venv = Path(tmp) / "venv"
        python = venv / "bin" / "python"
        steps = [
            # Without a pip of its own: Debian's (python3-pip), seen through the
            # system site, installs into the environment as well and saves time.
            [sys.executable, "-m", "venv", "--system-site-packages", "--without-pip", str(venv)],
            [str(python), "-m", "pip", "install", "--quiet", "--no-build-isolation", "--no-index",
             "--no-cache-dir", str(ROOT)],
            [str(python), "-c", SMOKE],
        ]
        for step in steps:
            # From the temporary folder: the checkout's python/ is not on the path.
            done = subprocess.run(step, cwd=tmp, env=env, check=False)
            if done.returncode != 0:
                print(f"failed ({done.returncode}): {' '.join(step[:4])} ...", file=sys.stderr)
                return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
