#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer (the tests and the
# benchmarks), and runs every test headless. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)

bash scripts/deps.sh

BUILD=${CORVANE_TEST_BUILD:-build/test}
# Warnings are errors in the test build. The benchmarks are built too (so a change that breaks one fails
# here), but only scripts/bench.sh runs them.
# ccache, where it is installed, makes a rebuild of a fresh clone cheap; the build does not need it.
LAUNCHER=()
if command -v ccache >/dev/null; then
  LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$BUILD" -G Ninja "${LAUNCHER[@]}" -DCMAKE_BUILD_TYPE=Debug -DCORVANE_SANITIZE=ON -DCORVANE_TESTS=ON -DCORVANE_WERROR=ON \
  -DCORVANE_BENCH=ON -DCORVANE_SHARED_LAYERS=ON >/dev/null
# JOBS holds for the whole run: the build, ctest's parallelism, and the tests that build (they read JOBS from the
# environment and take turns, so no more than JOBS compilers run at once).
export JOBS=${JOBS:-$(nproc)}
cmake --build "$BUILD" -j "$JOBS"

exec bash scripts/test-env.sh ctest --test-dir "$BUILD" --output-on-failure -j "$JOBS" "$@"
