#!/usr/bin/env bash
# Times the paint bucket's fill against ImageMagick's flood fill on the same 4096 x 4096 pictures.
#   bench/floodfill_compare.sh [build-dir]     (default build-bench; needs bin/floodfill_bench in it)
# Environment: CONVERT (default /usr/bin/convert: another convert on PATH is not ImageMagick's), COMPARE (default compare), RUNS (default 5).
#
# ImageMagick is timed as whole commands, so its figure is the difference of two commands that differ
# only in the fill, each the best of RUNS:
#   convert in.png -fill red -draw 'color X,Y floodfill' null:     read + fill
#   convert in.png null:                                            read only
# Writing to null: keeps encoding out of both. Our figure is the benchmark's time for one fill of a
# picture already in memory, next to one memcpy of its 64 MiB of pixels. Before timing, ImageMagick's
# result is checked to be pixel for pixel the same as ours, so both do the same work.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

build=${1:-build-bench}
bench=$build/bin/floodfill_bench
convert=${CONVERT:-/usr/bin/convert}
compare=${COMPARE:-compare}
runs=${RUNS:-5}
ms_decimals=3 # for best_ms
require_bench "$bench"
require_tool "$convert" "no ImageMagick ($convert)"

make_work

"$bench" --write-pictures "$work" >"$work/seeds"

"$bench" --benchmark_filter="$floodfill_csv_filter" --benchmark_format=csv 2>/dev/null >"$work/ours.csv"
# Time of one benchmark case in milliseconds.
ours_ms() {
    awk -F, -v name="\"$1\"" '$1 == name { print $3 }' "$work/ours.csv"
}
copy=$(ours_ms memcpy_64MiB)

printf 'memcpy of the 64 MiB of pixels: %.3f ms\n\n' "$copy"
printf '%-14s %12s %12s %16s %16s %14s\n' picture "ours ms" "x memcpy" "ImageMagick ms" "(read+fill ms)" "ours faster by"
while read -r name x y; do
    in=$work/$name.png
    "$convert" "$in" -fill red -draw "color $x,$y floodfill" "$work/$name-im.png"
    if ! "$compare" -metric AE "$work/$name-im.png" "$work/$name-filled.png" null: 2>"$work/diff"; then
        echo "$name: ImageMagick's fill differs from ours in $(cat "$work/diff") pixels" >&2
        exit 1
    fi
    read_only=$(best_ms "$convert" "$in" null:)
    read_fill=$(best_ms "$convert" "$in" -fill red -draw "color $x,$y floodfill" null:)
    ours=$(ours_ms "fill/$name")
    awk -v n="$name" -v o="$ours" -v c="$copy" -v r="$read_only" -v f="$read_fill" 'BEGIN {
        im = f - r
        printf "%-14s %12.3f %12.2f %16.1f %16.1f %13.0fx\n", n, o, o / c, im, f, im / o
    }'
done <"$work/seeds"
