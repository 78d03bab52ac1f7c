#!/usr/bin/env bash
# Starts a program (default: the build's corvane-engine) with the simulated devices in place of hidapi.
#   tools/hidsim/run-hidsim.sh BUILD_DIR [PROGRAM [ARGS...]]
# CORVANE_HIDSIM and CORVANE_HIDSIM_CONTROL are passed through (see docs/hidsim.md). When the program is
# or the library is built with AddressSanitizer, its runtime is put first in LD_PRELOAD, as ASan requires.
set -euo pipefail
if [ $# -lt 1 ]; then
  echo "usage: $0 BUILD_DIR [PROGRAM [ARGS...]]" >&2
  exit 2
fi
BUILD=$1
shift
SHIM="$BUILD/tools/libcorvane_hidsim.so"
if [ ! -f "$SHIM" ]; then
  echo "run-hidsim.sh: $SHIM not found; build it with: cmake --build $BUILD --target corvane_hidsim (scripts/run.sh does)" >&2
  exit 1
fi
if [ $# -eq 0 ]; then set -- "$BUILD/corvane-engine"; fi
PROGRAM=$(command -v "$1" || true)
if [ -z "$PROGRAM" ]; then
  echo "run-hidsim.sh: $1 not found" >&2
  exit 1
fi
shift
# An edition no version reply names (Duskmire) is one the application's stored device list knows as such (the
# device replies as its model's own): the seed marks every such entry of the list before the program starts.
needs_seed=0
IFS=',' read -ra entries <<< "${CORVANE_HIDSIM:-}"
for entry in "${entries[@]}"; do
  entry=$(echo "${entry%%:*}" | tr -d '[:space:]' | tr '[:upper:]' '[:lower:]')
  entry=${entry#tk-}
  # "<model>-<edition>"; neck-usb is no transmitter.
  if [[ $entry == *-* && $entry != neck-usb ]]; then needs_seed=1; fi
done
if [ $needs_seed = 1 ]; then
  SEED="$BUILD/tools/corvane_hidsim_seed"
  if [ ! -x "$SEED" ]; then
    echo "run-hidsim.sh: $SEED not found; build it with: cmake --build $BUILD --target corvane_hidsim_seed (scripts/run.sh does)" >&2
    exit 1
  fi
  ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0} "$SEED" "$CORVANE_HIDSIM"
fi
PRELOAD=$(cd "$(dirname "$SHIM")" && pwd)/$(basename "$SHIM")
ASAN=$(ldd "$PROGRAM" "$SHIM" 2>/dev/null | awk '/libasan\.so/ && !seen { print $3; seen = 1 }')
if [ -n "$ASAN" ]; then PRELOAD="$ASAN:$PRELOAD"; fi
export LD_PRELOAD="$PRELOAD${LD_PRELOAD:+:$LD_PRELOAD}"
exec "$PROGRAM" "$@"
