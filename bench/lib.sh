# Shared by the bench/*_compare.sh scripts, which source it after setting `runs`.

# require_bench PROGRAM: stops unless the benchmark program has been built.
require_bench() {
    [ -x "$1" ] || { echo "no $1: build with -DTESSIVAR_BENCH=ON" >&2; exit 1; }
}

# require_tool COMMAND MESSAGE: stops with the message unless the command can be run.
require_tool() {
    command -v "$1" >/dev/null || { echo "$2" >&2; exit 1; }
}

# make_work [TEMPLATE]: sets `work` to a new scratch folder (mktemp -d TEMPLATE), removed on exit.
make_work() {
    work=$(mktemp -d "$@")
    trap 'rm -rf "$work"' EXIT
}

# best_ms COMMAND...: the best wall time in milliseconds of `runs` runs of a command, printed with
# `ms_decimals` decimals (default 1).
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
    awk -v us="$best" -v format="%.${ms_decimals:-1}f" 'BEGIN { printf format, us / 1000 }'
}

# vips_eval_ms ARGS...: the best evaluation time in milliseconds that vips reports itself
# (--vips-progress "done in") for `runs` runs of `$vips ARGS`.
vips_eval_ms() {
    local best=
    for ((i = 0; i < runs; i++)); do
        local seconds
        seconds=$("$vips" --vips-progress "$@" 2>&1 | tr '\r' '\n' | sed -n 's/.*done in \([0-9.]*\)s.*/\1/p' | tail -1)
        [ -n "$seconds" ] || { echo "vips $* reported no time" >&2; exit 1; }
        if [ -z "$best" ] || awk -v a="$seconds" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$seconds; fi
    done
    awk -v s="$best" 'BEGIN { printf "%.1f", s * 1000 }'
}

# ours_ms NAME: the best time in milliseconds of the benchmark case NAME in $work/ours.csv (the
# benchmark's --benchmark_format=csv output). A script whose cases report otherwise defines its own.
ours_ms() {
    awk -F, -v name="\"$1\"" '$1 == name && (best == "" || $3 < best) { best = $3 }
        END { printf "%.1f", best }' "$work/ours.csv"
}

# verdict OURS THEIRS RATIO: ours over theirs, and "ok" when ours is at most RATIO times theirs.
verdict() {
    awk -v o="$1" -v t="$2" -v r="$3" 'BEGIN { printf "%8.2fx  %s", o / t, (o <= r * t ? "ok" : "SLOW") }'
}

# The cases each comparison reads in CSV. Google Benchmark's CSV reporter stops the program unless
# every case of a run reports the same counters, so a case with counters of its own runs apart.
commands_csv_filter='^(copy|preview|window)/|^op/[a-z0-9]+/'
commands_turns_filter='^op/rotate90_vs_copy/'
floodfill_csv_filter='memcpy|fill/'
