#!/usr/bin/env bash
# Runs a command in the headless test environment: offscreen Qt, private runtime/config/data folders,
# a D-Bus session with an unlocked gnome-keyring, and a headless PulseAudio with a null sink whose monitor
# is remapped as the default input (so Qt lists a real input device).
#
# This shell stays the parent of everything it starts and waits for the command: however the command ends
# (its exit status, a failure of this script, or INT/TERM/HUP sent to this shell) it ends the command's
# process group, the keyring daemon, the D-Bus daemon and PulseAudio, removes the temporary folder and exits
# with the command's status (128 + the signal's number when interrupted).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)

# What the environment needs (the display, audio and keyring daemons) is installed first.
bash "$ROOT/scripts/deps.sh"

TMP=$(mktemp -d /tmp/corvane-test.XXXXXX)
CMD_PID="" DBUS_PID="" KEYRING_PID="" PULSE_PID=""

# True while the process exists and is not a zombie.
alive() {
  local state
  state=$(ps -o stat= -p "$1" 2>/dev/null) || return 1
  [[ $state != Z* ]]
}

# TERM, then KILL when the process is still there after about two seconds.
end_process() {
  local pid=$1
  [ -n "$pid" ] || return 0
  kill -TERM "$pid" 2>/dev/null || return 0
  for _ in $(seq 40); do alive "$pid" || return 0; sleep 0.05; done
  kill -KILL "$pid" 2>/dev/null || true
}

cleanup() {
  local status=${1:-$?}
  trap - EXIT INT TERM HUP
  set +e
  if [ -n "$CMD_PID" ]; then
    # The command's group: the command when it is still running, and whatever it left behind.
    kill -TERM -- "-$CMD_PID" 2>/dev/null
    for _ in $(seq 40); do alive "$CMD_PID" || break; sleep 0.05; done
    alive "$CMD_PID" && kill -KILL -- "-$CMD_PID" 2>/dev/null
    wait "$CMD_PID" 2>/dev/null
  fi
  end_process "$KEYRING_PID"
  if [ -z "$PULSE_PID" ] && [ -s "$TMP/runtime/pulse/pid" ]; then PULSE_PID=$(cat "$TMP/runtime/pulse/pid"); fi
  end_process "$PULSE_PID"
  if [ -n "$DBUS_PID" ]; then
    # The daemon leads its own process group, which holds the services it activated.
    kill -TERM -- "-$DBUS_PID" 2>/dev/null
    wait "$DBUS_PID" 2>/dev/null
  fi
  rm -rf "$TMP"
  exit "$status"
}
trap 'cleanup' EXIT
trap 'cleanup 130' INT
trap 'cleanup 143' TERM
trap 'cleanup 129' HUP

mkdir -p "$TMP/runtime" "$TMP/config" "$TMP/data" "$TMP/home/Documents" "$TMP/cache"
chmod 700 "$TMP/runtime"
export XDG_RUNTIME_DIR="$TMP/runtime" XDG_CONFIG_HOME="$TMP/config" XDG_DATA_HOME="$TMP/data"
export XDG_CACHE_HOME="$TMP/cache" HOME="$TMP/home" XDG_DOCUMENTS_DIR="$TMP/home/Documents"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:detect_odr_violation=0"
# The sanitizers split their options at spaces and colons: the path is quoted for them.
export LSAN_OPTIONS="suppressions=\"$ROOT/tests/lsan.supp\":print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# Headless PulseAudio (best effort: tests that need audio skip themselves when no input is listed).
if command -v pulseaudio >/dev/null 2>&1; then
  pulseaudio -n --daemonize=yes --exit-idle-time=-1 --disallow-exit=yes --use-pid-file=yes \
    --load="module-native-protocol-unix" \
    --load="module-null-sink sink_name=corvane_null sink_properties=device.description=CorvaneNull" \
    --load="module-remap-source source_name=corvane_mic master=corvane_null.monitor source_properties=device.description=CorvaneMic" \
    --load="module-always-sink" >/dev/null 2>&1 || true
  if [ -s "$TMP/runtime/pulse/pid" ]; then PULSE_PID=$(cat "$TMP/runtime/pulse/pid"); fi
  if command -v pactl >/dev/null 2>&1; then
    pactl set-default-sink corvane_null >/dev/null 2>&1 || true
    pactl set-default-source corvane_mic >/dev/null 2>&1 || true
    # A second input labelled like the TK-VRM40's chat input, for the microphone test's label rule.
    pactl load-module module-remap-source source_name=corvane_chat master=corvane_null.monitor \
      "source_properties='device.description=\"Halvetra TK-VRM40 (Chat)\"'" >/dev/null 2>&1 || true
  fi
fi

# Jobs get process groups of their own, so each can be ended with everything it started.
set -m

# A private D-Bus session bus whose socket lies in the temporary folder.
if command -v dbus-daemon >/dev/null 2>&1; then
  bus="$TMP/runtime/bus"
  dbus-daemon --session --nofork --nopidfile --address="unix:path=$bus" >/dev/null 2>&1 &
  DBUS_PID=$!
  for _ in $(seq 200); do [ -S "$bus" ] && break; alive "$DBUS_PID" || break; sleep 0.01; done
  if [ -S "$bus" ]; then
    export DBUS_SESSION_BUS_ADDRESS="unix:path=$bus"
  else
    echo "test-env.sh: the D-Bus session bus did not start" >&2
  fi
fi

# An unlocked login keyring for the keychain tests.
# Only on the private bus, never on a session bus this shell was handed.
if command -v gnome-keyring-daemon >/dev/null 2>&1 && [ -n "$DBUS_PID" ] && [ -S "$TMP/runtime/bus" ]; then
  # A non-empty password creates and unlocks the login keyring without a prompt.
  eval "$(printf 'corvane-test' | gnome-keyring-daemon --unlock --components=secrets 2>/dev/null)" || true
  eval "$(gnome-keyring-daemon --start --components=secrets 2>/dev/null)" || true
  export GNOME_KEYRING_CONTROL 2>/dev/null || true
  # The daemon detaches itself; the bus knows its process.
  KEYRING_PID=$(dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.GetConnectionUnixProcessID string:org.freedesktop.secrets 2>/dev/null |
    awk '{print $NF}') || KEYRING_PID=""
fi

"$@" &
CMD_PID=$!
status=0
wait "$CMD_PID" || status=$?
cleanup "$status"
