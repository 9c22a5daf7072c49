#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds Tessivar and runs it or its tests.
#   ./tessivar.sh            install what is missing, build (Release) and start Tessivar
#   ./tessivar.sh test       install what is missing, build and run every test headless
#   ./tessivar.sh test-asan  the same under AddressSanitizer + UndefinedBehaviorSanitizer
#   ./tessivar.sh fuzz       build the decoders' fuzz targets with clang and run each briefly
#   ./tessivar.sh bench      build the benchmarks and run the side-by-side comparison
# TESSIVAR_WERROR=ON treats compiler warnings as errors.
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-image-formats-plugins libgl-dev
          libgtest-dev libgmock-dev libbenchmark-dev imagemagick zlib1g-dev libpng-dev libtiff-dev
          libjpeg-dev graphicsmagick)
# The tests switch accessibility on through Qt's private GUI headers.
TEST_PACKAGES=(qt6-base-private-dev)
FUZZ_PACKAGES=(clang libclang-rt-14-dev)
BENCH_PACKAGES=(libvips-tools)

install_missing() {
    local missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

jobs=$(nproc)
# configure_and_build DIR [cmake options...]; BUILD_TARGET limits the build to one target.
configure_and_build() {
    local dir=$1
    shift
    # A compiler cache, where the machine has one, makes repeated builds of unchanged files cheap.
    local launcher=()
    command -v ccache > /dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    cmake -S . -B "$dir" -G Ninja -DTESSIVAR_WERROR="${TESSIVAR_WERROR:-OFF}" "${launcher[@]}" "$@"
    cmake --build "$dir" -j "$jobs" ${BUILD_TARGET:+--target "$BUILD_TARGET"}
}

mode=${1:-run}
case "$mode" in
run)
    install_missing "${PACKAGES[@]}"
    configure_and_build build -DCMAKE_BUILD_TYPE=Release -DTESSIVAR_TESTS=OFF
    exec build/bin/tessivar "${@:2}"
    ;;
test)
    install_missing "${PACKAGES[@]}" "${TEST_PACKAGES[@]}"
    configure_and_build build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSIVAR_BENCH=ON
    QT_QPA_PLATFORM=offscreen ctest --test-dir build-test --output-on-failure -j "$jobs" --timeout 300
    ;;
test-asan)
    install_missing "${PACKAGES[@]}" "${TEST_PACKAGES[@]}"
    configure_and_build build-asan -DCMAKE_BUILD_TYPE=Debug -DTESSIVAR_SANITIZE=ON
    QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
        ctest --test-dir build-asan --output-on-failure -j "$jobs" --timeout 600
    ;;
fuzz)
    install_missing "${PACKAGES[@]}" "${FUZZ_PACKAGES[@]}"
    CC=clang CXX=clang++ BUILD_TARGET=fuzz_all configure_and_build build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DTESSIVAR_TESTS=OFF -DTESSIVAR_FUZZ=ON
    fuzz/run.sh build-fuzz "${FUZZ_SECONDS:-20}"
    ;;
bench)
    install_missing "${PACKAGES[@]}" "${BENCH_PACKAGES[@]}"
    configure_and_build build-bench -DCMAKE_BUILD_TYPE=Release -DTESSIVAR_TESTS=OFF -DTESSIVAR_BENCH=ON
    bench/compare.sh build-bench
    ;;
*)
    echo "usage: $0 [run|test|test-asan|fuzz|bench]" >&2
    exit 2
    ;;
esac
