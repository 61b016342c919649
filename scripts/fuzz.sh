#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz and runs each for a
# set time, then prints the executions run and the crashes found.
#
#   scripts/fuzz.sh [seconds-per-target] [target...]
#
# Targets: requests condition big5 gzip_archive xlsx xls (default: all), 60
# seconds each unless told. Seeds come from fuzz/corpus/<target>; what the
# fuzzer learns stays in build-fuzz/corpus/<target>, crashing inputs go to
# build-fuzz/crashes/<target>/. Exits non-zero when any target crashed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
[ $# -gt 0 ] && shift
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(requests condition big5 gzip_archive xlsx xls)

build="$root/build-fuzz"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLO_FUZZ=ON -DQUILLO_GUI=OFF \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" --target "${targets[@]/#/fuzz_}"

export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
total=0
crashed=()
for target in "${targets[@]}"; do
    mkdir -p "$build/corpus/$target" "$build/crashes/$target"
    log="$build/crashes/$target.log"
    status=0
    "$build/fuzz/$target/fuzz_$target" -max_total_time="$seconds" -max_len=65536 -timeout=30 \
        -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$build/crashes/$target/" \
        "$build/corpus/$target" "$root/fuzz/corpus/$target" >"$log" 2>&1 || status=$?
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    runs=${runs:-0}
    total=$((total + runs))
    if [ "$status" -ne 0 ]; then
        crashed+=("$target")
        echo "fuzz_$target: CRASH after $runs executions (input in build-fuzz/crashes/$target/)"
        grep -m 20 -E "ERROR|runtime error|==[0-9]+==|#[0-9]+ " "$log" || tail -20 "$log"
    else
        echo "fuzz_$target: $runs executions, no crash"
    fi
done
echo "fuzzing: $total executions over ${#targets[@]} targets, ${#crashed[@]} crashed"
[ ${#crashed[@]} -eq 0 ]
