# Steps that drive the program's window by what it shows (sourced by the screenshot scripts' sessions, inside
# scripts/test-env.sh under Xvfb). Targets are found by their accessible name in the window's accessibility tree
# (scripts/ui-target.py; "~part" matches a part of a name), never by a fixed point, so a target that moved is
# still hit and one that is gone fails the shot that follows it.
#   ui_bus                 starts the accessibility bus; call it before the program starts (it joins the bus then)
#   clk NAME [N]           a left click on the middle of the (Nth) element named NAME on screen (waited for
#                          up to UI_WAIT s), then CLK_WAIT s
#   taps NAME              seven quick clicks on it, then 3 s
#   ui_check SHOT [TEXT...]  fails naming SHOT when a target clicked since the last check was not found or a
#                          TEXT is not on screen (within UI_WAIT s)
# UI_LABEL names the session in the messages.
UI_TARGET="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/ui-target.py"
UI_MISSING="${XDG_RUNTIME_DIR:?}/ui-missing"
: > "$UI_MISSING"
ui_bus() {
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null
}
# A target not on screen yet is waited for up to UI_WAIT seconds (10): a slow start or page is not a miss.
where() {
  local end=$((SECONDS + ${UI_WAIT:-10}))
  until "$UI_TARGET" point "$@"; do
    [ $SECONDS -lt $end ] || { echo "no \"$1\" on screen to click" >> "$UI_MISSING"; return 1; }
    sleep 0.5
  done
}
fail() { echo "${UI_LABEL:-session}: $*" >&2; exit 1; }
clk() { local p; p=$(where "$@") || return 0; xdotool mousemove $p click 1; sleep "${CLK_WAIT:-1}"; }
taps() { local p; p=$(where "$@") || return 0; xdotool mousemove $p click --repeat 7 --delay 120 1; sleep 3; }
ui_check() {
  local shot=$1 text
  shift
  if [ -s "$UI_MISSING" ]; then fail "shot $shot: $(paste -sd ';' "$UI_MISSING")"; fi
  for text in "$@"; do
    local end=$((SECONDS + ${UI_WAIT:-10}))
    until "$UI_TARGET" has "$text"; do
      [ $SECONDS -lt $end ] || fail "shot $shot: \"$text\" is not on screen"
      sleep 0.5
    done
  done
}
# clk_entry NAME N K: the Kth entry of the menu that opened under the drop-down (the Nth element named NAME),
# whose entries are rows of about the drop-down's height (the menu is not in the accessibility tree).
clk_entry() {
  local r
  r=$("$UI_TARGET" rect "$1" "$2") || { echo "no \"$1\" on screen for its menu" >> "$UI_MISSING"; return 0; }
  set -- $r "$3"
  xdotool mousemove $(($1 + $3 / 2)) $(($2 + $4 + ($5 * 2 - 1) * $4 * 9 / 20)) click 1
  sleep "${CLK_WAIT:-1}"
}
# clk_under NAME N: a click N of its heights under the middle of the element named NAME (for a part of the page
# the accessibility tree does not list on its own, such as a graph under its title).
clk_under() {
  local r
  r=$("$UI_TARGET" rect "$1") || { echo "no \"$1\" on screen to click under" >> "$UI_MISSING"; return 0; }
  set -- $r "$2"
  xdotool mousemove $(($1 + $3 / 2)) $(($2 + $4 / 2 + $5 * $4)) click 1
  sleep "${CLK_WAIT:-1}"
}
