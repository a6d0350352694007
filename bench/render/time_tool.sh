#!/usr/bin/env bash
# Times sterex-render on the default 800 by 600 picture and on a 4000 by 3000 picture,
# with one thread and with all cores, and prints the speed-up on all cores.
#   bench/render/time_tool.sh [path/to/sterex-render] [repetitions]
set -euo pipefail
tool=${1:-build/dev/tools/sterex-render/sterex-render}
reps=${2:-5}
cores=$(nproc)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export XDG_CONFIG_HOME=$out  # the defaults, whatever the user's STEREX.INI says

# The best (lowest) wall-clock time of $reps runs, in seconds.
best_time() {
  local best=""
  for ((i = 0; i < reps; i++)); do
    local start end t
    start=$(date +%s.%N)
    "$tool" --quiet --function 201 -o "$out/picture.bmp" "$@"
    end=$(date +%s.%N)
    t=$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')
    if [[ -z $best ]] || awk -v t="$t" -v b="$best" 'BEGIN { exit !(t < b) }'; then best=$t; fi
  done
  printf '%.4f' "$best"
}

echo "sterex-render, function 201, best of $reps; $cores cores; load: $(cut -d' ' -f1-3 /proc/loadavg)"
for size in "800 600" "4000 3000"; do
  read -r cols rows <<<"$size"
  one=$(best_time --cols "$cols" --rows "$rows" --threads 1)
  all=$(best_time --cols "$cols" --rows "$rows" --threads "$cores")
  awk -v c="$cols" -v r="$rows" -v one="$one" -v all="$all" -v n="$cores" 'BEGIN {
    printf "%5s x %-5s  1 thread: %8.4f s   %2d threads: %8.4f s   speed-up %.2f (%.2f per core)\n",
      c, r, one, n, all, one / all, one / all / n }'
done
