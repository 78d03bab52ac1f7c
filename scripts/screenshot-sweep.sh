#!/usr/bin/env bash
# The screenshot sweep: every section and pushed page of the real binary, in both layouts and both languages,
# at 1024 x 768 and 1600 x 1000 (desktop layout) and 420 x 850 and 900 x 800 (phone layout), plus a window
# resized across 1024 in both directions; the shots go to BUILD_DIR/sweep/ (CORVANE_SWEEP_OUT to change it) as
# 8-bit PNGs. It is a check of what the program draws, not documentation: its pictures are not kept in git.
#   scripts/screenshot-sweep.sh BUILD_DIR          (a release build with corvane-engine and corvane_hidsim)
#   CORVANE_SHOTS=REGEX scripts/screenshot-sweep.sh BUILD_DIR   only the sessions whose name matches
# Each session is one run of the binary under tools/hidsim, from its own empty user folders (scripts/test-env.sh),
# on an Xvfb screen; its steps click through the window with xdotool and take a shot after each page.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$ROOT"
bash scripts/deps.sh
BUILD=${1:?usage: $0 BUILD_DIR}
OUT=${CORVANE_SWEEP_OUT:-$BUILD/sweep}
for tool in xvfb-run import xdotool convert; do
  command -v "$tool" >/dev/null || { echo "screenshot-sweep.sh: $tool is missing" >&2; exit 1; }
