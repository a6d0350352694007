#!/usr/bin/env bash
# End-to-end: the real sterex on the SDL2 host under a private Xvfb with openbox, driven
# with xdotool by keyboard and mouse from start to exit: generate a surface, compute,
# stop a computation, save, compare the saved picture byte for byte with sterex-render's,
# open a 16-bit PNG depth map, compute and save it as PNG, compare it with sterex-render's,
# load a pattern of a depth it does not take and one that is right, run a second copy beside
# it, and exit.
# Usage: sterex_e2e.sh path/to/sterex path/to/sterex-render OUTDIR
# Exits 77 (skipped) when a needed program is missing. Keeps screenshots in OUTDIR.
set -euo pipefail

sterex=$1
render=$2
out=$3
name="sterex e2e"
failed_shot=failed.png
source "$(dirname "$0")/../support/x_session.sh"
x_require Xvfb openbox xdotool xwininfo import convert cmp
x_session_start
settings="$XDG_CONFIG_HOME/sterex/STEREX.INI"
mkdir -p "$(dirname "$settings")" "$work/cwd"
cd "$work/cwd"

# A picture big enough to be watched while it is computed (about a second), with a
# window that shows its top.
cat >"$settings" <<'INI'
[Output]
Cols=1600
Rows=1200
INI

