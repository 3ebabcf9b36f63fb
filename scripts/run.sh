#!/usr/bin/env bash
# Installs what is missing, builds Kestrix and starts it.
# Usage: scripts/run.sh [arguments for kestrix]
#
# It builds the two programs alone (no tests, no benchmarks) in a folder of
# its own, build-run/, so the by-hand build in build/ keeps its own choices.
# Each step says what it does and about how long it takes; the package
# manager's and the compiler's output go to logs in build-run/, and the end
# of a log is shown when its step fails.
#
# Without a display (no DISPLAY or WAYLAND_DISPLAY) a window would wait where
# nobody can see it: the program then calculates the start-up case, saves a
# picture of its main window as build-run/kestrix-window.png and ends.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
out="$here/build-run"
mkdir -p "$out"

# Runs a step with its output in a log; names the step, then how long it took.
step() {
  local what=$1 log=$2 started=$SECONDS
  shift 2
  echo "$what" >&2
  if ! "$@" >"$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "Failed; the whole output is in $log." >&2
    exit 1
  fi
  echo "  done in $((SECONDS - started)) s." >&2
}

step "1/3 Installing the Debian packages Kestrix needs, if any are missing (a few minutes the first time, then a moment)." \
     "$out/install-deps.log" "$here/scripts/install-deps.sh"
step "2/3 Configuring the build in build-run/ (about half a minute the first time)." \
     "$out/configure.log" cmake -S "$here" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
     -DKESTRIX_BUILD_TESTS=OFF -DKESTRIX_BUILD_BENCH=OFF
step "3/3 Building kestrix and kestrix-cli on $(nproc) cores (about 10 minutes on 4 cores the first time, then only what changed)." \
     "$out/build.log" cmake --build "$out" --parallel "$(nproc)"

if [ -x "$out/bin/kestrix" ]; then
  if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    if [ $# -eq 0 ]; then
      shot="$out/kestrix-window.png"
      echo "No display: saving a picture of the main window instead of opening it." >&2
      xvfb-run -a "$out/bin/kestrix" --screenshot "$shot"
      echo "Saved $shot (on a desktop, run build-run/bin/kestrix or build-run/bin/kestrix --no-splash)." >&2
      exit 0
    fi
    exec xvfb-run -a "$out/bin/kestrix" "$@"
  fi
  echo "Starting build-run/bin/kestrix." >&2
  exec "$out/bin/kestrix" "$@"
fi
exec "$out/bin/kestrix-cli" calc --format text "$@"
