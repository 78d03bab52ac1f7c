#!/usr/bin/env bash
# Installs the udev rule that gives the logged-in user access to the Corvane devices (hidraw). As root it copies
# packaging/udev/70-corvane.rules into /etc/udev/rules.d (or $CORVANE_UDEV_RULES_DIR) and reloads udev when
# udevadm is there; otherwise it says in one line how to do that with sudo. Exits 0 unless the copy fails.
set -u
ROOT=$(cd "$(dirname "$0")/.." && pwd)
NAME=70-corvane.rules
RULE="$ROOT/packaging/udev/$NAME"
DEST_DIR=${CORVANE_UDEV_RULES_DIR:-/etc/udev/rules.d}

if [ ! -f "$RULE" ]; then
  echo "install-udev.sh: $RULE is missing" >&2
  exit 1
fi
# Already in place: nothing to say.
if cmp -s "$RULE" "$DEST_DIR/$NAME"; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "install-udev.sh: to use the transmitter without root, install its udev rule once: sudo bash $ROOT/scripts/install-udev.sh"
  exit 0
fi

if ! install -D -m 0644 "$RULE" "$DEST_DIR/$NAME"; then
  echo "install-udev.sh: could not write $DEST_DIR/$NAME" >&2
  exit 1
fi
# Reloading fails inside containers without a running udev; the rule then applies from the next boot.
if command -v udevadm >/dev/null 2>&1; then
  udevadm control --reload-rules >/dev/null 2>&1 || true
  udevadm trigger --subsystem-match=hidraw >/dev/null 2>&1 || true
fi
echo "install-udev.sh: installed $DEST_DIR/$NAME"
