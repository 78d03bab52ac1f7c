#!/usr/bin/env bash
# Idle cost of the real application under tools/hidsim: its CPU share and wakeups over a span, read from /proc
# (all threads: CPU time from schedstat, wakeups as voluntary context switches); its resident memory at the
# page it settled on (the control page with a device); with a transmitter, the cost of device-side volume
# changes: VOLUME_CHANGES (100) of them at 20 a second through the simulator's control FIFO, CPU above the
# idle rate per change; then a steady knob of STEADY_S (60) seconds at 20 changes a second, the process's share of
# a core over it (compare with the no-device baseline: CORVANE_HIDSIM= scripts/idle-cost.sh, "whole process").
# The volume number is on screen only where the window shows the volume card: WINDOW=420x850 (the phone layout)
# or WINDOW=1280x1100 (a tall desktop window); the default 1024x768 window has the card below the fold. With
# VOLUME_CHANGES, the same changes then go to bench/roll_floor, a bare Qt program of the same window size that
# reads the same simulated device on readiness and rolls one number for 300 ms, and the ratio is printed.
#   scripts/idle-cost.sh [BUILD_DIR]        default build/release (built when the binary, the shim or the floor
#                                           program is missing)
# Environment: CORVANE_HIDSIM (default tk-vrm40; empty = no device), WINDOW (1024x768), SETTLE_S (10),
# SPAN_S (30), VOLUME_CHANGES (100; 0 = none), STEADY_S (60; 0 = none).
# Runs under Xvfb inside scripts/test-env.sh (private folders, a D-Bus session), past the consent screens.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build/release}
export CORVANE_HIDSIM=${CORVANE_HIDSIM-tk-vrm40}
SETTLE_S=${SETTLE_S:-10}
SPAN_S=${SPAN_S:-30}
VOLUME_CHANGES=${VOLUME_CHANGES:-100}
STEADY_S=${STEADY_S:-60}
WINDOW=${WINDOW:-1024x768}

if [ -z "${CORVANE_IDLE_INNER:-}" ]; then
  bash scripts/deps.sh
  if [ ! -x "$BUILD/corvane-engine" ] || [ ! -f "$BUILD/tools/libcorvane_hidsim.so" ] || [ ! -x "$BUILD/bench/roll_floor" ]; then
    cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANE_TESTS=OFF >/dev/null
    cmake --build "$BUILD" -j "${JOBS:-$(nproc)}" --target corvane-engine corvane_hidsim roll_floor
  fi
  export CORVANE_IDLE_INNER=1
  exec bash scripts/test-env.sh bash "$0" "$@"
fi

unset QT_QPA_PLATFORM
mkdir -p "$XDG_CONFIG_HOME/Halvetra"
version=$(sed -n 's/^project(corvane_engine VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
printf '[General]\neulaAgreedVersion="%s(1)"\nprivacyPolicyAgreement=false\nlanguage=en\nspeakerSettingNotice=false\nwindowWidth=%s\nwindowHeight=%s\n' \
  "$version" "${WINDOW%x*}" "${WINDOW#*x}" > "$XDG_CONFIG_HOME/Halvetra/CORVANE Engine.ini"
log="$XDG_RUNTIME_DIR/corvane.log"
pidfile="$XDG_RUNTIME_DIR/corvane.pid"
export CORVANE_HIDSIM_CONTROL="$XDG_RUNTIME_DIR/hidsim.fifo"
CORVANE_LOG=info xvfb-run -a -s "-screen 0 1600x1200x24" \
  sh -c 'echo $$ > "$0"; exec tools/hidsim/run-hidsim.sh "$1"' "$pidfile" "$BUILD" >"$log" 2>&1 &
runner=$!
trap 'exec 3>&- 2>/dev/null || true; if [ -n "${pid:-}" ]; then kill "$pid" 2>/dev/null || true; fi; wait "$runner" 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -s "$pidfile" ] && break; sleep 0.1; done
pid=$(cat "$pidfile")

# Per thread: "tid cpu-ns voluntary-switches" (threads that end within the span, such as idle pool workers,
# drop out of both sums).
sample() {
  local t run
  for t in /proc/"${1:-$pid}"/task/*; do
    read -r run _ < "$t/schedstat" 2>/dev/null || continue
    echo "${t##*/} $run $(awk '/^voluntary_ctxt_switches/ { print $2 }' "$t/status" 2>/dev/null)"
  done
}

