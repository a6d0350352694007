#!/usr/bin/env bash
# The layers of the program: render/ (render/inputs/ included), surface/, image/,
# dialogs/, controls/ and the batch tool may include app/'s lower pieces (app/settings/,
# app/state/) but never the files at app/'s top level (the main window, its commands,
# start-up); and the batch tool, which renders without a window, carries no window code.
# Usage: layers_check.sh SOURCE_DIR BATCH_TOOL
set -euo pipefail
src=$1
tool=$2
status=0

lower=(render surface image dialogs controls tools/sterex-render)
for dir in "${lower[@]}"; do
  # An include of app/NAME.h with no folder between names the top level.
  if hits=$(grep -rnE '#include "app/[^/"]+"' "$src/$dir" --include='*.cpp' --include='*.h'); then
    echo "$dir includes the main window's layer:" >&2
    echo "$hits" >&2
    status=1
  fi
done

# The window code's entry points: the main window's procedure and the layer's window
# creation and message dispatch.
symbols=$(nm -C "$tool")
if window=$(grep -E ' [TtWw] (WNDPROC\(|w16::CreateWindowEx\(|w16::DispatchMessage\()' <<<"$symbols"); then
  echo "$(basename "$tool") links window code:" >&2
  echo "$window" >&2
  status=1
fi
grep -q ' [Tt] main$' <<<"$symbols" || { echo "cannot read the symbols of $tool" >&2; status=1; }
exit $status
