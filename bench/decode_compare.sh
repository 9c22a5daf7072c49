#!/usr/bin/env bash
# Times opening a 4096 x 4096 PNG file and 4000 x 3000 TIFF files (uncompressed strips, vips's
# 128 x 128 tiles, LZW strips) against libvips reading the same files in the same run.
#   bench/decode_compare.sh [build-dir]     (default build-bench; needs bin/decode_bench and
#                                            bin/files_bench in it)
# Environment: VIPS (default vips), CONVERT (default /usr/bin/convert: another convert on PATH is not ImageMagick's), RUNS (default 5).
#
# The files are written by vips (PNG at its default compression) from photograph-like pictures.
# vips is timed by the evaluation time it reports itself (--vips-progress "done in") for `vips avg`
# of the file, which is the file's decoding plus a sum that costs next to nothing; ours is the best
# of RUNS openings of the file into a document picture. Goal: ours no slower than vips.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

build=${1:-build-bench}
bench=$build/bin/decode_bench
files_bench=$build/bin/files_bench
vips=${VIPS:-vips}
convert=${CONVERT:-/usr/bin/convert}
runs=${RUNS:-5}
require_bench "$bench"
require_bench "$files_bench"
require_tool "$vips" "no libvips ($vips): apt-get install libvips-tools"
require_tool "$convert" "no ImageMagick ($convert)"

make_work

# A 4096 x 4096 picture from the 4000 x 3000 test picture, scaled up so it keeps its noise.
"$files_bench" --write-source "$work/source.ppm"
"$convert" "$work/source.ppm" -sample '4096x4096!' "$work/square.ppm"
"$vips" pngsave "$work/square.ppm" "$work/picture.png"
"$vips" tiffsave "$work/source.ppm" "$work/strips.tif"
"$vips" tiffsave "$work/source.ppm" "$work/tiles.tif" --tile
"$vips" tiffsave "$work/source.ppm" "$work/strips-lzw.tif" --compression lzw

"$bench" --pictures "$work" --benchmark_repetitions="$runs" --benchmark_format=csv 2>/dev/null >"$work/ours.csv"

printf '%-24s %10s %10s %s\n' "open" "ours ms" "vips ms" "ratio (goal 1.0x)"
for name in picture.png strips.tif tiles.tif strips-lzw.tif; do
    ours=$(ours_ms "open/$name")
    theirs=$(vips_eval_ms avg "$work/$name")
    printf '%-24s %10s %10s %s\n' "$name" "$ours" "$theirs" "$(verdict "$ours" "$theirs" 1)"
done
