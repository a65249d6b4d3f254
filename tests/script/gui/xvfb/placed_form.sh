#!/bin/sh
# A script's form on an X server with a window manager (run by with_window_manager.sh, which
# passes --on-display): the form stays where the script placed it, and clientToScreen read
# right after show gives where the X server has the framed window's client area
# (placed_form.js). Every wait has a limit.
#
# usage: placed_form.sh --on-display KESTRIN_SCRIPT
# Without xdotool or xwininfo it ends with 77 (skipped), or 1 under CI=true.
set -u
. "$(dirname "$0")/xvfb_test.sh"
for tool in xdotool xwininfo; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is missing"
    [ "${CI:-}" = true ] && exit 1
    exit 77
  fi
done
script_test "$2"
start_script placed_form
find_window "Kestrin placed form"
info=$(xwininfo -id "$window") || fail "xwininfo"
x=$(echo "$info" | sed -n 's/^ *Absolute upper-left X: *//p')
y=$(echo "$info" | sed -n 's/^ *Absolute upper-left Y: *//p')
grep -qx "client $x $y" "$work/placed_form.out" || fail "the X server has the client area at $x $y"
grep -qx "form 420 120" "$work/placed_form.out" || fail "the form left the place the script gave it"
timeout 10 xdotool windowfocus --sync "$window" || fail "the form did not take the focus"
timeout 10 xdotool key Escape || fail "xdotool key"
finish "$script_pid" "the script"
script_pid=""
echo "the placed form passed"
