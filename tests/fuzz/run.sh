#!/usr/bin/env bash
# Fuzzes the BMP reader for SECONDS (default 60) with libFuzzer, address and
# undefined-behaviour sanitizers. Builds the `fuzz` preset first (clang).
#   tests/fuzz/run.sh 600
# STEREX_FUZZ_BUILD picks another build folder (default build/fuzz); STEREX_FUZZ_JOBS
# runs that many fuzzing processes (1 or 2; default 1).
set -euo pipefail
seconds=${1:-60}
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${STEREX_FUZZ_BUILD:-$root/build/fuzz}
jobs=${STEREX_FUZZ_JOBS:-1}

cmake --preset fuzz -S "$root" -B "$build" >/dev/null
cmake --build "$build" --target dib_read_fuzzer

# New inputs go to a scratch corpus in the build folder; the committed seeds are only read.
work="$build/fuzz-corpus"
artifacts="$build/fuzz-artifacts"
mkdir -p "$work" "$artifacts"
parallel=()
if ((jobs > 1)); then parallel=(-jobs="$jobs" -workers="$jobs"); fi

export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export ASAN_OPTIONS=detect_leaks=1
cd "$artifacts"
exec "$build/tests/fuzz/dib_read_fuzzer" -max_total_time="$seconds" -max_len=70000 \
  -print_final_stats=1 -artifact_prefix="$artifacts/" "${parallel[@]}" \
  "$work" "$root/tests/fuzz/corpus"