start_sterex() {
  STEREX_HOST=sdl "$sterex" 2>"$work/app.err" &
  app_pid=$!
  x_track "$app_pid"
  read -r cx cy cw ch < <(client_of '^Sterex$') || fail "the main window did not appear"
  timeout 10 xdotool search --name '^Sterex$' windowactivate --sync >/dev/null 2>&1 || true
}
# Runs the check (a command) until it passes, for up to 30 seconds: on a loaded machine
# what the program does after a key or a dialog (reading, writing, the settings file, the
# next window) takes its time, and each step waits for its result rather than for a time.
eventually() {
  local i
  for ((i = 0; i < 300; i++)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}
# Whether the keyboard focus is in the window $1 (an id): keys typed now reach it.
has_focus() { [[ "$(xdotool getwindowfocus 2>/dev/null)" == "$1" ]]; }
# Waits until a window named $1 is shown and has the keyboard focus.
window_up() {
  local id
  id=$(timeout 30 xdotool search --sync --onlyvisible --name "$1" | head -n 1) ||
    fail "no window \"$1\""
  timeout 10 xdotool windowactivate --sync "$id" >/dev/null 2>&1 || true
  eventually has_focus "$id" || fail "the window \"$1\" did not take the keyboard focus"
}
not_shown() { ! xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }
window_gone() { eventually not_shown "$1" || fail "the window \"$1\" stayed"; }
has_content() { [[ -s "$1" ]]; }
# A signature of the menu bar's second item ("&Go!" or "&Stop!") in the last screenshot.
bar_item() {
  convert "$work/shot.png" -crop 44x14+$((cx + 38))+$((cy + 3)) +repage -format '%#' info:
}
computed() { [[ "$(bar_item)" != "$stop_item" ]]; }
white_at() { [[ "$(pixel $((cx + $1)) $((cy + $2)))" == 255,255,255 ]]; }
not_white_at() { ! white_at "$1" "$2"; }
# Saves the picture as $1, which must not exist yet: the file appears, whole, once written.
save_as() {
  xdotool key alt+f s
  window_up '^Save Output$'
  xdotool type "$1"
  xdotool key Return
  window_gone '^Save Output$'
  eventually has_content "$1" || fail "no picture was saved as $1 (in its folder: $(ls "$(dirname "$1")"))"
}
stored() { grep -qx "$1" "$settings"; }

start_sterex
echo "$name: client ${cw}x${ch} at $cx,$cy"
shot
cp "$work/shot.png" "$out/before.png"
white_at 100 100 || fail "the empty window is not white"

# ---- Generate Surface by the menu's mnemonics; a double click on function 203 ----------
xdotool key alt+f g
window_up '^Generate 3D Surface$'
read -r gx gy _ _ < <(client_of '^Generate 3D Surface$')
xdotool mousemove $((gx + 40 * 6 / 4)) $((gy + 59 * 13 / 8)) click --repeat 2 --delay 80 1
window_gone '^Generate 3D Surface$'
window_gone '^Complete\.\.\.$'

# ---- Go!, watched while it computes ---------------------------------------------------
timeout 10 xdotool search --name '^Sterex$' windowactivate --sync >/dev/null 2>&1 || true
xdotool key alt+g
# The picture grows from the top: shown while the menu offers "&Stop!".
until_shown not_white_at 300 30 || fail "nothing drawn at the top while computing"
cp "$work/shot.png" "$out/during.png"
stop_item=$(bar_item)
# The end: the picture reaches the bottom of the window, and "&Go!" is back on the bar.
until_shown not_white_at 300 $((ch - 40)) || fail "the picture never reached the bottom"
for ((i = 0; i < 600; i++)); do
  shot
  computed && break
  sleep 0.1
done
computed || fail "the computation did not end"
cp "$work/shot.png" "$out/after.png"

# ---- Save Output, compared with the batch tool -----------------------------------------
save_as "$work/cwd/window.bmp"
"$render" --quiet --function 203 --threads 1 -o "$work/batch.bmp"
cmp "$work/cwd/window.bmp" "$work/batch.bmp" || fail "the saved picture differs from sterex-render's"
echo "$name: the saved 1600x1200 picture is byte-identical to sterex-render's"

# ---- Stop! within a computation, answered Yes -----------------------------------------
xdotool key alt+g alt+s
# The question is a second window named "Sterex".
two_named_sterex() { (($(xdotool search --onlyvisible --name '^Sterex$' 2>/dev/null | wc -l) >= 2)); }
eventually two_named_sterex || fail "no question \"Abort picture computing?\""
shot
cp "$work/shot.png" "$out/stop-question.png"
xdotool type y
for ((i = 0; i < 100; i++)); do
  shot
  computed && break
  sleep 0.1
done
computed || fail "the stop did not end the computation"
save_as "$work/cwd/stopped.bmp"
# The top row starts with its strip as in the complete picture; the bottom row is all 0.
python3 - "$work/cwd/stopped.bmp" "$work/batch.bmp" <<'PY' || fail "the stopped picture is wrong"
import struct, sys
stopped, full = (open(p, "rb").read() for p in sys.argv[1:])
offset = struct.unpack_from("<I", stopped, 10)[0]
width, height = struct.unpack_from("<ii", stopped, 18)
row = (width + 3) // 4 * 4
top = lambda data: data[offset + (height - 1) * row:offset + height * row]
assert len(stopped) == len(full) and stopped != full, "complete, or of another size"
assert top(stopped)[:16] == top(full)[:16], "the top row's strip differs"
assert stopped[offset:offset + row] == bytes(row), "the bottom row was computed"
PY
cmp -s "$work/cwd/stopped.bmp" "$work/batch.bmp" && fail "the stopped picture is complete"

# ---- Open Surface: a 16-bit PNG depth map, Go!, saved as PNG like the batch tool's -----
python3 - "$work/cwd/depth16.png" <<'PY'
import math, struct, sys, zlib
width, height = 320, 240
rows = b""
for y in range(height):
    row = b"\0"
    for x in range(width):
        r = math.hypot(x - width / 2, y - height / 2) / (height / 2)
        row += struct.pack(">H", int(65535 * max(0.0, 1 - r * r) * 0.8) + 3000)
    rows += row
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 16, 0, 0, 0, 0))
open(sys.argv[1], "wb").write(png + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))
PY
timeout 10 xdotool search --name '^Sterex$' windowactivate --sync >/dev/null 2>&1 || true
xdotool key alt+f o
window_up '^Open Surface$'
xdotool type "$work/cwd/depth16.png"
xdotool key Return
window_gone '^Open Surface$'
xdotool search --onlyvisible --name '^Error$' >/dev/null 2>&1 && fail "the 16-bit PNG was refused"
xdotool key alt+g
# Computing shows "&Stop!" on the bar (unless it is over before a screenshot sees it).
for ((i = 0; i < 50; i++)); do
  shot
  computed || break
  sleep 0.1
