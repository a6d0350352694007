#!/usr/bin/env bash
# End-to-end: w16demo on the SDL2 host under a private Xvfb with openbox, driven by
# xdotool and checked through screenshots. Usage: w16demo_e2e.sh path/to/w16demo OUTDIR
# Exits 77 (skipped) when a needed program is missing. The last screenshot is kept as
# OUTDIR/w16demo.png.
set -euo pipefail

demo=$1
out=$2
for tool in Xvfb openbox xdotool xwininfo import convert compare; do
  if ! command -v "$tool" >/dev/null; then
    echo "e2e: $tool is not installed; skipping" >&2
    exit 77
  fi
done
mkdir -p "$out"
work=$(mktemp -d)
xvfb_pid= openbox_pid= demo_pid=

cleanup() {
  local pid
  for pid in "$demo_pid" "$openbox_pid" "$xvfb_pid"; do
    if [[ -n "$pid" ]]; then
      kill "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
    fi
  done
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "e2e: FAILED: $*" >&2
  if [[ -s "$work/demo.err" ]]; then
    echo "--- w16demo stderr:" >&2
    cat "$work/demo.err" >&2
  fi
  [[ -f "$work/shot.png" ]] && cp "$work/shot.png" "$out/w16demo-failed.png"
  exit 1
}

# ---- A private display and window manager ----------------------------------------------
# Xvfb picks a free display and writes its number once it accepts connections.
mkfifo "$work/displayfd"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/displayfd" \
  >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
display_number=
read -r display_number <"$work/displayfd" || true
[[ -n "$display_number" ]] || fail "Xvfb did not start"
export DISPLAY=":$display_number"

# openbox with its stock configuration, not the user's; its start-up command tells us
# when it manages the screen.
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
# "R,G,B" of a screen pixel in the last screenshot.
pixel() {
  convert "$work/shot.png" -format \
    "%[fx:int(255*p{$1,$2}.r+0.5)],%[fx:int(255*p{$1,$2}.g+0.5)],%[fx:int(255*p{$1,$2}.b+0.5)]" \
    info:
}
# Crops a screen rectangle (W H X Y) of the last screenshot into a file.
crop() { convert "$work/shot.png" -crop "$1x$2+$3+$4" +repage "$5"; }
# Pixels that differ between two crops.
differing() { compare -metric AE "$1" "$2" null: 2>&1 || true; }
# Takes screenshots until the check (a shell function) passes; each grab takes longer
# than a frame of the host, so the tries span a few seconds.
until_shown() {
  local i
  for ((i = 0; i < 60; i++)); do
    shot
    if "$@"; then return 0; fi
  done
  return 1
}

# ---- Start the demo --------------------------------------------------------------------
STEREX_HOST=sdl "$demo" >"$work/demo.out" 2>"$work/demo.err" &
demo_pid=$!
wid=$(timeout 30 xdotool search --sync --onlyvisible --name '^w16demo$' | head -n 1) ||
  fail "the w16demo window did not appear"
geometry=$(xwininfo -id "$wid")
wx=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$geometry")
wy=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$geometry")
ww=$(sed -n 's/.*Width: *//p' <<<"$geometry")
wh=$(sed -n 's/.*Height: *//p' <<<"$geometry")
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
timeout 10 xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || true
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
if ! timeout 20 tail --pid="$demo_pid" -f /dev/null; then
  fail "w16demo did not end after the window manager's close"
fi
status=0
wait "$demo_pid" || status=$?
demo_pid=
[[ "$status" == 0 ]] || fail "w16demo exited with $status"
echo "e2e: passed; screenshot in $out/w16demo.png"
