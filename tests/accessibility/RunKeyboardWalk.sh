#!/bin/sh
# Usage: RunKeyboardWalk.sh KESTRIX EXAMPLES_DIR
# Runs keyboard_walk.py on a virtual X display with a window manager (which
# gives the windows the focus the keys go to) and a session bus of its own, on
# which the accessibility bus starts when the program asks for it. Exits 77
# (skipped) when a tool the walk needs is missing here, and says which.
set -u
here=$(cd "$(dirname "$0")" && pwd)
python=/usr/bin/python3
[ -x "$python" ] || python=python3
if [ "${1:-}" = "--inside" ]; then
  shift
  openbox >/dev/null 2>&1 &
  wm=$!
  # The keys go where the window manager puts the focus: wait until it runs.
  tries=0
  until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
    tries=$((tries + 1))
    [ $tries -lt 100 ] || break
    sleep 0.1
  done
  # -B: the walk imports its neighbours; no bytecode is left beside them.
  "$python" -B "$here/keyboard_walk.py" "$@"
  status=$?
  kill "$wm" 2>/dev/null
  exit $status
fi
for tool in dbus-run-session xvfb-run openbox xdotool xprop "$python"; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed, so no keyboard walk can run"
    exit 77
  fi
done
if [ ! -x /usr/libexec/at-spi-bus-launcher ]; then
  echo "SKIP: at-spi2-core is not installed, so no accessibility bus can start"
  exit 77
fi
exec dbus-run-session -- xvfb-run -a -s "-screen 0 1280x1024x24" \
  sh "$here/RunKeyboardWalk.sh" --inside "$@"
