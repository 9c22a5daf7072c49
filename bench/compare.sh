#!/usr/bin/env bash
# Runs every side-by-side comparison (bench/*_compare.sh) and every benchmark program that has
# none of its own.
#   bench/compare.sh [build-dir]     (default build-bench, configured with -DTESSIVAR_BENCH=ON)
set -uo pipefail
cd "$(dirname "$0")/.."

build=${1:-build-bench}
status=0
declare -A compared=()
for script in bench/*_compare.sh; do
    [ -e "$script" ] || continue
    name=$(basename "$script" _compare.sh)
    compared[$name]=1
    echo "== $name"
    bash "$script" "$build" || status=1
    echo
done
for program in "$build"/bin/*_bench; do
    [ -x "$program" ] || continue
    name=$(basename "$program" _bench)
    [ -n "${compared[$name]:-}" ] && continue
    echo "== $name"
    "$program" || status=1
    echo
done
exit $status
