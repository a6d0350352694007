#!/usr/bin/env bash
# Installs the build into a temporary prefix, moves the prefix elsewhere (so nothing can
# rely on where it was installed), and checks the result as a user would meet it: the
# files, the validators, the installed sterex-render with the installed default pattern,
# and, when the window program is built, the installed sterex started from another
# directory under Xvfb: it loads the default pattern and opens its help.
# Usage: install_test.sh BUILD_DIR OUTDIR HAVE_STEREX(0|1) CHECK_STRINGS(0|1)
set -euo pipefail

build=$1
out=$2
have_sterex=$3
check_strings=$4
name=install
failed_shot=install-failed.png
source "$(dirname "$0")/../support/x_session.sh"
x_require desktop-file-validate appstreamcli
mkdir -p "$out"

cmake --install "$build" --prefix "$work/first" >"$work/install.log" || fail "cmake --install failed"
mv "$work/first" "$work/prefix"
prefix=$work/prefix

# ---- The files -------------------------------------------------------------------------
expected=(
  bin/sterex-render
  share/sterex/default.BMP
  share/sterex/STEREX.HLP
  share/applications/sterex.desktop
  share/icons/hicolor/scalable/apps/sterex.svg
  share/man/man1/sterex.1.gz
  share/man/man1/sterex-render.1.gz
  share/doc/sterex/copyright
)
if [[ "$have_sterex" == 1 ]]; then
  expected+=(bin/sterex)
  for size in 16 24 32 48 64 128 256; do
    expected+=("share/icons/hicolor/${size}x${size}/apps/sterex.png")
  done
fi
for f in "${expected[@]}"; do
  [[ -s "$prefix/$f" ]] || fail "$f is not installed"
done
metainfo=$(ls "$prefix"/share/metainfo/*.metainfo.xml) || fail "no AppStream metadata"

desktop-file-validate "$prefix/share/applications/sterex.desktop" ||
  fail "desktop-file-validate refuses the desktop entry"
appstreamcli validate --no-net "$metainfo" >"$work/appstream.log" 2>&1 ||
  { cat "$work/appstream.log" >&2; fail "appstreamcli refuses $metainfo"; }
for page in sterex sterex-render; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
  [[ -z "$warnings" ]] || fail "man reports problems in $page(1): $warnings"
done
if [[ "$have_sterex" == 1 ]]; then
  [[ "$(file -b "$prefix/share/icons/hicolor/48x48/apps/sterex.png")" == *"48 x 48"* ]] ||
    fail "the 48-pixel icon is not 48 by 48"
fi

# No path of the source or build tree is compiled into the programs (checked on builds
# without sanitizers, which record source paths for their reports).
if [[ "$check_strings" == 1 ]]; then
  source_dir=$(cd "$(dirname "$0")/../.." && pwd)
  for program in "$prefix"/bin/*; do
    objcopy --dump-section .rodata="$work/rodata" "$program" 2>/dev/null || continue
    if grep -q -a -F "$source_dir" "$work/rodata"; then
      fail "$(basename "$program") holds the build path $source_dir"
    fi
  done
fi

# ---- sterex-render ---------------------------------------------------------------------
mkdir -p "$work/elsewhere" "$work/home/.config"
cd "$work/elsewhere"
export XDG_CONFIG_HOME="$work/home/.config"
"$prefix/bin/sterex-render" --help >"$work/help.txt" || fail "sterex-render --help failed"
grep -q '^Usage: sterex-render' "$work/help.txt" || fail "sterex-render --help shows no usage"
# The manual page documents every option that --help lists.
MANWIDTH=200 man -l "$prefix/share/man/man1/sterex-render.1.gz" 2>/dev/null | col -b >"$work/man.txt"
for option in $(grep -o -E -- '--[a-z][a-z-]*' "$work/help.txt" | sort -u); do
  grep -q -F -- "$option" "$work/man.txt" || fail "sterex-render(1) does not document $option"
done
"$prefix/bin/sterex-render" --function 201 --cols 480 --rows 360 -q -o picture.bmp 2>"$work/app.err" ||
  fail "sterex-render could not render with the installed default pattern"
[[ "$(head -c 2 picture.bmp)" == BM ]] || fail "sterex-render wrote no BMP file"
# Without the installed pattern it has nothing to fall back on.
mv "$prefix/share/sterex/default.BMP" "$work/default.BMP"
if "$prefix/bin/sterex-render" --function 201 --cols 480 --rows 360 -q -o none.bmp 2>"$work/app.err"; then
  fail "sterex-render rendered without the installed default pattern: it found another one"
fi
mv "$work/default.BMP" "$prefix/share/sterex/default.BMP"
: >"$work/app.err"

# ---- sterex ----------------------------------------------------------------------------
if [[ "$have_sterex" != 1 ]]; then
  echo "install: sterex is not built; the window program was not checked"
  exit 0
fi
x_require Xvfb openbox xdotool xwininfo import convert
x_session_start
cd "$work/elsewhere"
"$prefix/bin/sterex" >"$work/app.out" 2>"$work/app.err" &
sterex_pid=$!
x_track "$sterex_pid"
# A default pattern that cannot be loaded shows its message box before the main window.
client_of '^Sterex$' >/dev/null || {
  shot
  fail "the main window did not appear (is the box 'Cannot open default DIB pattern file' up?)"
}
if xdotool search --onlyvisible --name '^Error$' >/dev/null 2>&1; then
  shot
  fail "sterex shows an error at start"
fi

# "&Help" in the "&Help" menu opens the help at its index.
for attempt in 1 2 3; do
  timeout 10 xdotool search --name '^Sterex$' windowactivate --sync >/dev/null 2>&1 || true
  xdotool key alt+h
  sleep 0.3
  xdotool key h
  if timeout 10 xdotool search --sync --onlyvisible --name '^Sterex Help$' >/dev/null 2>&1; then
    break
  fi
  [[ $attempt == 3 ]] && { shot; fail "the help window did not open"; }
  xdotool key Escape Escape
done
read -r hx hy hw hh < <(client_of '^Sterex Help$') || fail "the help window is not visible"
# The index is painted: its text area is white with dark text in it.
help_painted() {
  [[ "$(pixel $((hx + hw / 2)) $((hy + hh - 10)))" == 255,255,255 ]] &&
    convert "$work/shot.png" -crop "200x40+$((hx + 8))+$((hy + 36))" +repage \
      -threshold 50% -negate -format '%[fx:int(mean*w*h+0.5)]' info: |
    { read -r dark; [[ "$dark" -gt 100 ]]; }
}
until_shown help_painted || fail "the help window shows no text"
cp "$work/shot.png" "$out/installed-help.png"
kill "$sterex_pid"
echo "install: installed into a moved prefix; sterex-render and sterex work from $work/elsewhere"
