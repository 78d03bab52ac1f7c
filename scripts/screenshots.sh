#!/usr/bin/env bash
# Regenerates docs/screenshots/*.png from the real binary under Xvfb, with the simulated devices of
# tools/hidsim where a device is needed. Each shot starts from its own empty user folders.
#   scripts/screenshots.sh [BUILD_DIR]     (default: build/screenshots, a release build made here)
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$ROOT"
BUILD=${1:-build/screenshots}
OUT=docs/screenshots
if [ ! -x "$BUILD/corvane-engine" ] || [ ! -f "$BUILD/tools/libcorvane_hidsim.so" ] || [ -z "${1:-}" ]; then
  cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANE_TESTS=OFF >/dev/null
  cmake --build "$BUILD" -j "$(nproc)" --target corvane-engine corvane_hidsim
fi
for tool in xvfb-run import; do
  command -v "$tool" >/dev/null || { echo "screenshots.sh: $tool is missing" >&2; exit 1; }
done
mkdir -p "$OUT"
VERSION=$(sed -n 's/^project(corvane_engine VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
BUILD_NUMBER=$(sed -n 's/^CORVANE_BUILD_NUMBER:STRING=//p' "$BUILD/CMakeCache.txt")
AGREED="[General]\nprivacyPolicyAgreement=true\neulaAgreedVersion=${VERSION}(${BUILD_NUMBER:-1})\nlanguage=en\n"

# shot NAME SECONDS DEVICES PREFERENCES [WIDTHxHEIGHT]
# Runs inside scripts/test-env.sh (private user folders, a D-Bus session with an unlocked keyring), on an
# Xvfb screen of the window's size, so the capture of the screen is the window.
shot() {
  local name=$1 wait=$2 devices=$3 prefs=$4 size=${5:-1024x768}
  if [ "$size" != 1024x768 ]; then
    [ -n "$prefs" ] || prefs="[General]\n"
    prefs="${prefs}windowWidth=${size%x*}\nwindowHeight=${size#*x}\n"
  fi
  CORVANE_HIDSIM="$devices" ASAN_OPTIONS=detect_leaks=0 bash scripts/test-env.sh bash -c '
    mkdir -p "$XDG_CONFIG_HOME/Halvetra"
    if [ -n "$4" ]; then printf "$4" > "$XDG_CONFIG_HOME/Halvetra/CORVANE Engine.ini"; fi
    QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 $5x24" bash -c "
      \"$0\"/tools/hidsim/run-hidsim.sh \"$1\" & app=\$!
      sleep $2
      import -window root \"$3\"
      kill \$app; wait \$app 2>/dev/null || true"' "$ROOT" "$BUILD" "$wait" "$ROOT/$OUT/$name.png" "$prefs" "$size"
  echo "$OUT/$name.png"
}

shot splash 2.2 "" ""
shot eula 4 "" ""
shot title_bar_home 4 "" "$AGREED"
shot theme_normal 12 "tk-vrm20x" "$AGREED"
shot theme_lumenfall 12 "tk-vrm20x-lumenfall" "$AGREED"
shot phone_layout 4 "" "$AGREED" 600x900
