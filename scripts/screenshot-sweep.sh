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
#   clk X Y            a left click, then 1 s
#   taps X Y           seven quick clicks (the about page's hidden switch), then 3 s
#   wheel N [X Y]      N wheel steps down (negative: up) over X Y (default the window's middle), then 1 s
#   snap NAME          the window as $OUT/<session>_<NAME>.png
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
"$ROOT"/tools/hidsim/run-hidsim.sh "$BUILD" & app=\$!
W=$w H=$h
sleep 20
clk() { xdotool mousemove "\$1" "\$2" click 1; sleep 1; }
taps() { xdotool mousemove "\$1" "\$2" click --repeat 7 --delay 120 1; sleep 3; }
wheel() {
  local n=\$1 x=\${2:-\$((W / 2))} y=\${3:-\$((H / 2))} b=5
  if [ "\$n" -lt 0 ]; then n=\$((-n)); b=4; fi
  xdotool mousemove "\$x" "\$y"
  for _ in \$(seq "\$n"); do xdotool click \$b; sleep 0.05; done
  sleep 1
}
snap() {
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
kill \$app; wait \$app 2>/dev/null || true
INNER
  CORVANE_HIDSIM="$devices" ASAN_OPTIONS=detect_leaks=0 bash scripts/test-env.sh \
    bash -c "QT_QPA_PLATFORM=xcb xvfb-run -a -s '-screen 0 ${screen}x24' bash '$script'"
  rm -f "$script"
}

# ---- The desktop layout (HomeTablet): the rail's sections, the settings panes, the pushed pages (add-device and
# pairing guidance, licence agreement, licences) and the diagnostic section after the seven taps. Lengths on the
# page grow with the window by at most 1.5, rows keep their least height, so each size has its own points.
desktop_steps() {
  local s=$1
  # Points at 1024 x 768 ...
  local rail_x=27 home_y=62 set_y=115 fw_y=167 diag_y=221 row_x=300 reg_y=182 sel_y=238 pair_y=294 auto_y=400
  local help_y=578 prod_y=634 about_y=690 back_x=28 back_y=60 power_x=969 power_y=52 switch_x=935 switch_y=223
  local name_x=910 name_y=61 cancel_x=627 cancel_y=485
  if [ "$s" = 1600 ]; then
    # ... and at 1600 x 1000.
    rail_x=40 home_y=73 set_y=149 fw_y=225 diag_y=301 row_x=460 reg_y=206 sel_y=263 pair_y=318 auto_y=435
    help_y=810 prod_y=866 about_y=922 back_x=40 back_y=80 power_x=1515 power_y=78 switch_x=1480 switch_y=264
    name_x=1409 name_y=61 cancel_x=965 cancel_y=618
  fi
  cat <<STEPS
sleep 8
snap control
wheel 12; snap control_end; wheel -12
clk $rail_x $fw_y; snap firmware
clk $rail_x $set_y; snap settings
clk $row_x $sel_y; snap settings_select_device
clk $row_x $auto_y; snap settings_auto_off; clk $row_x $auto_y
clk $row_x $reg_y; snap add_device_guidance; clk $back_x $back_y
clk $row_x $pair_y; snap pairing_guidance; clk $back_x $back_y
clk $rail_x $set_y; wheel 20 $row_x 400
clk $row_x $help_y; snap settings_help_website
clk $row_x $prod_y; snap settings_product_info
STEPS
  # The firmware check without internet: its message shows over the pane.
  [ "$s" = 1024 ] && echo "clk 768 527; sleep 2; snap settings_product_info_check"
  cat <<STEPS
clk $row_x $about_y; snap settings_about_app
STEPS
  if [ "$s" = 1024 ]; then
    cat <<STEPS
clk 700 282; snap eula
clk 200 531; sleep 2; snap licenses
clk $back_x $back_y; clk $back_x $back_y
STEPS
  fi
  # The about pane's app name tapped seven times opens the diagnostic section; the power button's question,
  # closed with its Cancel button. Last: the combine question stays open.
  cat <<STEPS
clk $rail_x $set_y; wheel 20 $row_x 400; clk $row_x $about_y
taps $name_x $name_y; clk $rail_x $diag_y; snap diagnostic
wheel 20; snap diagnostic_end
clk $rail_x $home_y; sleep 1; clk $power_x $power_y; snap power_off_question; clk $cancel_x $cancel_y
clk $switch_x $switch_y; snap combine_question
STEPS
}

