#!/usr/bin/env bash
# Fuzzes a reader for SECONDS (default 60) with libFuzzer, address and
# undefined-behaviour sanitizers: READER is dib (the BMP reader, the default), png, jpeg
# or bmp (the batch tool's decoding of BMP files of every depth). Builds the `fuzz` preset
# first (clang).
#   tests/fuzz/run.sh 600 [READER]
# STEREX_FUZZ_BUILD picks another build folder (default build/fuzz); STEREX_FUZZ_JOBS
# runs that many fuzzing processes (1 or 2; default 1).
set -euo pipefail
seconds=${1:-60}
reader=${2:-dib}
case $reader in
dib) seeds=corpus max_len=70000 ;;
png | jpeg) seeds=corpus-$reader max_len=20000 ;;
bmp) seeds=corpus-bmp max_len=70000 ;;
*) echo "run.sh: unknown reader '$reader' (dib, png, jpeg or bmp)" >&2 && exit 2 ;;
esac
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${STEREX_FUZZ_BUILD:-$root/build/fuzz}
jobs=${STEREX_FUZZ_JOBS:-1}

cmake --preset fuzz -S "$root" -B "$build" >/dev/null
cmake --build "$build" --target "${reader}_read_fuzzer"

# New inputs go to a scratch corpus in the build folder; the committed seeds are only read.
work="$build/fuzz-corpus-$reader"
artifacts="$build/fuzz-artifacts-$reader"
mkdir -p "$work" "$artifacts"
parallel=()
if ((jobs > 1)); then parallel=(-jobs="$jobs" -workers="$jobs"); fi

export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export ASAN_OPTIONS=detect_leaks=1
cd "$artifacts"
exec "$build/tests/fuzz/${reader}_read_fuzzer" -max_total_time="$seconds" -max_len="$max_len" \
  -print_final_stats=1 -artifact_prefix="$artifacts/" "${parallel[@]}" \
  "$work" "$root/tests/fuzz/$seeds"
