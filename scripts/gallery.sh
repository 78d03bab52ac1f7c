#!/usr/bin/env bash
# Renders the gallery of the common controls, dialogs and the mascot in every colour theme into
# docs/screenshots/gallery-<theme>.png and writes docs/screenshots/gallery.md around them.
# JOBS sets the build's parallelism (default: every core).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
bash "$ROOT/scripts/deps.sh"
BUILD=${BUILD:-$ROOT/build-gallery}
OUT=$ROOT/docs/screenshots

if [ -f "$BUILD/CMakeCache.txt" ]; then
  cmake -S "$ROOT" -B "$BUILD" >/dev/null
else
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
ninja -C "$BUILD" -j"${JOBS:-$(nproc)}" test_view_common_gallery test_view_guidance_guidance_gallery \
  test_view_diagnostic_diagnostic_screen test_view_phone_phone_control_gallery test_view_phone_edit_sound_mode \
  test_view_phone_eq_dialog
mkdir -p "$OUT"
# Every picture this script owns is taken afresh: one no test makes any more must not stay behind (or be
# listed in gallery.md) as if it were current.
rm -f "$OUT"/gallery-*.png "$OUT"/guidance-*.png "$OUT"/diagnostic-en.png "$OUT"/diagnostic-ja.png \
  "$OUT"/phone-control-*.png "$OUT"/edit-sound-mode-*.png "$OUT"/eq-dialog-*.png
CORVANE_GALLERY_DIR="$OUT" bash "$ROOT/scripts/test-env.sh" "$BUILD/tests/test_view_common_gallery" --gtest_brief=1
# The desktop guidance pages (adding a device, pairing a second neck speaker) in both languages.
CORVANE_GALLERY_DIR="$OUT" bash "$ROOT/scripts/test-env.sh" "$BUILD/tests/test_view_guidance_guidance_gallery" --gtest_brief=1
# The diagnostic page with both service panels open, in both languages (diagnostic-en.png, diagnostic-ja.png).
CORVANE_GALLERY_DIR="$OUT" bash "$ROOT/scripts/test-env.sh" "$BUILD/tests/test_view_diagnostic_diagnostic_screen" \
  --gtest_brief=1 --gtest_filter='*RendersWithBothPanelsOpen*'
# Phone control page: a TK-VRM40 in both equaliser arrangements, both languages, 414 wide
# (phone-control-combined-en.png ... phone-control-separate-ja.png).
CORVANE_GALLERY_DIR="$OUT" bash "$ROOT/scripts/test-env.sh" "$BUILD/tests/test_view_phone_phone_control_gallery" --gtest_brief=1
# The phone sound-mode editor (edit-sound-mode-<language>.png) and the enlarged, turned equaliser, combined,
# separate and with its turned combine question (eq-dialog-*.png), in both languages.
CORVANE_GALLERY_DIR="$OUT" bash "$ROOT/scripts/test-env.sh" "$BUILD/tests/test_view_phone_edit_sound_mode" \
  --gtest_brief=1 --gtest_filter='*RendersForTheGallery*'
CORVANE_GALLERY_DIR="$OUT" bash "$ROOT/scripts/test-env.sh" "$BUILD/tests/test_view_phone_eq_dialog" \
  --gtest_brief=1 --gtest_filter='*RendersForTheGallery*'

{
  echo "# Gallery of the common controls"
  echo
  echo "Sliders (continuous, centre track, disabled, equaliser), switches and switch rows (one blinking),"
  echo "the info and lamp icons, the chevron, the volume and battery images, the simple dialog, the custom"
  echo "registration dialog, the mascot (still image and animation) and a message bar with its button, in"
  echo "every colour theme. Made by scripts/gallery.sh."
  echo
  for theme in normal lm_0 lm_1 lm_2 lm_3 dk; do
    echo "## AppTheme.$theme"
    echo
    echo "![AppTheme.$theme](gallery-$theme.png)"
    echo
  done
  echo "# Guidance pages"
  echo
  for f in "$OUT"/guidance-*.png; do
    n=$(basename "$f" .png)
    echo "![$n]($n.png)"
    echo
  done
  echo "# Diagnostic page"
  echo
  echo "Both service panels open (lamp colour picker, firmware switches), English and Japanese."
  echo
  for lang in en ja; do
    echo "![diagnostic-$lang](diagnostic-$lang.png)"
    echo
  done
  echo "# Phone control page"
  echo
  echo "A TK-VRM40 at 414 x 896, the equaliser combined and separate, English and Japanese."
  echo
  for f in combined-en separate-en combined-ja separate-ja; do
    echo "![phone-control-$f](phone-control-$f.png)"
    echo
  done
  echo "# Phone sound-mode editor and enlarged equaliser"
  echo
  echo "The editor over a 414x896 window; the equaliser turned a quarter turn, combined, separate and with the"
  echo "turned combine question; English and Japanese."
  echo
  for n in edit-sound-mode eq-dialog eq-dialog-separate eq-dialog-question; do
    for lang in en ja; do
      echo "![$n-$lang]($n-$lang.png)"
      echo
    done
  done
} > "$OUT/gallery.md"
echo "gallery written to $OUT"
