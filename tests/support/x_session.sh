# Shared by the end-to-end scripts: a private Xvfb display managed by openbox, the
# program under test, screenshots and pixel reads. Source it after setting
#   name         the prefix of this script's messages
#   out          the folder that keeps screenshots
#   failed_shot  the file name under $out for the screenshot of a failure
# then call x_require and x_session_start. The program's stderr goes to $work/app.err;
# whatever x_track was given is killed, newest first, when the script ends.

work=$(mktemp -d)
x_pids=()

x_cleanup() {
  local i pid
  for ((i = ${#x_pids[@]} - 1; i >= 0; i--)); do
    pid=${x_pids[i]}
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap x_cleanup EXIT

x_track() { x_pids+=("$1"); }

# Skips the test (exit 77) when a program it needs is missing.
x_require() {
  local tool
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null; then
      echo "$name: $tool is not installed; skipping" >&2
      exit 77
    fi
  done
}

fail() {
  echo "$name: FAILED: $*" >&2
  if [[ -s "$work/app.err" ]]; then
    echo "--- stderr of the program:" >&2
    cat "$work/app.err" >&2
  fi
  [[ -f "$work/shot.png" ]] && cp "$work/shot.png" "$out/$failed_shot"
  exit 1
}

x_session_start() {
  mkdir -p "$out"
  # Xvfb picks a free display and writes its number once it accepts connections.
  mkfifo "$work/displayfd"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/displayfd" \
    >"$work/xvfb.log" 2>&1 &
  x_track $!
  local display_number=
  read -r display_number <"$work/displayfd" || true
  [[ -n "$display_number" ]] || fail "Xvfb did not start"
  export DISPLAY=":$display_number"

  # openbox with its stock configuration, not the user's; its start-up command tells us
  # when it manages the screen.
  export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
  mkdir -p "$HOME"
  mkfifo "$work/wm-ready"
  openbox --sm-disable --startup "sh -c 'echo ready >$work/wm-ready'" \
    >"$work/openbox.log" 2>&1 &
  x_track $!
  local wm_state=
  read -r wm_state <"$work/wm-ready" || true
  [[ "$wm_state" == ready ]] || fail "openbox did not start"
}

shot() { import -window root "$work/shot.png"; }

# "R,G,B" of a screen pixel in the last screenshot.
pixel() {
  convert "$work/shot.png" -format \
    "%[fx:int(255*p{$1,$2}.r+0.5)],%[fx:int(255*p{$1,$2}.g+0.5)],%[fx:int(255*p{$1,$2}.b+0.5)]" \
    info:
}

# The client area of the visible window whose name matches $1: "X Y W H". A window found
# may be gone a moment later (one of a program just ended, not yet removed by the server):
# then the search is made again.
client_of() {
  local wid geometry= i
  for ((i = 0; i < 20; i++)); do
    wid=$(timeout 30 xdotool search --sync --onlyvisible --name "$1" | head -n 1) || return 1
    geometry=$(xwininfo -id "$wid" 2>/dev/null) && break
    sleep 0.1
  done
  [[ -n "$geometry" ]] || return 1
  echo "$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$geometry")" \
    "$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$geometry")" \
    "$(sed -n 's/.*Width: *//p' <<<"$geometry")" \
    "$(sed -n 's/.*Height: *//p' <<<"$geometry")"
}

# Takes screenshots until the check (a command) passes; each grab takes longer than a
# frame of the host, so the tries span a few seconds.
until_shown() {
  local i
  for ((i = 0; i < 60; i++)); do
    shot
    if "$@"; then return 0; fi
  done
  return 1
}

# Gives the window named $2 the focus and presses the key $3 until the program $1 (a pid)
# ends, a few times: the window manager may not have moved the focus yet when the first
# press comes. Then expects exit code 0, failing with $4.
x_press_until_exit() {
  local i
  for ((i = 0; i < 5; i++)); do
    timeout 10 xdotool search --name "$2" windowactivate --sync >/dev/null 2>&1 || true
    xdotool key "$3"
    timeout 4 tail --pid="$1" -f /dev/null && break
  done
  x_expect_exit0 "$1" 10 "$4"
}

# Waits for the program $1 (a pid) to end within $2 seconds and fails unless it ended
# with 0; $3 says what was waited for.
x_expect_exit0() {
  timeout "$2" tail --pid="$1" -f /dev/null || fail "$3"
  local status=0
  wait "$1" || status=$?
  [[ "$status" == 0 ]] || fail "the program exited with $status"
}
