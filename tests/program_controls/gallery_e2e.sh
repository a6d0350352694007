#!/usr/bin/env bash
# End-to-end: the program's controls and the progress dialog on the SDL2 host under a
# private Xvfb with openbox, checked through screenshots.
# Usage: gallery_e2e.sh path/to/controls_gallery OUTDIR
# Exits 77 (skipped) when a needed program is missing. Keeps OUTDIR/gallery.png,
# OUTDIR/progress-early.png and OUTDIR/progress-late.png.
set -euo pipefail

gallery=$1
out=$2
for tool in Xvfb openbox xdotool xwininfo import convert; do
  if ! command -v "$tool" >/dev/null; then
    echo "gallery e2e: $tool is not installed; skipping" >&2
    exit 77
  fi
done
mkdir -p "$out"
work=$(mktemp -d)
xvfb_pid= openbox_pid= app_pid=

cleanup() {
  local pid
  for pid in "$app_pid" "$openbox_pid" "$xvfb_pid"; do
    if [[ -n "$pid" ]]; then
      kill "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
    fi
  done
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "gallery e2e: FAILED: $*" >&2
  [[ -s "$work/app.err" ]] && { echo "--- stderr:" >&2; cat "$work/app.err" >&2; }
  [[ -f "$work/shot.png" ]] && cp "$work/shot.png" "$out/failed.png"
  exit 1
}

# ---- A private display and window manager ----------------------------------------------
mkfifo "$work/displayfd"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/displayfd" \
  >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
display_number=
read -r display_number <"$work/displayfd" || true
[[ -n "$display_number" ]] || fail "Xvfb did not start"
export DISPLAY=":$display_number"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
mkdir -p "$HOME"
mkfifo "$work/wm-ready"
openbox --sm-disable --startup "sh -c 'echo ready >$work/wm-ready'" >"$work/openbox.log" 2>&1 &
openbox_pid=$!
wm_state=
read -r wm_state <"$work/wm-ready" || true
[[ "$wm_state" == ready ]] || fail "openbox did not start"

# ---- Helpers ---------------------------------------------------------------------------
shot() { import -window root "$work/shot.png"; }
pixel() {
  convert "$work/shot.png" -format \
    "%[fx:int(255*p{$1,$2}.r+0.5)],%[fx:int(255*p{$1,$2}.g+0.5)],%[fx:int(255*p{$1,$2}.b+0.5)]" \
    info:
}
# Pure blue pixels in a row segment (X Y WIDTH) of the last screenshot.
blue_in_row() {
  convert "$work/shot.png" -crop "${3}x1+$1+$2" +repage txt:- | grep -ci '#0000FF' || true
}
# The client area of the window named $1: "X Y W H".
client_of() {
  local wid geometry
  wid=$(timeout 30 xdotool search --sync --onlyvisible --name "$1" | head -n 1) || return 1
  geometry=$(xwininfo -id "$wid")
  echo "$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$geometry")" \
    "$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$geometry")" \
    "$(sed -n 's/.*Width: *//p' <<<"$geometry")" \
    "$(sed -n 's/.*Height: *//p' <<<"$geometry")"
}

# ---- The gallery -----------------------------------------------------------------------
STEREX_HOST=sdl "$gallery" >"$work/app.out" 2>"$work/app.err" &
app_pid=$!
read -r gx gy gw gh < <(client_of '^Controls gallery$') || fail "the gallery did not appear"
echo "gallery e2e: gallery client ${gw}x${gh} at $gx,$gy"
painted() { [[ "$(pixel $((gx + 2)) $((gy + gh - 3)))" == 192,192,192 ]]; }
for ((i = 0; i < 60; i++)); do
  shot
  if painted && [[ "$(blue_in_row $gx $((gy + gh - 20)) "$gw")" -gt 10 ]]; then break; fi
done
painted || fail "the gallery's surface is not light grey"
cp "$work/shot.png" "$out/gallery.png"
timeout 10 xdotool search --name '^Controls gallery$' windowactivate --sync >/dev/null 2>&1 || true
xdotool key Escape
timeout 20 tail --pid="$app_pid" -f /dev/null || fail "the gallery did not end on Escape"
status=0
wait "$app_pid" || status=$?
app_pid=
[[ "$status" == 0 ]] || fail "the gallery exited with $status"

# ---- The progress dialog, moving while nothing is dispatched ---------------------------
STEREX_HOST=sdl "$gallery" --progress 25 >"$work/app.out" 2>"$work/app.err" &
app_pid=$!
read -r px py pw ph < <(client_of '^Complete\.\.\.$') || fail "the progress dialog did not appear"
echo "gallery e2e: progress dialog client ${pw}x${ph} at $px,$py"
row=$((py + ph / 2))
first= last=
for ((i = 0; i < 80; i++)); do
  shot
  n=$(blue_in_row "$px" "$row" "$pw")
  if [[ -z "$first" && "$n" -gt 5 ]]; then
    first=$n
    cp "$work/shot.png" "$out/progress-early.png"
  elif [[ -n "$first" && "$n" -gt $((first + 10)) ]]; then
    last=$n
    cp "$work/shot.png" "$out/progress-late.png"
    break
  fi
done
[[ -n "$first" ]] || fail "no blue bar in the progress dialog"
[[ -n "$last" ]] || fail "the bar did not grow from $first pixels"
echo "gallery e2e: the bar grew from $first to $last pixels between screenshots"
timeout 60 tail --pid="$app_pid" -f /dev/null || fail "the progress run did not end"
status=0
wait "$app_pid" || status=$?
app_pid=
[[ "$status" == 0 ]] || fail "the progress run exited with $status"
grep -q 'centre value 250' "$work/app.out" || fail "GenerateSurface left no surface"
echo "gallery e2e: passed; screenshots in $out"