# ---- The phone layout (Home with its bottom bar): each tab, the settings rows' pushed pages, the sound-mode
# editor and the combine question.
phone_steps() {
  local s=$1
  # Points at 420 x 850 ...
  local bar_y=810 sound_x=70 set_x=210 fw_x=350 back_x=20 back_y=60 row_x=210
  local switch_x=358 switch_y=243 edit_x=67 edit_y=550
  if [ "$s" = 900 ]; then
    # ... and at 900 x 800 (a tablet-sized window: designed for 700 x 1000).
    bar_y=750 sound_x=150 set_x=450 fw_x=750 back_x=26 back_y=70 row_x=450
    switch_x=832 switch_y=278 edit_x=78 edit_y=671
  fi
  cat <<STEPS
snap sound
clk $edit_x $edit_y; snap sound_mode_editor; clk $back_x $back_y
wheel 15; snap sound_end; wheel -15
clk $fw_x $bar_y; snap update
clk $set_x $bar_y; snap setting
wheel 6; snap setting_middle
wheel 20; snap setting_end
STEPS
  # The settings rows' pages, from the end of the list.
  local help_y=594 prod_y=649 about_y=706 check_x=210 check_y=613
  [ "$s" = 900 ] && help_y=525 prod_y=581 about_y=637 check_x=453 check_y=666
  cat <<STEPS
clk $row_x $help_y; snap help_website; clk $back_x $back_y; wheel 20
clk $row_x $prod_y; snap product_info
clk $check_x $check_y; sleep 3; snap product_info_check; clk $back_x $back_y; wheel 20
clk $row_x $about_y; snap about_app; clk $back_x $back_y
STEPS
  # Last: the combine question stays open.
  echo "clk $sound_x $bar_y; clk $switch_x $switch_y; snap combine_question"
}

for lang in en ja; do
  session "desktop_1024x768_$lang" "tk-vrm40,tk-vrm20x" $lang 1024x768 "$(desktop_steps 1024)"
  session "desktop_1600x1000_$lang" "tk-vrm40,tk-vrm20x" $lang 1600x1000 "$(desktop_steps 1600)"
  session "phone_420x850_$lang" "tk-vrm40" $lang 420x850 "$(phone_steps 420)"
  session "phone_900x800_$lang" "tk-vrm40" $lang 900x800 "$(phone_steps 900)"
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
clk 600 852; snap after_setting" 1600x1000
session "resize_desktop_1024_to_900" "tk-vrm40" en 1024x768 "snap before
resize 900 768; snap after
clk 27 115; clk 300 238; snap after_select_device" 1600x1000
# There and back: nothing of the larger scale stays behind (no band under the content, no cut text).
session "resize_desktop_1024_to_1600_and_back" "tk-vrm40" en 1024x768 "resize 1600 1000; snap wide
resize 1024 768; snap back
clk 27 115; snap back_settings" 1600x1000
session "resize_phone_900_to_1600_and_back" "tk-vrm40" en 900x800 "resize 1600 1000; snap wide
resize 900 800; snap back
clk 450 750; snap back_setting" 1600x1000

