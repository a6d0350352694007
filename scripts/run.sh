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

echo "The window program is not built yet: only the batch renderer exists so far."
if [[ -x build/dev/tools/sterex-render ]]; then
  if (($# == 0)); then
    exec build/dev/tools/sterex-render --help
  fi
  exec build/dev/tools/sterex-render "$@"
fi
echo "The batch renderer (sterex-render) is not built yet either." >&2
exit 1
