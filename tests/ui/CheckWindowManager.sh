#!/bin/sh
# Usage: xvfb-run -a sh CheckWindowManager.sh KESTRIX
# What a real window manager (openbox) makes of the program's windows: every
# window hands it the program's icon (_NET_WM_ICON), and the splash has no
# frame, so it offers no minimise or maximise button. Each window is waited
# for by its title; the settings go to a scratch folder.
set -u
kestrix=$1
scratch=$(mktemp -d)
export XDG_CONFIG_HOME="$scratch" QT_QPA_PLATFORM=xcb
openbox >/dev/null 2>&1 &
wm=$!
app=
failures=0
trap 'kill $app $wm 2>/dev/null; rm -rf "$scratch"' EXIT

# The id of the managed window titled $1, waiting up to 20 s for it.
managed() {
  tries=0
  while [ $tries -lt 200 ]; do
    for w in $(xprop -root _NET_CLIENT_LIST 2>/dev/null | sed -n 's/.*# //p' | tr -d ','); do
      if xprop -id "$w" WM_NAME 2>/dev/null | grep -qF "= \"$1\""; then
        echo "$w"
        return 0
      fi
    done
    sleep 0.1
    tries=$((tries + 1))
  done
  return 1
}

fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

# check NAME TITLE FRAMED ARGS...: starts kestrix ARGS, finds the window TITLE
# and checks its icon and whether the window manager framed it.
check() {
  name=$1 title=$2 framed=$3
  shift 3
  "$kestrix" "$@" >/dev/null 2>&1 &
  app=$!
  if ! w=$(managed "$title"); then
    fail "$name: no window \"$title\" appeared"
  else
    xprop -id "$w" _NET_WM_ICON | head -n 1 | grep -q "Icon (" || fail "$name: no _NET_WM_ICON"
    extents=$(xprop -id "$w" _NET_FRAME_EXTENTS | sed -n 's/.*= //p')
    if [ "$framed" = yes ] && [ "$extents" = "0, 0, 0, 0" ]; then
      fail "$name: not framed"
    fi
    if [ "$framed" = no ] && [ "$extents" != "0, 0, 0, 0" ]; then
      fail "$name: framed ($extents), so it offers window buttons"
    fi
    echo "$name: window $w, frame $extents"
  fi
  kill $app 2>/dev/null
  wait $app 2>/dev/null
  app=
}

sleep 0.5
check "splash" "Korvane, Inc." no
check "main window" "Untitled - Korvane, Inc. - Kestrix -Korvane Selection and Performance Calculation Software" yes --no-splash
[ $failures -eq 0 ]
