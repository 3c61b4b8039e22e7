# The real-window harness, sourced by each test of this folder:
#   source lib.sh KELTO OUT_DIR
# An Xvfb of the test's own, the real kelto in window mode on a pinned (virtual) clock with the
# fake host and a data folder of its own that has passed the first run, input through xdotool,
# and what the window shows read back from the app's node tree (KELTO_TREE_DUMP + SIGUSR1) and
# from screenshots. Everything started here is ended when the test exits.
# A test that sets own_bus=1 before sourcing this runs on a session bus of its own, with the
# desktop's notification service: see "Notifications" at the end.
set -euo pipefail
# The test runs again under dbus-run-session, which ends the bus with it. The bus starts no
# service by itself (no service folders), so the only notification service is the test's own.
if [[ -n "${own_bus:-}" && -z "${KELTO_TEST_BUS:-}" ]]; then
  KELTO_TEST_BUS=$(mktemp "${TMPDIR:-/tmp}/kelto-bus-XXXXXX")
  cat >"$KELTO_TEST_BUS" <<'CONF'
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
  export KELTO_TEST_BUS
  status=0
  dbus-run-session --config-file="$KELTO_TEST_BUS" -- bash "$0" "$@" || status=$?
  rm -f "$KELTO_TEST_BUS"
  exit "$status"
fi
kelto=$1
out=$2
bin=$(dirname "$kelto")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
e2e="$here/../e2e"
test_name=$(basename "$0" .sh)
work=$(mktemp -d "${TMPDIR:-/tmp}/kelto-window-XXXXXX")
data="$work/data"
dump_file="$work/tree.json"
mkdir -p "$out" "$data"
xvfb_pid=""
app_pid=""
play_pid=""
dunst_pid=""
wid=""
# The app's wall clock at start; a test may set another before `launch`.
now=2025-03-05T09:00:00

# stop PID: asks it to end, and kills it if it has not within ten seconds.
stop() {
  kill "$1" 2>/dev/null || return 0
  for _ in $(seq 100); do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}
finish() {
  [[ -n "$app_pid" ]] && stop "$app_pid"
  [[ -n "$play_pid" ]] && stop "$play_pid"
  [[ -n "$dunst_pid" ]] && stop "$dunst_pid"
  [[ -n "$xvfb_pid" ]] && stop "$xvfb_pid"
  rm -rf "$work"
  return 0
}
trap finish EXIT
trap 'exit 1' INT TERM
# orphan_safe CMD...: for a `&` job only; CMD goes when the test goes, however the test ends.
orphan_safe() { exec setpriv --pdeathsig TERM -- "$@"; }

fail() {
  echo "$test_name: $*" >&2
  [[ -n "$wid" ]] && shot failed >/dev/null 2>&1 && echo "$test_name: screen in $out/failed.png" >&2
  exit 1
}

# start_x [WxH]: an X server on a free display (Xvfb picks it); DISPLAY points at it.
start_x() {
  command -v Xvfb >/dev/null && command -v xdotool >/dev/null || fail "Xvfb and xdotool are needed"
  orphan_safe Xvfb -displayfd 3 -screen 0 "${1:-1280x1024}x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  # Xvfb writes its display number and a newline once it takes clients.
  for _ in $(seq 200); do
    if [[ $(wc -l <"$work/display") -ge 1 ]]; then
      export DISPLAY=":$(tr -d '\n' <"$work/display")"
      return 0
    fi
    kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    sleep 0.05
  done
  fail "Xvfb did not report its display"
}

# seed: the data folder after a first run (agreement accepted, tutorial skipped), headless.
seed() {
  "$kelto" --headless --clock virtual --now "$now" --size 1080x2340 \
    --data-dir "$data" --settings "$data/settings.json" --server http://127.0.0.1:9 \
    --host fake --host-log "$work/seed.jsonl" --script "$e2e/accept_and_skip.script" \
    --snapshot-dir "$work" >"$work/seed.log" 2>&1 || fail "seeding failed: $(cat "$work/seed.log")"
}

