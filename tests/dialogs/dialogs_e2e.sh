#!/usr/bin/env bash
# End-to-end: the Options, Generate and About dialogs on the SDL2 host under a private
# Xvfb with openbox, driven with xdotool and checked through screenshots, the program's
# output and the settings file.
# Usage: dialogs_e2e.sh path/to/dialog_preview OUTDIR
# Exits 77 (skipped) when a needed program is missing. Keeps OUTDIR/options.png,
# OUTDIR/select.png, OUTDIR/about.png and OUTDIR/open.png.
set -euo pipefail

preview=$1
out=$2
name="dialogs e2e"
failed_shot=failed.png
source "$(dirname "$0")/../support/x_session.sh"
x_require Xvfb openbox xdotool xwininfo import convert
x_session_start
settings="$XDG_CONFIG_HOME/sterex/STEREX.INI"

# Starts the preview of dialog $1 and waits for the window named $2; sets cx cy cw ch.
open_dialog() {
  STEREX_HOST=sdl "$preview" "$1" >"$work/app.out" 2>"$work/app.err" &
  app_pid=$!
  x_track "$app_pid"
  read -r cx cy cw ch < <(client_of "$2") || fail "the dialog \"$2\" did not appear"
  echo "$name: $1 client ${cw}x${ch} at $cx,$cy"
  timeout 10 xdotool search --name "$2" windowactivate --sync >/dev/null 2>&1 || true
  until_shown grey_at 2 2 || fail "$1: the dialog's surface is not light grey"
  cp "$work/shot.png" "$out/$1.png"
}
grey_at() { [[ "$(pixel $((cx + $1)) $((cy + $2)))" == 192,192,192 ]]; }
ended_with() {
  x_expect_exit0 "$app_pid" 20 "the $1 dialog did not end"
  grep -q "$1 ended with $2" "$work/app.out" || fail "$(cat "$work/app.out")"
}
# Dialog units to client pixels for the dialog font (6 by 13: x * 6 / 4, y * 13 / 8).
du_x() { echo $((cx + $1 * 6 / 4)); }
du_y() { echo $((cy + $1 * 13 / 8)); }

# ---- Options: the eye distance changed, OK by Enter --------------------------------------
open_dialog options '^Sterex Options$'
# The eye-distance field (105, 16 units) is white; OK starts disabled, so Enter does nothing.
[[ "$(pixel $(du_x 140) $(du_y 18))" == 255,255,255 ]] || fail "options: the field is not white"
xdotool key Return
sleep 0.5
kill -0 "$app_pid" 2>/dev/null || fail "options: Enter ended the dialog while OK was disabled"
xdotool key End type 5
xdotool key Return
ended_with options 0
grep -q 'EyeDistance 90.005 ' "$work/app.out" || fail "options: $(cat "$work/app.out")"
grep -qx 'EyeDistance=90.005' "$settings" || fail "options: settings file: $(cat "$settings")"
grep -qx 'PixelSize=0.500000' "$settings" || fail "options: settings file: $(cat "$settings")"

# ---- Generate: a real double click on the second function ends with it ----------------
open_dialog select '^Generate 3D Surface$'
# 202 lies at (12, 38) units, 171 by 12; the radio buttons are light grey.
grey_at $((171 * 6 / 4)) $((44 * 13 / 8)) || fail "select: the functions are not light grey"
xdotool mousemove "$(du_x 40)" "$(du_y 44)" click --repeat 2 --delay 80 1
ended_with select 202
# A function ticked, then the window manager's Close (Alt+F4): cancelled.
open_dialog select '^Generate 3D Surface$'
xdotool mousemove "$(du_x 40)" "$(du_y 59)" click 1
sleep 0.3
xdotool key alt+F4
ended_with select 200

# ---- About: Escape and Close do nothing, Enter closes -----------------------------------------
open_dialog about '^About Sterex$'
xdotool key Escape
sleep 0.5
xdotool key alt+F4  # the window manager's Close: the box has no system menu to close it
sleep 0.5
kill -0 "$app_pid" 2>/dev/null || fail "about: Escape or Close ended the box"
xdotool key Return
ended_with about 0

# ---- The file dialog in the program's layout: nothing where Help and Read Only would be,
# a typed name opens -------------------------------------------------------------------
mkdir -p "$work/patterns"
: >"$work/patterns/tile.bmp"
cd "$work/patterns"
open_dialog open '^Open$'
cd - >/dev/null
grey_at $((230 * 6 / 4)) $((52 * 13 / 8)) || fail "open: something shows where Help would be"
grey_at $((212 * 6 / 4)) $((75 * 13 / 8)) || fail "open: something shows where Read Only would be"
[[ "$(pixel $(du_x 50) $(du_y 95))" == 255,255,255 ]] || fail "open: the file list is not white"
xdotool type tile
xdotool key Return
x_expect_exit0 "$app_pid" 20 "the file dialog did not end"
grep -qF "open chose \"$work/patterns/tile.bmp\"" "$work/app.out" || fail "open: $(cat "$work/app.out")"
echo "$name: passed; screenshots in $out"
