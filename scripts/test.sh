#!/usr/bin/env bash
# Sets up what is missing, then builds and runs every test: the normal build and the
# sanitizer build.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

jobs=$(nproc)
for preset in dev asan; do
  echo "== $preset build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset tests"
  if ! ctest --preset "$preset" -j "$jobs"; then
    # The end-to-end tests drive a real X server and window manager beside everything
    # else that runs; one of them that failed is run once more, alone. Any other failure
    # stands.
    failed_list=build/$preset/Testing/Temporary/LastTestsFailed.log
    if [[ ! -s $failed_list ]] || grep -qv '^[0-9]*:.*e2e' "$failed_list"; then
      exit 1
    fi
    echo "== $preset: end-to-end tests that failed, once more on their own:"
    sed 's/^[0-9]*://' "$failed_list"
    ctest --preset "$preset" --rerun-failed -j 1
  fi
done
