#!/usr/bin/env bash
# Times an animation run of sterex-render: 120 depth maps of 800 by 600 (PNG, from
# sterex-scenegen: a sphere crossing the picture and back) into one GIF on all cores, with
# the default pattern, 8-colour random dots and dynamic dots; prints the median wall-clock
# time and the largest resident size of each, and the GIF's size beside the same frames
# stored whole (gif-whole-frames).
#   bench/tools/time_animation.sh [build/dev] [repetitions]
set -euo pipefail
build=${1:-build/dev}
reps=${2:-5}
tool=$build/tools/sterex-render/sterex-render
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export XDG_CONFIG_HOME=$out # the defaults, whatever the user's STEREX.INI says
[[ -x /usr/bin/time ]] || { echo "time_animation.sh: /usr/bin/time is missing (Debian time)" >&2 && exit 1; }

mkdir "$out/scene"
"$build/tools/scenegen/sterex-scenegen" --frames 120 "$out/scene"
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "120 maps of 800 x 600 into one GIF; $reps runs each; $(nproc) cores; load: $(cut -d' ' -f1-3 /proc/loadavg)"
run() {
  local name=$1
  shift
  : >"$out/times"
  for ((i = 0; i < reps; i++)); do
    /usr/bin/time -f '%e %M' -o "$out/time" "$tool" --quiet --surface "$out"/scene/sphere*.png \
      --average off "$@" -o "$out/$name.gif"
    cat "$out/time" >>"$out/times"
  done
  local wall peak
  wall=$(cut -d' ' -f1 "$out/times" | median)
  peak=$(cut -d' ' -f2 "$out/times" | median)
  printf '%-14s %6.2f s  %6.1f MiB  ' "$name" "$wall" "$(awk -v k="$peak" 'BEGIN { print k / 1024 }')"
  "$build/bench/image/gif-whole-frames" "$out/$name.gif" "$out/whole.gif"
}
run pattern
run dots --random-dots 8:1
run dynamic-dots --random-dots 2:1 --dynamic-dots
