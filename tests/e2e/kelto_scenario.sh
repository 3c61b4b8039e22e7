#!/usr/bin/env bash
# One end-to-end scenario of the app: kelto headless on a virtual clock with the fake host and a
# data folder of its own, through one or more scripts of this folder; then checks what landed in
# the host's call log and the preferences.
# usage: kelto_scenario.sh KELTO OUT_DIR SCENARIO
set -euo pipefail
kelto=$1
out=$2
scenario=$3
here=$(cd "$(dirname "$0")" && pwd)
data=$(mktemp -d "${TMPDIR:-/tmp}/kelto-e2e-XXXXXX")
trap 'rm -rf "$data"' EXIT
mkdir -p "$out"

fail() {
  echo "scenario $scenario: $*" >&2
  exit 1
}

# run NAME NOW [app args...]: plays NAME.script; its host calls go to $data/NAME.jsonl.
run() {
  local name=$1 now=$2
  shift 2
  "$kelto" --headless --clock virtual --now "$now" --size 1080x2340 \
    --data-dir "$data" --settings "$data/settings.json" --server http://127.0.0.1:9 \
    --host fake --host-log "$data/$name.jsonl" \
    --script "$here/$name.script" --snapshot-dir "$out" "$@" || fail "$name.script failed"
}

# calls NAME METHOD: the host calls of that method in run NAME, one JSON object a line.
calls() { jq -c --arg m "$2" 'select(.method == $m)' "$data/$1.jsonl"; }
count() { calls "$1" "$2" | wc -l; }
# A preference as stored ({"IsFirst": {"int": 1}}); empty when absent.
pref() { [[ -f "$data/prefs.json" ]] && jq -r --arg k "$1" '.[$k] | (.int // .string // .float // empty)' "$data/prefs.json" || true; }

