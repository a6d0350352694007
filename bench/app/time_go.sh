#!/usr/bin/env bash
# The window program's "&Go!" (from the command to its beep) against sterex-render on one
# thread, side by side in one run: the default 800 by 600 picture, and 4000 by 3000 in a
# 1024 by 768 window; on the headless host and on the SDL2 host under a private Xvfb.
# Prints the best of a few runs of each, the ratios and the window program's peak RSS.
#   bench/app/time_go.sh [build folder] [repetitions]
set -euo pipefail
build=${1:-build/dev}
reps=${2:-3}
render=$build/tools/sterex-render/sterex-render
timing=$build/bench/app/sterex-go-timing
out=$(mktemp -d)
xvfb_pid=
cleanup() {
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$out"
}
trap cleanup EXIT
export XDG_CONFIG_HOME=$out  # the defaults, whatever the user's STEREX.INI says

# The best wall-clock time of $reps runs of sterex-render, in seconds.
batch_time() {
  local best="" i start end t
  for ((i = 0; i < reps; i++)); do
    start=$(date +%s.%N)
    "$render" --quiet --function 201 --threads 1 -o "$out/picture.bmp" "$@"
    end=$(date +%s.%N)
    t=$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')
    if [[ -z $best ]] || awk -v t="$t" -v b="$best" 'BEGIN { exit !(t < b) }'; then best=$t; fi
  done
  echo "$best"
}
# The window program's best time: the number before " s," in its line.
window_time() { sed -n 's/.*best of [0-9]* \([0-9.]*\) s.*/\1/p' <<<"$1"; }

mkfifo "$out/displayfd"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$out/displayfd" >/dev/null 2>&1 &
xvfb_pid=$!
read -r display <"$out/displayfd"

echo "function 201, best of $reps; load: $(cut -d' ' -f1-3 /proc/loadavg)"
for size in "800 600 0 0" "4000 3000 1024 768"; do
  read -r cols rows ww wh <<<"$size"
  window=()
  ((ww > 0)) && window=(--window "$ww" "$wh")
  batch=$(batch_time --cols "$cols" --rows "$rows")
  for host in headless sdl; do
    line=$(STEREX_HOST=$host DISPLAY=":$display" "$timing" --cols "$cols" --rows "$rows" \
      "${window[@]}" --runs "$reps" 2>/dev/null)
    t=$(window_time "$line")
    awk -v l="$line" -v t="$t" -v b="$batch" \
      'BEGIN { printf "%s\n    sterex-render --threads 1: %.4f s; window / batch: %.2f\n", l, b, t / b }'
  done
done
