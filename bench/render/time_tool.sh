#!/usr/bin/env bash
# Times sterex-render on the default 800 by 600 picture and on a 4000 by 3000 picture,
# with one thread and with all cores, side by side with Netpbm's pamstereogram making a
# picture of the same size, and the cost of a 16-bit depth map against an 8-bit one.
# The runs of the tools alternate, so that both see the same load.
#   bench/render/time_tool.sh [path/to/sterex-render] [repetitions]
set -euo pipefail
tool=${1:-build/dev/tools/sterex-render/sterex-render}
reps=${2:-5}
cores=$(nproc)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export XDG_CONFIG_HOME=$out # the defaults, whatever the user's STEREX.INI says

for p in pamstereogram pgmramp pamdepth pnmtopng; do
  command -v $p >/dev/null || { echo "time_tool.sh: $p is missing (Debian netpbm)" >&2 && exit 1; }
done

# Wall-clock seconds of one run of the command.
seconds() {
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { print b - a }'
}

lower() { awk -v t="$1" -v b="$2" 'BEGIN { print (b == "" || t < b) ? t : b }'; }

# Runs the named commands in turn, $reps rounds, and prints the best time of each.
# Each command is the name of a shell function.
best_of() {
  declare -A best=()
  for ((i = 0; i < reps; i++)); do
    for name in "$@"; do best[$name]=$(lower "$(seconds "$name")" "${best[$name]:-}"); done
  done
  for name in "$@"; do printf '%s=%s\n' "$name" "${best[$name]}"; done
}

cols=4000 rows=3000
pgmramp -ellipse $cols $rows >"$out/depth.pgm"
pgmramp -ellipse 640 480 | pnmtopng >"$out/depth8.png"
pgmramp -ellipse 640 480 | pamdepth 65535 | pnmtopng >"$out/depth16.png"

sterex() { "$tool" --quiet -o "$out/picture.bmp" "$@"; }
small_one() { sterex --function 201 --threads 1; }
small_all() { sterex --function 201 --threads "$cores"; }
large_one() { sterex --function 201 --cols $cols --rows $rows --threads 1; }
large_all() { sterex --function 201 --cols $cols --rows $rows --threads "$cores"; }
pam() { pamstereogram -randomseed 1 "$out/depth.pgm" >"$out/pam.pam"; }
map8() { sterex --surface "$out/depth8.png" --cols $cols --rows $rows --threads 1; }
map16() { sterex --surface "$out/depth16.png" --cols $cols --rows $rows --threads 1; }

echo "best of $reps, runs alternating; $cores cores; load: $(cut -d' ' -f1-3 /proc/loadavg)"
eval "$(best_of small_one small_all large_one large_all pam map8 map16)"
awk -v so="$small_one" -v sa="$small_all" -v lo="$large_one" -v la="$large_all" -v pam="$pam" \
  -v m8="$map8" -v m16="$map16" -v n="$cores" -v c=$cols -v r=$rows 'BEGIN {
  printf "sterex-render, function 201:\n"
  printf "    800 x 600    1 thread: %7.3f s   %2d threads: %7.3f s   speed-up %.2f\n", so, n, sa, so / sa
  printf "  %5d x %-5d  1 thread: %7.3f s   %2d threads: %7.3f s   speed-up %.2f\n", c, r, lo, n, la, lo / la
  printf "pamstereogram, %d x %d: %.3f s\n", c, r, pam
  printf "  sterex-render on 1 thread takes %.2f times as long\n", lo / pam
  printf "  sterex-render on %d threads is %.2f times as fast\n", n, pam / la
  printf "16-bit depth map against 8-bit (640 x 480 PNG, %d x %d, 1 thread): %.3f s against %.3f s, %+.1f%%\n",
    c, r, m16, m8, (m16 / m8 - 1) * 100
}'
