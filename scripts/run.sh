#!/usr/bin/env bash
# Sets up what is missing, builds Sterex and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$(nproc)"

if [[ -x build/dev/app/sterex ]]; then
  exec build/dev/app/sterex "$@"
fi

renderer=build/dev/tools/sterex-render/sterex-render
echo "The Sterex window program is not built yet; what exists is the batch renderer," >&2
echo "sterex-render, which is started now (arguments are passed to it)." >&2
if [[ -x $renderer ]]; then
  if (($# == 0)); then
    exec "$renderer" --help
  fi
  exec "$renderer" "$@"
fi
echo "The batch renderer (sterex-render) is not built yet either." >&2
exit 1
