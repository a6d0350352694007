#!/usr/bin/env bash
# End-to-end: w16demo on the SDL2 host under a private Xvfb with openbox, driven by
# xdotool and checked through screenshots. Usage: w16demo_e2e.sh path/to/w16demo OUTDIR
# Exits 77 (skipped) when a needed program is missing. The last screenshot is kept as
# OUTDIR/w16demo.png.
set -euo pipefail

demo=$1
out=$2
name=e2e
failed_shot=w16demo-failed.png
source "$(dirname "$0")/../support/x_session.sh"
x_require Xvfb openbox xdotool xwininfo import convert compare
x_session_start

# Crops a screen rectangle (W H X Y) of the last screenshot into a file.
crop() { convert "$work/shot.png" -crop "$1x$2+$3+$4" +repage "$5"; }
# Pixels that differ between two crops.
differing() { compare -metric AE "$1" "$2" null: 2>&1 || true; }

# ---- Start the demo --------------------------------------------------------------------
STEREX_HOST=sdl "$demo" >"$work/app.out" 2>"$work/app.err" &
demo_pid=$!
x_track "$demo_pid"
read -r wx wy ww wh < <(client_of '^w16demo$') || fail "the w16demo window did not appear"
echo "e2e: client area ${ww}x${wh} at $wx,$wy on $DISPLAY"
[[ "$ww" == 400 && "$wh" == 300 ]] || fail "client area is ${ww}x${wh}, not 400x300"

# The first paint: white background, the black frame line at x = 4, text at the top left.
painted() {
  [[ "$(pixel $((wx + 4)) $((wy + 100)))" == 0,0,0 &&
    "$(pixel $((wx + 200)) $((wy + 40)))" == 255,255,255 ]]
}
until_shown painted || fail "the window was not painted (frame or background missing)"
crop 120 16 $((wx + 12)) $((wy + 12)) "$work/clicks-before.png"
crop 200 16 $((wx + 12)) $((wy + 30)) "$work/typed-before.png"
dark_in() { convert "$1" -threshold 50% -negate -format '%[fx:int(mean*w*h+0.5)]' info:; }
[[ "$(dark_in "$work/clicks-before.png")" -gt 20 ]] || fail "no text at the top left"

# ---- A click draws a red cross where it was made ---------------------------------------
cx=$((wx + 150)) cy=$((wy + 120))
timeout 10 xdotool search --name '^w16demo$' windowactivate --sync >/dev/null 2>&1 || true
xdotool mousemove "$cx" "$cy" click 1
cross_shown() {
  local p
  for p in "$cx $cy" "$((cx - 5)) $cy" "$((cx + 5)) $cy" "$cx $((cy - 5))" "$cx $((cy + 5))"; do
    [[ "$(pixel $p)" == 255,0,0 ]] || return 1
  done
  [[ "$(pixel $((cx + 10)) $((cy + 10)))" != 255,0,0 ]]
}
until_shown cross_shown || fail "no red cross at the click ($cx,$cy): $(pixel $cx $cy)"
crop 120 16 $((wx + 12)) $((wy + 12)) "$work/clicks-after.png"
[[ "$(differing "$work/clicks-before.png" "$work/clicks-after.png")" -gt 0 ]] ||
  fail "the click count text did not change"

# ---- Typed keys show up as text --------------------------------------------------------
xdotool key --delay 30 h i
typed_shown() {
  crop 200 16 $((wx + 12)) $((wy + 30)) "$work/typed-after.png"
  [[ "$(dark_in "$work/typed-after.png")" -gt "$(dark_in "$work/typed-before.png")" ]]
}
until_shown typed_shown || fail "the typed text did not appear"
cp "$work/shot.png" "$out/w16demo.png"

# ---- Closing through the window manager ends the program with 0 -------------------------
xdotool key alt+F4
x_expect_exit0 "$demo_pid" 20 "w16demo did not end after the window manager's close"
echo "e2e: passed; screenshot in $out/w16demo.png"
