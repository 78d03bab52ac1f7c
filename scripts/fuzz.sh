#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan + UBSan) and runs each for FUZZ_SECONDS (default 60).
# Not part of CI. Extra arguments go to every fuzzer (e.g. -jobs=2).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
BUILD=${CORVANE_FUZZ_BUILD:-build/fuzz}
SECONDS_PER_TARGET=${FUZZ_SECONDS:-60}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DCORVANE_FUZZ=ON -DCORVANE_TESTS=OFF -DCORVANE_BENCH=OFF >/dev/null
targets=$(find fuzz -maxdepth 1 -name '*_fuzz.cpp' -printf '%f\n' | sed 's/\.cpp$//')
# shellcheck disable=SC2086
cmake --build "$BUILD" -j "${FUZZ_JOBS:-3}" --target $targets
status=0
for t in $targets; do
  corpus="$BUILD/corpus/$t"
  mkdir -p "$corpus"
  echo "== $t (${SECONDS_PER_TARGET}s)"
  # ASan keeps freed blocks in a quarantine of 256 MB by default; an input frees thousands of small blocks, each
  # held with its redzones, so the default fills within a minute and is nearly all of the resident memory (the
  # live heap stays flat at about 24 MB). A few MB still hold every block an input frees, so a use after free
  # within an input is caught, and long runs stay flat.
  QT_QPA_PLATFORM=offscreen ASAN_OPTIONS="detect_leaks=0:quarantine_size_mb=${FUZZ_QUARANTINE_MB:-4}" \
    "$BUILD/fuzz/$t" -max_total_time="$SECONDS_PER_TARGET" \
    -max_len=4096 -print_final_stats=1 "$@" "$corpus" || status=1
done
exit $status
