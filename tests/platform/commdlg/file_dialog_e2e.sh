#!/usr/bin/env bash
# End-to-end: the file-open dialog in the program's layout (OPENSAVEDLG with the hook
# OFHOOKFN) on the SDL2 host under a private Xvfb with openbox, in a folder of bitmaps and
# subfolders: a typed folder entered, a non-ASCII name chosen with a real double click and
# handed back with its bytes on disk.
# Usage: file_dialog_e2e.sh path/to/dialog_preview OUTDIR
# Exits 77 (skipped) when a needed program is missing. Keeps OUTDIR/open.png.
set -euo pipefail

preview=$1
out=$2
name="file dialog e2e"
failed_shot=failed.png
source "$(dirname "$0")/../../support/x_session.sh"
x_require Xvfb openbox xdotool xwininfo import convert
x_session_start

tree="$work/tree"
mkdir -p "$tree/patterns" "$tree/surfaces" "$tree/My Tiles"
for f in tile1.bmp TILE2.BMP "stone wall.bmp" notes.txt; do printf x >"$tree/$f"; done
ebene=$'\xc3\x89b\xc3\xa8ne.bmp'  # "Ébène.bmp" in UTF-8
printf x >"$tree/patterns/$ebene"

cd "$tree"
STEREX_HOST=sdl "$preview" open >"$work/app.out" 2>"$work/app.err" &
app_pid=$!
x_track "$app_pid"
read -r cx cy cw ch < <(client_of '^Open$') || fail "the dialog did not appear"
echo "$name: client ${cw}x${ch} at $cx,$cy"
timeout 10 xdotool search --name '^Open$' windowactivate --sync >/dev/null 2>&1 || true
# Dialog units to screen pixels for the dialog font (6 by 13: x * 6 / 4, y * 13 / 8).
du_x() { echo $((cx + $1 * 6 / 4)); }
du_y() { echo $((cy + $1 * 13 / 8)); }
grey_at() { [[ "$(pixel $((cx + $1)) $((cy + $2)))" == 192,192,192 ]]; }
until_shown grey_at 2 2 || fail "the dialog's surface is not light grey"
# The file list (6, 32 units) is white below its names.
[[ "$(pixel "$(du_x 80)" "$(du_y 90)")" == 255,255,255 ]] || fail "the file list is not white"
cp "$work/shot.png" "$out/open.png"

# The name field has the focus: a folder typed and Enter enters it.
xdotool type --delay 30 patterns
xdotool key Return
sleep 1
# The first file row: one line of the 8-point font below the list's top border.
xdotool mousemove "$(du_x 20)" "$(( $(du_y 32) + 8 ))" click --repeat 2 --delay 80 1
x_expect_exit0 "$app_pid" 20 "the double click did not choose the file"
expected="dialog_preview: open chose \"$tree/patterns/$ebene\" ($ebene)"
[[ "$(head -n 1 "$work/app.out")" == "$expected" ]] ||
  fail "unexpected result: $(cat "$work/app.out")"
echo "$name: passed; screenshots in $out"
