#!/bin/sh
# Real key presses on an X server reach a script's "onKeyPress" handlers (key_form.js), which
# change or drop characters before the edit takes them: xdotool types into the form once it
# is up, and the script's whole output is compared. Every wait has a limit.
#
# usage: key_press.sh KESTRIN_SCRIPT
# Without xvfb-run or xdotool it ends with 77 (skipped), or 1 under CI=true.
set -u
. "$(dirname "$0")/xvfb_test.sh"
script_test "$2"
start_script key_form
find_window "Kestrin key form"
timeout 10 xdotool windowfocus --sync "$window" || fail "the form did not take the focus"
timeout 30 xdotool type --delay 50 "abcqd" || fail "xdotool type"
timeout 10 xdotool key Return || fail "xdotool key"
finish "$script_pid" "the script"
script_pid=""
expected=$(printf 'ready\nkey 97 a\nkey 98 b\nkey 99 c\nkey 122 z\nkey 100 d\nkey 13\ntext aXzd\nexit code: 0')
[ "$(cat "$work/key_form.out")" = "$expected" ] || fail "the script heard other keys"
echo "the key presses passed"
