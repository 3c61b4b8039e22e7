#!/usr/bin/env bash
# Her idle cost in a real window: the app on a private Xvfb display, past the first run, idling on
# the home page while she breathes and blinks. After a warm-up, CPU time (utime + stime from
# /proc/PID/stat) over wall time for a while, as a share of one core, and the resident memory at
# the start and end of that span.
# --resident: the window closed instead, she in a tray (a stand-in tray, tests' tray-watcher,
# on a session bus of the run's own), started as the autostart entry starts her: --background.
# --companion: she is on the desktop instead (--desktop-companion), over the bare screen.
# usage: bench/idle_cpu.sh [--resident | --companion] BIN_DIR [SECONDS [WARMUP]]
#        (BIN_DIR holds kelto)
set -euo pipefail
resident=""
companion=""
if [[ "${1:-}" == --companion ]]; then
  companion=1
  shift
fi
if [[ "${1:-}" == --resident ]]; then
  resident=1
  shift
  [[ -n "${KELTO_OWN_BUS:-}" ]] || exec env KELTO_OWN_BUS=1 dbus-run-session -- bash "$0" --resident "$@"
fi
bin=$1
span=${2:-30}
warmup=${3:-10}
here=$(cd "$(dirname "$0")/.." && pwd)
data=$(mktemp -d "${TMPDIR:-/tmp}/kelto-idle-XXXXXX")
xvfb_pid=""
app_pid=""
tray_pid=""
cleanup() {
  [[ -n "$app_pid" ]] && kill "$app_pid" 2>/dev/null || true
  [[ -n "$tray_pid" ]] && kill "$tray_pid" 2>/dev/null || true
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$data"
}
trap cleanup EXIT

# Past the agreement and the tutorial, today, so the window opens on the home page.
"$bin/kelto" --headless --clock virtual --now "$(date +%Y-%m-%dT%H:%M:%S)" --size 1080x2340 \
  --data-dir "$data" --settings "$data/settings.json" --server http://127.0.0.1:9 \
  --host fake --host-log "$data/first.jsonl" \
  --script "$here/tests/e2e/accept_and_skip.script" --snapshot-dir "$data/snap" >/dev/null

# A display number nobody uses.
display=""
for n in $(seq 90 140); do
  if [[ ! -e /tmp/.X11-unix/X$n && ! -e /tmp/.X$n-lock ]]; then
    display=":$n"
    break
  fi
done
[[ -n "$display" ]] || { echo "idle_cpu: no free display" >&2; exit 1; }
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [[ -e /tmp/.X11-unix/X${display#:} ]] && break
  sleep 0.05
done

mode=(); label="idle window"
if [[ -n "$resident" ]]; then
  "$bin/tray-watcher" serve "$data/tray.lines" &
  tray_pid=$!
  mode=(--background); label="resident, window closed"
fi
if [[ -n "$companion" ]]; then
  mode=(--desktop-companion); label="desktop companion"
fi
DISPLAY=$display SDL_AUDIODRIVER=dummy "$bin/kelto" --data-dir "$data" \
  --settings "$data/settings.json" --server http://127.0.0.1:9 --host fake \
  --host-log "$data/idle.jsonl" "${mode[@]}" >"$data/app.log" 2>&1 &
app_pid=$!
sleep "$warmup"
kill -0 "$app_pid" 2>/dev/null || { echo "idle_cpu: the app quit:" >&2; cat "$data/app.log" >&2; exit 1; }
if [[ -n "$resident" ]] && [[ $(grep -cvx ready "$data/tray.lines") -lt 1 ]]; then
  echo "idle_cpu: her icon never came to the tray:" >&2
  cat "$data/app.log" >&2
  exit 1
fi

ticks() { awk '{print $14 + $15}' "/proc/$app_pid/stat"; }
rss() { awk '/VmRSS/ {print $2}' "/proc/$app_pid/status"; }
hz=$(getconf CLK_TCK)
t0=$(ticks)
r0=$(rss)
w0=$(date +%s.%N)
sleep "$span"
t1=$(ticks)
r1=$(rss)
w1=$(date +%s.%N)
awk -v label="$label" -v t="$((t1 - t0))" -v hz="$hz" -v w0="$w0" -v w1="$w1" -v r0="$r0" -v r1="$r1" 'BEGIN {
  printf "%s: %.2f %% of one core over %.1f s; RSS %.1f MB -> %.1f MB\n",
         label, 100 * t / hz / (w1 - w0), w1 - w0, r0 / 1024, r1 / 1024 }'
