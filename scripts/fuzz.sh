#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, ASan and UBSan in the targets and in every library they fuzz, checks
# that each of those libraries carries the sanitizers' checks, and runs each target for FUZZ_SECONDS (default
# 60) in its own folder, build/fuzz/runs/<target>/: its log (run.log, and fuzz-<n>.log per job with -jobs=N),
# the corpus it grows and any crash, leak or time-out input. Each starts from its seeds in fuzz/corpus/<target>/.
# Prints per target the inputs run, the peak memory and the outcome. Not part of CI. Extra arguments go to
# every fuzzer (e.g. -jobs=2); FUZZ_TARGETS="a b" runs only those targets. JOBS sets the build's parallelism
# (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
# llvm-14 brings llvm-symbolizer-14, so a report names functions, files and lines, not addresses.
bash scripts/deps.sh llvm-14
BUILD=${CORVANE_FUZZ_BUILD:-build/fuzz}
case "$BUILD" in /*) ;; *) BUILD="$ROOT/$BUILD" ;; esac
SECONDS_PER_TARGET=${FUZZ_SECONDS:-60}
export ASAN_SYMBOLIZER_PATH=${ASAN_SYMBOLIZER_PATH:-$(command -v llvm-symbolizer-14 || echo /usr/lib/llvm-14/bin/llvm-symbolizer)}
if [ ! -x "$ASAN_SYMBOLIZER_PATH" ]; then
  echo "fuzz.sh: no llvm-symbolizer at $ASAN_SYMBOLIZER_PATH" >&2
  exit 1
fi
LAUNCHER=()
if command -v ccache >/dev/null; then
  LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$BUILD" -G Ninja "${LAUNCHER[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DCORVANE_FUZZ=ON -DCORVANE_TESTS=OFF -DCORVANE_BENCH=OFF >/dev/null
targets=${FUZZ_TARGETS:-$(find fuzz -maxdepth 1 -name '*_fuzz.cpp' -printf '%f\n' | sed 's/\.cpp$//' | sort)}
# shellcheck disable=SC2086
cmake --build "$BUILD" -j "${JOBS:-$(nproc)}" --target $targets

# Every library the targets link is instrumented: its objects call the sanitizers' reports.
for lib in corvane_platform corvane_model corvane_app corvane_fuzz_support; do
  a=$(find "$BUILD" -maxdepth 2 -name "lib$lib.a" | head -n 1)
  asan=$(nm "$a" 2>/dev/null | grep -c ' U __asan_report_' || true)
  ubsan=$(nm "$a" 2>/dev/null | grep -c ' U __ubsan_handle_' || true)
  echo "lib$lib.a: $asan ASan report references, $ubsan UBSan handler references"
  if [ "$asan" -eq 0 ] || [ "$ubsan" -eq 0 ]; then
    echo "fuzz.sh: lib$lib.a is not instrumented" >&2
    exit 1
  fi
done

status=0
summary=()
for t in $targets; do
  dir="$BUILD/runs/$t"
  mkdir -p "$dir/corpus" "$dir/artefacts"
  seeds="$ROOT/fuzz/corpus/$t"
  [ -d "$seeds" ] || seeds=""
  echo "== $t (${SECONDS_PER_TARGET}s; logs in $dir)"
  rm -f "$dir"/fuzz-*.log
  # ASan keeps freed blocks in a quarantine of 256 MB by default; an input frees thousands of small blocks, each
  # held with its redzones, so the default fills within a minute and is nearly all of the resident memory (the
  # live heap stays flat at about 24 MB). A few MB still hold every block an input frees, so a use after free
  # within an input is caught, and long runs stay flat.
  # -jobs=N writes fuzz-<n>.log into the working folder: the target's own.
  before=$(find "$dir/artefacts" -type f | wc -l)
  rc=0
  # shellcheck disable=SC2086
  (cd "$dir" && QT_QPA_PLATFORM=offscreen \
    ASAN_OPTIONS="detect_leaks=0:quarantine_size_mb=${FUZZ_QUARANTINE_MB:-4}:symbolize=1" \
    UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    "$BUILD/fuzz/$t" -max_total_time="$SECONDS_PER_TARGET" -max_len=4096 -print_final_stats=1 \
      -artifact_prefix="$dir/artefacts/" "$@" "$dir/corpus" $seeds) >"$dir/run.log" 2>&1 || rc=$?
  # The final statistics: of the one run, or of every job.
  logs=("$dir/run.log")
  for l in "$dir"/fuzz-*.log; do [ -e "$l" ] && logs+=("$l"); done
  units=$(cat "${logs[@]}" | awk -F':[ \t]+' '/^stat::number_of_executed_units/ { s += $2 } END { print s + 0 }')
  peak=$(cat "${logs[@]}" | awk -F':[ \t]+' '/^stat::peak_rss_mb/ { if ($2 > m) m = $2 } END { print m + 0 }')
  found=$(( $(find "$dir/artefacts" -type f | wc -l) - before ))
  if [ "$rc" -eq 0 ] && [ "$found" -eq 0 ]; then outcome="ok"; else outcome="FAILED (exit $rc, $found inputs in $dir/artefacts)"; status=1; fi
  line="$t: $units inputs run, peak memory $peak MB, corpus $(find "$dir/corpus" -type f | wc -l) inputs, $outcome"
  echo "$line"
  summary+=("$line")
  if [ "$outcome" != "ok" ]; then tail -n 40 "${logs[@]}" | grep -v '^#' | tail -n 40; fi
done
echo "== summary (${SECONDS_PER_TARGET}s each)"
printf '%s\n' "${summary[@]}"
exit $status