# with_server CONFIG: a dev server on a free loopback port with that config (from ./config),
# sharing the app's settings; sets $server. It stops when the scenario ends.
server=""
server_pid=""
with_server() {
  local bindir
  bindir=$(dirname "$kelto")
  "$bindir/kelto-devserver" --port 0 --config "$here/config/$1" --settings "$data/settings.json" \
    --db "$data/devserver.db" >"$data/server.out" 2>"$data/server.log" &
  server_pid=$!
  trap 'kill $server_pid 2>/dev/null || true; rm -rf "$data"' EXIT
  for _ in $(seq 200); do
    local line
    line=$(head -n 1 "$data/server.out" 2>/dev/null || true)
    if [[ "$line" == "listening on "* ]]; then
      server=${line#listening on }
      return 0
    fi
    kill -0 "$server_pid" 2>/dev/null || fail "kelto-devserver did not start: $(cat "$data/server.log")"
    sleep 0.05
  done
  fail "kelto-devserver did not report its port"
}
# run_served NAME NOW [app args...]: like run, against the dev server.
run_served() {
  local name=$1 now=$2
  shift 2
  "$kelto" --headless --clock virtual --now "$now" --size 1080x2340 \
    --data-dir "$data" --settings "$data/settings.json" --server "$server" \
    --host fake --host-log "$data/$name.jsonl" \
    --script "$here/$name.script" --snapshot-dir "$out" "$@" || fail "$name.script failed"
}
# store JSON: replaces the schedule store with these items (plain JSON, encrypted here).
store() {
  mkdir -p "$data/t"
  "$(dirname "$kelto")/kelto-data" encrypt --settings "$data/settings.json" <<<"$1" >"$data/t/ud.data" \
    || fail "could not write the store"
}
# bubble TREE: the speech bubble's text in a dump-tree file.
bubble() { jq -r '[.[] | select(.path | test("/TalkView/")) | select(.text != null and .visible) | .text] | join("")' "$out/$1"; }
# lines ROW_FILTER: the sentence texts of the interaction rows that jq filter selects.
tables="$(dirname "$here")/../resources/Json"
lines() {
  jq -r --slurpfile s "$tables/sentence.json" --slurpfile t "$tables/touch.json" \
    "[.[] | $1] | map(.sentence[]) | unique | .[] | tostring | \$s[0][.].text" "$tables/interactive.json"
}
contains_line() {  # TEXT, then the candidate lines on stdin
  local text=$1 line
  while IFS= read -r line; do [[ "$text" == "$line" ]] && return 0; done
  return 1
}

case "$scenario" in
  first_run)
    run first_run 2025-03-05T09:00:00
    [[ $(count first_run RequestCalendarPermission) -eq 1 ]] || fail "calendar permission not asked exactly once"
    # Accepted at about 2.05 s of app time (see the script); asked half a second later.
    t=$(calls first_run RequestCalendarPermission | jq '.t')
    jq -e --argjson t "$t" -n '$t >= 2.5 and $t <= 2.6' >/dev/null || fail "permission asked at $t s, not 0.5 s after accepting"
    [[ $(pref IsFirst) == 1 ]] || fail "IsFirst is '$(pref IsFirst)', not 1"
    ;;
  second_start)
    run accept_and_skip 2025-03-05T09:00:00
    run second_start 2025-03-05T13:00:00
    [[ $(count second_start RequestCalendarPermission) -eq 0 ]] || fail "a second start asked for the calendar again"
    run next_day 2025-03-06T08:00:00
    [[ $(pref IsFirst) == 1 ]] || fail "IsFirst changed"
    ;;
  deeplink_launch)
    run accept_and_skip 2025-03-05T09:00:00
    run deeplink_launch 2025-03-05T13:00:00 --deeplink KeltoProject://Schedule
    run deeplink_other 2025-03-05T14:00:00 --deeplink KeltoProject://Nowhere
    ;;
  deeplink_running)
    # Seasoned just now, so the real-time run below has no note to show.
    run accept_and_skip "$(date +%Y-%m-%dT%H:%M:%S)"
    "$kelto" --headless --size 1080x2340 --data-dir "$data" --settings "$data/settings.json" \
      --server http://127.0.0.1:9 --host fake --host-log "$data/deeplink_running.jsonl" \
      --script "$here/deeplink_running.script" --snapshot-dir "$out" &
    app=$!
    for _ in $(seq 100); do
      [[ -S "$data/deeplink.sock" ]] && break
      sleep 0.05
    done
    "$kelto" --deeplink KeltoProject://Schedule --data-dir "$data" --settings "$data/settings.json" \
      || fail "the second kelto did not hand the link over"
    wait "$app" || fail "deeplink_running.script failed"
    jq -e '.[] | select(.path == "Canvas/SchedulePage") | .visible' "$out/deeplink_running_tree.json" >/dev/null \
      || fail "the link did not bring up the schedule page"
    ;;
  layers)
    run accept_and_skip 2025-03-05T09:00:00
    run layers 2025-03-05T13:00:00
    ;;
  back_key)
    run accept_and_skip 2025-03-05T09:00:00
    run back_key 2025-03-05T13:00:00
    # Home: the first back opens the quit window, the host is told, and 2 s later told again.
    quits=$(calls back_key set_to_quit | jq -c '.args[0]' | tr '\n' ' ')
    [[ "$quits" == *"true false"* ]] || fail "quit window not opened and closed: $quits"
    ;;
  quit_agreement)
    run quit_agreement 2025-03-05T09:00:00
    [[ $(count quit_agreement Exit) -eq 1 ]] || fail "quitting did not end the app through the host"
    [[ -z $(pref IsFirst) || $(pref IsFirst) == 0 ]] || fail "quitting stored IsFirst"
    run agreement_again 2025-03-05T09:05:00
    ;;
  companion_rain)
    run accept_and_skip 2025-03-05T09:00:00
    with_server rain.json
    run_served companion_rain 2025-03-05T13:00:00
    said=$(bubble companion_rain_tree.json)
    lines 'select(.id == 4027)' | contains_line "$said" || fail "no rain line in the bubble: \"$said\""
    ;;
  companion_tap)
    run accept_and_skip 2025-03-05T09:00:00
    with_server plain.json
    run_served companion_tap 2025-03-05T13:00:00
    said=$(bubble companion_tap_tree.json)
    head_ids=$(jq -c '[.[] | select(.part == "Head") | .id]' "$tables/touch.json")
    lines "select(.condition == \"touch\" and any(.touch[]; IN($head_ids[])))" | contains_line "$said" \
      || fail "no head line in the bubble after the tap: \"$said\""
    ;;
  companion_showcase)
    run accept_and_skip 2025-03-05T09:00:00
    with_server plain.json
    # Pinned choices (with the shipped tables): the head tap makes her shy, the hand tap waves.
    run_served companion_showcase 2025-03-05T13:00:00 --seed "${KELTO_SHOWCASE_SEED:-6}"
    [[ $(pref BG) == 0 ]] || fail "four changes did not come back to the first background (BG $(pref BG))"
    ;;
  companion_due)
    run accept_and_skip 2025-03-05T09:00:00
    store '{"StorageActivitySortList":[{"id":20250305,"data":{
      "a1":{"name":"喝水休息","deadline":"2025-03-05T13:00:40","advanceTime":0},
      "a2":{"name":"伸展一下","deadline":"2025-03-05T14:00:41","advanceTime":5}}}],"RRuleList":[]}'
    with_server plain.json
    run_served companion_due_home 2025-03-05T13:00:00
    run_served companion_due_away 2025-03-05T14:00:00
    [[ $(count companion_due_away Vibrate) -ge 1 ]] || fail "no Vibrate in the host log away from home"
    ;;
  *)
    fail "unknown scenario"
    ;;
esac
echo "scenario $scenario: ok"
