#!/usr/bin/env bash
# Regenerates docs/screenshots/*.png from the real binary under Xvfb, with the simulated devices of
# tools/hidsim where a device is needed. Each shot starts from its own empty user folders.
#   scripts/screenshots.sh [BUILD_DIR]     (default: build/screenshots, a release build made here)
#   CORVANE_SHOTS=REGEX scripts/screenshots.sh ...   only the shots whose name matches
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$ROOT"
bash scripts/deps.sh
BUILD=${1:-build/screenshots}
OUT=docs/screenshots
if [ ! -x "$BUILD/corvane-engine" ] || [ ! -f "$BUILD/tools/libcorvane_hidsim.so" ] || [ -z "${1:-}" ]; then
  cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANE_TESTS=OFF >/dev/null
  cmake --build "$BUILD" -j "${JOBS:-$(nproc)}" --target corvane-engine corvane_hidsim
fi
for tool in xvfb-run import xdotool; do
  command -v "$tool" >/dev/null || { echo "screenshots.sh: $tool is missing" >&2; exit 1; }
done
mkdir -p "$OUT"
VERSION=$(sed -n 's/^project(corvane_engine VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
BUILD_NUMBER=$(sed -n 's/^CORVANE_BUILD_NUMBER:STRING=//p' "$BUILD/CMakeCache.txt")
AGREED="[General]\nprivacyPolicyAgreement=true\neulaAgreedVersion=${VERSION}(${BUILD_NUMBER:-1})\nlanguage=en\n"

# txt KEY LANG: the text KEY of src/l10n in LANG (en, ja), as the window shows it (the names clicks find).
txt() {
  local cls=En
  [ "$2" = ja ] && cls=Ja
  grep -h -A2 "AppLocalizations$cls::$1() const" src/l10n/*.cpp | tr '\n' ' ' |
    sed -nE 's/^[^"]*(S|QStringLiteral)\("([^"]*)"\).*/\2/p'
}
# The shots that failed (a target or a text not on screen); the script ends with 1 when there is one.
SHOTS_FAILED=()

# shot NAME SECONDS DEVICES PREFERENCES [WIDTHxHEIGHT] [ACTIONS] [TEXT...]
# Runs inside scripts/test-env.sh (private user folders, a D-Bus session with an unlocked keyring), on an
# Xvfb screen of the window's size, so the capture of the screen is the window. ACTIONS (a bash snippet) run
# after the wait and before the capture: device-side events go to the hidsim control FIFO "$CTL"
# (docs/hidsim.md), clicks find their targets by name in the window's accessibility tree (scripts/ui-steps.sh:
# clk NAME [N], taps NAME). The capture is taken only when every target was found and every TEXT is on screen;
# otherwise the shot fails, named.
shot() {
  local name=$1 wait=$2 devices=$3 prefs=$4 size=${5:-1024x768} actions=${6:-true}
  shift $(($# < 6 ? $# : 6))
  [[ "$name" =~ ${CORVANE_SHOTS:-.} ]] || return 0
  if [ "$size" != 1024x768 ]; then
    [ -n "$prefs" ] || prefs="[General]\n"
    prefs="${prefs}windowWidth=${size%x*}\nwindowHeight=${size#*x}\n"
  fi
  local script expect="" text
  for text in "$@"; do expect+=" $(printf '%q' "$text")"; done
  script=$(mktemp)
  cat > "$script" <<INNER
set -e
mkdir -p "\$XDG_CONFIG_HOME/Halvetra"
if [ -n "$prefs" ]; then printf "$prefs" > "\$XDG_CONFIG_HOME/Halvetra/CORVANE Engine.ini"; fi
export CTL="\$XDG_CONFIG_HOME/hidsim.fifo" CORVANE_HIDSIM_CONTROL="\$XDG_CONFIG_HOME/hidsim.fifo"
UI_LABEL="screenshots.sh: $name" CLK_WAIT=1.5
source "$ROOT"/scripts/ui-steps.sh
ui_bus
"$ROOT"/tools/hidsim/run-hidsim.sh "$BUILD" & app=\$!
trap 'kill \$app 2>/dev/null || true' EXIT
sleep $wait
$actions
ui_check "$name"$expect
import -window root "$ROOT/$OUT/$name.png"
kill \$app; wait \$app 2>/dev/null || true
INNER
  if CORVANE_HIDSIM="$devices" ASAN_OPTIONS=detect_leaks=0 bash scripts/test-env.sh \
    bash -c "QT_QPA_PLATFORM=xcb xvfb-run -a -s '-screen 0 ${size}x24' bash '$script'"; then
    echo "$OUT/$name.png"
  else
    SHOTS_FAILED+=("$name")
  fi
  rm -f "$script"
}

shot splash 2.2 "" ""
shot eula 7 "" ""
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
# The power button at the right end of the control page's header: an icon button, the fifth unnamed one (the
# rail's three and the device drop-down come first).
shot dialog_power_off 10 "tk-vrm40" "$QUIET" 1024x768 'clk "@push button" 5' "$(txt controlPowerOffTitle en)"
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
# The consent steps of a first start ("Agree and start using" at the bottom of the licence agreement).
FIRST_JA="[General]\nlanguage=ja\n"
shot eula_ja 4 "" "$FIRST_JA"
shot privacy_policy 4 "" "" 1024x768 "clk \"$(txt legalAgreeAndStartUsing en)\"" "$(txt legalAgree en)"
shot privacy_policy_ja 4 "" "$FIRST_JA" 1024x768 "clk \"$(txt legalAgreeAndStartUsing ja)\"" "$(txt legalAgree ja)"

# The settings section of the desktop home page with each pane, for a TK-VRM20 and a TK-VRM40, in English and
# Japanese; then the phone layout's settings pages. The rail's settings button is its second (an icon button
# without a name); the TK-VRM40's list is scrolled to its end before its Help rows are clicked. In the phone
# layout the bar's Setting entry is named.
RAIL_SETTINGS='"@push button" 2' RAIL_DIAGNOSTIC='"@push button" 4'
click() { printf 'clk %q; ' "$1"; }
wheel() { echo "xdotool mousemove 300 400 click --repeat $1 5; sleep 1.5;"; }
for lang in en ja; do
  [ $lang = en ] && prefs=$QUIET || prefs=$QUIET_JA
  set_rail="clk $RAIL_SETTINGS;"
  sel=$(click "$(txt settingsUseAnotherDevice $lang)") help=$(click "$(txt settingsHelpWebsite $lang)")
  prod=$(click "$(txt settingsProductInformation $lang)") about=$(click "$(txt settingsAboutThisApp $lang)")
  register=$(txt settingsRegisterDevice $lang) latest=$(txt productInfoCheckLatest $lang)
  licence=$(txt legalUserLicenseInformation $lang)
  shot settings_tk-vrm20_$lang 10 "tk-vrm20" "$prefs" 1024x768 "$set_rail" "$register"
  shot settings_tk-vrm20_${lang}_select_device 10 "tk-vrm20" "$prefs" 1024x768 "$set_rail $sel"
  shot settings_tk-vrm20_${lang}_help_website 10 "tk-vrm20" "$prefs" 1024x768 "$set_rail $help"
  shot settings_tk-vrm20_${lang}_product_info 10 "tk-vrm20" "$prefs" 1024x768 "$set_rail $prod" "$latest"
  shot settings_tk-vrm20_${lang}_about_app 10 "tk-vrm20" "$prefs" 1024x768 "$set_rail $about" "$licence"
  shot settings_tk-vrm40_$lang 10 "tk-vrm40" "$prefs" 1024x768 \
    "$set_rail $(click "$(txt settingsAutoOff $lang)") $(click "$(txt settingsConnect $lang)")"
  shot settings_tk-vrm40_${lang}_select_device 10 "tk-vrm40" "$prefs" 1024x768 "$set_rail $sel"
  shot settings_tk-vrm40_${lang}_help_website 10 "tk-vrm40" "$prefs" 1024x768 "$set_rail $(wheel 15) $help"
  shot settings_tk-vrm40_${lang}_product_info 10 "tk-vrm40" "$prefs" 1024x768 "$set_rail $(wheel 15) $prod" "$latest"
  shot settings_tk-vrm40_${lang}_about_app 10 "tk-vrm40" "$prefs" 1024x768 "$set_rail $(wheel 15) $about" "$licence"
  bar=$(click "$(txt phoneNavSetting $lang)")
  shot settings_phone_product_info_$lang 12 "tk-vrm40" "$prefs" 600x900 "$bar $(wheel 15) $prod" "$latest"
  shot settings_phone_select_device_$lang 12 "tk-vrm40" "$prefs" 600x900 "$bar $sel"
  shot settings_phone_help_website_$lang 12 "tk-vrm40" "$prefs" 600x900 "$bar $(wheel 15) $help"
  shot settings_phone_about_app_$lang 12 "tk-vrm40" "$prefs" 600x900 "$bar $(wheel 15) $about" "$licence"
done

# The diagnostic page in the desktop layout: diagnostic mode by seven quick taps on the application's name in
# the about pane, then the rail's diagnostic button (its fourth).
shot diagnostic_tk-vrm40 10 "tk-vrm40" "$QUIET" 1024x768 \
  "$set_rail $(wheel 15) $(click "$(txt settingsAboutThisApp en)") taps '@push button=CORVANE Engine'; sleep 1; clk $RAIL_DIAGNOSTIC; clk $RAIL_DIAGNOSTIC"

# The licence agreement read again and the licence page, through the real navigation: the settings rail,
# "About this app", its "User License Information" row, then "Display License".
for lang in en ja; do
  [ $lang = en ] && { prefs=$QUIET; sfx=; } || { prefs=$QUIET_JA; sfx=_ja; }
  to_eula="$set_rail $(click "$(txt settingsAboutThisApp $lang)") $(click "$(txt legalUserLicenseInformation $lang)")"
  shot eula_settings$sfx 10 "tk-vrm20" "$prefs" 1024x768 "$to_eula" "$(txt legalDisplayLicense $lang)"
  shot licenses$sfx 10 "tk-vrm20" "$prefs" 1024x768 "$to_eula $(click "$(txt legalDisplayLicense $lang)") sleep 2;"
done

# driven NAME DEVICES PREFERENCES STEPS [WIDTHxHEIGHT] [TEXT...]
# Like shot, but once the home page is up (12 s) runs STEPS, a bash snippet that drives the window (clk NAME [N],
# taps NAME, clk_under NAME N, scroll N, keys TEXT...) and the devices with the hidsim control FIFO (dev COMMAND);
# the capture is taken only when every target was found and every TEXT is on screen.
driven() {
  local name=$1 devices=$2 prefs=$3 steps=$4 size=${5:-1024x768}
  shift $(($# < 5 ? $# : 5))
  [[ "$name" =~ ${CORVANE_SHOTS:-.} ]] || return 0
  local script expect="" text
  for text in "$@"; do expect+=" $(printf '%q' "$text")"; done
  script=$(mktemp)
  cat > "$script" <<INNER
set -e
mkdir -p "\$XDG_CONFIG_HOME/Halvetra"
printf "$prefs" > "\$XDG_CONFIG_HOME/Halvetra/CORVANE Engine.ini"
export CORVANE_HIDSIM_CONTROL=\$XDG_RUNTIME_DIR/hidsim.fifo
mkfifo "\$CORVANE_HIDSIM_CONTROL"
exec 9<>"\$CORVANE_HIDSIM_CONTROL"
UI_LABEL="screenshots.sh: $name" CLK_WAIT=0.8
source "$ROOT"/scripts/ui-steps.sh
ui_bus
"$ROOT"/tools/hidsim/run-hidsim.sh "$BUILD" & app=\$!
trap 'kill \$app 2>/dev/null || true' EXIT
sleep 12
scroll() { xdotool mousemove 512 600; for _ in \$(seq "\$1"); do xdotool click 5; sleep 0.1; done; sleep 0.8; }
keys() { xdotool type --delay 5 "\$*"; sleep 0.5; }
dev() { echo "\$*" >&9; sleep 0.8; }
$steps
ui_check "$name"$expect
import -window root "$ROOT/$OUT/$name.png"
kill \$app; wait \$app 2>/dev/null || true
INNER
  if CORVANE_HIDSIM="$devices" ASAN_OPTIONS=detect_leaks=0 bash scripts/test-env.sh \
    bash -c "QT_QPA_PLATFORM=xcb xvfb-run -a -s '-screen 0 ${size}x24' bash '$script'"; then
    echo "$OUT/$name.png"
  else
    SHOTS_FAILED+=("$name")
  fi
  rm -f "$script"
}

NOTICE_OFF="${AGREED}speakerSettingNotice=false\n"
AGREED_JA=${NOTICE_OFF/language=en/language=ja}
# The sound-mode card and its equaliser, dialogs and the microphone test on a TK-VRM40 (Cinema, a preset mode, is
# current; the presets' front and rear halves differ, so the display starts separate).
# The equaliser's graph has no name of its own: it is clicked two label heights under its "Front EQ" title. The
# microphone test's record button is an icon button: the first after the card's title.
switch() { echo "clk \"@push button=$(txt soundModeShowFrontRearTogether $1)\""; }
graph() { echo "clk_under \"$(txt eqFront $1)\" 2"; }
rename() { echo "clk \"$(txt editCustomNameTitle $1)\"; xdotool key End; keys $(printf 'a%.0s' $(seq 119))"; }
record() { echo "scroll 10; clk \"@push button>$(txt micTestTitle $1)\"; sleep 3"; }
driven control_sound_mode "tk-vrm40" "$NOTICE_OFF" ""
driven control_eq_not_custom_bar "tk-vrm40" "$NOTICE_OFF" "$(graph en)"
driven control_eq_combine_question "tk-vrm40" "$NOTICE_OFF" "$(switch en)" 1024x768 "$(txt eqCombineMessage en)"
driven control_eq_combined_custom "tk-vrm40" "$NOTICE_OFF" "$(switch en); clk \"$(txt dialogOk en)\"; dev sound-mode 6"
driven control_eq_separate_custom "tk-vrm40" "$NOTICE_OFF" "dev sound-mode 7"
driven control_rename_warning "tk-vrm40" "$NOTICE_OFF" "$(rename en)"
driven control_mic_test_recording "tk-vrm40" "$NOTICE_OFF" "$(record en)"
driven control_sound_mode_ja "tk-vrm40" "$AGREED_JA" ""
driven control_eq_combine_question_ja "tk-vrm40" "$AGREED_JA" "$(switch ja)" 1024x768 "$(txt eqCombineMessage ja)"
driven control_eq_not_custom_bar_ja "tk-vrm40" "$AGREED_JA" "$(graph ja)"
driven control_mic_test_recording_ja "tk-vrm40" "$AGREED_JA" "$(record ja)"
driven control_rename_warning_ja "tk-vrm40" "$AGREED_JA" "$(rename ja)"

# The firmware section: a loopback HTTPS server (python3, the tests' certificate) publishes a TK-VRM40 version
# file and image (made here with real digests); the simulated TK-VRM40 runs older firmware, so the banner
# shows. MODE picks the page: banner (the control page with the banner), download (its press), updating (and
# Update Start), uptodate (a picked file with the device's own versions), error (the device refuses the image), top and transmitter
# (the firmware section, with a file picked through the open-file dialog).
# The rail's firmware button is its third; the banner, "Update Start" and "Select files" are found by their texts.
FW_RAIL='clk "@push button" 3'
fw_banner() { echo "clk \"~$(txt firmwareNewAvailable $1)\""; }
fw_start() { echo "clk \"$(txt firmwareUpdateStart $1)\""; }
firmware_shot() {
  local name=$1 lang=$2 mode=$3
  command -v python3 >/dev/null || { echo "screenshots.sh: python3 is missing" >&2; return 1; }
  local dir port=18444 srv
  dir=$(mktemp -d)
  pem() { sed -n "/$1 = R\"PEM(/,/)PEM\"/p" tests/support/test_tls.cpp | sed '1d;$d'; }
  pem caCert > "$dir/ca.pem"; pem serverCert > "$dir/server.pem"; pem serverKey > "$dir/server.key"
  local salt
  salt=$(sed -n 's/.*kDefaultSalt\[\] = "\(.*\)";/\1/p' src/platform/network_settings.cpp)
  mkdir -p "$dir/www/vovizoz/CORVANE"
  SALT="$salt" PORT="$port" MODE="$mode" python3 - "$dir" <<'PY'
import hashlib, json, os, struct, sys
d = sys.argv[1]
def image(kind, version, n, padding=0, extended=0, seed=1):
    payload = bytes((seed + i * 7) & 0xFF for i in range(n))
    h = bytearray(32)
    h[0] = kind; h[1:4] = version.encode()
    struct.pack_into(">I", h, 4, n); h[8:24] = hashlib.md5(payload).digest(); struct.pack_into(">I", h, 24, extended)
    h[31] = sum(h[:31]) & 0xFF
    return bytes(h) + payload + b"\xff" * padding
same = os.environ["MODE"] == "uptodate"   # the versions the simulated TK-VRM40 reports
slots = [image(0, "214" if same else "205", 120, seed=1), image(1, "105" if same else "110", 64, seed=2),
         image(2, "462", 40, seed=3), image(3, "111", 30, seed=4), image(4, "999", 50, extended=0x2A, seed=5),
         image(5, "031" if same else "102", 1000, 300, seed=6),
         image(6, "999", 90, 2, 0x00010203 if same else 0x0001A2B4, 7), image(7, "007" if same else "103", 70, seed=8)]
head = bytearray(64)
head[0], head[1], head[2], head[3] = 0x50, 2, 0, 7
for i, s in enumerate(slots): struct.pack_into(">I", head, 4 + 4 * i, len(s))
for i in range(36, 63): head[i] = (0xA0 + i) & 0xFF
head[63] = sum(head[:63]) & 0xFF
open(d + "/www/vovizoz/CORVANE/tk-vrm40.bin", "wb").write(bytes(head) + b"".join(slots))
f = {"txnxp": "205", "txskyworks": "110", "txdsp": "102", "txhdmi": "0001A2B4", "txbluetooth": "103"}
f.update({"model": "tk-vrm40", "rxmcu": "100", "rxskyworks": "100", "rxintelligo": "00000001",
          "firmware": "https://127.0.0.1:%s/vovizoz/CORVANE/tk-vrm40.bin" % os.environ["PORT"]})
order = ["model", "txnxp", "txdsp", "txskyworks", "txhdmi", "txbluetooth", "rxmcu", "rxintelligo", "rxskyworks", "firmware"]
text = os.environ["SALT"] + "".join(f[k] for k in order)
f["checksum"] = hashlib.md5(bytes(ord(c) & 0xFF for c in text)).hexdigest()
json.dump(f, open(d + "/www/vovizoz/CORVANE/tkvrm40_version.json", "w"))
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
  local prefs="${QUIET/language=en/language=$lang}" actions
  local FW_BANNER FW_START
  FW_BANNER=$(fw_banner "$lang") FW_START=$(fw_start "$lang")
  case $mode in
    banner) actions="true" ;;
    download) actions="$FW_BANNER" ;;
    updating) actions="$FW_BANNER; $FW_START; sleep 6" ;;
    error) actions="echo fw-status 0 > \$CTL; $FW_BANNER; $FW_START; sleep 6" ;;
    top) actions="$FW_RAIL" ;;
    transmitter|uptodate) cp "$dir/www/vovizoz/CORVANE/tk-vrm40.bin" "$dir/fw.bin"
      actions="$FW_RAIL; clk \"$(txt firmwareSelectFiles $lang)\"; sleep 2; xdotool type $dir/fw.bin; xdotool key Return; sleep 2; clk \"$(txt firmwareNext $lang)\"; sleep 2"
      [ "$mode" = uptodate ] && actions="$actions; $FW_START; sleep 2" ;;
  esac
  CORVANE_VERSION_HOST="127.0.0.1:$port" CORVANE_SUPPORT_HOST="127.0.0.1:$port" CORVANE_EXTRA_CA_FILE="$dir/ca.pem" \
    shot "$name" 12 "tk-vrm40" "$prefs" 1024x768 "$actions"
  kill "$srv" 2>/dev/null || true
  wait "$srv" 2>/dev/null || true
  rm -rf "$dir"
}
for lang in en ja; do
  suffix=""; [ "$lang" = ja ] && suffix="_ja"
  firmware_shot "firmware_banner$suffix" "$lang" banner
  firmware_shot "firmware_top$suffix" "$lang" top
  firmware_shot "firmware_transmitter$suffix" "$lang" transmitter
  firmware_shot "firmware_download$suffix" "$lang" download
  firmware_shot "firmware_updating$suffix" "$lang" updating
  firmware_shot "firmware_up_to_date$suffix" "$lang" uptodate
  firmware_shot "firmware_error$suffix" "$lang" error
