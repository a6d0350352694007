#!/usr/bin/env bash
# End-to-end: the SDL2 host under what a desktop does on its own, on a private Xvfb with
# openbox, while the program is busy and while it waits:
#   - a progress dialog that the program paints and then computes under shows its body
#     and Meter at once, before the Meter moves again;
#   - minimising, restoring and covering windows of a busy program leaves no garbage;
#   - a dialog window destroyed from outside does not end the program, and comes back
#     where it was with its picture;
#   - a dialog and a message box opened ten times open at the same place each time, and
#     a window's client area lands where the program asked;
#   - a dialog and a message box minimised by the desktop come back at once;
#   - a close refused by a greyed Close leaves the window active with the keyboard.
# Usage: desktop_e2e.sh controls_gallery w16demo OUTDIR
# Exits 77 (skipped) when a needed program is missing. Keeps screenshots in OUTDIR:
# progress-frame.png (the desktop's frame of a dialog), menu.png (a drop-down open).
set -euo pipefail

gallery=$1
demo=$2
out=$3
name="desktop e2e"
failed_shot=failed.png
source "$(dirname "$0")/../../support/x_session.sh"
x_require Xvfb openbox xdotool xwininfo import convert
x_session_start

# Starts a program on the SDL2 host; its pid in $app_pid.
start() {
  STEREX_HOST=sdl "$@" >"$work/app.out" 2>"$work/app.err" &
  app_pid=$!
  x_track "$app_pid"
}

alive() { kill -0 "$app_pid" 2>/dev/null || fail "the program ended: $1"; }

# Ends the program and waits until the server has removed its windows, so that the next
# program's windows of the same names are the ones found.
stop_app() {
  local i
  kill "$app_pid"
  wait "$app_pid" 2>/dev/null || true
  for ((i = 0; i < 50; i++)); do
    xdotool search --onlyvisible --pid "$app_pid" --name . >/dev/null 2>&1 || return 0
    sleep 0.1
  done
}

