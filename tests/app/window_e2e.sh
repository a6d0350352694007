#!/usr/bin/env bash
# End-to-end, on the SDL2 host under a private Xvfb with openbox:
#   - "Adjust Window" gives the client area the picture's size plus the menu bar, from a
#     normal window and from one the desktop maximised (double click on the title bar);
#   - a second copy's window is placed by the desktop, not on top of the first, and the
#     program knows where it is: a click on its menu bar opens its File menu;
#   - for a picture larger than the screen, "Adjust Window" gives the largest window that
#     fits, its frame on the screen.
# Usage: window_e2e.sh path/to/sterex OUTDIR
# Exits 77 (skipped) when a needed program is missing. Keeps screenshots in OUTDIR.
set -euo pipefail

sterex=$1
out=$2
name="window e2e"
failed_shot=failed.png
source "$(dirname "$0")/../support/x_session.sh"
x_require Xvfb openbox xdotool xwininfo import convert
x_session_start
settings="$XDG_CONFIG_HOME/sterex/STEREX.INI"
mkdir -p "$(dirname "$settings")"
printf '[Output]\nCols=640\nRows=400\n' >"$settings"
# The client area "Adjust Window" must give: the picture and the one-line menu bar.
want="640 418"

STEREX_HOST=sdl "$sterex" 2>"$work/app.err" &
app_pid=$!
x_track "$app_pid"
read -r cx cy cw ch < <(client_of '^Sterex$') || fail "the main window did not appear"
wid=$(xdotool search --onlyvisible --name '^Sterex$' | head -n 1)

# Waits until the client area's size is "$1", or fails with $2.
size_becomes() {
  local i
  for ((i = 0; i < 50; i++)); do
    read -r cx cy cw ch < <(client_of '^Sterex$')
    [[ "$cw $ch" == "$1" ]] && return 0
    sleep 0.1
  done
  shot
  fail "$2: the client area is ${cw}x${ch}, not ${1/ /x}"
}

adjust() {
  xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || true
  xdotool key alt+o w
}

adjust
size_becomes "$want" "Adjust Window on a normal window"
echo "$name: Adjust Window gave ${cw}x${ch}"

# openbox maximises a window on a double click on its title bar.
xdotool mousemove $((cx + 200)) $((cy - 8)) click --repeat 2 --delay 80 1
for ((i = 0; i < 50; i++)); do
  read -r cx cy cw ch < <(client_of '^Sterex$')
  ((cw > 640)) && break
  sleep 0.1
done
((cw > 640)) || fail "the window was not maximised (${cw}x${ch})"
echo "$name: maximised to ${cw}x${ch}"
adjust
size_becomes "$want" "Adjust Window on a maximised window"
shot
cp "$work/shot.png" "$out/adjusted.png"
echo "$name: Adjust Window on the maximised window gave ${cw}x${ch}"

# ---- A second copy, placed by the desktop ----------------------------------------------
read -r fx fy _ _ < <(client_of '^Sterex$')
STEREX_HOST=sdl "$sterex" 2>"$work/second.err" &
second=$!
x_track "$second"
second_id=$(timeout 20 xdotool search --all --sync --onlyvisible --pid "$second" --name '^Sterex$' |
  head -n 1) || fail "the second copy's window did not appear"
sleep 0.5
geometry=$(xwininfo -id "$second_id")
sx=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$geometry")
sy=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$geometry")
echo "$name: first copy's client at $fx,$fy, the second's at $sx,$sy"
[[ "$sx,$sy" != "$fx,$fy" ]] || fail "the second copy's window lies exactly on the first"
# File on the menu bar by mouse, then Exit by its mnemonic: the click must reach the menu
# where the window really is.
xdotool windowactivate --sync "$second_id" 2>/dev/null || true
xdotool mousemove $((sx + 18)) $((sy + 9)) click 1
sleep 0.3
xdotool key e
x_expect_exit0 "$second" 20 "the click on the second copy's File menu did not reach it"

x_press_until_exit "$app_pid" '^Sterex$' alt+F4 "Alt+F4 did not end the program"

# ---- A picture larger than the screen: the largest window that fits --------------------
printf '[Output]\nCols=6000\nRows=30000\n' >"$settings"
STEREX_HOST=sdl "$sterex" 2>"$work/app.err" &
app_pid=$!
x_track "$app_pid"
read -r cx cy cw ch < <(client_of '^Sterex$') || fail "the main window did not appear"
wid=$(xdotool search --onlyvisible --name '^Sterex$' | head -n 1)
read -r left right top bottom < <(xprop -id "$wid" _NET_FRAME_EXTENTS | tr -d , | awk '{ print $3, $4, $5, $6 }')
# The work area is the whole screen here (openbox has no panel).
size_becomes_largest() {
  local i
  for ((i = 0; i < 50; i++)); do
    read -r cx cy cw ch < <(client_of '^Sterex$')
    ((cw == 1024 - left - right && ch == 768 - top - bottom)) && return 0
    sleep 0.1
  done
  shot
  fail "Adjust Window on a 6000x30000 picture gave ${cw}x${ch} at $cx,$cy"
}
adjust
size_becomes_largest
((cx - left >= 0 && cy - top >= 0)) || fail "the frame of the largest window is off the screen at $cx,$cy"
echo "$name: Adjust Window on a 6000x30000 picture gave ${cw}x${ch} at $cx,$cy"
x_press_until_exit "$app_pid" '^Sterex$' alt+F4 "Alt+F4 did not end the program"
echo "$name: passed"
