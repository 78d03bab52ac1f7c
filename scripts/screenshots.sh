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
for tool in xvfb-run import xdotool; do
  command -v "$tool" >/dev/null || { echo "screenshots.sh: $tool is missing" >&2; exit 1; }
done
mkdir -p "$OUT"
VERSION=$(sed -n 's/^project(corvane_engine VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
BUILD_NUMBER=$(sed -n 's/^CORVANE_BUILD_NUMBER:STRING=//p' "$BUILD/CMakeCache.txt")
AGREED="[General]\nprivacyPolicyAgreement=true\neulaAgreedVersion=${VERSION}(${BUILD_NUMBER:-1})\nlanguage=en\n"

# shot NAME SECONDS DEVICES PREFERENCES [WIDTHxHEIGHT] [ACTIONS]
# Runs inside scripts/test-env.sh (private user folders, a D-Bus session with an unlocked keyring), on an
# Xvfb screen of the window's size, so the capture of the screen is the window. ACTIONS run after the wait
# and before the capture: device-side events go to the hidsim control FIFO "$CTL" (docs/hidsim.md), clicks
# through xdotool (no double quotes inside).
shot() {
  local name=$1 wait=$2 devices=$3 prefs=$4 size=${5:-1024x768} actions=${6:-true}
  if [ "$size" != 1024x768 ]; then
    [ -n "$prefs" ] || prefs="[General]\n"
    prefs="${prefs}windowWidth=${size%x*}\nwindowHeight=${size#*x}\n"
  fi
  CORVANE_HIDSIM="$devices" ASAN_OPTIONS=detect_leaks=0 bash scripts/test-env.sh bash -c '
    mkdir -p "$XDG_CONFIG_HOME/Halvetra"
    if [ -n "$4" ]; then printf "$4" > "$XDG_CONFIG_HOME/Halvetra/CORVANE Engine.ini"; fi
    export CTL="$XDG_CONFIG_HOME/hidsim.fifo" CORVANE_HIDSIM_CONTROL="$XDG_CONFIG_HOME/hidsim.fifo"
    QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 $5x24" bash -c "
      \"$0\"/tools/hidsim/run-hidsim.sh \"$1\" & app=\$!
      sleep $2
      $6
      import -window root \"$3\"
      kill \$app; wait \$app 2>/dev/null || true"' "$ROOT" "$BUILD" "$wait" "$ROOT/$OUT/$name.png" "$prefs" "$size" "$actions"
  echo "$OUT/$name.png"
}

shot splash 2.2 "" ""
shot eula 4 "" ""
shot title_bar_home 4 "" "$AGREED"
shot theme_normal 12 "tk-vrm20x" "$AGREED"
shot theme_lumenfall 12 "tk-vrm20x-lumenfall" "$AGREED"
shot phone_layout 4 "" "$AGREED" 600x900

# The desktop home page of each model and edition (the playback-device advice switched off), in English and
# Japanese, the disconnected views, the bus-reset overlay and the two dialogs the binary reaches.
QUIET="${AGREED}speakerSettingNotice=false\n"
QUIET_JA="${QUIET/language=en/language=ja}"
shot home_tk-vrm40 10 "tk-vrm40" "$QUIET"
shot home_tk-vrm40_ja 10 "tk-vrm40" "$QUIET_JA"
shot home_tk-vrm20x 10 "tk-vrm20x" "$QUIET"
shot home_tk-vrm20 10 "tk-vrm20" "$QUIET"
shot home_tk-vrm20x_lumenfall 12 "tk-vrm20x-lumenfall" "$QUIET"
shot home_no_transmitter 5 "" "$QUIET"
shot home_no_neckspeaker 7 "tk-vrm20x" "$QUIET" 1024x768 "echo link 0 > \$CTL; sleep 2"
shot home_bus_reset 7 "tk-vrm40" "$QUIET" 1024x768 "echo bus-reset 8000 > \$CTL; sleep 2"
shot dialog_playback_device 10 "tk-vrm40" "$AGREED"
shot dialog_playback_device_ja 10 "tk-vrm20x" "${AGREED/language=en/language=ja}"
# The power button at the right end of the control page's header.
shot dialog_power_off 10 "tk-vrm40" "$QUIET" 1024x768 "xdotool mousemove 969 52 click 1; sleep 1"
# The application version notice: a loopback HTTPS server (python3, with the tests' certificate) offers a
# newer version signed with the built-in salt; the binary is pointed at it and trusts the tests' CA.
notice_shot() {
  local name=$1 lang=$2
  command -v python3 >/dev/null || { echo "screenshots.sh: python3 is missing" >&2; return 1; }
  local dir port=18443 srv
  dir=$(mktemp -d)
  pem() { sed -n "/$1 = R\"PEM(/,/)PEM\"/p" tests/support/test_tls.cpp | sed '1d;$d'; }
  pem caCert > "$dir/ca.pem"; pem serverCert > "$dir/server.pem"; pem serverKey > "$dir/server.key"
  local salt
  salt=$(sed -n 's/.*kDefaultSalt\[\] = "\(.*\)";/\1/p' src/platform/network_settings.cpp)
  mkdir -p "$dir/www/vovizoz/CORVANE"
  SALT="$salt" python3 - "$dir/www/vovizoz/CORVANE/qor_windows_version.json" <<'PY'
import hashlib, json, os, sys
version, jp, en = "99.0", "2台目のネックスピーカーとのペアリングが速くなりました。", "Pairing a second neck speaker is now faster."
text = os.environ["SALT"] + version + jp + en
digest = hashlib.md5(bytes(ord(c) & 0xFF for c in text)).hexdigest()
json.dump({"version": version, "message_jp": jp, "message_en": en, "checksum": digest}, open(sys.argv[1], "w"), ensure_ascii=False)
PY
  python3 - "$dir" "$port" <<'PY' & srv=$!
import functools, http.server, ssl, sys
d, port = sys.argv[1], int(sys.argv[2])
handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=d + "/www")
server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
ctx.load_cert_chain(d + "/server.pem", d + "/server.key")
server.socket = ctx.wrap_socket(server.socket, server_side=True)
server.serve_forever()
PY
  sleep 1
  CORVANE_VERSION_HOST="127.0.0.1:$port" CORVANE_SUPPORT_HOST="127.0.0.1:$port" CORVANE_EXTRA_CA_FILE="$dir/ca.pem" \
    shot "$name" 14 "" "${AGREED/language=en/language=$lang}"
  kill "$srv" 2>/dev/null || true
  wait "$srv" 2>/dev/null || true
  rm -rf "$dir"
}
notice_shot app_version_notice en
notice_shot app_version_notice_ja ja
