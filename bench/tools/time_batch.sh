#!/usr/bin/env bash
# Times a many-file run of sterex-render: 16 depth maps of 1024 by 768 (16-bit PNG made
# with Netpbm) rendered at 1600 by 1200 into a folder, as PNG and as BMP, and prints the
# median wall-clock time and the largest resident size of each. Given a second build
# (an older one, say), the two runs alternate so that both see the same load.
#   bench/tools/time_batch.sh [path/to/sterex-render] [other/sterex-render] [repetitions]
set -euo pipefail
tool=${1:-build/dev/tools/sterex-render/sterex-render}
other=${2:-}
reps=${3:-7}
root=$(cd "$(dirname "$0")/../.." && pwd)
pattern=$root/resources/default.BMP # the same for a build that does not find its data folder
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export XDG_CONFIG_HOME=$out # the defaults, whatever the user's STEREX.INI says

for p in pgmramp pamfunc pamdepth pnmtopng; do
  command -v $p >/dev/null || { echo "time_batch.sh: $p is missing (Debian netpbm)" >&2 && exit 1; }
done
[[ -x /usr/bin/time ]] || { echo "time_batch.sh: /usr/bin/time is missing (Debian time)" >&2 && exit 1; }

# Four kinds of ramp at four heights, each a full 16-bit map.
kinds=(ellipse rectangle diagonal lr)
maps=()
for i in $(seq 0 15); do
  map=$out/map$(printf %02d "$i").png
  pgmramp "-${kinds[i % 4]}" -maxval 65535 1024 768 |
    pamfunc -multiplier="$(awk -v i="$i" 'BEGIN { print 0.6 + i * 0.025 }')" |
    pamdepth 65535 | pnmtopng >"$map"
  maps+=("$map")
done

# One run: "wall-seconds max-resident-KiB".
measure() {
  local binary=$1 format=$2
  rm -rf "$out/pictures" && mkdir "$out/pictures"
  /usr/bin/time -f '%e %M' -o "$out/time" "$binary" --quiet --surface "${maps[@]}" \
    --pattern "$pattern" --output-dir "$out/pictures" --format "$format" --cols 1600 --rows 1200 >/dev/null
  cat "$out/time"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "16 maps of 1024 x 768 at 1600 x 1200; $reps runs each; $(nproc) cores; load: $(cut -d' ' -f1-3 /proc/loadavg)"
for format in png bmp; do
  : >"$out/a" && : >"$out/b"
  for ((i = 0; i < reps; i++)); do
    measure "$tool" $format >>"$out/a"
    if [[ -n $other ]]; then measure "$other" $format >>"$out/b"; fi
  done
  printf '%s  %-40s median %6.3f s, largest %6.1f MiB\n' $format "$tool" \
    "$(cut -d' ' -f1 "$out/a" | median)" "$(cut -d' ' -f2 "$out/a" | sort -n | tail -1 | awk '{ print $1 / 1024 }')"
  if [[ -n $other ]]; then
    printf '%s  %-40s median %6.3f s, largest %6.1f MiB\n' $format "$other" \
      "$(cut -d' ' -f1 "$out/b" | median)" "$(cut -d' ' -f2 "$out/b" | sort -n | tail -1 | awk '{ print $1 / 1024 }')"
  fi
done