sleep "$SETTLE_S"
kill -0 "$pid" 2>/dev/null || { echo "idle-cost.sh: the application ended early:" >&2; cat "$log" >&2; exit 1; }
sample > "$XDG_RUNTIME_DIR/s0"
sleep "$SPAN_S"
sample > "$XDG_RUNTIME_DIR/s1"
threads=$(wc -l < "$XDG_RUNTIME_DIR/s1")
read -r c v m w < <(awk -v main="$pid" 'NR == FNR { cpu[$1] = $2; vol[$1] = $3; next }
  ($1 in cpu) { c += $2 - cpu[$1]; v += $3 - vol[$1]; if ($1 == main) { m = $2 - cpu[$1]; w = $3 - vol[$1] } }
  END { print c + 0, v + 0, m + 0, w + 0 }' "$XDG_RUNTIME_DIR/s0" "$XDG_RUNTIME_DIR/s1")

devices=${CORVANE_HIDSIM:-none}
awk -v c="$c" -v v="$v" -v m="$m" -v w="$w" -v s="$SPAN_S" \
    -v st="$SETTLE_S" -v d="$devices" -v n="$threads" 'BEGIN {
  printf "idle cost over %d s after a %d-s settle, devices: %s (%d threads)\n", s, st, d, n
  printf "  whole process: %.4f %% of a core (%.1f ms CPU), %.2f wakeups a second (%d)\n", c / (s * 1e7), c / 1e6, v / s, v
  printf "  main thread:   %.4f %% of a core (%.1f ms CPU), %.2f wakeups a second (%d)\n", m / (s * 1e7), m / 1e6, w / s, w
}'
awk '/^VmRSS:/ { r = $2 } /^VmHWM:/ { h = $2 } END {
  printf "  resident memory: %.1f MB (peak %.1f MB)\n", r / 1024, h / 1024 }' /proc/"$pid"/status

# Waits for the next 50-ms mark after $next (nanoseconds), so the changes keep 20 a second whatever the
# loop's own commands cost.
pace() {
  next=$(( next + 50000000 ))
  local rest=$(( next - $(date +%s%N) ))
  if [ "$rest" -gt 0 ]; then sleep "$(printf '0.%09d' "$rest")"; fi
}

# VOLUME_CHANGES device-side volume changes at 20 a second into the control FIFO on descriptor 3, the process
# PID sampled before and after: prints "CPU-ns wakeups span-us" of the whole run.
turn() {
  local p=$1 t0 t1 i
  t0=$(date +%s%N)
  sample "$p" > "$XDG_RUNTIME_DIR/t0"
  next=$t0
  for i in $(seq "$VOLUME_CHANGES"); do
    echo "volume $(( i % 16 + 1 ))" >&3
    pace
  done
  sleep 1  # the last change handled and painted
  sample "$p" > "$XDG_RUNTIME_DIR/t1"
  t1=$(date +%s%N)
  awk -v t="$(( (t1 - t0) / 1000 ))" 'NR == FNR { cpu[$1] = $2; vol[$1] = $3; next }
    ($1 in cpu) { c += $2 - cpu[$1]; v += $3 - vol[$1] } END { print c + 0, v + 0, t }' \
    "$XDG_RUNTIME_DIR/t0" "$XDG_RUNTIME_DIR/t1"
}

