#!/usr/bin/env bash
# Makes the Debian package of CORVANE Engine: a release build, then `cpack -G DEB` (dependencies from
# dpkg-shlibdeps). Prints the package's control information and its contents, then its path.
#   scripts/package.sh            build folder build/package (CORVANE_PACKAGE_BUILD to change it)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
BUILD=${CORVANE_PACKAGE_BUILD:-build/package}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANE_TESTS=OFF -DCORVANE_BENCH=OFF >/dev/null
cmake --build "$BUILD" -j "$(nproc)"
rm -f "$BUILD"/corvane-engine_*.deb
(cd "$BUILD" && cpack -G DEB >/dev/null)
deb=$(ls "$BUILD"/corvane-engine_*.deb)
dpkg-deb --info "$deb"
dpkg-deb --contents "$deb"
echo "package.sh: $deb"
