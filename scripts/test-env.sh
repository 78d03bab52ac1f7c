#!/usr/bin/env bash
# Runs a command in the headless test environment: offscreen Qt, private runtime/config/data folders,
# a D-Bus session with an unlocked gnome-keyring, and a headless PulseAudio with a null sink whose monitor
# is remapped as the default input (so Qt lists a real input device).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)

if [ -z "${CORVANE_TEST_ENV_INNER:-}" ]; then
  TMP=$(mktemp -d /tmp/corvane-test.XXXXXX)
  trap 'pulseaudio --kill >/dev/null 2>&1 || true; rm -rf "$TMP"' EXIT
  mkdir -p "$TMP/runtime" "$TMP/config" "$TMP/data" "$TMP/home/Documents" "$TMP/cache"
  chmod 700 "$TMP/runtime"
  export XDG_RUNTIME_DIR="$TMP/runtime" XDG_CONFIG_HOME="$TMP/config" XDG_DATA_HOME="$TMP/data"
  export XDG_CACHE_HOME="$TMP/cache" HOME="$TMP/home" XDG_DOCUMENTS_DIR="$TMP/home/Documents"
  export QT_QPA_PLATFORM=offscreen
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:detect_odr_violation=0"
  export LSAN_OPTIONS="suppressions=$ROOT/tests/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

  # Headless PulseAudio (best effort: tests that need audio skip themselves when no input is listed).
  if command -v pulseaudio >/dev/null 2>&1; then
    pulseaudio -n --daemonize=yes --exit-idle-time=-1 --disallow-exit=yes --use-pid-file=yes \
      --load="module-native-protocol-unix" \
      --load="module-null-sink sink_name=corvane_null sink_properties=device.description=CorvaneNull" \
      --load="module-remap-source source_name=corvane_mic master=corvane_null.monitor source_properties=device.description=CorvaneMic" \
      --load="module-always-sink" >/dev/null 2>&1 || true
    if command -v pactl >/dev/null 2>&1; then
      pactl set-default-sink corvane_null >/dev/null 2>&1 || true
      pactl set-default-source corvane_mic >/dev/null 2>&1 || true
      # A second input labelled like the TK-VRM40's chat input, for the microphone test's label rule.
      pactl load-module module-remap-source source_name=corvane_chat master=corvane_null.monitor \
        "source_properties='device.description=\"Halvetra TK-VRM40 (Chat)\"'" >/dev/null 2>&1 || true
    fi
  fi
  export CORVANE_TEST_ENV_INNER=1
  if command -v dbus-run-session >/dev/null 2>&1; then
    exec dbus-run-session -- bash "$0" "$@" 2> >(grep -v "^dbus-daemon\[" >&2)
  fi
fi

# Inside the D-Bus session: an unlocked login keyring for the keychain tests.
if command -v gnome-keyring-daemon >/dev/null 2>&1 && [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
  # A non-empty password creates and unlocks the login keyring without a prompt.
  eval "$(printf 'corvane-test' | gnome-keyring-daemon --unlock --components=secrets 2>/dev/null)" || true
  eval "$(gnome-keyring-daemon --start --components=secrets 2>/dev/null)" || true
  export GNOME_KEYRING_CONTROL 2>/dev/null || true
fi
"$@"