# store JSON: replaces the schedule store with these items (plain JSON, encrypted here).
store() {
  mkdir -p "$data/t"
  "$bin/kelto-data" encrypt --settings "$data/settings.json" <<<"$1" >"$data/t/ud.data" \
    || fail "could not write the store"
}

# start_app [kelto args...]: kelto in window mode, not waited for. Its sound goes to SDL's
# dummy driver unless the test sets audio_driver.
audio_driver=dummy
start_app() {
  KELTO_TREE_DUMP="$dump_file" SDL_AUDIODRIVER="$audio_driver" \
    orphan_safe "$kelto" --clock virtual --now "$now" --data-dir "$data" --settings "$data/settings.json" \
    --server http://127.0.0.1:9 --host fake --host-log "$work/host.jsonl" "$@" \
    >"$work/kelto.out" 2>"$work/kelto.err" &
  app_pid=$!
}
# wait_window: waits for the app's window to show; sets wid.
wait_window() {
  wid=$(timeout 20 xdotool search --sync --onlyvisible --pid "$app_pid" --name '青岚' | head -n 1) \
    || fail "no window of kelto appeared: $(cat "$work/kelto.err")"
  [[ -n "$wid" ]] || fail "no window of kelto appeared"
}
# launch [kelto args...]: kelto in a window; waits for its window and its first tree dump.
launch() {
  start_app "$@"
  wait_window
  dump >/dev/null
}

# dump: asks the running app for its tree and prints the file's path once it is written.
dump() {
  rm -f "$dump_file"
  kill -USR1 "$app_pid" 2>/dev/null || fail "kelto is gone: $(tail -n 5 "$work/kelto.err")"
  for _ in $(seq 200); do
    [[ -f "$dump_file" ]] && { echo "$dump_file"; return 0; }
    sleep 0.025
  done
  fail "kelto wrote no tree dump"
}

# q [jq args...] FILTER: the filter on a fresh dump (raw output). The helpers below are there:
#   named("A/B"): visible nodes named B under a node named A (the scripts' @A/B);
#   texts: the non-empty visible texts, in tree order; shows("T"): one of them contains T;
#   with_text("T"): the visible text nodes whose text is T.
q() {
  local file
  file=$(dump) || exit 1
  jq -r "${@:1:$#-1}" "$jq_defs ${*: -1}" "$file"
}
jq_defs='
def pattern($p): "(^|/)" + ($p | split("/") | map(gsub("(?<c>[.+*?()\\[\\]{}|^$])"; "\\\(.c)")) | join("/(.+/)?")) + "$";
def named($p): .nodes[] | select(.visible and (.path | test(pattern($p))));
def texts: [.nodes[] | select(.visible and .text != null and .text != "") | .text];
def shows($t): any(texts[]; contains($t));
def with_text($t): .nodes[] | select(.visible and .text == $t);
'

# wait_until JQ_FILTER [SECONDS]: dumps until the filter gives true (default 10 s).
wait_until() {
  local tries=$(( ${2:-10} * 10 ))
  for _ in $(seq "$tries"); do
    [[ $(q "$1") == true ]] && return 0
    sleep 0.1
  done
  return 1
}

# rect PATH: "x y width height" of the one visible node the path names, in canvas units.
rect() {
  local r
  r=$(q --arg p "$1" '[named($p)] | if length == 1 then .[0].rect | map(tostring) | join(" ") else "none or several: " + (map(.path) | join(", ")) end') || exit 1
  [[ "$r" != none* ]] || fail "@$1: $r"
  echo "$r"
}

# to_window CX CY: a canvas point as "x y" in window coordinates (the app's own mapping).
to_window() {
  q --argjson x "$1" --argjson y "$2" '.toWindow | "\((.x + $x * .scale) | floor) \((.y + $y * .scale) | floor)"'
}

