#!/usr/bin/env bash
# tools/test over stand-ins for cmake, ctest and dpkg-query: a configure, build or test step
# that fails makes both builds fail and nothing after the failed step runs; when every step
# passes, the script says so and exits 0.
set -uo pipefail
root=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
cat >"$work/bin/dpkg-query" <<'STUB'
#!/bin/sh
echo "install ok installed"
STUB
# cmake and ctest log each call; FAIL names the step that fails (configure, build or test).
cat >"$work/bin/cmake" <<'STUB'
#!/bin/sh
if [ "$1" = "--build" ]; then step=build; else step=configure; fi
echo "$step" >>"$STEPS"
[ "$FAIL" != "$step" ]
STUB
cat >"$work/bin/ctest" <<'STUB'
#!/bin/sh
echo test >>"$STEPS"
echo "100% tests passed, 0 tests failed out of 1"
[ "$FAIL" != test ]
STUB
chmod +x "$work/bin/"*

status=0
# case: FAIL, expected exit status, expected last line, expected steps of one build
while IFS='|' read -r fail code line steps; do
  : >"$work/steps"
  out=$(PATH="$work/bin:$PATH" STEPS="$work/steps" FAIL="$fail" "$root/tools/test" 2>&1)
  got=$?
  last=$(printf '%s\n' "$out" | tail -n 1)
  ran=$(tr '\n' ' ' <"$work/steps")
  if [ "$got" != "$code" ] || [ "$last" != "$line" ] || [ "$ran" != "$steps$steps" ]; then
    echo "FAIL=$fail: exit $got (expected $code), last line \"$last\", steps \"$ran\" (expected \"$steps$steps\")"
    status=1
  fi
done <<'CASES'
configure|1|Kestrin: FAILED in the sanitizer build and the Release build (a configure, build or test step).|configure 
build|1|Kestrin: FAILED in the sanitizer build and the Release build (a configure, build or test step).|configure build 
test|1|Kestrin: FAILED in the sanitizer build and the Release build (a configure, build or test step).|configure build test 
none|0|Kestrin: all tests passed (sanitizer and Release builds).|configure build test 
CASES
[ $status = 0 ] && echo "4 passed, 0 failed"
exit $status
