#!/usr/bin/env bash
# Runs every side-by-side comparison (bench/*_compare.sh) against one benchmark build.
#   bench/compare.sh [build-dir]     (default build-bench)
set -euo pipefail
build=${1:-build-bench}
status=0
for script in "$(dirname "$0")"/*_compare.sh; do
    echo "== $(basename "$script")"
    "$script" "$build" || status=1
    echo
done
exit $status
