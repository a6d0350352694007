#!/usr/bin/env bash
# End-to-end, on the SDL2 host under a private Xvfb with openbox: the help window beside a
# modal dialog. Help > Help, a click on the main window, a dialog (Options > Settings...,
# then Options > Load Pattern...), a click on the help window's caption and on the help
# window where it overlaps the main window, then clicks on the disabled main window and
# the help window in quick succession, which leave the window manager with activation
# requests in flight. Afterwards the program is idle (the focus does not flip between its
# windows), Alt+Space (the window manager's window menu) leaves no menu mode behind, and
# once the dialogs are closed Alt+F opens the File menu and Exit ends the program with
# status 0.
# Usage: focus_e2e.sh path/to/sterex OUTDIR
# Exits 77 (skipped) when a needed program is missing. Keeps screenshots in OUTDIR.
set -euo pipefail

sterex=$1
out=$2
name="focus e2e"
failed_shot=failed.png
source "$(dirname "$0")/../support/x_session.sh"
x_require Xvfb openbox xdotool xwininfo import convert getconf
x_session_start

STEREX_HOST=sdl "$sterex" 2>"$work/app.err" &
app_pid=$!
x_track "$app_pid"
read -r mx my mw mh < <(client_of '^Sterex$') || fail "the main window did not appear"
main_id=$(xdotool search --onlyvisible --name '^Sterex$' | head -n 1)

# The processor time the program used over 3 s, in percent of one core.
ticks_per_second=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$app_pid/stat"; }
expect_idle() {
  local before after percent
  before=$(cpu_ticks)
  sleep 3
  after=$(cpu_ticks)
  percent=$(((after - before) * 100 / (3 * ticks_per_second)))
  echo "$name: $1: ${percent}% of a core over 3 s"
  ((percent < 2)) || {
    shot
    fail "$1: the program used ${percent}% of a core with no input"
  }
}

# Waits for a visible window named $1 and fails with $2.
window_appears() {
  timeout 10 xdotool search --sync --onlyvisible --name "$1" >/dev/null || fail "$2"
}
window_goes() {
  local i
  for ((i = 0; i < 50; i++)); do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  fail "$2"
}

xdotool windowactivate --sync "$main_id" >/dev/null 2>&1 || true
xdotool key alt+h
sleep 0.3
xdotool key h
window_appears '^Sterex Help$' "Help > Help opened no help window"
read -r hx hy hw hh < <(client_of '^Sterex Help$')
# A point of the help window over the main window, and one of the main window that neither
# the help window nor a dialog covers.
ox=$(((hx > mx ? hx : mx) + 40))
oy=$(((hy > my ? hy : my) + 60))
((ox < hx + hw && ox < mx + mw && oy < hy + hh && oy < my + mh)) ||
  fail "the help window does not overlap the main window"
fx=$((mx + 20))
fy=$((my + mh - 20))
((fx < hx || fy > hy + hh)) || fail "the help window covers the main window's corner"

# $1: the Options menu's mnemonic of the dialog, $2: its window name.
fight_with() {
  xdotool mousemove "$fx" "$fy" click 1
  sleep 0.5
  xdotool key alt+o
  sleep 0.3
  xdotool key "$1"
  window_appears "$2" "Options > $2 did not open its dialog"
  sleep 0.3
  xdotool mousemove $((hx + hw / 2)) $((hy - 10)) click 1
  sleep 0.3
  xdotool mousemove "$ox" "$oy" click 1
  sleep 0.3
  local delay
  for delay in 0.05 0.15 0.3; do
    xdotool mousemove "$fx" "$fy" click 1 sleep "$delay" mousemove "$ox" "$oy" click 1
    sleep 0.2
  done
  sleep 0.5
  expect_idle "with the dialog $2 up"
  shot
  cp "$work/shot.png" "$out/with-dialog-$1.png"
  timeout 10 xdotool search --onlyvisible --name "$2" windowactivate --sync >/dev/null 2>&1 || true
  xdotool key Escape
  window_goes "$2" "Escape did not close the dialog $2"
  sleep 0.5
  expect_idle "after the dialog $2 closed"
}

fight_with s '^Sterex Options$'
fight_with l '^Open$'

# Alt+Space is the window manager's: it grabs the keyboard for its window menu, which
# Escape closes. Releasing Alt meanwhile must not leave the program in menu mode ("File"
# highlighted, nothing dropped down), where it would wait for keys.
xdotool windowactivate --sync "$main_id" >/dev/null 2>&1 || true
sleep 0.3
xdotool keydown alt
sleep 0.2
xdotool key space
sleep 0.5
xdotool keyup alt
sleep 0.3
xdotool key Escape
sleep 0.8
shot
cp "$work/shot.png" "$out/after-alt-space.png"
[[ "$(pixel $((mx + 4)) $((my + 4)))" != "0,0,128" ]] ||
  fail "Alt+Space, taken by the window manager, left the menu bar in menu mode"
echo "$name: Alt+Space left no menu mode"

# The File menu drops down: the program shows one window more.
windows_of_program() { xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | wc -l; }
xdotool windowactivate --sync "$main_id" >/dev/null 2>&1 || true
sleep 0.3
before=$(windows_of_program)
xdotool key alt+f
for ((i = 0; i < 30; i++)); do
  (($(windows_of_program) > before)) && break
  sleep 0.1
done
shot
cp "$work/shot.png" "$out/file-menu.png"
(($(windows_of_program) > before)) || fail "Alt+F opened no drop-down"
xdotool key e
x_expect_exit0 "$app_pid" 10 "Exit on the File menu did not end the program"
echo "$name: passed"
