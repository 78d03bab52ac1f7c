#!/usr/bin/env bash
# notification_flood.sh OUT BUILD [SECONDS] [KIND] [RATE] [QUIET]
# The release binary of BUILD under the X display in DISPLAY, with tools/hidsim (one TK-VRM40) and the heap
# probe preloaded: the control page shown, the playback advice closed, then KIND notifications (link: 0/1,
# sound-mode: 0..11, hostile: malformed and unknown reports) at RATE a second for SECONDS, then QUIET seconds
# of nothing (a link flood then sends one more link 1). Prints the in-use heap, the RSS and the CPU time before the flood, when it ends and at the end
# of the quiet span, and the seconds after the flood until the CPU went idle; writes the probe's samples to
# OUT/heap.txt, the log to OUT/out.log and a screenshot to OUT/end.png.
# Defaults: 10 s of link changes at 1000/s, 60 s quiet. HIDSIM_LIB may name another shim (an older build's);
# WRAPPER a program to run the binary under (heaptrack, say).
set -euo pipefail
OUT=$(realpath -m "$1"); BUILD=$(realpath "$2"); SECS=${3:-10}; KIND=${4:-link}; RATE=${5:-1000}; QUIET=${6:-60}
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
: "${DISPLAY:?an X display (Xvfb) is needed}"
HIDSIM_LIB=${HIDSIM_LIB:-$BUILD/tools/libcorvane_hidsim.so}
PROBE_LIB=${PROBE_LIB:-$BUILD/tools/libcorvane_heap_probe.so}
rm -rf "$OUT"; mkdir -p "$OUT"
cat > "$OUT/inner.sh" <<INNER
#!/usr/bin/env bash
R=$OUT
mkdir -p \$R/home \$R/config/Halvetra \$R/data \$R/cache \$R/runtime; chmod 700 \$R/runtime
printf '[General]\neulaAgreedVersion="1.0.0(1)"\nprivacyPolicyAgreement=false\nlanguage=en\n' > "\$R/config/Halvetra/CORVANE Engine.ini"
export HOME=\$R/home XDG_CONFIG_HOME=\$R/config XDG_DATA_HOME=\$R/data XDG_CACHE_HOME=\$R/cache XDG_RUNTIME_DIR=\$R/runtime
export QT_QPA_PLATFORM=xcb DISPLAY=$DISPLAY CORVANE_HIDSIM=tk-vrm40 CORVANE_HIDSIM_CONTROL=\$R/fifo CORVANE_LOG=\${CORVANE_LOG:-info}
export CORVANE_HEAP_PROBE=\$R/heap.txt CORVANE_HEAP_PROBE_MS=500
export LD_PRELOAD=$HIDSIM_LIB:$PROBE_LIB
exec ${WRAPPER:-} $BUILD/corvane-engine > \$R/out.log 2>&1
INNER
chmod +x "$OUT/inner.sh"
mkfifo "$OUT/fifo"
(bash "$ROOT/scripts/test-env.sh" "$OUT/inner.sh" > "$OUT/env.log" 2>&1 &)
PID=""
for _ in $(seq 150); do
  sleep 0.2
  for p in $(pgrep -f "$BUILD/corvane-engine" || true); do
    [ "$(readlink /proc/$p/exe 2>/dev/null)" = "$BUILD/corvane-engine" ] || continue
    tr '\0' '\n' < /proc/$p/environ 2>/dev/null | grep -q "^CORVANE_HEAP_PROBE=$OUT/" && PID=$p
  done
  [ -n "$PID" ] && break
done
[ -n "$PID" ] || { echo "the application did not start" >&2; exit 1; }
# Holds the FIFO open so the shim never sees its end between two writes.
exec 7<>"$OUT/fifo"
sleep 6; xdotool mousemove 652 613 click 1; sleep 4

cpu() { awk '{print $14 + $15}' /proc/$PID/stat; }          # clock ticks
heap() { tail -1 "$OUT/heap.txt" | awk '{printf "%.2f MB in use, RSS %.1f MB", $2/1048576, $4/1048576}'; }
TICK=$(getconf CLK_TCK)
echo "before:      $(heap), CPU $(cpu) ticks"
C0=$(cpu)
python3 - "$OUT/fifo" "$SECS" "$RATE" "$KIND" <<'PY'
import os, random, sys, time
fifo, seconds, rate, kind = sys.argv[1], float(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
fd = os.open(fifo, os.O_WRONLY)
rnd = random.Random(58)
def line(n):
    if kind == 'link': return 'link %d\n' % (n % 2)
    if kind == 'sound-mode': return 'sound-mode %d\n' % (n % 12)
    # Hostile: short, long, bad-checksum and unknown-code reports.
    size = rnd.choice([1, 3, 7, 64, 65, 200])
    return 'raw ' + ' '.join(str(rnd.randrange(256)) for _ in range(size)) + '\n'
start = time.monotonic(); n = 0
while True:
    now = time.monotonic() - start
    if now >= seconds: break
    lines = []
    while n < int(now * rate):
        lines.append(line(n)); n += 1
    if lines: os.write(fd, ''.join(lines).encode())
    time.sleep(0.005)
print('sent %d in %.1f s' % (n, time.monotonic() - start))
PY
# A link flood ends linked (a report that met a full queue is lost, so the last one comes a second later).
if [ "$KIND" = link ]; then sleep 1; echo 'link 1' >&7; fi
sleep 0.5
C1=$(cpu)
echo "flood ended: $(heap), CPU $(( (C1 - C0) / TICK )) s during the flood"
# Idle: a second in which the process used under 5 % of a core.
IDLE=""; PREV=$C1
for t in $(seq 1 "$QUIET"); do
  sleep 1
  NOW=$(cpu)
  if [ -z "$IDLE" ] && [ $(( (NOW - PREV) * 100 / TICK )) -lt 5 ]; then IDLE=$t; fi
  PREV=$NOW
  [ "$t" = 30 ] && echo "+30 s:       $(heap)"
done
echo "+$QUIET s:       $(heap), CPU $(( (PREV - C1) / TICK )) s after the flood, idle from +${IDLE:-never} s"
import -window root "$OUT/end.png" 2>/dev/null || true
kill -TERM "$PID"
for _ in $(seq 50); do kill -0 "$PID" 2>/dev/null || break; sleep 0.1; done
