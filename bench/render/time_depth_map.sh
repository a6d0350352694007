#!/usr/bin/env bash
# sterex-render on the work people bring: a 4000 by 3000 PNG depth map (8 and 16 bits) to a
# PNG picture of that size, with a 64-pixel pattern at PixelSize 0.1, on all cores and on
# one thread, side by side with Netpbm's pamstereogram making a picture of the same size
# from the raw PGM map (PAM out); and the built-in 4000 by 3000 picture on 8 threads
# against 8 one-thread renders side by side. Whole processes, the runs of the tools
# alternating so that both see the same load; medians, and the peak resident memory
# (GNU time) of each.
#   bench/render/time_depth_map.sh [path/to/sterex-render] [repetitions]
set -euo pipefail
tool=${1:-build/dev/tools/sterex-render/sterex-render}
reps=${2:-7}
cores=$(nproc)
# Inputs and pictures live in a memory file system when there is one: the tool flushes a
# picture to disk before it takes its name, which pamstereogram's redirected output does
# not, and that flush costs whatever the disk is doing meanwhile, not the tools' work.
if [[ -d /dev/shm && -w /dev/shm ]]; then out=$(mktemp -d -p /dev/shm); else out=$(mktemp -d); fi
trap 'rm -rf "$out"' EXIT
export XDG_CONFIG_HOME=$out # the defaults, whatever the user's STEREX.INI says

for p in pamstereogram pgmramp pgmnoise ppmtobmp pnmtopng; do
  command -v $p >/dev/null || { echo "time_depth_map.sh: $p is missing (Debian netpbm)" >&2 && exit 1; }
done
[[ -x /usr/bin/time ]] || { echo "time_depth_map.sh: /usr/bin/time is missing (Debian time)" >&2 && exit 1; }

cols=4000 rows=3000
pgmramp -ellipse $cols $rows >"$out/depth.pgm"
pnmtopng "$out/depth.pgm" >"$out/depth8.png"
pgmramp -ellipse -maxval 65535 $cols $rows | pnmtopng >"$out/depth16.png"
pgmnoise -randomseed 3 64 64 | ppmtobmp -bpp 8 >"$out/pattern.bmp" 2>/dev/null

# Runs the named function once, in a shell of its own: "wall-seconds peak-KiB" on stdout
# (the peak of the largest process the shell waited for).
measure() {
  local start end
  start=$(date +%s.%N)
  /usr/bin/time -f %M -o "$out/rss" bash -c "$1" >/dev/null 2>&1
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" -v m="$(cat "$out/rss")" 'BEGIN { printf "%.4f %d\n", b - a, m }'
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Runs the named shell functions in turn, $reps rounds, and sets NAME_time and NAME_peak
# (median seconds, largest KiB) for each.
run_alternating() {
  local i name
  for name in "$@"; do : >"$out/$name.runs"; done
  for ((i = 0; i < reps; i++)); do
    for name in "$@"; do measure "$name" >>"$out/$name.runs"; done
  done
  for name in "$@"; do
    printf -v "${name}_time" '%s' "$(cut -d' ' -f1 "$out/$name.runs" | median)"
    printf -v "${name}_peak" '%s' "$(cut -d' ' -f2 "$out/$name.runs" | sort -n | tail -1)"
  done
}

sterex() { "$tool" --quiet --pattern "$out/pattern.bmp" --pixel-size 0.1 --cols $cols --rows $rows "$@"; }
map8_all() { sterex --surface "$out/depth8.png" -o "$out/picture.png"; }
map8_one() { sterex --surface "$out/depth8.png" --threads 1 -o "$out/picture.png"; }
map16_all() { sterex --surface "$out/depth16.png" -o "$out/picture16.png"; }
pam() { pamstereogram -randomseed 1 "$out/depth.pgm" >"$out/pam.pam"; }
builtin8() { "$tool" --quiet --function 201 --cols $cols --rows $rows --threads 8 -o "$out/b8.bmp"; }
# Eight one-thread renders side by side: the time each picture may take on 8 cores.
side_by_side() {
  local k
  for k in 1 2 3 4 5 6 7 8; do
    "$tool" --quiet --function 201 --cols $cols --rows $rows --threads 1 -o "$out/s$k.bmp" &
  done
  wait
}
export -f sterex map8_all map8_one map16_all pam builtin8 side_by_side
export tool out cols rows

echo "median of $reps, runs alternating; $cores cores; load: $(cut -d' ' -f1-3 /proc/loadavg)"
run_alternating map8_all pam map8_one map16_all builtin8 side_by_side
awk -v a="$map8_all_time" -v ap="$map8_all_peak" -v o="$map8_one_time" -v op="$map8_one_peak" \
  -v p="$pam_time" -v pp="$pam_peak" -v d="$map16_all_time" -v dp="$map16_all_peak" \
  -v b="$builtin8_time" -v s="$side_by_side_time" -v n="$cores" 'BEGIN {
  printf "4000 x 3000 PNG map to PNG picture           seconds   peak MiB   vs pamstereogram\n"
  printf "  sterex-render, 8-bit map, %2d threads       %7.3f   %8.1f   %5.2f (target at most 0.5)\n", n, a, ap / 1024, a / p
  printf "  sterex-render, 8-bit map, 1 thread         %7.3f   %8.1f   %5.2f (target at most 1.2)\n", o, op / 1024, o / p
  printf "  sterex-render, 16-bit map, %2d threads      %7.3f   %8.1f   16-bit / 8-bit %.2f (target at most 1.1)\n", n, d, dp / 1024, d / a
  printf "  pamstereogram, raw PGM to PAM              %7.3f   %8.1f\n", p, pp / 1024
  printf "built-in 4000 x 3000 picture (function 201)\n"
  printf "  8 threads: %.3f s; 8 one-thread renders side by side: %.3f s, %.3f s a picture; %.2f of that ceiling (target at least 0.85)\n", b, s, s / 8, (s / 8) / b
}'
