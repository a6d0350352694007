#!/usr/bin/env bash
# Makes the Debian package with cpack and checks it: lintian shows no error, the
# dependencies name the run-time libraries, and the contents are where Debian wants them.
# Usage: package_test.sh BUILD_DIR OUTDIR HAVE_STEREX(0|1)
set -euo pipefail

build=$1
out=$2
have_sterex=$3
for tool in cpack lintian dpkg-deb; do
  command -v "$tool" >/dev/null || { echo "package: $tool is not installed; skipping" >&2; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "package: FAILED: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls "$work"/*.deb) || fail "cpack made no .deb"
mkdir -p "$out"
cp "$deb" "$out/"

depends=$(dpkg-deb -f "$deb" Depends)
libraries=(libpng libc6 fonts-liberation2)
[[ "$have_sterex" == 1 ]] && libraries+=(libsdl2 libfreetype libfontconfig)
for library in "${libraries[@]}"; do
  [[ "$depends" == *"$library"* ]] || fail "Depends does not name $library: $depends"
done
dpkg-deb -c "$deb" >"$work/contents"
for f in ./usr/bin/sterex-render ./usr/share/sterex/STEREX.HLP ./usr/share/sterex/default.BMP \
  ./usr/share/applications/sterex.desktop ./usr/share/doc/sterex/copyright \
  ./usr/share/man/man1/sterex-render.1.gz $([[ "$have_sterex" == 1 ]] && echo ./usr/bin/sterex); do
  grep -q " $f\$" "$work/contents" || fail "the package lacks $f"
done

# Errors fail the test; warnings are shown.
lintian --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 || true
cat "$work/lintian.log"
if grep -q '^E:' "$work/lintian.log"; then
  fail "lintian reports errors"
fi
echo "package: $(basename "$deb") is clean"
