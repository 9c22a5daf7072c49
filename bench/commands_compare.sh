#!/usr/bin/env bash
# Times the image commands' pixel work on a 4096 x 4096 picture:
#   - one live-preview step of Brightness and Fade against one copy of the same pixels;
#   - rotation by 30 degrees, Image Size to 50 % and 200 %, the flips and the fixed turns against
#     libvips (vips) and ImageMagick (convert) doing the same to the same picture.
#   bench/commands_compare.sh [build-dir]     (default build-bench; needs bin/commands_bench in it)
# Environment: VIPS (default vips), CONVERT (default convert), RUNS (default 5), SHM (default /dev/shm).
#
# Method. Our figure is the benchmark's in-process time (best of RUNS repetitions) for one operation
# on a picture in memory, making its result picture. The tools are timed as whole commands on files
# in their own uncompressed formats on a memory file system (.v for vips, .mpc for ImageMagick), so
# reading costs little, and what remains of loading and saving is taken away: a vips command is set
# beside vips copying a picture of the size of the operation's result (same start-up, same writing
# of that many pixels); ImageMagick writes its result to null: and is set beside it only reading the
# picture (its installed resource policy refuses to write results this large as .mpc). Each tool's
# figure is the difference of the two commands, each the best of RUNS. The tools work with all the
# processor's threads, as ours does. Resampling is matched where the tools
# allow: nearest neighbour for vips's rotation and resize, ImageMagick's -sample for the resize; its
# -rotate has no nearest-neighbour choice.
set -euo pipefail

build=${1:-build-bench}
bench=$build/bin/commands_bench
vips=${VIPS:-vips}
convert=${CONVERT:-convert}
runs=${RUNS:-5}
[ -x "$bench" ] || { echo "no $bench: build with -DTESSIVAR_BENCH=ON" >&2; exit 1; }
command -v "$vips" >/dev/null || { echo "no libvips ($vips): apt-get install libvips-tools" >&2; exit 1; }
command -v "$convert" >/dev/null || { echo "no ImageMagick ($convert)" >&2; exit 1; }

work=$(mktemp -d "${SHM:-/dev/shm}/commands_compare.XXXXXX")
trap 'rm -rf "$work"' EXIT

# Best wall time in milliseconds of RUNS runs of a command.
best_ms() {
    local best=
    for ((i = 0; i < runs; i++)); do
        local start end
        start=$(date +%s%N)
        "$@" >/dev/null 2>&1
        end=$(date +%s%N)
        local us=$(((end - start) / 1000))
        if [ -z "$best" ] || [ "$us" -lt "$best" ]; then best=$us; fi
    done
    awk -v us="$best" 'BEGIN { printf "%.1f", us / 1000 }'
}

# Ours: the best repetition of every case.
"$bench" --benchmark_repetitions="$runs" --benchmark_format=csv 2>/dev/null >"$work/ours.csv"
ours_ms() {
    awk -F, -v name="\"$1/real_time\"" '$1 == name && $5 == "ms" {
        if (best == "" || $3 < best) best = $3 } END { printf "%.2f", best }' "$work/ours.csv"
}

copy=$(ours_ms copy/memcpy)
clone=$(ours_ms copy/clone)
printf 'Live preview, one step on 4096 x 4096 (best of %d)\n' "$runs"
printf '  copy of the pixels: memcpy %.2f ms, into a new picture %.2f ms\n' "$copy" "$clone"
printf '  %-26s %10s %12s %12s\n' step "ours ms" "x memcpy" "x new copy"
for step in brightness fade; do
    ours=$(ours_ms "preview/$step")
    awk -v s="$step" -v o="$ours" -v c="$copy" -v n="$clone" \
        'BEGIN { printf "  %-26s %10.2f %12.2f %12.2f\n", s, o, o / c, o / n }'
done

"$bench" --write-picture "$work/in.png"
"$vips" copy "$work/in.png" "$work/in.v"
"$convert" "$work/in.png" "$work/in.mpc"

# name, result width, result height, vips arguments, ImageMagick options
ops=(
    "rotate30|5596|5596|rotate IN OUT 330 --interpolate nearest --background 255|-background white -rotate 30"
    "resize50|2048|2048|resize IN OUT 0.5 --kernel nearest|-sample 50%"
    "resize200|8192|8192|resize IN OUT 2 --kernel nearest|-sample 200%"
    "fliphor|4096|4096|flip IN OUT horizontal|-flop"
    "flipver|4096|4096|flip IN OUT vertical|-flip"
    "rotate90|4096|4096|rot IN OUT d270|-rotate 90"
    "rotate180|4096|4096|rot IN OUT d180|-rotate 180"
)

printf '\nWhole-picture operations on 4096 x 4096 (ms; the tools net of loading and saving)\n'
printf '  %-10s %9s %9s %9s %12s %14s\n' op ours vips convert "vips/ours" "convert/ours"
im_base=$(best_ms "$convert" "$work/in.mpc" null:)
declare -A vips_base
for op in "${ops[@]}"; do
    IFS='|' read -r name width height vips_args im_args <<<"$op"
    size=${width}x$height
    if [ -z "${vips_base[$size]:-}" ]; then
        "$vips" black "$work/base.v" "$width" "$height" --bands 3
        vips_base[$size]=$(best_ms "$vips" copy "$work/base.v" "$work/out.v")
        rm -f "$work/base.v" "$work/out.v"
    fi
    read -r -a vargs <<<"${vips_args//IN/$work/in.v}"
    vargs=("${vargs[@]//OUT/$work/out.v}")
    read -r -a margs <<<"$im_args"
    vips_op=$(best_ms "$vips" "${vargs[@]}")
    im_op=$(best_ms "$convert" "$work/in.mpc" "${margs[@]}" null:)
    ours=$(ours_ms "op/$name")
    awk -v n="$name" -v o="$ours" -v vo="$vips_op" -v vb="${vips_base[$size]}" -v io="$im_op" -v ib="$im_base" 'BEGIN {
        v = vo - vb; m = io - ib
        if (v < 0.1) v = 0.1
        if (m < 0.1) m = 0.1
        printf "  %-10s %9.1f %9.1f %9.1f %11.1fx %13.1fx\n", n, o, v, m, v / o, m / o
    }'
    rm -f "$work/out.v"
done
