#!/usr/bin/env bash
# Installs what is missing, makes a release build (the application, what `cmake --install` puts beside it: the
# manual page, the changelog and the icons; and tools/hidsim with its seed program for tools/hidsim/run-hidsim.sh)
# and starts CORVANE Engine.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh

BUILD=${CORVANE_RUN_BUILD:-build/release}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANE_TESTS=OFF >/dev/null
cmake --build "$BUILD" -j "${JOBS:-$(nproc)}"

if [ -f scripts/install-udev.sh ]; then bash scripts/install-udev.sh || true; fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "run.sh: no display found (DISPLAY and WAYLAND_DISPLAY are unset)." >&2
  echo "run.sh: start it under a virtual display instead:  xvfb-run -a scripts/run.sh" >&2
  exit 1
fi
exec "$BUILD/corvane-engine" "$@"
