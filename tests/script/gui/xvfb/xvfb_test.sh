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
