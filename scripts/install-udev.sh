#!/usr/bin/env bash
# Installs the udev rule that gives the logged-in user access to the Corvane devices (hidraw). As root it copies
# packaging/udev/70-corvane.rules into /etc/udev/rules.d (or $CORVANE_UDEV_RULES_DIR) and reloads udev when
# udevadm is there; otherwise it says in one line how to do that with sudo. A rule of that name already in any
# folder udev reads (the package's in /usr/lib, `cmake --install`'s under /usr/local/lib) is left alone, and
# nothing is said. Exits 0 unless the copy fails.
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
# Installed by the package or by `cmake --install` where udev reads rules: that copy is theirs to update. A stale
# copy of our own folder is still replaced below.
if [ ! -e "$DEST_DIR/$NAME" ]; then
  for dir in ${CORVANE_UDEV_READ_DIRS:-/etc/udev/rules.d /run/udev/rules.d /usr/lib/udev/rules.d /usr/local/lib/udev/rules.d /lib/udev/rules.d}; do
    [ -f "$dir/$NAME" ] && exit 0
  done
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