# Whether every "X,Y" point given has the colour $1 in the last screenshot.
all_are() {
  local colour=$1 point
  shift
  for point in "$@"; do
    [[ "$(pixel "${point%,*}" "${point#*,}")" == "$colour" ]] || return 1
  done
}

# The progress dialog (client X Y W H in px py pw ph) shows its light grey body and the
# Meter's black border; the Meter sits 6 by 7 pixels into the client area.
progress_whole() {
  all_are 192,192,192 "$((px + 2)),$((py + 2))" "$((px + pw - 3)),$((py + ph - 3))" &&
    all_are 0,0,0 "$((px + 6)),$((py + 7))" "$((px + 60)),$((py + 7))" \
      "$((px + 131)),$((py + 26))" &&
    all_are 255,255,255 "$((px + 20)),$((py + 17))"
}

# The main window "Sterex" (client mx my mw mh) is white wherever the dialog is not.
main_white() {
  local points=() x y
  for x in 10 120 240 360 470; do
    for y in 10 100 200 300; do
      ((mx + x >= px - 2 && mx + x < px + pw + 2 && my + y >= py - 22 && my + y < py + ph + 2)) &&
        continue
      points+=("$((mx + x)),$((my + y))")
    done
  done
  all_are 255,255,255 "${points[@]}"
}

# ---- Painted, then busy: shown whole before the Meter moves again ------------------------
# Thirty seconds a row: anything not shown at once would stay unseen for that long.
start "$gallery" --progress 30000
read -r px py pw ph < <(client_of '^Complete\.\.\.$') || fail "the progress dialog did not appear"
echo "desktop e2e: progress dialog client ${pw}x${ph} at $px,$py"
until_shown progress_whole || fail "the progress dialog was not shown whole before its Meter moved"
convert "$work/shot.png" -crop "$((pw + 40))x$((ph + 50))+$((px - 20))+$((py - 30))" +repage \
  "$out/progress-frame.png"
stop_app

# ---- A busy program under a desktop that minimises, restores and covers ----------------
start "$gallery" --progress 400
read -r px py pw ph < <(client_of '^Complete\.\.\.$') || fail "the progress dialog did not appear"
read -r mx my mw mh < <(client_of '^Sterex$') || fail "the main window did not appear"
until_shown progress_whole || fail "the progress dialog was not painted"
main_id=$(xdotool search --onlyvisible --name '^Sterex$' | head -n 1)
dialog_id=$(xdotool search --onlyvisible --name '^Complete\.\.\.$' | head -n 1)
xdotool windowminimize --sync "$main_id"
xdotool windowactivate --sync "$main_id" 2>/dev/null || xdotool windowmap --sync "$main_id"
# Over the main window and back: what it covered is exposed.
xdotool windowmove --sync "$dialog_id" "$((mx + 20))" "$((my + 30))"
xdotool windowmove --sync "$dialog_id" "$((px - 1))" "$((py - 20))"
read -r px py pw ph < <(client_of '^Complete\.\.\.$') || fail "the progress dialog went away"
until_shown main_white || fail "the main window shows garbage after it was restored and covered"
until_shown progress_whole || fail "the progress dialog lost its body after it was moved"
echo "desktop e2e: restored and uncovered windows are whole again while busy"

# ---- A dialog window destroyed from outside ---------------------------------------------
before="$px $py"
xdotool windowclose "$dialog_id"
timeout 10 bash -c "while xwininfo -id $dialog_id >/dev/null 2>&1; do sleep 0.1; done" ||
  fail "the dialog's window was not destroyed"
alive "after its progress dialog's window was destroyed from outside"
# xdotool's search fails outright when a window goes away while it walks the tree, as the
# window manager's frame of the old one does now: look again.
for ((i = 0; i < 20; i++)); do
  read -r px py pw ph < <(client_of '^Complete\.\.\.$') && break
  px=
  sleep 0.5
done
[[ -n "$px" ]] || fail "the progress dialog did not come back"
[[ "$px $py" == "$before" ]] || fail "the progress dialog came back at $px $py, not $before"
until_shown progress_whole || fail "the progress dialog came back without its picture"
alive "after its progress dialog came back"
echo "desktop e2e: a destroyed dialog window came back at $px,$py; the program runs on"
stop_app

# ---- Opening the same dialog and message box ten times ----------------------------------
start "$demo" dialogs
read -r dx dy dw dh < <(client_of '^w16demo dialogs$') || fail "w16demo dialogs did not appear"
[[ "$dx $dy" == "40 40" ]] || fail "the main window's client area is at $dx,$dy, not at 40,40"
# Presses key $2 in the window named $1 until it is gone.
close_window() {
  local i
  for ((i = 0; i < 5; i++)); do
    timeout 10 xdotool search --onlyvisible --name "$1" windowactivate --sync >/dev/null 2>&1 || true
    xdotool key "$2"
    timeout 3 bash -c "while xdotool search --onlyvisible --name '$1' >/dev/null; do sleep 0.1; done" &&
      return 0
  done
  return 1
}
# Presses the keys $2 in the main window until the window named $1 is shown; its client
# area's position goes to stdout.
open_window() {
  local i
  for ((i = 0; i < 5; i++)); do
    timeout 10 xdotool search --onlyvisible --name '^w16demo dialogs$' windowactivate --sync \
      >/dev/null 2>&1 || true
    # shellcheck disable=SC2086
    xdotool key $2
    timeout 3 xdotool search --sync --onlyvisible --name "$1" >/dev/null 2>&1 && break
  done
  client_of "$1"
}
# Closes the window named $1 with key $2 and opens it again with the keys $3.
reopen() {
  close_window "$1" "$2" || return 1
  open_window "$1" "$3"
}
read -r first_x first_y _ _ < <(client_of '^Every control$') || fail "the dialog did not open"
for ((n = 1; n < 10; n++)); do
  read -r x y _ _ < <(reopen '^Every control$' Escape "alt+f d") ||
    fail "the dialog did not open again (time $n)"
  [[ "$x $y" == "$first_x $first_y" ]] ||
    fail "the dialog opened at $x,$y the $((n + 1))th time, first at $first_x,$first_y"
done
echo "desktop e2e: the dialog opened ten times at $first_x,$first_y"
close_window '^Every control$' Escape || fail "the dialog did not close"
read -r first_x first_y _ _ < <(open_window '^Error$' alt+e) || fail "the message box did not open"
for ((n = 1; n < 10; n++)); do
  read -r x y _ _ < <(reopen '^Error$' Return "alt+e") ||
    fail "the message box did not open again (time $n)"
  [[ "$x $y" == "$first_x $first_y" ]] ||
    fail "the message box opened at $x,$y the $((n + 1))th time, first at $first_x,$first_y"
done
echo "desktop e2e: the message box opened ten times at $first_x,$first_y"

# ---- A dialog the desktop minimises comes back at once ----------------------------------
# openbox offers a minimise button on every window and minimises a dialog's owner with it;
# neither the dialog nor the message box has a minimise box, so both come straight back,
# and the keyboard still reaches them.
main_id=$(xdotool search --onlyvisible --name '^w16demo dialogs$' | head -n 1)
viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
for what in "Error:alt+e:Return" "Every control:alt+f d:Escape"; do
  IFS=: read -r title keys closer <<<"$what"
  open_window "^$title\$" "$keys" >/dev/null || fail "\"$title\" did not open"
  box_id=$(xdotool search --onlyvisible --name "^$title\$" | head -n 1)
  xdotool windowminimize "$box_id"
  back=
  for ((i = 0; i < 50; i++)); do
    sleep 0.1
    viewable "$box_id" && viewable "$main_id" && back=1 && break
  done
  [[ -n "$back" ]] || { shot; fail "\"$title\" minimised by the desktop stayed hidden"; }
  close_window "^$title\$" "$closer" || fail "\"$title\" took no keys after it came back"
  echo "desktop e2e: \"$title\" minimised by the desktop came back with its owner"
done
stop_app

# ---- A refused close leaves the window active -------------------------------------------
start "$demo" menus
read -r mx my mw mh < <(client_of '^w16demo menus$') || fail "w16demo menus did not appear"
menu_id=$(xdotool search --onlyvisible --name '^w16demo menus$' | head -n 1)
# "Lock Close" prints its command and greys Close; $1 is how many times it has printed.
lock_close_printed() {
  local i
  for ((i = 0; i < 3; i++)); do
    xdotool key alt+o
    sleep 0.3
    xdotool key l
    timeout 3 bash -c "until [[ \$(grep -c '^command 30$' '$work/app.out') -ge $1 ]]; do sleep 0.1; done" &&
      return 0
    xdotool key Escape Escape
  done
  return 1
}
timeout 10 xdotool windowactivate --sync "$menu_id" >/dev/null 2>&1 || true
lock_close_printed 1 || fail "w16demo menus took no keys"
# The desktop's close button, at the right end of the caption above the client area.
xdotool mousemove "$((mx + mw - 10))" "$((my - 10))" click 1
sleep 0.5
xdotool key alt+F4
sleep 0.5
alive "after its refused close"
[[ "$(xdotool getwindowfocus)" == "$menu_id" ]] || fail "the refused close took the focus away"
xdotool key alt+o
sleep 0.3
shot
cp "$work/shot.png" "$out/menu.png"
xdotool key Escape Escape
lock_close_printed 2 || fail "keys went nowhere after a refused close"
echo "desktop e2e: passed; screenshots in $out"
