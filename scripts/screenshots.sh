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

# shot NAME SECONDS DEVICES PREFERENCES [WIDTHxHEIGHT] [STEPS]
# Runs inside scripts/test-env.sh (private user folders, a D-Bus session with an unlocked keyring), on an
# Xvfb screen of the window's size, so the capture of the screen is the window. STEPS are xdotool commands
# ("click X Y", "wait S") played after the wait, before the capture.
shot() {
  local name=$1 wait=$2 devices=$3 prefs=$4 size=${5:-1024x768} steps=${6:-}
  # ONLY=REGEX makes only the shots whose names match.
  if [ -n "${ONLY:-}" ] && ! [[ $name =~ $ONLY ]]; then return 0; fi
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
      printf \"%s\n\" \"$6\" | tr \";\" \"\n\" | while read -r verb x y; do
        case \"\$verb\" in
          click) xdotool mousemove \"\$x\" \"\$y\" click 1; sleep 0.8 ;;
          wait) sleep \"\$x\" ;;
        esac
      done
      import -window root \"$3\"
      kill \$app; wait \$app 2>/dev/null || true"' "$ROOT" "$BUILD" "$wait" "$ROOT/$OUT/$name.png" "$prefs" "$size" "$steps"
  echo "$OUT/$name.png"
}

shot splash 2.2 "" ""
shot eula 7 "" ""
shot title_bar_home 4 "" "$AGREED"
shot theme_normal 12 "tk-vrm20x" "$AGREED"
shot theme_lumenfall 12 "tk-vrm20x-lumenfall" "$AGREED"
shot phone_layout 4 "" "$AGREED" 600x900

# The consent steps, the licence page, the about page and its reset dialog (legal pages). The clicks follow the
# first start: "Agree and start using" at the bottom; from the home page's buttons the about page, the licence
# agreement and its "Display License".
FIRST_JA="[General]\nlanguage=ja\n"
AGREED_JA="[General]\nprivacyPolicyAgreement=true\neulaAgreedVersion=${VERSION}(${BUILD_NUMBER:-1})\nlanguage=ja\nlmModelConnected=true\n"
AGREED_LM="[General]\nprivacyPolicyAgreement=true\neulaAgreedVersion=${VERSION}(${BUILD_NUMBER:-1})\nlanguage=en\nlmModelConnected=true\n"
shot eula_ja 7 "" "$FIRST_JA"
shot privacy_policy 7 "" "" 1024x768 "click 512 726;wait 1"
shot privacy_policy_ja 7 "" "$FIRST_JA" 1024x768 "click 512 726;wait 1"
shot privacy_policy_settings 7 "" "$AGREED" 1024x768 "click 664 238;wait 1"
shot licenses 7 "" "$AGREED" 1024x768 "click 358 238;wait 1;click 200 531;wait 2"
shot licenses_ja 7 "" "$AGREED_JA" 1024x768 "click 358 238;wait 1;click 200 531;wait 2"
shot about_app 7 "" "$AGREED_LM" 1024x768 "click 358 150;wait 1"
shot about_app_ja 7 "" "$AGREED_JA" 1024x768 "click 358 150;wait 1;click 512 228;wait 1"
shot init_app_ja 7 "" "$AGREED_JA" 1024x768 "click 358 150;wait 1;click 512 564;wait 1"