# at PATH: the window point at the middle of the node.
at() {
  local r x y w h
  r=$(rect "$1") || exit 1
  read -r x y w h <<<"$r"
  to_window "$(jq -n "$x + $w / 2")" "$(jq -n "$y + $h / 2")"
}

# xdo ARGS...: xdotool, failing the test when it fails.
xdo() { xdotool "$@" || fail "xdotool $* failed"; }
# point X Y: the pointer to that window point.
point() { xdo mousemove --window "$wid" "$1" "$2"; }
# click PATH [BUTTON]: the pointer to the node's middle, and a click there.
click() {
  local p
  p=$(at "$1") || exit 1
  # shellcheck disable=SC2086
  point $p
  xdo click "${2:-1}"
}
# wheel X Y down|up [NOTCHES]: wheel notches with the pointer at that window point.
wheel() {
  point "$1" "$2"
  local button=5
  [[ "$3" == up ]] && button=4
  xdo click --repeat "${4:-1}" --delay 30 "$button"
}
# key KEYS...: keys to the app's window (focused first; there is no window manager).
key() {
  xdo windowfocus --sync "$wid"
  xdo key "$@"
}
# resize W H: the window's new logical size.
resize() { xdo windowsize --sync "$wid" "$1" "$2"; }

# start_tray: a stand-in for the desktop's tray on the session bus (a test that wants one runs
# itself under a bus of its own first: dbus-run-session). tray_service then waits for kelto's
# icon to register with it and prints the icon's bus name, for `$bin/tray-watcher menu|click`;
# stop_tray ends it.
tray_lines="$work/tray.lines"
tray_pid=""
start_tray() {
  : >"$tray_lines"
  orphan_safe "$bin/tray-watcher" serve "$tray_lines" 2>"$work/watcher.err" &
  tray_pid=$!
  for _ in $(seq 100); do
    grep -qx ready "$tray_lines" 2>/dev/null && return 0
    sleep 0.05
  done
  fail "the stand-in tray did not start: $(cat "$work/watcher.err")"
}
stop_tray() {
  stop "$tray_pid"
  tray_pid=""
}
tray_service() {
  local service
  for _ in $(seq 200); do
    service=$(grep -vx ready "$tray_lines" | tail -n 1 || true)
    [[ -n "$service" ]] && { echo "$service"; return 0; }
    sleep 0.05
  done
  fail "her icon never came to the tray: $(cat "$work/kelto.err")"
}

# pixel X Y: the colour shown at that window point, as #RRGGBB.
pixel() { "$bin/kelto-xshot" --pixel "$wid" "$1" "$2" || fail "no pixel at $1 $2"; }
# shot NAME: the screen as OUT/NAME.png, for geometry checks and for looking at.
shot() { "$bin/kelto-xshot" "$out/$1.png" || fail "no screenshot"; echo "$out/$1.png"; }

# --- Notifications (own_bus=1): Debian's dunst as the notification service on the test's Xvfb,
# read with dunstctl; the action a user picks in its context menu is chosen by the script dunst
# runs as its menu program. `play NAME NOW` runs the real kelto headless on the virtual clock
# with the desktop host, so its reminders go to dunst; its script ($work/NAME.script, written by
# the test) meets the test at `wait-file` lines, and `meet FILE` is the test's side of one.

# start_dunst: dunst on $DISPLAY (lib.sh starts it); notices stay until closed, its menu picks
# what $work/pick says.
start_dunst() {
  cat >"$work/dunstrc" <<CONF
[global]
    dmenu = $work/menu.sh
    history_length = 100
[urgency_low]
    timeout = 0
[urgency_normal]
    timeout = 0
[urgency_critical]
    timeout = 0
CONF
  # dunst hands the menu program one line an action ("#完成 (交周报) [1,done]").
  cat >"$work/menu.sh" <<'MENU'
#!/bin/sh
grep -F -m 1 "#$(cat "$(dirname "$0")/pick")"
MENU
  chmod +x "$work/menu.sh"
  orphan_safe dunst -conf "$work/dunstrc" >"$work/dunst.log" 2>&1 &
  dunst_pid=$!
  for _ in $(seq 200); do
    dunstctl count displayed >/dev/null 2>&1 && return 0
    kill -0 "$dunst_pid" 2>/dev/null || break
    sleep 0.05
  done
  fail "dunst did not start: $(cat "$work/dunst.log")"
}

