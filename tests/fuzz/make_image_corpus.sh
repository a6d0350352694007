#!/usr/bin/env bash
# Writes the seed corpora of the PNG and JPEG readers' fuzzers: small files of every
# layout the readers take (made with ImageMagick), and a truncated file of each format.
# Run from anywhere; the files go to corpus-png/ and corpus-jpeg/ beside this script.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
png=$here/corpus-png
jpeg=$here/corpus-jpeg
mkdir -p "$png" "$jpeg"
src="-size 7x5 gradient:red-blue"

convert $src -colorspace Gray -depth 1 "PNG8:$png/grey-1.png" 2>/dev/null || true
for d in 1 2 4 8 16; do convert $src -colorspace Gray -depth $d "$png/grey-$d.png"; done
convert $src -colorspace Gray -alpha on -channel A -evaluate set 50% "$png/grey-alpha.png"
convert $src -depth 8 "PNG24:$png/rgb-8.png"
convert $src -depth 16 "PNG48:$png/rgb-16.png"
convert $src -alpha on -channel A -evaluate set 50% "PNG32:$png/rgba-8.png"
convert $src -alpha on -channel A -evaluate set 50% -depth 16 "PNG64:$png/rgba-16.png"
convert $src -colors 3 "PNG8:$png/palette-2bit.png"
convert $src -colors 200 -define png:bit-depth=8 "PNG8:$png/palette-8bit.png"
convert $src -interlace PNG "PNG24:$png/rgb-interlaced.png"
head -c 120 "$png/rgb-8.png" >"$png/truncated.png"

convert $src -colorspace Gray "$jpeg/grey.jpg"
convert $src "$jpeg/colour.jpg"
convert $src -interlace JPEG "$jpeg/progressive.jpg"
convert $src -sampling-factor 2x2 -quality 50 "$jpeg/colour-420.jpg"
head -c 200 "$jpeg/colour.jpg" >"$jpeg/truncated.jpg"
