#!/usr/bin/env bash
# Times opening and saving a 4000 x 3000 picture against ImageMagick's convert doing the same read
# or write, PNG saving against vips (time) and ImageMagick (file size), and our PICT codec against
# a plain copy of the pixels plus PackBits.
#   bench/files_compare.sh [build-dir]     (default build-bench; needs bin/files_bench in it)
# Environment: CONVERT (default /usr/bin/convert: another convert on PATH is not ImageMagick's), RUNS (default 3).
#
# The files to open are written by ImageMagick from one source picture (the QuickTime image wraps
# its JPEG); both programs open the same files. ImageMagick is timed as whole commands, each the best
# of RUNS, less what the same command costs without the picture's pixels:
#   read:   convert picture.EXT null:  minus  convert tiny.EXT null:
#           (an 8 x 8 file of the same format: start-up and loading the format's reader)
#   write:  convert source.mpc OPTIONS out.EXT  minus  convert source.mpc null:
# (MPC is ImageMagick's own pixel cache on disk: reading it is mapping it, so the difference is the
# write alone.)
# with the options that make its write the same work as ours: PNG at zlib level 6 with adaptive
# filtering (libpng's choice per row, as ours), baseline JPEG at quality 90 with 4:2:0 chroma and no optimised Huffman tables,
# uncompressed TIFF, PICT. ImageMagick has no QuickTime image reader: that file is held against
# ImageMagick reading the JPEG inside it. Our figures are the benchmark's: opening a file into a
# document picture, and writing the picture through a temporary file, each the best of RUNS
# repetitions.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

build=${1:-build-bench}
bench=$build/bin/files_bench
convert=${CONVERT:-/usr/bin/convert}
runs=${RUNS:-3}
require_bench "$bench"
require_tool "$convert" "no ImageMagick ($convert)"

make_work

"$bench" --write-source "$work/source.ppm"
src=$work/source.ppm
cache=$work/source.mpc
"$convert" "$src" "$cache"
declare -A write_options=(
    [png]="-quality 65"
    [jpg]="-quality 90 -sampling-factor 2x2 -define jpeg:optimize-coding=false"
    [tif]="-compress none"
    [pct]=""
)
# shellcheck disable=SC2086
for ext in png jpg tif; do "$convert" "$src" ${write_options[$ext]} "$work/picture.$ext"; done
"$convert" "$src" "PICT:$work/picture.pct"
"$convert" "$src" "$work/picture.gif"
"$convert" "$src" "BMP3:$work/picture.bmp"
"$convert" "$src" "$work/picture.psd"
"$convert" "$src" "$work/picture.tga"
"$bench" --make-qtif "$work/picture.jpg" "$work/picture.qtif"
for ext in png jpg tif gif psd tga; do "$convert" -size 8x8 gradient:red-blue -depth 8 "$work/tiny.$ext"; done
"$convert" -size 8x8 gradient:red-blue -depth 8 "PICT:$work/tiny.pct"
"$convert" -size 8x8 gradient:red-blue -depth 8 "BMP3:$work/tiny.bmp"

"$bench" --pictures "$work" --benchmark_repetitions="$runs" --benchmark_format=csv 2>/dev/null >"$work/ours.csv"
printf '%-22s %10s %16s %10s\n' "4000 x 3000" "ours ms" "ImageMagick ms" "ratio (goal 1.2x)"
for ext in png jpg tif pct gif bmp psd tga qtif; do
    file=$work/picture.$ext
    tiny=$work/tiny.$ext
    [ "$ext" = qtif ] && file=$work/picture.jpg && tiny=$work/tiny.jpg
    # ImageMagick's Photoshop files hold the picture twice, as a layer and as the merged composite,
    # the one we read: it is asked for that one alone.
    [ "$ext" = psd ] && file="${file}[0]" && tiny="${tiny}[0]"
    whole=$(best_ms "$convert" "$file" null:)
    start=$(best_ms "$convert" "$tiny" null:)
    theirs=$(awk -v w="$whole" -v s="$start" 'BEGIN { printf "%.1f", w - s }')
    ours=$(ours_ms "open/$ext")
    printf '%-22s %10s %16s %s\n' "open $ext" "$ours" "$theirs" "$(verdict "$ours" "$theirs" 1.2)"
done
read_only=$(best_ms "$convert" "$cache" null:)
for ext in png jpg tif pct; do
    out=$work/out.$ext
    [ "$ext" = pct ] && out=PICT:$out
    # shellcheck disable=SC2086
    whole=$(best_ms "$convert" "$cache" ${write_options[$ext]} "$out")
    theirs=$(awk -v w="$whole" -v r="$read_only" 'BEGIN { printf "%.1f", w - r }')
    ours=$(ours_ms "save/$ext")
    printf '%-22s %10s %16s %s\n' "save $ext" "$ours" "$theirs" "$(verdict "$ours" "$theirs" 1.2)"
done

echo
printf '%-28s %10s %10s %s\n' "PICT codec, in memory" "ours ms" "base ms" "ratio (goal 1.5x)"
for pair in "write:memcpy+packbits" "read:memcpy+unpackbits"; do
    what=${pair%%:*}
    base=${pair#*:}
    ours=$(ours_ms "pict/$what")
    baseline=$(ours_ms "baseline/$base")
    printf '%-28s %10s %10s %s\n' "PICT $what vs $base" "$ours" "$baseline" "$(verdict "$ours" "$baseline" 1.5)"
done

# PNG saving against vips: its net time (pngsave from its own mapped pixel file, less reading that
# file alone with avg), and the sizes of the files against ImageMagick's default PNG of the same
# picture (smaller files are part of the goal: vips's default is much larger).
echo
vips=${VIPS:-vips}
"$convert" "$src" "$work/default.png"
size() { stat -c %s "$1"; }
printf '%-22s %10s %16s %s\n' "PNG, 4000 x 3000" "ours ms" "vips net ms" "ratio (goal 0.5x)"
if command -v "$vips" >/dev/null; then
    "$vips" copy "$src" "$work/source.v"
    whole=$(best_ms "$vips" pngsave "$work/source.v" "$work/vips.png")
    read_only=$(best_ms "$vips" avg "$work/source.v")
    theirs=$(awk -v w="$whole" -v r="$read_only" 'BEGIN { printf "%.1f", w - r }')
    ours=$(ours_ms "save/png")
    printf '%-22s %10s %16s %s\n' "save png" "$ours" "$theirs" "$(verdict "$ours" "$theirs" 0.5)"
else
    echo "no libvips ($vips): apt-get install libvips-tools" >&2
fi
printf '%-22s %10s %16s %s\n' "file bytes" "ours" "ImageMagick" "ratio (goal 1.05x)"
ours_size=$(size "$work/saved.png")
theirs_size=$(size "$work/default.png")
printf '%-22s %10s %16s %s\n' "png" "$ours_size" "$theirs_size" "$(verdict "$ours_size" "$theirs_size" 1.05)"
[ -e "$work/vips.png" ] && printf '%-22s %10s %16s\n' "  (vips's default)" "$(size "$work/vips.png")" "$theirs_size"
exit 0
