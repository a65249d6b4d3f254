#!/bin/sh
# Runs a command on an X server of its own (Xvfb) of the given size, under a window manager
# (openbox), as a user's desktop would show the windows: with frames and title bars. The
# command finds the window manager's process in WINDOW_MANAGER_PID (to stop it for a moment).
# Usage: with_window_manager.sh WIDTHxHEIGHT command [arguments...]
# Exits 77 (skipped) when Xvfb, openbox or xprop is missing, or fails then under CI=true.
size=$1
shift
for tool in xvfb-run openbox xprop; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is missing"
    [ "$CI" = true ] && exit 1
    exit 77
  fi
done
exec xvfb-run -a -s "-screen 0 ${size}x24" sh -c '
  openbox --sm-disable >/dev/null 2>&1 &
  wm=$!
  # The window manager announces itself on the root window once it manages windows.
  tries=0
  until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
    tries=$((tries + 1))
    if [ $tries -gt 100 ]; then echo "openbox did not start"; kill $wm; exit 1; fi
    sleep 0.1
  done
  WINDOW_MANAGER_PID=$wm "$@"
  rc=$?
  kill $wm
  kill -CONT $wm 2>/dev/null
  exit $rc' sh "$@"