done
for ((i = 0; i < 600; i++)); do
  shot
  computed && break
  sleep 0.1
done
computed || fail "the computation from the 16-bit map did not end"
save_as "$work/cwd/depth16-window.PNG"
"$render" --quiet --surface "$work/cwd/depth16.png" --threads 1 -o "$work/depth16-batch.png"
cmp "$work/cwd/depth16-window.PNG" "$work/depth16-batch.png" ||
  fail "the PNG saved from the 16-bit map differs from sterex-render's"
echo "$name: the PNG made from a 16-bit PNG map is byte-identical to sterex-render's"

# ---- Load Pattern: 16 bits are refused, an 8-bit one is kept and remembered ------------
python3 - "$work/cwd/red16.bmp" <<'PY'
import struct, sys
width, height = 16, 16
rows = (struct.pack("<H", 0x7C00) * width) * height  # red in 5-5-5
info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 16, 0, len(rows), 0, 0, 0, 0)
head = b"BM" + struct.pack("<IHHI", 14 + len(info) + len(rows), 0, 0, 14 + len(info))
open(sys.argv[1], "wb").write(head + info + rows)
PY
xdotool key alt+o l
window_up '^Open$'
xdotool type "$work/cwd/red16.bmp"
xdotool key Return
window_up '^Error$'
shot
cp "$work/shot.png" "$out/not-256-colours.png"
xdotool key Return
window_gone '^Error$'
cp "$work/batch.bmp" "$work/cwd/tile.bmp"  # any 8-bit BMP serves as a pattern
xdotool key alt+o l
window_up '^Open$'
xdotool type "$work/cwd/tile.bmp"
xdotool key Return
window_gone '^Open$'
eventually stored "DefaultPattern=$work/cwd/tile.bmp" ||
  fail "the pattern's path was not stored: $(cat "$settings")"

# ---- A second copy at once: its own window and pattern, one whole settings file --------
STEREX_HOST=sdl "$sterex" 2>"$work/second.err" &
second=$!
x_track "$second"
second_id=$(timeout 20 xdotool search --all --sync --onlyvisible --pid "$second" --name '^Sterex$' |
  head -n 1) || fail "the second copy's window did not appear"
xdotool windowactivate --sync "$second_id" 2>/dev/null || true
cp "$work/cwd/tile.bmp" "$work/cwd/tile2.bmp"
xdotool key alt+o l
window_up '^Open$'
xdotool type "$work/cwd/tile2.bmp"
xdotool key Return
window_gone '^Open$'
eventually stored "DefaultPattern=$work/cwd/tile2.bmp" || fail "the second copy's pattern was not stored"
grep -qx "Cols=1600" "$settings" || fail "the second copy's write lost a key: $(cat "$settings")"
# Exit by the menu, again while the window manager has not yet given it the focus back.
for ((i = 0; i < 5; i++)); do
  xdotool windowactivate --sync "$second_id" 2>/dev/null || true
  xdotool key alt+f e
  timeout 4 tail --pid="$second" -f /dev/null && break
done
x_expect_exit0 "$second" 20 "the second copy did not end"
kill -0 "$app_pid" 2>/dev/null || fail "the first copy ended with the second"

# ---- Exit by the menu: exit code 0 ---------------------------------------------------------
first_id=$(xdotool search --all --onlyvisible --pid "$app_pid" --name '^Sterex$' | head -n 1)
for ((i = 0; i < 5; i++)); do
  xdotool windowactivate --sync "$first_id" 2>/dev/null || true
  xdotool key alt+f e
  timeout 4 tail --pid="$app_pid" -f /dev/null && break
done
x_expect_exit0 "$app_pid" 20 "Exit did not end the program"

# The beeps (every Go! ends with one) started no sound server: no folder of its own
# beside the settings or in them.
for dir in "$XDG_CONFIG_HOME/pulse" "$XDG_CONFIG_HOME/sterex/pulse" "$HOME/.pulse"; do
  [[ ! -e "$dir" ]] || fail "the program's beeps made $dir"
done
echo "$name: passed; screenshots in $out"
