#!/usr/bin/env bash
# Times the image commands' pixel work on a 4096 x 4096 picture:
#   - one live-preview step of Brightness and Fade against one copy of the same pixels;
#   - rotation by 30 degrees, Image Size to 50 % and 200 %, the flips and the fixed turns against
#     libvips (vips) and ImageMagick (convert) doing the same to the same picture.
#   bench/commands_compare.sh [build-dir]     (default build-bench; needs bin/commands_bench in it)
# Environment: VIPS (default vips), CONVERT (default /usr/bin/convert: another convert on PATH is not ImageMagick's), RUNS (default 5), SHM (default /dev/shm).
#
# Method. Our figure is the benchmark's in-process time (best of RUNS repetitions) for one operation
# on a picture in memory, making its result as a new picture. The tools work on files in their own
# uncompressed formats on a memory file system (.v for vips, .mpc for ImageMagick), with all the
# processor's threads, as ours:
#   - vips: the evaluation time that vips itself reports (--vips-progress "done in"), which leaves out
#     its start-up: reading the input mapped from memory, the operation, writing the result into a
#     memory file. Beside it, "net": the same less what vips takes to read the input alone (avg of
#     the input: mapping in its pages costs vips more than most operations, and ours starts from a
#     picture in memory). Where the operation itself is a copy in another order (flips, half turn),
#     the net figure is the difference of two nearly equal timings, within their noise of zero;
#   - ImageMagick: wall time of the command writing its result to null:, minus the command only
#     reading the picture (its installed resource policy refuses to write results this large as .mpc).
# Each tool figure is the best of RUNS. Resampling is matched where the tools allow: nearest
# neighbour for vips's rotation and resize, ImageMagick's -sample for the resize; its -rotate has no
# nearest-neighbour choice. vips works on 24-bit pixels, ours and ImageMagick's on 32 or more.
# The verdict: ok when ours is no slower than vips's net time and faster than ImageMagick's.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

build=${1:-build-bench}
bench=$build/bin/commands_bench
vips=${VIPS:-vips}
convert=${CONVERT:-/usr/bin/convert}
runs=${RUNS:-5}
require_bench "$bench"
require_tool "$vips" "no libvips ($vips): apt-get install libvips-tools"
require_tool "$convert" "no ImageMagick ($convert)"

make_work "${SHM:-/dev/shm}/commands_compare.XXXXXX"

# Ours: the best repetition of every case.
"$bench" --benchmark_filter="$commands_csv_filter" --benchmark_repetitions="$runs" --benchmark_format=csv \
    2>/dev/null >"$work/ours.csv"
"$bench" --benchmark_filter="$commands_turns_filter" --benchmark_repetitions="$runs" --benchmark_format=csv \
    2>/dev/null >"$work/turns.csv"
# A case with a fixed iteration count has it in its name too.
ours_ms() {
    awk -F, -v name="$1" '$1 ~ "^\"" name "(/iterations:[0-9]+)?/real_time\"$" && $5 == "ms" {
        if (best == "" || $3 < best) best = $3 } END { printf "%.2f", best }' "$work/ours.csv"
}

copy=$(ours_ms copy/memcpy)
clone=$(ours_ms copy/clone)
printf 'Live preview, one step on 4096 x 4096 (best of %d; window/: on a document window, view redrawn)\n' "$runs"
printf '  copy of the pixels: memcpy %.2f ms, into a new picture %.2f ms\n' "$copy" "$clone"
printf '  %-26s %10s %12s %12s %s\n' step "ours ms" "x memcpy" "x new copy" "(goal 2x memcpy)"
for step in preview/brightness preview/fade window/brightness window/fade; do
    ours=$(ours_ms "$step")
    awk -v s="$step" -v o="$ours" -v c="$copy" -v n="$clone" 'BEGIN {
        printf "  %-26s %10.2f %12.2f %12.2f  %s\n", s, o, o / c, o / n, (o <= 2 * c ? "ok" : "SLOW") }'
done

"$bench" --write-picture "$work/in.png"
"$vips" copy "$work/in.png" "$work/in.v"
"$convert" "$work/in.png" "$work/in.mpc"

# name, vips arguments, ImageMagick options
ops=(
    "rotate30|rotate IN OUT 330 --interpolate nearest --background 255|-background white -rotate 30"
    "resize50|resize IN OUT 0.5 --kernel nearest|-sample 50%"
    "resize200|resize IN OUT 2 --kernel nearest|-sample 200%"
    "fliphor|flip IN OUT horizontal|-flop"
    "flipver|flip IN OUT vertical|-flip"
    "rotate90|rot IN OUT d270|-rotate 90"
    "rotate180|rot IN OUT d180|-rotate 180"
)


printf '\nWhole-picture operations on 4096 x 4096 (ms)\n'
printf '  %-10s %8s %14s %10s %14s %15s %13s %8s\n' op ours "vips pipeline" "vips net" "convert net" "vips net/ours" "convert/ours" verdict
im_base=$(best_ms "$convert" "$work/in.mpc" null:)
# Reading the input alone: avg's arithmetic is nothing beside mapping in the pixels.
vips_base=$(vips_eval_ms avg "$work/in.v")
for op in "${ops[@]}"; do
    IFS='|' read -r name vips_args im_args <<<"$op"
    read -r -a vargs <<<"${vips_args//IN/$work/in.v}"
    vargs=("${vargs[@]//OUT/$work/out.v}")
    read -r -a margs <<<"$im_args"
    vips_op=$(vips_eval_ms "${vargs[@]}")
    im_op=$(best_ms "$convert" "$work/in.mpc" "${margs[@]}" null:)
    ours=$(ours_ms "op/$name")
    awk -v n="$name" -v o="$ours" -v vo="$vips_op" -v vb="$vips_base" -v io="$im_op" -v ib="$im_base" 'BEGIN {
        v = vo - vb
        m = io - ib
        printf "  %-10s %8.1f %14.1f %10.1f %14.1f %14.1fx %12.1fx %8s\n", n, o, vo, v, m, v / o, m / o,
            (o <= v && o < m) ? "ok" : "SLOW"
    }'
    rm -f "$work/out.v"
done

# The quarter turns in copies of the same picture timed in the same iterations (best repetition).
awk -F, 'NR == 1 { for (i = 1; i <= NF; i++) column[$i] = i; next }
    $1 !~ /_(mean|median|stddev|cv)"$/ {
        ccw = $column["\"ccw_per_copy\""]; cw = $column["\"cw_per_copy\""]
        if (best_ccw == "" || ccw < best_ccw) best_ccw = ccw
        if (best_cw == "" || cw < best_cw) best_cw = cw
    }
    END { printf "  quarter turns against a copy: counter-clockwise %.2f, clockwise %.2f copies (goal 2)\n",
        best_ccw, best_cw }' "$work/turns.csv"

printf '\nWhole commands on a document window (1024 x 768 view): picture made, installed, shown and recorded\n'
for name in rotate30 rotate90 fliphor; do
    printf '  window/%-12s %8.1f ms\n' "$name" "$(ours_ms "window/$name")"
done
