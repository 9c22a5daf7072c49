#!/usr/bin/env bash
# Runs one benchmark program once, briefly, the way bench/compare.sh and the comparison scripts run
# it (the same reporter and case filters), so that a program that cannot run to the end fails the
# tests instead of the next benchmark run.
#   bench/smoke.sh BUILD-DIR NAME      (NAME: a bin/NAME_bench program in BUILD-DIR)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

build=$1
name=$2
bench=$build/bin/${name}_bench
require_bench "$bench"
make_work
brief=(--benchmark_min_time=0.001)

# csv ARGS...: one CSV run that must end normally with every case reported and none failed.
csv() {
    "$bench" "$@" "${brief[@]}" --benchmark_format=csv >"$work/out.csv"
    awk -F, 'NR > 1 { rows++; if ($9 == "true") { print "failed: " $0; bad = 1 } }
        END { if (!rows) print "no cases ran"; exit (bad || !rows) }' "$work/out.csv"
}

case $name in
commands)
    csv --benchmark_filter="$commands_csv_filter"
    csv --benchmark_filter="$commands_turns_filter"
    ;;
decode)
    "$build/bin/files_bench" --write-source "$work/source.ppm"
    /usr/bin/convert "$work/source.ppm" -sample 25% "$work/picture.png"
    /usr/bin/convert "$work/source.ppm" -sample 25% "$work/strips.tif"
    csv --pictures "$work"
    ;;
files)
    csv --pictures "$work"
    ;;
floodfill)
    "$bench" --write-pictures "$work" >/dev/null
    csv --benchmark_filter="$floodfill_csv_filter"
    ;;
*)
    # bench/compare.sh runs the programs without a comparison of their own on the console reporter.
    "$bench" "${brief[@]}" >/dev/null
    ;;
esac
