#!/usr/bin/env bash
# Builds the benchmarks (release) and runs each one; every program prints its own figures and exits non-zero
# when a figure misses its goal. JOBS sets the build's parallelism (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
BUILD=${CORVANE_BENCH_BUILD:-build/bench}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANE_BENCH=ON -DCORVANE_TESTS=ON >/dev/null
cmake --build "$BUILD" -j "${JOBS:-$(nproc)}" --target corvane_benchmarks
status=0
for b in "$BUILD"/bench/bench_*; do
  [ -f "$b" ] && [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  bash scripts/test-env.sh "$b" || status=1
done
exit $status
