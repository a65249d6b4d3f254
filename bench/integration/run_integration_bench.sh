#!/usr/bin/env bash
# Ring integration of 1000^2, 4096^2 and 10000^2 images, 2theta step 0.01: Kestrin's box
# integration (first run of a geometry, the second straight after it, the repeated run over
# the bins the idle thread kept; one thread and every processor of the affinity mask) against
# pyFAI's integrate1d "csr" (first and repeated call with its default pixel splitting;
# repeated call without pixel splitting, the same one-bin-per-pixel work) on the same pixels
# and the same processors, in one run, and the second run against the first; at 10000^2 also
# the plain read bandwidth of the image's 16-bit codes on those processors. Prints the times, the ratios and their goals. Honours taskset.
# Usage: run_integration_bench.sh BUILD_DIR (a Release build with -DKESTRIN_BENCH=ON)
set -euo pipefail
build=${1:?build folder}
here=$(cd "$(dirname "$0")" && pwd)
bench=$build/bench/integration/bench_integration
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Kestrin's time in seconds at side $1 on threads $2 (1, or 0: all) of run $3 (0 repeated,
# 1 first, 2 second).
kestrin_time() {
  awk -F, -v n="BM_BoxIntegration/$1/$2/$3/" 'index($1, n) {print $3 / 1000}' "$tmp/kestrin.csv"
}
ratio() {
  awk -v a="$1" -v b="$2" -v what="$3" -v goal="${4:-}" 'BEGIN {
    if (a == "" || b == "" || b <= 0) { printf "   %-58s (not measured)\n", what; exit }
    printf "   %-58s %.4f%s\n", what, a / b, goal == "" ? "" : " (goal " goal ")" }'
}

for side in 1000 4096 10000; do
  # Kestrin and pyFAI on one size back to back, so both see the same machine load.
  filter="BM_BoxIntegration/$side/"
  [ "$side" = 10000 ] && filter="$filter|BM_PlainRead/$side"
  "$bench" --benchmark_format=csv --benchmark_filter="$filter" 2>/dev/null >"$tmp/kestrin.csv"
  geometry=$("$bench" --write-image "$side" "$tmp/img.raw")
  peer=$(/usr/bin/python3 "$here/pyfai_timing.py" "$tmp/img.raw" "$side" $geometry 0.01 2>/dev/null)
  rm -f "$tmp/img.raw"
  peer_value() { awk -v n="$1" '$1 == n {print $2}' <<<"$peer"; }
  first=$(peer_value first) repeated=$(peer_value repeated) nosplit=$(peer_value nosplit)
  all=$(kestrin_time "$side" 0 0) one=$(kestrin_time "$side" 1 0)
  echo "== ${side}x${side}, step 0.01 ($(peer_value bins) bins), $(nproc) processors in the affinity mask," \
    "pyFAI on $(peer_value threads) threads"
  echo "   pyFAI csr first call    ${first} s"
  echo "   pyFAI csr repeated call ${repeated} s"
  echo "   pyFAI csr repeated call without pixel splitting ${nosplit} s"
  for t in 1 0; do
    [ "$t" = 1 ] && what="one thread " || what="all threads"
    echo "   Kestrin $what first run $(kestrin_time "$side" $t 1) s, second run (straight after)" \
      "$(kestrin_time "$side" $t 2) s, repeated run $(kestrin_time "$side" $t 0) s"
  done
  goal="<= 0.02"
  [ "$side" = 1000 ] && goal="<= 0.1"
  ratio "$all" "$nosplit" "repeated, all threads / pyFAI repeated without splitting" "$goal"
  ratio "$(kestrin_time "$side" 0 1)" "$nosplit" "first run, all threads / pyFAI repeated without splitting"
  ratio "$(kestrin_time "$side" 0 2)" "$first" "second run, all threads / pyFAI first"
  for t in 1 0; do
    [ "$t" = 1 ] && what="one thread " || what="all threads"
    ratio "$(kestrin_time "$side" $t 2)" "$(kestrin_time "$side" $t 1)" "second run / first run, $what" "<= 1"
  done
  ratio "$one" "$repeated" "repeated, one thread / pyFAI repeated" "<= 1"
  ratio "$all" "$repeated" "repeated, all threads / pyFAI repeated" "<= 0.2"
  ratio "$all" "$first" "repeated, all threads / pyFAI first"
  if [ "$side" = 10000 ]; then
    plain=$(awk -F, -v n="BM_PlainRead/$side/" 'index($1, n) {print $3 / 1000}' "$tmp/kestrin.csv")
    awk -v s="$side" -v p="$plain" -v a="$all" 'BEGIN {
      bytes = 2 * s * s
      if (p == "" || a == "") { print "   read bandwidth (not measured)"; exit }
      printf "   plain 16-bit read of the image, all threads      %.2f GB/s\n", bytes / p / 1e9
      printf "   repeated integration reads the codes at          %.2f GB/s\n", bytes / a / 1e9
      printf "   %-58s %.3f (goal >= 0.5)\n", "integration / plain read bandwidth", p / a }'
  fi
done