# play NAME NOW [kelto args...]: $work/NAME.script in the background; `finished` waits for it.
play() {
  orphan_safe "$kelto" --headless --clock virtual --now "$2" --size 1080x2340 \
    --data-dir "$data" --settings "$data/settings.json" --server http://127.0.0.1:9 \
    --host desktop --script "$work/$1.script" --snapshot-dir "$work" "${@:3}" \
    >"$work/$1.out" 2>"$work/$1.err" &
  play_pid=$!
}
finished() {
  wait "$play_pid" || fail "the script failed: $(tail -n 5 "$work/$1.err")"
  play_pid=""
}

# reached FILE: waits until the script has written FILE (a snapshot), at most 240 s: ten
# minutes of the app's time take a while when every frame draws her.
reached() {
  for _ in $(seq 4800); do
    [[ -f "$work/$1" ]] && return 0
    kill -0 "$play_pid" 2>/dev/null || fail "kelto ended before $1: $(tail -n 5 "$work/"*.err)"
    sleep 0.05
  done
  fail "the script did not reach $1"
}
# meet FILE: lets the script go on past its `wait-file ... FILE` line.
meet() { : >"$work/$1"; }
# one_notice MARK FILE NAME: once the script wrote MARK, dunst shows one notice; then the script
# goes on past FILE and run NAME ends.
one_notice() {
  reached "$1"
  wait_displayed 1
  meet "$2"
  finished "$3"
}
# add_item TITLE yyyy-MM-ddTHH:mm ADVANCE: a schedule item with that reminder, as kelto-data adds it.
add_item() {
  "$bin/kelto-data" add --data-dir "$data" --settings "$data/settings.json" "$1" --at "$2" \
    --advance "$3" >/dev/null || fail "could not add $1"
}
# set_pref KEY INT: a whole-number preference, set before the app starts.
set_pref() {
  jq --arg k "$1" --argjson v "$2" '.[$k] = {"int": $v}' "$data/prefs.json" >"$work/prefs.json" \
    && mv "$work/prefs.json" "$data/prefs.json"
}

displayed() { dunstctl count displayed; }
# wait_displayed N: until dunst shows N notices (at most 10 s).
wait_displayed() {
  for _ in $(seq 200); do
    [[ $(displayed) == "$1" ]] && return 0
    sleep 0.05
  done
  fail "dunst shows $(displayed) notices, not $1: $(history_lines)"
}
# pick LABEL: takes the action of that label on the newest notice, as a user does in its menu.
pick() {
  printf '%s' "$1" >"$work/pick"
  dunstctl context
}
# click: the notice itself (its default action), as a left click on it does.
click_notice() { dunstctl action 0; }
# history_lines: every notice dunst closed, one a line: "summary|body|icon" (the body's lines
# joined by " / "), newest first.
history_lines() {
  dunstctl history \
    | jq -r '.data[0][] | [.summary.data, (.body.data | gsub("\n"; " / ")), .icon_path.data] | join("|")'
}
# shown_lines: closes what dunst shows and prints all it ever had, as history_lines does.
shown_lines() {
  dunstctl close-all
  history_lines
}

# Every test: its own X server (of the size in $screen, if the test set one before sourcing
# this) and a data folder past the first run.
start_x "${screen:-}"
seed
if [[ -n "${own_bus:-}" ]]; then start_dunst; fi
