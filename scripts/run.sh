#!/usr/bin/env bash
# Sets up what is missing, builds Sterex and starts it (arguments are passed to it).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$(nproc)" --target sterex
exec build/dev/app/sterex "$@"
