#!/usr/bin/env bash
# Builds everything twice and runs the whole suite in each build: with
# AddressSanitizer/UBSan (Debug, build-test) and optimised as shipped
# (Release, build-release), so that no test can pass in one build and fail
# unseen in the other. Then runs each fuzz target briefly
# (QUILLO_FUZZ_SECONDS each, default 20; 0 skips them). A failing test or a
# crash fails the run; each stage's time goes to the standard error stream.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

stage() {
    local name=$1 began=$SECONDS
    shift
    "$@"
    echo "test.sh: $name took $((SECONDS - began)) s" >&2
}

# buildAndTest <folder> <cmake options...>
buildAndTest() {
    local build=$1
    shift
    cmake -S "$root" -B "$build" -G Ninja "$@" >/dev/null
    cmake --build "$build" -j "$jobs"
    ctest --test-dir "$build" --output-on-failure -j "$jobs"
}

stage "sanitizer build and suite" buildAndTest "$root/build-test" -DCMAKE_BUILD_TYPE=Debug -DQUILLO_SANITIZE=ON
stage "release build and suite" buildAndTest "$root/build-release" -DCMAKE_BUILD_TYPE=Release
seconds=${QUILLO_FUZZ_SECONDS:-20}
if [ "$seconds" -gt 0 ]; then
    stage "fuzz targets" "$root/scripts/fuzz.sh" "$seconds"
fi
