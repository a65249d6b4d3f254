# Sourced first by the tests here, with their arguments: a test started without its X server
# runs itself again under xvfb-run, as "TEST --on-display ARGS", so its own arguments start at
# $2. Without xvfb-run or xdotool it ends with 77 (skipped), or 1 under CI=true. On the X
# server every program draws there, whatever the test run chose for the others. Then the
# helpers the tests share; a test keeps its programs' outputs in the folder $work.
if [ "${1:-}" != --on-display ]; then
  if ! command -v xvfb-run >/dev/null || ! command -v xdotool >/dev/null; then
    echo "xvfb-run or xdotool is missing"
    [ "${CI:-}" = true ] && exit 1
    exit 77
  fi
  exec xvfb-run -a sh "$0" --on-display "$@"
fi
export QT_QPA_PLATFORM=xcb

# fail TEXT: says why, shows every output the test kept in $work (*.out, *.err) and ends it.
fail() {
  echo "FAIL: $*"
  for out in "$work"/*.out "$work"/*.err; do
    echo "--- $(basename "$out")"
    cat "$out"
  done
  exit 1
}

# wait_line FILE TEXT SECONDS [COMMAND...]: waits for a line of FILE that starts with TEXT,
# running COMMAND between looks; false when SECONDS pass first.
# (sh has no local variables: the helpers' names start with "w_".)
wait_line() {
  w_file=$1 w_text=$2 w_rounds=$(($3 * 10))
  shift 3
  while ! grep -q "^$w_text" "$w_file" 2>/dev/null; do
    [ "$w_rounds" -le 0 ] && return 1
    w_rounds=$((w_rounds - 1))
    [ $# -gt 0 ] && "$@"
    sleep 0.1
  done
}

# finish PID NAME: waits up to 30 s for the process to end; fails when it does not or ends
# with an error.
finish() {
  w_rounds=300
  while kill -0 "$1" 2>/dev/null; do
    [ "$w_rounds" -le 0 ] && fail "$2 did not end"
    w_rounds=$((w_rounds - 1))
    sleep 0.1
  done
  wait "$1" || fail "$2 ended with code $?"
}

# script_test RUNNER: the runner start_script uses, a fresh folder $work for the outputs, and
# at the end the script's process ended (when it still runs) and the folder removed.
script_test() {
  runner=$1
  work=$(mktemp -d)
  script_pid=""
  trap '[ -n "$script_pid" ] && kill "$script_pid" 2>/dev/null; rm -rf "$work"' EXIT
}

# start_script NAME: runs NAME.js of this folder in the background (its output in
# $work/NAME.out and .err, its process in $script_pid) and waits up to 30 s for its line
# "ready".
start_script() {
  "$runner" --timeout 60 "$(dirname "$0")/$1.js" >"$work/$1.out" 2>"$work/$1.err" &
  script_pid=$!
  wait_line "$work/$1.out" ready 30 || fail "the script did not get ready"
}

# find_window TITLE: $window is the shown window of that title (waiting up to 30 s), or the
# test fails.
find_window() {
  window=$(timeout 30 xdotool search --sync --onlyvisible --name "^$1\$" | head -n 1)
  [ -n "$window" ] || fail "no window \"$1\""
}
