#!/usr/bin/env bash
# End-to-end: the program's controls and the progress dialog on the SDL2 host under a
# private Xvfb with openbox, checked through screenshots.
# Usage: gallery_e2e.sh path/to/controls_gallery OUTDIR
# Exits 77 (skipped) when a needed program is missing. Keeps OUTDIR/gallery.png,
# OUTDIR/progress-early.png and OUTDIR/progress-late.png.
set -euo pipefail

gallery=$1
out=$2
name="gallery e2e"
failed_shot=failed.png
source "$(dirname "$0")/../support/x_session.sh"
x_require Xvfb openbox xdotool xwininfo import convert
x_session_start

# Pure blue pixels in a row segment (X Y WIDTH) of the last screenshot.
blue_in_row() {
  convert "$work/shot.png" -crop "${3}x1+$1+$2" +repage txt:- | grep -ci '#0000FF' || true
}

# ---- The gallery -----------------------------------------------------------------------
STEREX_HOST=sdl "$gallery" >"$work/app.out" 2>"$work/app.err" &
app_pid=$!
x_track "$app_pid"
read -r gx gy gw gh < <(client_of '^Controls gallery$') || fail "the gallery did not appear"
echo "gallery e2e: gallery client ${gw}x${gh} at $gx,$gy"
painted() { [[ "$(pixel $((gx + 2)) $((gy + gh - 3)))" == 192,192,192 ]]; }
for ((i = 0; i < 60; i++)); do
  shot
  if painted && [[ "$(blue_in_row $gx $((gy + gh - 20)) "$gw")" -gt 10 ]]; then break; fi
done
painted || fail "the gallery's surface is not light grey"
cp "$work/shot.png" "$out/gallery.png"
x_press_until_exit "$app_pid" '^Controls gallery$' Escape "the gallery did not end on Escape"

# ---- The progress dialog, moving while nothing is dispatched ---------------------------
STEREX_HOST=sdl "$gallery" --progress 25 >"$work/app.out" 2>"$work/app.err" &
app_pid=$!
x_track "$app_pid"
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
x_expect_exit0 "$app_pid" 60 "the progress run did not end"
grep -q 'centre value 250' "$work/app.out" || fail "GenerateSurface left no surface"
echo "gallery e2e: passed; screenshots in $out"