# Device-side volume changes: a knob turned at 20 steps a second, the process's CPU above its idle rate.
case ${CORVANE_HIDSIM%%,*} in tk-vrm*|vrm*) transmitter=1 ;; *) transmitter=0 ;; esac
if [ "$transmitter" = 1 ] && [ "$VOLUME_CHANGES" -gt 0 ] && [ -p "$CORVANE_HIDSIM_CONTROL" ]; then
  exec 3>"$CORVANE_HIDSIM_CONTROL"
  read -r c2 v2 t2 < <(turn "$pid")
  exec 3>&-
  awk -v c="$c2" -v v="$v2" -v n="$VOLUME_CHANGES" -v t="$t2" -v ic="$c" -v iv="$v" -v s="$SPAN_S" 'BEGIN {
    idle = ic / s * (t / 1e6)                 # CPU at the idle rate over the same time, ns
    printf "  %d device volume changes at 20 a second: %.2f ms CPU each above the idle rate (%.1f ms in all over %.1f s, %.1f wakeups a change, %.1f above the idle rate)\n",
      n, (c - idle) / n / 1e6, c / 1e6, t / 1e6, v / n, (v - iv / s * (t / 1e6)) / n
  }'

  # The floor: bench/roll_floor, a window of the same size with one rolling number, on its own X server and
  # simulated TK-VRM40, the same changes at the same pace; its idle rate over 5 s first.
  floor_fifo="$XDG_RUNTIME_DIR/floor.fifo"
  floor_pidfile="$XDG_RUNTIME_DIR/floor.pid"
  CORVANE_HIDSIM=tk-vrm40 CORVANE_HIDSIM_CONTROL="$floor_fifo" xvfb-run -a -s "-screen 0 1600x1200x24" \
    sh -c 'echo $$ > "$0"; exec tools/hidsim/run-hidsim.sh "$1" "$1/bench/roll_floor" roll "$2"' \
    "$floor_pidfile" "$BUILD" "$WINDOW" > "$XDG_RUNTIME_DIR/floor.log" 2>&1 &
  floor_runner=$!
  for _ in $(seq 50); do [ -s "$floor_pidfile" ] && [ -p "$floor_fifo" ] && break; sleep 0.1; done
  floor_pid=$(cat "$floor_pidfile")
  sleep 3
  sample "$floor_pid" > "$XDG_RUNTIME_DIR/f0"
  sleep 5
  sample "$floor_pid" > "$XDG_RUNTIME_DIR/f1"
  read -r fc fv < <(awk 'NR == FNR { cpu[$1] = $2; vol[$1] = $3; next }
    ($1 in cpu) { c += $2 - cpu[$1]; v += $3 - vol[$1] } END { print c + 0, v + 0 }' \
    "$XDG_RUNTIME_DIR/f0" "$XDG_RUNTIME_DIR/f1")
  exec 3>"$floor_fifo"
  read -r fc2 fv2 ft2 < <(turn "$floor_pid")
  exec 3>&-
  kill "$floor_pid" 2>/dev/null || true
  wait "$floor_runner" 2>/dev/null || true
  awk -v c="$c2" -v v="$v2" -v t="$t2" -v ic="$c" -v iv="$v" -v s="$SPAN_S" \
      -v fc="$fc2" -v fv="$fv2" -v ft="$ft2" -v fic="$fc" -v fiv="$fv" -v n="$VOLUME_CHANGES" -v win="$WINDOW" 'BEGIN {
    a = (c - ic / s * (t / 1e6)) / n / 1e6;  aw = (v - iv / s * (t / 1e6)) / n
    f = (fc - fic / 5 * (ft / 1e6)) / n / 1e6; fw = (fv - fiv / 5 * (ft / 1e6)) / n
    printf "  the same changes to a bare Qt program rolling one number (%s): %.2f ms CPU, %.1f wakeups a change above its idle rate\n", win, f, fw
    printf "  against it: CPU %.2fx, wakeups %.2fx\n", (f > 0 ? a / f : -1), (fw > 0 ? aw / fw : -1)
  }'
fi
# A steady knob: 20 changes a second for STEADY_S seconds, the process's share of a core over that time.
if [ "$transmitter" = 1 ] && [ "$STEADY_S" -gt 0 ] && [ -p "$CORVANE_HIDSIM_CONTROL" ]; then
  exec 3>"$CORVANE_HIDSIM_CONTROL"
  sample > "$XDG_RUNTIME_DIR/s4"
  t0=$(date +%s%N)
  end=$(( t0 + STEADY_S * 1000000000 ))
  n=0
  next=$t0
  while [ "$(date +%s%N)" -lt "$end" ]; do
    n=$(( n + 1 ))
    echo "volume $(( n % 16 + 1 ))" >&3
    pace
  done
  t1=$(date +%s%N)
  sample > "$XDG_RUNTIME_DIR/s5"
  exec 3>&-
  read -r c3 < <(awk 'NR == FNR { cpu[$1] = $2; next } ($1 in cpu) { c += $2 - cpu[$1] } END { print c + 0 }' \
    "$XDG_RUNTIME_DIR/s4" "$XDG_RUNTIME_DIR/s5")
  awk -v c="$c3" -v n="$n" -v t="$(( (t1 - t0) / 1000 ))" -v ic="$c" -v s="$SPAN_S" 'BEGIN {
    printf "  steady knob, %d changes over %.1f s (%.1f a second): %.3f %% of a core (idle with the device: %.4f %%), %.2f ms CPU a change above idle\n",
      n, t / 1e6, n / (t / 1e6), c / (t * 10), ic / (s * 1e7), (c - ic / s * (t / 1e6)) / n / 1e6
  }'
fi
echo "  input paths chosen:"
grep -o 'input of [^ ]*: [a-z ]*' "$log" | sort | uniq -c | sed 's/^/   /' || echo "    (none logged)"
