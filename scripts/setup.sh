#!/usr/bin/env bash
# Installs the Debian packages Sterex needs to build, test and run. Quick when nothing is
# missing. As root it installs through apt-get; otherwise it prints the line to run.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev clang-format
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libx11-dev libfreetype-dev libfontconfig-dev libpng-dev libdeflate-dev libjpeg62-turbo-dev libimagequant-dev libgif-dev
  fonts-liberation2 netpbm
  xvfb openbox xdotool x11-utils x11-xkb-utils imagemagick
  desktop-file-utils appstream lintian dpkg-dev file man-db bsdextrautils
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

if [[ $(id -u) -ne 0 ]]; then
  echo "Sterex needs these Debian packages: ${missing[*]}" >&2
  echo "Install them with:" >&2
  echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
apt-get install -y -q --no-install-recommends "${missing[@]}"
