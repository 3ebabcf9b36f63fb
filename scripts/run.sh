#!/usr/bin/env bash
# Installs what is missing, builds Kestrix and starts it.
# Usage: scripts/run.sh [arguments for kestrix]
#
# Without a display (no DISPLAY or WAYLAND_DISPLAY) a window would wait where
# nobody can see it: the program then calculates the start-up case, saves a
# picture of its main window as build/kestrix-window.png and ends.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/install-deps.sh"
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DKESTRIX_BUILD_TESTS=OFF -DKESTRIX_BUILD_BENCH=OFF
cmake --build "$here/build" --parallel "$(nproc)"
if [ -x "$here/build/bin/kestrix" ]; then
  if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    if [ $# -eq 0 ]; then
      shot="$here/build/kestrix-window.png"
      echo "No display: saving a picture of the main window instead of opening it." >&2
      xvfb-run -a "$here/build/bin/kestrix" --screenshot "$shot"
      echo "Saved $shot (on a desktop, run build/bin/kestrix or build/bin/kestrix --no-splash)." >&2
      exit 0
    fi
    exec xvfb-run -a "$here/build/bin/kestrix" "$@"
  fi
  exec "$here/build/bin/kestrix" "$@"
fi
exec "$here/build/bin/kestrix-cli" calc --format text "$@"