done

# Phone home page (Home) and phone settings page (phone::SettingsMainScreen): each section of the phone layout
# in a 414 x 896 window with a TK-VRM40, reached through the bottom bar; the diagnostic section after the seven
# taps on the about page's app name; the bar in Japanese; the Lumenfall wallpaper behind the bar.
PHONE=414x896
PHONE_PREFS="${NOTICE_OFF}windowWidth=414\nwindowHeight=896\n"
PHONE_PREFS_JA=${PHONE_PREFS/language=en/language=ja}
driven phone_home_sound "tk-vrm40" "$PHONE_PREFS" "true" $PHONE
nav() { echo "clk \"$(txt "$1" "$2")\"; sleep 1"; }
driven phone_home_setting "tk-vrm40" "$PHONE_PREFS" "$(nav phoneNavSetting en)" $PHONE
driven phone_home_setting_ja "tk-vrm40" "$PHONE_PREFS_JA" "$(nav phoneNavSetting ja)" $PHONE
driven phone_home_update "tk-vrm40" "$PHONE_PREFS" "$(nav phoneNavUpdate en)" $PHONE
driven phone_home_lumenfall "tk-vrm20x-lumenfall" "$PHONE_PREFS" "true" $PHONE
# The about page's back button is the first unnamed button on it.
driven phone_home_diagnostic "tk-vrm40" "$PHONE_PREFS" "$(nav phoneNavSetting en); xdotool mousemove 207 400; \
  for _ in \$(seq 20); do xdotool click 5; sleep 0.1; done; sleep 1; clk \"$(txt settingsAboutThisApp en)\"; sleep 1; \
  taps '@push button=CORVANE Engine'; sleep 1; clk '@push button' 1; sleep 1; $(nav phoneNavDiagnostic en); sleep 0.5" $PHONE \
  "$(txt phoneNavDiagnostic en)"

