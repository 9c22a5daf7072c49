#!/usr/bin/env bash
# Runs every fuzz target of a build for the given number of seconds each, over a scratch copy of
# its seed corpus (fuzz/corpus/<name>/ for fuzz_<name>) and of its regressions (fuzz/regressions/<name>/),
# and fails if any of them finds a crash.
# Inputs that crash are kept in <build>/fuzz-crashes/<name>/; once the fault is mended, copy each
# into fuzz/regressions/<name>/, where tests_codecs reads it on every test run.
#   fuzz/run.sh BUILD_DIR SECONDS
set -uo pipefail

build=${1:?usage: fuzz/run.sh BUILD_DIR SECONDS}
seconds=${2:?usage: fuzz/run.sh BUILD_DIR SECONDS}
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$build" && pwd) || exit 2

shopt -s nullglob
targets=("$build"/bin/fuzz_*)
if [ ${#targets[@]} -eq 0 ]; then
    echo "no fuzz targets in $build/bin" >&2
    exit 2
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=()
for target in "${targets[@]}"; do
    [ -x "$target" ] || continue
    name=$(basename "$target")
    name=${name#fuzz_}
    corpus=$scratch/$name
    crashes=$build/fuzz-crashes/$name
    mkdir -p "$corpus" "$crashes"
    for seeds in "$here/corpus/$name" "$here/regressions/$name"; do
        if [ -d "$seeds" ]; then
            cp -r "$seeds/." "$corpus/"
        fi
    done
    echo "== fuzz_$name: $seconds s"
    log=$scratch/$name.log
    QT_QPA_PLATFORM=offscreen \
        "$target" "$corpus" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 \
        -artifact_prefix="$crashes/" -print_final_stats=1 >"$log" 2>&1
    status=$?
    grep -E "^(Done|stat::number_of_executed_units|stat::peak_rss_mb)" "$log" || true
    if [ $status -ne 0 ]; then
        echo "fuzz_$name FAILED (exit $status); inputs in $crashes" >&2
        echo "after the fix, copy them into $here/regressions/$name/ to keep them as tests" >&2
        tail -n 60 "$log" >&2
        failed+=("$name")
    fi
done

if [ ${#failed[@]} -ne 0 ]; then
    echo "crashes found by: ${failed[*]}" >&2
    exit 1
fi
echo "no crashes"
