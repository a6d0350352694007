#!/usr/bin/env bash
# Runs sdl_bench on a private Xvfb: at 24 bits (the window's own pixels are presented)
# and at 16 bits (each present converts). Usage: run_sdl_bench.sh [path/to/sdl_bench]
# [benchmark options...]
set -euo pipefail
bench=${1:-"$(dirname "$0")/../../build/dev/bench/sdl/sdl_bench"}
shift || true
if [[ ! -x "$bench" ]]; then
  echo "run_sdl_bench.sh: $bench is not built (cmake --build --preset dev --target sdl_bench)" >&2
  exit 1
fi

work=$(mktemp -d)
xvfb_pid=
cleanup() {
  if [[ -n "$xvfb_pid" ]]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  xvfb_pid=
}
trap 'cleanup; rm -rf "$work"' EXIT

for depth in 24 16; do
  # Xvfb picks a free display and writes its number once it accepts connections.
  rm -f "$work/displayfd"
  mkfifo "$work/displayfd"
  Xvfb -displayfd 3 -screen 0 1280x1024x"$depth" -nolisten tcp 3>"$work/displayfd" \
    >/dev/null 2>&1 &
  xvfb_pid=$!
  display_number=
  read -r display_number <"$work/displayfd" || true
  if [[ -z "$display_number" ]]; then
    echo "run_sdl_bench.sh: Xvfb did not start" >&2
    exit 1
  fi
  echo "== Xvfb :$display_number, ${depth}-bit"
  DISPLAY=":$display_number" "$bench" "$@"
  cleanup
done