done
mkdir -p "$OUT"
OUT_ABS=$(cd "$OUT" && pwd)
VERSION=$(sed -n 's/^project(corvane_engine VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
BUILD_NUMBER=$(sed -n 's/^CORVANE_BUILD_NUMBER:STRING=//p' "$BUILD/CMakeCache.txt")

# session NAME DEVICES LANG WIDTHxHEIGHT STEPS [SCREEN]
# STEPS is a bash snippet run once the home page is up (20 s), with:
#   clk NAME [N]       a left click on the middle of the (Nth) element named NAME on screen, then 1 s: found in
#                      the window's accessibility tree by its name (scripts/ui-target.py; "~part" for a part of
#                      it), so a target that moved is still hit, and one that is not on screen fails the next shot
#   taps NAME          seven quick clicks on it (the about page's hidden switch), then 3 s
#   wheel N [X Y]      N wheel steps down (negative: up) over X Y (default the window's middle), then 1 s
#   snap NAME [TEXT...]  the window as $OUT/<session>_<NAME>.png, once every TEXT (a name, as for clk) is on
#                      screen; the session fails naming the shot when a TEXT is not, or a target clicked before
#                      it was not found
#   resize W H         the window resized, then 2 s
#   hwheel N [X Y]     N sideways wheel steps to the right (negative: left) over X Y, then 1 s
#   dev COMMAND        a hidsim control command (docs/hidsim.md)
# SWEEP_NOTICE=true keeps the playback-device notice on; SWEEP_PREFS adds stored settings ("key=value\n" lines).
session() {
  local name=$1 devices=$2 lang=$3 size=$4 steps=$5 screen=${6:-$4}
  [[ "$name" =~ ${CORVANE_SHOTS:-.} ]] || return 0
  local w=${size%x*} h=${size#*x}
  local prefs="[General]\nprivacyPolicyAgreement=true\neulaAgreedVersion=${VERSION}(${BUILD_NUMBER:-1})\nlanguage=$lang\n"
  prefs="${prefs}speakerSettingNotice=${SWEEP_NOTICE:-false}\nwindowWidth=$w\nwindowHeight=$h\n${SWEEP_PREFS:-}"
  local script
  script=$(mktemp)
  cat > "$script" <<INNER
set -e
mkdir -p "\$XDG_CONFIG_HOME/Halvetra"
printf "$prefs" > "\$XDG_CONFIG_HOME/Halvetra/CORVANE Engine.ini"
export CORVANE_HIDSIM_CONTROL=\$XDG_RUNTIME_DIR/hidsim.fifo
mkfifo "\$CORVANE_HIDSIM_CONTROL"
exec 9<>"\$CORVANE_HIDSIM_CONTROL"
# The steps find their targets in the window's accessibility tree (scripts/ui-steps.sh).
UI_LABEL="screenshot-sweep.sh: $name"
source "$ROOT"/scripts/ui-steps.sh
ui_bus
"$ROOT"/tools/hidsim/run-hidsim.sh "$BUILD" & app=\$!
trap 'kill \$app 2>/dev/null || true' EXIT
W=$w H=$h
sleep 20
wheel() {
  local n=\$1 x=\${2:-\$((W / 2))} y=\${3:-\$((H / 2))} b=5
  if [ "\$n" -lt 0 ]; then n=\$((-n)); b=4; fi
  xdotool mousemove "\$x" "\$y"
  for _ in \$(seq "\$n"); do xdotool click \$b; sleep 0.05; done
  sleep 1
}
snap() {
  ui_check "\$@"
  set -- "\$1"
  import -window root -crop "\${W}x\${H}+0+0" +repage "$OUT_ABS/${name}_\$1.png.tmp.png"
  convert "$OUT_ABS/${name}_\$1.png.tmp.png" -colors 192 "PNG8:$OUT_ABS/${name}_\$1.png"
  rm -f "$OUT_ABS/${name}_\$1.png.tmp.png"
  echo "$OUT/${name}_\$1.png"
}
resize() {
  local win
  win=\$(xdotool search --onlyvisible --pid \$app | head -1)
  xdotool windowsize "\$win" "\$1" "\$2"
  W=\$1 H=\$2
  sleep 2
}
dev() { echo "\$*" >&9; sleep 1; }
hwheel() {
  local n=\$1 x=\${2:-\$((W / 2))} y=\${3:-\$((H / 2))} b=7
  if [ "\$n" -lt 0 ]; then n=\$((-n)); b=6; fi
  xdotool mousemove "\$x" "\$y"
  for _ in \$(seq "\$n"); do xdotool click \$b; sleep 0.05; done
  sleep 1
}
$steps
ui_check "(none after the last)"
kill \$app; wait \$app 2>/dev/null || true
INNER
  CORVANE_HIDSIM="$devices" ASAN_OPTIONS=detect_leaks=0 bash scripts/test-env.sh \
    bash -c "QT_QPA_PLATFORM=xcb xvfb-run -a -s '-screen 0 ${screen}x24' bash '$script'" || SWEEP_FAILED+=("$name")
  rm -f "$script"
}
# The sessions that failed (a target or a text not on screen); the sweep ends with 1 when there is one.
SWEEP_FAILED=()

# txt KEY LANG: the text KEY of src/l10n in LANG (en, ja), as the window shows it: the steps find rows and buttons
# by the names the window gives them, in the session's language.
txt() {
  local cls=En
  [ "$2" = ja ] && cls=Ja
  grep -h -A2 "AppLocalizations$cls::$1() const" src/l10n/*.cpp | tr '\n' ' ' |
    sed -nE 's/^[^"]*(S|QStringLiteral)\("([^"]*)"\).*/\2/p'
}
# The icon buttons have no name; they are found by their order among the unnamed buttons on screen: the rail's
# (control, settings, firmware, diagnostic) come first, then the control page's device drop-down and its power
# button. On a pushed page the first is its back button.
RAIL_CONTROL='"@push button" 1' RAIL_SETTINGS='"@push button" 2' RAIL_FIRMWARE='"@push button" 3'
RAIL_DIAGNOSTIC='"@push button" 4' BACK='"@push button" 1'
# The device drop-down: on the desktop settings page after the rail's three, on the phone page the first. Its
# menu is drawn in a popup the accessibility tree does not list: clk_entry clicks its Nth entry, one row of the
# drop-down's height below the other.
SETTINGS_DROPDOWN='"@push button" 4' PHONE_DROPDOWN='"@push button" 1'

# ---- The desktop layout (HomeTablet): the rail's sections, the settings panes, the pushed pages (add-device and
# pairing guidance, licence agreement, licences) and the diagnostic section after the seven taps. The same steps
# at every size: the targets are found where the page puts them.
desktop_steps() {
  local s=$1 l=$2
  cat <<STEPS
sleep 8
snap control
wheel 12; snap control_end; wheel -12
clk $RAIL_FIRMWARE; snap firmware
clk $RAIL_SETTINGS; snap settings "$(txt settingsRegisterDevice $l)"
clk "$(txt settingsUseAnotherDevice $l)"; snap settings_select_device
clk "$(txt settingsAutoOff $l)"; snap settings_auto_off; clk "$(txt settingsAutoOff $l)"
clk "$(txt settingsRegisterDevice $l)"; snap add_device_guidance; clk $BACK
clk "$(txt settingsTwoNeckSpeakers $l)"; snap pairing_guidance; clk $BACK
clk $RAIL_SETTINGS; wheel 20 \$((W / 4)) \$((H / 2))
clk "$(txt settingsHelpWebsite $l)"; snap settings_help_website
clk "$(txt settingsProductInformation $l)"; snap settings_product_info "$(txt productInfoCheckLatest $l)"
STEPS
  # The firmware check without internet: its message shows over the pane.
  [ "$s" = 1024 ] && echo "clk \"$(txt productInfoCheckLatest $l)\"; sleep 2; snap settings_product_info_check"
  cat <<STEPS
clk "$(txt settingsAboutThisApp $l)"; snap settings_about_app "$(txt legalUserLicenseInformation $l)"
STEPS
  if [ "$s" = 1024 ]; then
    cat <<STEPS
clk "$(txt legalUserLicenseInformation $l)"; snap eula "$(txt legalDisplayLicense $l)"
clk "$(txt legalDisplayLicense $l)"; sleep 2; snap licenses
clk $BACK; clk $BACK
STEPS
  fi
  # The about pane's app name tapped seven times opens the diagnostic section; the power button's question
  # (the rail has four buttons then, so the power button is the sixth unnamed one), closed with its Cancel
  # button. Last: the combine question stays open.
  cat <<STEPS
clk $RAIL_SETTINGS; wheel 20 \$((W / 4)) \$((H / 2)); clk "$(txt settingsAboutThisApp $l)"
taps "@push button=CORVANE Engine"; clk $RAIL_DIAGNOSTIC; snap diagnostic
wheel 20; snap diagnostic_end
clk $RAIL_CONTROL; sleep 1; clk "@push button" 6; snap power_off_question "$(txt controlPowerOffTitle $l)"
clk "$(txt controlCancel $l)"
clk "@push button=$(txt soundModeShowFrontRearTogether $l)"; snap combine_question "$(txt eqCombineMessage $l)"
STEPS
}

# ---- The phone layout (Home with its bottom bar): each tab, the settings rows' pushed pages, the sound-mode
# editor and the combine question.
phone_steps() {
  local l=$1
  cat <<STEPS
snap sound
clk "$(txt soundModeEditButton $l)"; snap sound_mode_editor "$(txt editSoundModeBack $l)"
clk "$(txt editSoundModeBack $l)"
wheel 15; snap sound_end; wheel -15
clk "$(txt phoneNavUpdate $l)"; snap update
clk "$(txt phoneNavSetting $l)"; snap setting
wheel 6; snap setting_middle
wheel 20; snap setting_end
clk "$(txt settingsHelpWebsite $l)"; snap help_website; clk $BACK; wheel 20
clk "$(txt settingsProductInformation $l)"; snap product_info "$(txt productInfoCheckLatest $l)"
clk "$(txt productInfoCheckLatest $l)"; sleep 3; snap product_info_check; clk $BACK; wheel 20
clk "$(txt settingsAboutThisApp $l)"; snap about_app "$(txt legalUserLicenseInformation $l)"; clk $BACK
STEPS
  # Last: the combine question stays open.
  echo "clk \"$(txt phoneNavSound $l)\"; clk \"@push button=$(txt soundModeShowFrontRearTogether $l)\"; snap combine_question \"$(txt eqCombineMessage $l)\""
}

for lang in en ja; do
  session "desktop_1024x768_$lang" "tk-vrm40,tk-vrm20x" $lang 1024x768 "$(desktop_steps 1024 $lang)"
  session "desktop_1600x1000_$lang" "tk-vrm40,tk-vrm20x" $lang 1600x1000 "$(desktop_steps 1600 $lang)"
  session "phone_420x850_$lang" "tk-vrm40" $lang 420x850 "$(phone_steps $lang)"
  session "phone_900x800_$lang" "tk-vrm40" $lang 900x800 "$(phone_steps $lang)"
done

# ---- The Duskmire edition of the TK-VRM20X (tools/hidsim's tk-vrm20x-duskmire): its home panel with the LED
# toggle and the two colour buttons, its theme, its sound modes and its microphone test, in both layouts.
for lang in en ja; do
  session "duskmire_desktop_$lang" "tk-vrm20x-duskmire" $lang 1024x768 "snap control
xdotool mousemove 27 330; sleep 2; snap edition_panel
wheel 12; snap control_end"
  session "duskmire_phone_$lang" "tk-vrm20x-duskmire" $lang 420x850 "snap sound
wheel 15; snap sound_end"
done

# ---- A resize across 1024 in both directions: the layout built at the start stays, the pages rescale.
session "resize_phone_900_to_1200" "tk-vrm40" en 900x800 "snap before
resize 1200 900; snap after
clk \"$(txt phoneNavSetting en)\"; snap after_setting" 1600x1000
session "resize_desktop_1024_to_900" "tk-vrm40" en 1024x768 "snap before
resize 900 768; snap after
clk $RAIL_SETTINGS; clk \"$(txt settingsUseAnotherDevice en)\"; snap after_select_device" 1600x1000
# There and back: nothing of the larger scale stays behind (no band under the content, no cut text).
session "resize_desktop_1024_to_1600_and_back" "tk-vrm40" en 1024x768 "resize 1600 1000; snap wide
resize 1024 768; snap back
clk $RAIL_SETTINGS; snap back_settings \"$(txt settingsRegisterDevice en)\"" 1600x1000
session "resize_phone_900_to_1600_and_back" "tk-vrm40" en 900x800 "resize 1600 1000; snap wide
resize 900 800; snap back
clk \"$(txt phoneNavSetting en)\"; snap back_setting" 1600x1000

# ---- Texts that take the room they need: the playback-device dialog of a first connection (the notice not yet
# switched off) at 1280 x 720 and 800 x 600, scrolled to its end; the phone page's title after switching the
# language on the about page; the desktop page narrowed to 420 x 800 and scrolled to its right edge.
readable_text_sessions() {
  # The box of "Do not display from next time" ticked last: it shows its check mark.
  for lang in en ja; do
    local box
    box=$(txt speakerSettingDoNotDisplay $lang)
    SWEEP_NOTICE=true session "first_connection_1280x720_$lang" "tk-vrm40" $lang 1280x720 "sleep 3; snap dialog
wheel 10 640 330; snap dialog_end
clk \"$box\"; snap dialog_ticked"
    SWEEP_NOTICE=true session "first_connection_800x600_$lang" "tk-vrm20x" $lang 800x600 "sleep 3; snap dialog
wheel 10 400 280; snap dialog_end
clk \"$box\"; snap dialog_ticked"
  done
  session "language_switch_phone_1023x700" "tk-vrm40" ja 1023x700 "clk \"$(txt phoneNavSetting ja)\"; wheel 20 512 350
clk \"$(txt settingsAboutThisApp ja)\"; snap about_ja
clk \"@push button=$(txt aboutLanguage ja)\"; snap about_language
clk \"@push button=$(txt aboutLanguageEnglish ja)\"; sleep 2; snap about_en \"$(txt aboutLanguage en)\"
clk $BACK; snap setting_en \"$(txt settingsAboutThisApp en)\""
  session "desktop_narrowed_420x800" "tk-vrm40" en 1024x768 "resize 420 800; snap narrow
hwheel 40 300 110; snap narrow_right
clk $RAIL_SETTINGS; hwheel 40 300 110; snap narrow_settings_right" 1280x1024
  # The phone layout at 600 x 900: the volume balance card's slider beside its info icon.
  session "phone_600x900" "tk-vrm40" en 600x900 "snap sound
wheel 10; snap sound_cards
wheel 15; snap sound_end"
}
readable_text_sessions

# ---- Rescales and a change of edition: every piece takes the new scale at once and the old edition's face
# goes from every page.
rescale_and_theme_sessions() {
  # Phone layout opened at 800 x 600, widened to 2000 and narrowed to 420: the status row's badge keeps its
  # border, the small cards' titles and the equaliser card's title follow the scale.
  session "rescale_phone_800_to_2000_to_420" "tk-vrm40" en 800x600 "snap start
resize 2000 600; snap wide
wheel 6; snap wide_cards; wheel 20; snap wide_cards_end; wheel -26
resize 420 600; snap narrow
wheel 6; snap narrow_cards; wheel -6
clk \"$(txt phoneNavSetting en)\"; snap narrow_setting" 2000x1000
  # Desktop About pane opened at 1366 x 768, then 1024 and 1920 wide: the pane, the settings title and the
  # header drop-down in the scale of the window.
  session "rescale_desktop_about_1366_to_1024_to_1920" "tk-vrm40,tk-vrm20x" ja 1366x768 "clk $RAIL_SETTINGS
wheel 20 400 500; clk \"$(txt settingsAboutThisApp ja)\"; snap about \"$(txt legalUserLicenseInformation ja)\"
resize 1024 768; snap about_1024
resize 1920 1080; snap about_1920
resize 1366 768; snap about_back" 1920x1080
  # Desktop opened at 1280 x 720, widened to 2000 and narrowed to 1366 with the settings section showing: the
  # control page's badge and power button whole, the settings header's drop-down reads every device name in full.
  session "rescale_desktop_dropdown_1280_to_2000_to_1366" "tk-vrm40,tk-vrm20x" en 1280x720 "snap start
resize 2000 1125; snap wide
clk $RAIL_SETTINGS; snap wide_settings \"$(txt settingsRegisterDevice en)\"
resize 1366 768; snap settings
clk $SETTINGS_DROPDOWN; snap dropdown_menu" 2000x1200
  # A Duskmire TK-VRM20X and a TK-VRM40 in the phone layout at 1023 x 700: the TK-VRM40 chosen in the header
  # drop-down; no page keeps the edition's face, also after a language switch.
  session "theme_duskmire_to_vrm40_phone" "tk-vrm20x-duskmire,tk-vrm40" en 1023x700 "snap duskmire
clk $PHONE_DROPDOWN; snap dropdown_menu
clk_entry $PHONE_DROPDOWN 2; sleep 2; snap vrm40
wheel 8; snap vrm40_cards; wheel 20; snap vrm40_cards_end; wheel -28
clk \"$(txt phoneNavSetting en)\"; snap vrm40_setting
wheel 20; snap vrm40_setting_end"
}
rescale_and_theme_sessions

# ---- Switched equals started: a language switched on the about page, or the selected device switched to
# another edition in the header drop-down, leaves every page exactly as a start in that state shows it. Each
# pair of sessions walks the same pages; the shots of the switched run must equal those of the started run
# pixel for pixel (ImageMagick compare -metric AE). The phone layout at 1023 x 700; the mascot is not shown.
SWEEP_DIFFERS=0
same_shots() {
  local started=$1 switched=$2 shot
  [[ "$started" =~ ${CORVANE_SHOTS:-.} && "$switched" =~ ${CORVANE_SHOTS:-.} ]] || return 0
  for shot in "${@:3}"; do
    local a="$OUT/${started}_$shot.png" b="$OUT/${switched}_$shot.png" n
    n=$(compare -metric AE "$a" "$b" null: 2>&1 || true)
    if [ "$n" = 0 ]; then
      echo "switched equals started: $shot ($started, $switched)"
    else
      echo "switched differs from started: $shot ($started, $switched): $n pixels" >&2
      SWEEP_DIFFERS=1
    fi
  done
}
switched_equals_started_sessions() {
  # Settings tab, about row, back: the same walk in both runs; the switched run picks the other language there.
  walk() { echo "clk \"$(txt phoneNavSetting $1)\"; wheel 20 512 350; clk \"$(txt settingsAboutThisApp $1)\""; }
  pages() {
    cat <<STEPS
clk $BACK; sleep 2; snap setting "$(txt settingsAboutThisApp $1)"
clk "$(txt phoneNavSound $1)"; sleep 2; snap sound
wheel 15 512 350; snap sound_end; wheel -15 512 350
clk "$(txt phoneNavUpdate $1)"; sleep 2; snap update
STEPS
  }
  # switch FROM TO: the about page's language row, then the other language.
  switch() { echo "clk \"@push button=$(txt aboutLanguage $1)\"; clk \"@push button=$(txt aboutLanguage${2^} $1)\"; sleep 2"; }
  local Ja=Japanese En=English
  session "started_phone_ja" "tk-vrm40" ja 1023x700 "$(walk ja)
$(pages ja)"
  session "switched_phone_en_to_ja" "tk-vrm40" en 1023x700 "$(walk en)
$(switch en $Ja)
$(pages ja)"
  same_shots started_phone_ja switched_phone_en_to_ja setting sound sound_end update
  session "started_phone_en" "tk-vrm40" en 1023x700 "$(walk en)
$(pages en)"
  session "switched_phone_ja_to_en" "tk-vrm40" ja 1023x700 "$(walk ja)
$(switch ja $En)
$(pages en)"
  same_shots started_phone_en switched_phone_ja_to_en setting sound sound_end update
  # The TK-VRM40 chosen in the header drop-down over a Duskmire TK-VRM20X, against a start with the TK-VRM40
  # selected (the devices found in the other order, so the lists of devices are left out).
  local edition_pages="snap sound
wheel 15 512 350; snap sound_end; wheel -15 512 350
clk \"$(txt phoneNavUpdate en)\"; sleep 2; snap update"
  session "started_phone_vrm40" "tk-vrm40,tk-vrm20x-duskmire" en 1023x700 "$edition_pages"
  session "switched_phone_duskmire_to_vrm40" "tk-vrm20x-duskmire,tk-vrm40" en 1023x700 "clk $PHONE_DROPDOWN; clk_entry $PHONE_DROPDOWN 2; sleep 2
$edition_pages"
  same_shots started_phone_vrm40 switched_phone_duskmire_to_vrm40 sound sound_end update
}
switched_equals_started_sessions

# ---- Resized equals started: something open while the window is resized across the layout's sizes and back
# equals a start at that size with the same thing open, pixel for pixel. The desktop is resized between
# 1024 x 768 and 1600 x 1000 and each size compared with a start there; the phone layout, whose home keeps the
# design size it was built with, from 414 x 896 to 600 x 900 and back, and from 600 x 900 to 414 x 896 and back,
# each compared with a start at the size it came back to. The mascot shows its still image (animation off),
# so nothing moves between the shots.
# desktop_walk SIZE MODE: the walk with the points of SIZE (1024 or 1600); MODE "resized" resizes to the other
# size and back around each shot (one shot at each size, named after it), MODE "started" takes one shot.
desktop_walk() {
  local s=$1 mode=$2 l=$3
  # The power button: the fifth unnamed button (the rail's three, the device drop-down, then it).
  local power='"@push button" 5' cancel="\"$(txt controlCancel $l)\"" reg="\"$(txt settingsRegisterDevice $l)\""
  local switch="\"@push button=$(txt soundModeShowFrontRearTogether $l)\""
  # shot NAME [TEXT]: the shot, once TEXT is on screen.
  shot() {
    local text=${2:+ \"$2\"}
    if [ "$mode" = resized ]; then
      echo "resize 1600 1000; snap $1_1600$text; resize 1024 768; snap $1_1024$text"
    else
      echo "snap $1_$s$text"
    fi
  }
  cat <<STEPS
sleep 8
clk $power; $(shot power_off_question "$(txt controlPowerOffTitle $l)"); clk $cancel
clk $RAIL_FIRMWARE; $(shot firmware "$(txt firmwareTitle $l)")
clk $RAIL_SETTINGS; clk $SETTINGS_DROPDOWN; $(shot device_menu); xdotool key Escape; sleep 1
clk $reg; $(shot add_device "$(txt addDeviceTitle $l)"); clk $BACK
clk $RAIL_CONTROL; sleep 1; clk $switch; $(shot combine_question "$(txt eqCombineMessage $l)")
STEPS
}
edition_walk() {
  local s=$1 mode=$2
  if [ "$mode" = resized ]; then
    echo "sleep 8; resize 1600 1000; snap control_1600; resize 1024 768; snap control_1024"
  else
    echo "sleep 8; snap control_$s"
  fi
}
# phone_walk SIZE OTHER: at each page, to the other size and back, then a shot.
phone_walk() {
  local s=$1 o=$2 l=$3 edit back set fw sound switch
  edit="\"$(txt soundModeEditButton $l)\"" back="\"$(txt editSoundModeBack $l)\"" set="\"$(txt phoneNavSetting $l)\""
  fw="\"$(txt phoneNavUpdate $l)\"" sound="\"$(txt phoneNavSound $l)\""
  switch="\"@push button=$(txt soundModeShowFrontRearTogether $l)\""
  local W1=${s}x$([ "$s" = 600 ] && echo 900 || echo 896) W2
  W2=$([ "$o" = 600 ] && echo "600 900" || echo "414 896")
  local trip=""
  [ -n "$o" ] && trip="resize $W2; resize ${W1/x/ }; "
  cat <<STEPS
sleep 8
${trip}snap sound
clk $edit; ${trip}snap sound_mode_editor; clk $back
clk $fw; ${trip}snap update
clk $set; ${trip}snap setting
clk $sound; clk $switch; ${trip}snap combine_question
STEPS
}
resized_equals_started_sessions() {
  local lang shots="power_off_question firmware device_menu add_device combine_question"
  for lang in en ja; do
    session "resized_desktop_$lang" "tk-vrm40,tk-vrm20x" $lang 1024x768 "$(desktop_walk 1024 resized $lang)" 1600x1000
    session "started_desktop_1024_$lang" "tk-vrm40,tk-vrm20x" $lang 1024x768 "$(desktop_walk 1024 started $lang)" 1600x1000
    session "started_desktop_1600_$lang" "tk-vrm40,tk-vrm20x" $lang 1600x1000 "$(desktop_walk 1600 started $lang)" 1600x1000
    for size in 1024 1600; do
      same_shots "started_desktop_${size}_$lang" "resized_desktop_$lang" $(for n in $shots; do echo "${n}_$size"; done)
    done
    for edition in duskmire lumenfall; do
      SWEEP_PREFS='pombitAnimation=false\n' session "resized_${edition}_$lang" "tk-vrm20x-$edition" $lang 1024x768 \
        "$(edition_walk 1024 resized)" 1600x1000
      for size in 1024 1600; do
        SWEEP_PREFS='pombitAnimation=false\n' session "started_${edition}_${size}_$lang" "tk-vrm20x-$edition" $lang \
          "$([ $size = 1024 ] && echo 1024x768 || echo 1600x1000)" "$(edition_walk $size started)" 1600x1000
        same_shots "started_${edition}_${size}_$lang" "resized_${edition}_$lang" "control_$size"
      done
    done
    for pair in "414 600" "600 414"; do
      set -- $pair
      local size=$([ "$1" = 600 ] && echo 600x900 || echo 414x896)
      session "resized_phone_${1}_$lang" "tk-vrm40" $lang $size "$(phone_walk $1 $2 $lang)" 1600x1000
      session "started_phone_${1}_$lang" "tk-vrm40" $lang $size "$(phone_walk $1 '' $lang)" 1600x1000
      same_shots "started_phone_${1}_$lang" "resized_phone_${1}_$lang" sound sound_mode_editor update setting combine_question
    done
  done
}
resized_equals_started_sessions
if [ ${#SWEEP_FAILED[@]} -gt 0 ]; then
  echo "screenshot-sweep.sh: ${#SWEEP_FAILED[@]} sessions failed: ${SWEEP_FAILED[*]}" >&2
  exit 1
fi
exit $SWEEP_DIFFERS