# ---- Texts that take the room they need: the playback-device dialog of a first connection (the notice not yet
# switched off) at 1280 x 720 and 800 x 600, scrolled to its end; the phone page's title after switching the
# language on the about page; the desktop page narrowed to 420 x 800 and scrolled to its right edge.
readable_text_sessions() {
  # The box of "Do not display from next time" ticked last: it shows its check mark.
  for lang in en ja; do
    local box_y=517
    [ "$lang" = ja ] && box_y=531
    SWEEP_NOTICE=true session "first_connection_1280x720_$lang" "tk-vrm40" $lang 1280x720 "sleep 3; snap dialog
wheel 10 640 330; snap dialog_end
clk 449 $box_y; snap dialog_ticked"
    SWEEP_NOTICE=true session "first_connection_800x600_$lang" "tk-vrm20x" $lang 800x600 "sleep 3; snap dialog
wheel 10 400 280; snap dialog_end
clk 202 462; snap dialog_ticked"
  done
  session "language_switch_phone_1023x700" "tk-vrm40" ja 1023x700 "clk 512 652; wheel 20 512 350
clk 512 527; snap about_ja
clk 512 229; snap about_language
clk 512 341; sleep 2; snap about_en
clk 26 60; snap setting_en"
  session "desktop_narrowed_420x800" "tk-vrm40" en 1024x768 "resize 420 800; snap narrow
hwheel 40 300 110; snap narrow_right
clk 27 115; hwheel 40 300 110; snap narrow_settings_right" 1280x1024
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
clk 210 560; snap narrow_setting" 2000x1000
  # Desktop About pane opened at 1366 x 768, then 1024 and 1920 wide: the pane, the settings title and the
  # header drop-down in the scale of the window.
  session "rescale_desktop_about_1366_to_1024_to_1920" "tk-vrm40,tk-vrm20x" ja 1366x768 "clk 36 153
wheel 20 400 500; clk 400 716; snap about
resize 1024 768; snap about_1024
resize 1920 1080; snap about_1920
resize 1366 768; snap about_back" 1920x1080
  # Desktop opened at 1280 x 720, widened to 2000 and narrowed to 1366 with the settings section showing: the
  # control page's badge and power button whole, the settings header's drop-down reads every device name in full.
  session "rescale_desktop_dropdown_1280_to_2000_to_1366" "tk-vrm40,tk-vrm20x" en 1280x720 "snap start
resize 2000 1125; snap wide
clk 40 148; snap wide_settings
resize 1366 768; snap settings
clk 760 82; snap dropdown_menu" 2000x1200
  # A Duskmire TK-VRM20X and a TK-VRM40 in the phone layout at 1023 x 700: the TK-VRM40 chosen in the header
  # drop-down; no page keeps the edition's face, also after a language switch.
  session "theme_duskmire_to_vrm40_phone" "tk-vrm20x-duskmire,tk-vrm40" en 1023x700 "snap duskmire
clk 511 128; snap dropdown_menu
clk 485 190; sleep 2; snap vrm40
wheel 8; snap vrm40_cards; wheel 20; snap vrm40_cards_end; wheel -28
clk 511 660; snap vrm40_setting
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
  local walk="clk 512 652; wheel 20 512 350; clk 512 527"
  local pages="clk 26 60; sleep 2; snap setting
clk 170 652; sleep 2; snap sound
wheel 15 512 350; snap sound_end; wheel -15 512 350
clk 852 652; sleep 2; snap update"
  session "started_phone_ja" "tk-vrm40" ja 1023x700 "$walk
$pages"
  session "switched_phone_en_to_ja" "tk-vrm40" en 1023x700 "$walk
clk 512 229; clk 512 285; sleep 2
$pages"
  same_shots started_phone_ja switched_phone_en_to_ja setting sound sound_end update
  session "started_phone_en" "tk-vrm40" en 1023x700 "$walk
$pages"
  session "switched_phone_ja_to_en" "tk-vrm40" ja 1023x700 "$walk
clk 512 229; clk 512 341; sleep 2
$pages"
  same_shots started_phone_en switched_phone_ja_to_en setting sound sound_end update
  # The TK-VRM40 chosen in the header drop-down over a Duskmire TK-VRM20X, against a start with the TK-VRM40
  # selected (the devices found in the other order, so the lists of devices are left out).
  local edition_pages="snap sound
wheel 15 512 350; snap sound_end; wheel -15 512 350
clk 852 652; sleep 2; snap update"
  session "started_phone_vrm40" "tk-vrm40,tk-vrm20x-duskmire" en 1023x700 "$edition_pages"
  session "switched_phone_duskmire_to_vrm40" "tk-vrm20x-duskmire,tk-vrm40" en 1023x700 "clk 511 128; clk 485 190; sleep 2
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
  local s=$1 mode=$2
  local power="969 52" cancel="627 490" fw="27 167" set="27 115" menu="570 77" reg="300 182" back="28 60"
  local home="27 62" switch="950 214"
  if [ "$s" = 1600 ]; then
    power="1540 62" cancel="965 625" fw="40 225" set="40 149" menu="885 83" reg="460 206" back="40 80"
    home="40 73" switch="1500 264"
  fi
  shot() {
    if [ "$mode" = resized ]; then
      echo "resize 1600 1000; snap $1_1600; resize 1024 768; snap $1_1024"
    else
      echo "snap $1_$s"
    fi
  }
  cat <<STEPS
sleep 8
clk $power; $(shot power_off_question); clk $cancel
clk $fw; $(shot firmware)
clk $set; clk $menu; $(shot device_menu); xdotool key Escape; sleep 1
clk $reg; $(shot add_device); clk $back
clk $home; sleep 1; clk $switch; $(shot combine_question)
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
  local s=$1 o=$2 edit="67 545" back="20 60" set="207 855" fw="345 855" sound="69 855" switch="352 242"
  if [ "$s" = 600 ]; then edit="67 545" back="20 60" set="300 860" fw="500 860" sound="100 860" switch="538 242"; fi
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
    session "resized_desktop_$lang" "tk-vrm40,tk-vrm20x" $lang 1024x768 "$(desktop_walk 1024 resized)" 1600x1000
    session "started_desktop_1024_$lang" "tk-vrm40,tk-vrm20x" $lang 1024x768 "$(desktop_walk 1024 started)" 1600x1000
    session "started_desktop_1600_$lang" "tk-vrm40,tk-vrm20x" $lang 1600x1000 "$(desktop_walk 1600 started)" 1600x1000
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
      session "resized_phone_${1}_$lang" "tk-vrm40" $lang $size "$(phone_walk $1 $2)" 1600x1000
      session "started_phone_${1}_$lang" "tk-vrm40" $lang $size "$(phone_walk $1 '')" 1600x1000
      same_shots "started_phone_${1}_$lang" "resized_phone_${1}_$lang" sound sound_mode_editor update setting combine_question
    done
  done
}
resized_equals_started_sessions
exit $SWEEP_DIFFERS
