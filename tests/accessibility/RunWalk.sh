#!/bin/sh
# Usage: RunWalk.sh KESTRIX [walk options]
# Runs walk_windows.py on a virtual X display with a session bus of its own,
# on which the accessibility bus starts when the program asks for it. Exits 77
# (skipped) when no session bus, no virtual display or no AT-SPI client can be
# had here, and says which.
set -u
here=$(cd "$(dirname "$0")" && pwd)
# The Debian package installs the AT-SPI client for the system's Python, which
# another python3 earlier on the PATH would not see.
python=/usr/bin/python3
[ -x "$python" ] || python=python3
for tool in dbus-run-session xvfb-run "$python"; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed, so no accessibility bus can start"
    exit 77
  fi
done
if [ ! -x /usr/libexec/at-spi-bus-launcher ]; then
  echo "SKIP: at-spi2-core is not installed, so no accessibility bus can start"
  exit 77
fi
exec dbus-run-session -- xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$python" -B "$here/walk_windows.py" "$@"