# The phone control page's equaliser after a flip to "Show front and rear together" (custom presets whose halves
# differ ask the combine question first), and the sound-mode editor opened by "Edit".
driven phone_control_eq_question "tk-vrm40" "$PHONE_PREFS" "$(switch en); sleep 1.5" $PHONE "$(txt eqCombineMessage en)"
driven phone_control_eq_combined "tk-vrm40" "$PHONE_PREFS" "$(switch en); sleep 1.5; clk \"$(txt dialogOk en)\"; sleep 1.5" $PHONE
driven phone_control_editor "tk-vrm40" "$PHONE_PREFS" "clk \"$(txt soundModeEditButton en)\"; sleep 1.5" $PHONE \
  "$(txt editSoundModeBack en)"
driven phone_control_editor_ja "tk-vrm40" "$PHONE_PREFS_JA" "clk \"$(txt soundModeEditButton ja)\"; sleep 1.5" $PHONE \
  "$(txt editSoundModeBack ja)"

# The sweep: every section and pushed page in both layouts and languages at several window sizes, and a resize
# across 1024 (into $BUILD/sweep/, not kept in git); CORVANE_SWEEP=0 leaves it out.
status=0
if [ ${#SHOTS_FAILED[@]} -gt 0 ]; then
  echo "screenshots.sh: ${#SHOTS_FAILED[@]} shots failed: ${SHOTS_FAILED[*]}" >&2
  status=1
fi
if [ "${CORVANE_SWEEP:-1}" = 1 ]; then bash scripts/screenshot-sweep.sh "$BUILD" || status=1; fi
exit $status
