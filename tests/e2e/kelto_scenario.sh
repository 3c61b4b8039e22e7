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
  play_args "$1" "$2" http://127.0.0.1:9
  "$kelto" "${play[@]}" "${@:3}" || fail "$1.script failed"
}
# play_args NAME NOW SERVER: the app's arguments for playing NAME.script, in ${play[@]}.
play_args() {
  play=(--headless --clock virtual --now "$2" --size 1080x2340
    --data-dir "$data" --settings "$data/settings.json" --server "$3"
    --host fake --host-log "$data/$1.jsonl"
    --script "$here/$1.script" --snapshot-dir "$out")
}

# calls NAME METHOD: the host calls of that method in run NAME, one JSON object a line.
calls() { jq -c --arg m "$2" 'select(.method == $m)' "$data/$1.jsonl"; }
count() { calls "$1" "$2" | wc -l; }
# A preference as stored ({"IsFirst": {"int": 1}}); empty when absent.
# texts PATH_REGEX DUMP: the texts of the dumped nodes whose path matches, space-separated.
texts() { jq -r --arg p "$1" '[.[] | select(.path | test($p)) | .text] | join(" ")' "$out/$2"; }
pref() { [[ -f "$data/prefs.json" ]] && jq -r --arg k "$1" '.[$k] | (.int // .string // .float // empty)' "$data/prefs.json" || true; }

# with_server CONFIG: a dev server on a free loopback port with that config (from ./config),
# sharing the app's settings; sets $server. It stops when the scenario ends.
server=""
server_pid=""
with_server() {
  local bindir
  bindir=$(dirname "$kelto")
  local config=$1
  [[ "$config" == /* ]] || config="$here/config/$config"
  "$bindir/kelto-devserver" --port 0 --config "$config" --settings "$data/settings.json" \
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
  play_args "$1" "$2" "$server"
  "$kelto" "${play[@]}" "${@:3}" || fail "$1.script failed"
}
# killed_run NAME NOW MARKER: like run, but kills kelto (no clean exit) once the script has
# written MARKER into the snapshot folder.
killed_run() { signalled_run KILL "$@"; }
# signalled_run SIGNAL NAME NOW MARKER: like run, but sends SIGNAL once the script has written
# MARKER; the app's exit status is then in $signalled_status.
signalled_run() {
  local signal=$1 name=$2 now=$3 marker="$out/$4"
  rm -f "$marker"
  play_args "$name" "$now" http://127.0.0.1:9
  "$kelto" "${play[@]}" &
  local app=$!
  for _ in $(seq 600); do
    [[ -f "$marker" ]] && break
    kill -0 "$app" 2>/dev/null || fail "$name.script ended before $4"
    sleep 0.05
  done
  kill -"$signal" "$app" 2>/dev/null || true
  # A stop that is not taken at once would hang here: give it ten seconds, then kill.
  for _ in $(seq 200); do
    kill -0 "$app" 2>/dev/null || break
    sleep 0.05
  done
  kill -KILL "$app" 2>/dev/null || true
  signalled_status=0
  wait "$app" 2>/dev/null || signalled_status=$?
  [[ -f "$marker" ]] || fail "$name.script did not reach $4"
}
# mode PATH: its permission bits in octal.
mode() { stat -c %a "$1"; }
# store JSON: replaces the schedule store with these items (plain JSON, encrypted here).
store() {
  mkdir -p "$data/t"
  "$(dirname "$kelto")/kelto-data" encrypt --settings "$data/settings.json" <<<"$1" >"$data/t/ud.data" \
    || fail "could not write the store"
}
# checkins JSON: replaces the check-in file with these counters (plain JSON, encrypted here).
checkins() {
  mkdir -p "$data/t"
  "$(dirname "$kelto")/kelto-data" encrypt --settings "$data/settings.json" <<<"$1" >"$data/t/sd.data" \
    || fail "could not write the check-in file"
}
# checkin_file: the check-in file as plain JSON.
checkin_file() {
  "$(dirname "$kelto")/kelto-data" decrypt --settings "$data/settings.json" --data-dir "$data" sd.data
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

# tree: every entry of the data folder with its mode and content hash, to see that nothing changed.
tree() { (cd "$data" && find . -printf '%p %m %y\n' | sort && find . -type f -exec md5sum {} + | sort); }
# refused_start WHAT: kelto and kelto-data, without usable settings beside a data folder with data,
# both exit non-zero naming the settings file and the folder, and touch nothing.
refused_start() {
  local before after err
  before=$(tree)
  play_args second_start 2025-03-05T13:00:00 http://127.0.0.1:9
  ! "$kelto" "${play[@]}" 2>"$out/kelto.err" || fail "kelto started with $1"
  err=$(cat "$out/kelto.err")
  [[ "$err" == *"$data/settings.json"*"$data"* ]] \
    || fail "kelto with $1 did not name the settings file and the data folder: $err"
  ! "$(dirname "$kelto")/kelto-data" agenda --settings "$data/settings.json" --data-dir "$data" \
    --from 2025-03-05 --days 1 2>"$out/data.err" || fail "kelto-data ran with $1"
  err=$(cat "$out/data.err")
  [[ "$err" == *"$data/settings.json"*"$data"* ]] \
    || fail "kelto-data with $1 did not name the settings file and the data folder: $err"
  after=$(tree)
  [[ "$before" == "$after" ]] || fail "a start with $1 changed the data folder: $(diff <(echo "$before") <(echo "$after"))"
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
  prefs_folder)
    # A folder where the preferences file belongs is moved aside whole; the app starts on
    # defaults and its choices are kept from then on.
    mkdir -p "$data/prefs.json"
    echo "the user's" >"$data/prefs.json/note.txt"
    run accept_and_skip 2025-03-05T09:00:00
    [[ -f "$data/prefs.json" ]] || fail "prefs.json is not a file again"
    [[ $(pref IsFirst) == 1 ]] || fail "IsFirst is '$(pref IsFirst)', not 1"
    aside=("$data"/prefs.json.*)
    [[ ${#aside[@]} -eq 1 && -d "${aside[0]}" ]] || fail "the folder was not moved aside once: ${aside[*]}"
    [[ $(cat "${aside[0]}/note.txt") == "the user's" ]] || fail "the folder's contents were not kept"
    run second_start 2025-03-05T13:00:00
    [[ $(count second_start RequestCalendarPermission) -eq 0 ]] || fail "the second start asked again"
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
  desktop_words)
    # SDL's dummy driver: a microphone is there.
    SDL_AUDIODRIVER=dummy run desktop_words 2025-03-05T09:00:00 --host desktop
    # An ALSA with no configuration has no device at all: no microphone either.
    : >"$data/no-card.conf"
    SDL_AUDIODRIVER=alsa ALSA_CONFIG_PATH="$data/no-card.conf" run desktop_no_mic 2025-03-05T10:00:00 --host desktop
    for tree in desktop_welcome_tree desktop_privacy_tree; do
      jq -e --arg d "$data" 'any(.[]; (.text // "") | contains($d))' "$out/$tree.json" >/dev/null \
        || fail "$tree names no data folder $data"
    done
    ;;
  background_start)
    run accept_and_skip 2025-03-05T09:00:00
    XDG_CONFIG_HOME="$data/config" run background_start 2025-03-05T13:00:00 --host desktop
    entry="$data/config/autostart/kelto.desktop"
    grep -qE '^Exec=/.* --background$' "$entry" 2>/dev/null || fail "no entry that starts her in the background: $(cat "$entry" 2>&1)"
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
  data_fifo)
    run accept_and_skip 2025-03-05T09:00:00
    # A FIFO in place of a data file has no writer: opening it must neither wait for one nor
    # take it for a corrupt file to back up and replace.
    checkins '{"SignCount":1,"SignDays":1,"ThisDate":"2025-03-04T21:00:00"}'
    # Each file with the script that makes the app read it.
    for pair in ud.data:second_start sd.data:checkin_open; do
      file=${pair%%:*}
      mv "$data/t/$file" "$data/t/$file.kept"
      mkfifo "$data/t/$file"
      before=$(ls "$data/t")
      play_args "${pair#*:}" 2025-03-05T13:00:00 http://127.0.0.1:9
      status=0
      timeout -k 5 60 "$kelto" "${play[@]}" 2>"$data/err" || status=$?
      [[ $status -ne 124 && $status -ne 137 ]] || fail "a FIFO as $file hangs the app"
      status=0
      timeout -k 5 60 "$(dirname "$kelto")/kelto-data" checkin --settings "$data/settings.json" --data-dir "$data" \
        >/dev/null 2>>"$data/err" || status=$?
      [[ $status -ne 124 && $status -ne 137 ]] || fail "a FIFO as $file hangs kelto-data"
      [[ -p "$data/t/$file" ]] || fail "the FIFO $file was replaced"
      grep -q "$file: not a regular file" "$data/err" || fail "nothing says $file is not a regular file: $(cat "$data/err")"
      [[ $(ls "$data/t") == "$before" ]] || fail "the FIFO $file was taken for a corrupt file: $(ls "$data/t")"
      rm "$data/t/$file"
      mv "$data/t/$file.kept" "$data/t/$file"
    done
    ;;
  sigterm)
    run accept_and_skip 2025-03-05T09:00:00
    # Stopped in its hour-long wait: the scene ends the ordinary way, so the deep-link socket
    # goes and the background chosen before the stop is kept.
    signalled_run TERM background_change 2025-03-05T13:00:00 background_changed_tree.json
    [[ $signalled_status -eq 143 ]] || fail "SIGTERM mid-script exited $signalled_status, not 143"
    # Death by the signal would also read 143; only an ended scene takes its socket away.
    ! find "$data" -type s | grep -q . || fail "the scene did not end: $(find "$data" -type s)"
    [[ $(pref BG) == 1 ]] || fail "the background chosen was not kept (BG $(pref BG))"
    ;;
  private_modes)
    # Whatever the umask, what holds the user's data or secrets is the user's alone; the app
    # makes its data folder itself here (mktemp's own folder is 0700 already).
    outer=$data
    data=$outer/home
    umask 000
    run accept_and_skip 2025-03-05T09:00:00
    tool=$(dirname "$kelto")/kelto-data
    "$tool" add --settings "$data/settings.json" --data-dir "$data" 体检 --at 2025-03-06T09:00 >/dev/null \
      || fail "kelto-data add failed"
    echo '{"SignCount":1,"SignDays":1,"ThisDate":"2025-03-04T21:00:00"}' >"$outer/checkins.json"
    "$tool" encrypt --settings "$data/settings.json" "$outer/checkins.json" "$data/t/sd.data" \
      || fail "kelto-data encrypt failed"
    "$tool" export-ics --settings "$data/settings.json" --data-dir "$data" "$data/plain.ics" \
      || fail "export-ics failed"
    with_server plain.json
    trap 'kill $server_pid 2>/dev/null || true; rm -rf "$outer"' EXIT
    run_served second_start 2025-03-05T13:00:00
    for folder in "$data" "$data/t" "$data/log"; do
      [[ $(mode "$folder") == 700 ]] || fail "folder $folder is $(mode "$folder"), not 700"
    done
    for file in t/ud.data t/sd.data plain.ics devserver.db; do
      [[ -f "$data/$file" ]] || fail "$file was not written"
    done
    compgen -G "$data/log/qll_*.log" >/dev/null || fail "no daily log was written"
    while IFS= read -r -d '' file; do
      [[ $(mode "$file") == 600 ]] || fail "$file is $(mode "$file"), not 600"
    done < <(find "$data" -type f ! -name 'server.*' -print0)
    ;;
  background_kept)
    run accept_and_skip 2025-03-05T09:00:00
    # Each start picks the background after the one the last start chose, then is killed.
    for chosen in 1 2; do
      killed_run background_change 2025-03-05T13:00:00 background_changed_tree.json
      [[ $(pref BG) == "$chosen" ]] || fail "background $chosen was not kept (BG $(pref BG))"
    done
    ;;
  companion_due)
    run accept_and_skip 2025-03-05T09:00:00
    store '{"StorageActivitySortList":[{"id":20250305,"data":{
      "a1":{"name":"喝水休息","deadline":"2025-03-05T13:00:40","advanceTime":0},
      "a2":{"name":"伸展一下","deadline":"2025-03-05T14:00:41","advanceTime":5},
      "a3":{"name":"泡茶","deadline":"2025-03-05T15:00:40","advanceTime":0},
      "a4":{"name":"浇花","deadline":"2025-03-05T15:00:40","advanceTime":0}}},
      {"id":20250306,"data":{
      "a5":{"name":"守岁","deadline":"2025-03-06T00:00:00","advanceTime":0}}}],"RRuleList":[]}'
    with_server plain.json
    run_served companion_due_home 2025-03-05T13:00:00
    run_served companion_due_away 2025-03-05T14:00:00
    [[ $(count companion_due_away Vibrate) -ge 1 ]] || fail "no Vibrate in the host log away from home"
    run_served companion_due_list 2025-03-05T15:00:00
    [[ $(count companion_due_list Vibrate) -eq 2 ]] || fail "not one Vibrate for each of the two items due together"
    run_served companion_due_midnight 2025-03-05T23:59:30
    [[ $(count companion_due_midnight Vibrate) -eq 1 ]] || fail "no Vibrate for the item due at midnight"
    ;;
  checkin)
    run accept_and_skip 2025-03-05T09:00:00
    # A history of 15 check-ins, 8 days: 早睡早起 6 days, 运动 2, 读书 7 (done yesterday).
    checkins '{
      "SignCountToday":2,"ThisDate":"2025-03-04T21:00:00","SignCount":15,"SignDays":8,
      "SignDataSingle":{"读书":7,"散步":0,"运动":2,"吃早餐":0,"学习":0,"看新闻":0,"日行一善":0,"做计划":0,"早睡早起":6},
      "SignStatus":{"读书":true,"散步":false,"运动":true,"吃早餐":false,"学习":false,"看新闻":false,"日行一善":false,"做计划":false,"早睡早起":false},
      "SignSettingItemStatus":{"读书":true,"散步":true,"运动":true,"吃早餐":true,"学习":true,"看新闻":true,"日行一善":true,"做计划":true,"早睡早起":true}}'
    run checkin 2025-03-05T13:00:00
    listed=$("$(dirname "$kelto")/kelto-data" checkin --settings "$data/settings.json" --data-dir "$data")
    [[ $(grep -c . <<<"$listed") -eq 9 ]] || fail "checkin did not list nine habits: $listed"
    grep -qx $'早睡早起\t7\t4\t1' <<<"$listed" || fail "早睡早起 not at 7 days, level 4, badge 1: $listed"
    grep -qx $'读书\t8\t4\t1' <<<"$listed" || fail "读书 not at 8 days: $listed"
    checkin_file | jq -e '.SignStatus["看新闻"] == false and .SignSettingItemStatus["看新闻"] == false and .SignCountToday == 3 and .SignDays == 9' >/dev/null \
      || fail "sd.data does not hold today's check-ins and the hidden habit"
    ;;
  checkin_foreign)
    run accept_and_skip 2025-03-05T09:00:00
    checkins '{}'
    run checkin_foreign 2025-03-05T13:00:00
    backups=$(find "$data/t" -maxdepth 1 -name '2025*_*' | wc -l)
    [[ $backups -eq 1 ]] || fail "$backups backups of the check-in file, not one"
    ;;
  checkin_midnight)
    run accept_and_skip 2025-03-05T09:00:00
    # 读书 kept 3 days, the last one today; the page opens before midnight and is tapped after.
    checkins '{"SignCountToday":1,"ThisDate":"2025-03-05T21:00:00","SignCount":3,"SignDays":3,
      "SignDataSingle":{"读书":3,"散步":0,"运动":0,"吃早餐":0,"学习":0,"看新闻":0,"日行一善":0,"做计划":0,"早睡早起":0},
      "SignStatus":{"读书":true,"散步":false,"运动":false,"吃早餐":false,"学习":false,"看新闻":false,"日行一善":false,"做计划":false,"早睡早起":false},
      "SignSettingItemStatus":{"读书":true,"散步":true,"运动":true,"吃早餐":true,"学习":true,"看新闻":true,"日行一善":true,"做计划":true,"早睡早起":true}}'
    run checkin_midnight 2025-03-05T23:59:40
    checkin_file | jq -e '(.ThisDate | startswith("2025-03-06")) and .SignCountToday == 1
      and .SignStatus["读书"] and .SignDataSingle["读书"] == 4 and .SignDays == 4 and .SignCount == 4' \
      >/dev/null || fail "the tap after midnight did not count for the new day: $(checkin_file)"
    ;;
  settings_feedback)
    run accept_and_skip 2025-03-05T09:00:00
    with_server plain.json
    run_served settings_feedback 2025-03-05T13:00:00
    rows=$(sqlite3 -separator '|' "$data/devserver.db" 'SELECT feedback_type, content FROM feedback')
    [[ "$rows" == "1|早上的提醒能不能让青岚用语音说出来？"* ]] || fail "feedback not stored with its type: '$rows'"
    [[ $(sqlite3 "$data/devserver.db" 'SELECT count(*) FROM feedback') -eq 1 ]] || fail "the placeholder was sent too"
    ;;
  keys_privacy)
    run accept_and_skip 2025-03-05T09:00:00
    run keys_privacy 2025-03-05T09:00:00
    # top NAME: the top of the privacy text's body in that dump, in canvas units.
    top() { jq '[.[] | select(.path | endswith("Viewport/Body"))][0].rect[1] | round' "$out/$1.json"; }
    t0=$(top privacy_top) tend=$(top privacy_end) thome=$(top privacy_home)
    tpage=$(top privacy_page) tline=$(top privacy_line)
    (( t0 - tend > 2000 )) || fail "End moved the text from $t0 only to $tend"
    (( thome == t0 )) || fail "Home left the text at $thome, not $t0"
    (( t0 - tpage > 500 )) || fail "Page Down moved the text from $t0 only to $tpage"
    (( tpage - tline > 20 && tpage - tline < t0 - tpage )) \
      || fail "Down moved the text from $tpage to $tline, not a line"
    ;;
  feedback_back)
    run accept_and_skip 2025-03-05T09:00:00
    with_server plain.json
    run_served feedback_back 2025-03-05T13:00:00
    ;;
  settings_pages)
    run accept_and_skip 2025-03-05T09:00:00
    with_server plain.json
    run_served settings_pages 2025-03-05T13:00:00
    [[ $(count settings_pages RequestCalendarPermission) -eq 0 ]] || fail "a granted calendar was asked for again"
    ;;
  settings_reminders)
    run accept_and_skip 2025-03-05T09:00:00
    run settings_reminders 2025-03-05T13:00:00
    states=$(texts '/Reminders/.*/State$' settings_reminders.json)
    [[ "$states" == "关 开 开" ]] || fail "the rows show '$states'"
    [[ $(pref ReminderNotifications) == 0 ]] || fail "notifications still on"
    [[ $(pref ReminderQuietFrom) == 1320 && $(pref ReminderQuietTo) == 480 ]] \
      || fail "quiet hours '$(pref ReminderQuietFrom)'-'$(pref ReminderQuietTo)', not 22:00-08:00"
    [[ $(pref KeepRunningOnClose) == 1 ]] || fail "keep running is '$(pref KeepRunningOnClose)' after two flips"
    [[ $(pref IsFirst) == 1 ]] || fail "the other settings were not kept"
    ;;
  settings_quiet)
    run accept_and_skip 2025-03-05T09:00:00
    run settings_quiet 2025-03-05T13:00:00
    label=$(texts '/QuietRow/Label$' settings_quiet.json)
    [[ "$label" == "免打扰 23:00–07:00" ]] || fail "the quiet row shows '$label'"
    [[ $(pref ReminderQuietFrom) == 1380 && $(pref ReminderQuietTo) == 420 ]] \
      || fail "quiet hours '$(pref ReminderQuietFrom)'-'$(pref ReminderQuietTo)', not 23:00-07:00"
    ;;
  update_download | update_mismatch)
    run accept_and_skip 2025-03-05T09:00:00
    mkdir -p "$data/static/packages"
    package="$data/static/packages/qinglan-9.9.0.apk"
    head -c 500000 /dev/urandom >"$package"
    rate=""
    [[ $scenario == update_download ]] && rate='"packageBytesPerSecond": 100000,'
    cat >"$data/update.json" <<JSON
{"staticDir": "$data/static", $rate
 "version": {"version": "9.9.0", "description": "日程卡片可以左右滑动了。\n新的月历，节日一目了然。", "state": 1,
             "package": "qinglan-9.9.0.apk"}}
JSON
    with_server "$data/update.json"
    announced=$(md5sum "$package" | cut -d' ' -f1)
    # What the server hands out now is not what it announced.
    [[ $scenario == update_mismatch ]] && head -c 400000 /dev/urandom >"$package"
    run_served "$scenario" 2025-03-05T13:00:00
    cmp -s "$package" "$data/qll_new.apk" || fail "qll_new.apk is not the downloaded package"
    reports=$(sqlite3 "$data/devserver.db" "SELECT content FROM feedback WHERE title = '用户更新失败'")
    if [[ $scenario == update_download ]]; then
      [[ -z "$reports" ]] || fail "a good update was reported as failed: $reports"
      closed=$(calls update_download RemoveLivePaper | jq -c '.args')
      [[ "$closed" == "[false]" ]] || fail "the wallpaper was not closed first: '$closed'"
      installed=$(calls update_download InstallApk | jq -r '.args[0]')
      [[ "$installed" == "$data/qll_new.apk" ]] || fail "the host got '$installed' to install"
      jq -e -s 'map(.method) | index("RemoveLivePaper") < index("InstallApk")' "$data/update_download.jsonl" >/dev/null \
        || fail "installed before the wallpaper closed"
      seen=$(jq -r '[.[] | select(.path | endswith("/ProcessText")) | .text] | first' "$out/update_mid_tree.json")
      [[ "$seen" =~ ^[0-9]+%$ && "$seen" != "0%" && "$seen" != "100%" ]] || fail "no progress mid-download: '$seen'"
    else
      [[ $(count update_mismatch InstallApk) -eq 0 ]] || fail "a mismatched package went to the host"
      got=$(md5sum "$package" | cut -d' ' -f1)
      [[ "${reports,,}" == *"更新包md5:$announced"* ]] || fail "the report lacks the announced MD5: $reports"
      [[ "${reports,,}" == *"用户下载包md5:$got"* ]] || fail "the report lacks the downloaded MD5: $reports"
      [[ "$reports" == *"详情:安装失败,"* ]] || fail "the report lacks the detail: $reports"
    fi
    ;;
  card_menu)
    run accept_and_skip 2025-03-05T09:00:00
    store '{"StorageActivitySortList":[
      {"id":20250305,"data":{
        "a1":{"localId":"a1","name":"去邮局寄信","deadline":"2025-03-05T14:30:00","advanceTime":5},
        "a2":{"localId":"a2","name":"买菜","deadline":"2025-03-05T18:00:00","advanceTime":5},
        "a3":{"localId":"a3","name":"给花浇水","deadline":"2025-03-05T20:00:00","advanceTime":5},
        "a4":{"localId":"a4","name":"交水费","deadline":"2025-03-05T21:00:00","advanceTime":5}}}],
      "RRuleList":[]}'
    run card_menu 2025-03-05T09:00:00
    plain=$("$(dirname "$kelto")/kelto-data" decrypt --settings "$data/settings.json" "$data/t/ud.data")
    jq -e '[.StorageActivitySortList[].data[] | .name] == ["交水费"]' <<<"$plain" >/dev/null \
      || fail "the store does not hold only the item left: $plain"
    jq -e '.StorageActivitySortList[].data.a4.FinishList | length == 1' <<<"$plain" >/dev/null \
      || fail "the item marked done by the menu is not stored so: $plain"
    [[ $(count card_menu DeleteCalendarEvents) -eq 3 ]] || fail "not three deletions reached the host"
    ;;
  keys_new)
    run accept_and_skip 2025-03-05T09:00:00
    run keys_new 2025-03-05T09:00:00
    ;;
  keys_editor)
    run accept_and_skip 2025-03-05T09:00:00
    items=""
    for h in $(seq 6 21); do
      items+="\"c$h\":{\"localId\":\"c$h\",\"name\":\"第${h}点的事\",\"deadline\":\"2025-03-05T$(printf %02d "$h"):00:00\",\"advanceTime\":0},"
    done
    store "{\"StorageActivitySortList\":[{\"id\":20250305,\"data\":{${items%,}}}],\"RRuleList\":[]}"
    run keys_editor 2025-03-05T09:00:00
    ;;
  update_back)
    # An optional update, and a forced one that the back key does not close.
    run accept_and_skip 2025-03-05T09:00:00
    mkdir -p "$data/static/packages"
    head -c 1000 /dev/urandom >"$data/static/packages/qinglan-9.9.0.apk"
    for state in 1 2; do
      echo "{\"staticDir\": \"$data/static\", \"version\": {\"version\": \"9.9.0\", \"description\": \"新的月历\", \"state\": $state,
             \"package\": \"qinglan-9.9.0.apk\"}}" >"$data/update.json"
      with_server "$data/update.json"
      [[ $state == 1 ]] && script=update_back || script=update_back_forced
      run_served $script 2025-03-05T13:00:00
      kill "$server_pid"
      wait "$server_pid" 2>/dev/null || true
    done
    ;;
  update_desktop | update_portable)
    run accept_and_skip 2025-03-05T09:00:00 --host desktop
    mkdir -p "$data/static/packages" "$data/bin"
    package="$data/static/packages/qinglan-9.9.0.deb"
    head -c 200000 /dev/urandom >"$package"
    cat >"$data/update.json" <<JSON
{"staticDir": "$data/static",
 "version": {"version": "9.9.0", "description": "日程卡片可以左右滑动了。", "state": 1,
             "package": "qinglan-9.9.0.deb"}}
JSON
    with_server "$data/update.json"
    # The system's opener: alone on PATH, it notes what it is given and ends with $opener_status.
    cat >"$data/bin/xdg-open" <<SH
#!/bin/sh
printf '%s\\n' "\$1" >>"$data/opened.txt"
exit \${opener_status:-0}
SH
    chmod +x "$data/bin/xdg-open"
    saved="$data/kelto_new.deb"
    # with_opener PROGRAM: a program that runs PROGRAM with that opener alone on PATH.
    with_opener() {
      printf '#!/bin/sh\nPATH="%s" exec "%s" "$@"\n' "$data/bin" "$1" >"$data/with-opener"
      chmod +x "$data/with-opener"
      echo "$data/with-opener"
    }
    if [[ $scenario == update_desktop ]]; then
      kelto=$(with_opener "$kelto") run_served update_desktop 2025-03-05T13:00:00 --host desktop
      cmp -s "$package" "$saved" || fail "kelto_new.deb is not the served package"
      [[ "$(cat "$data/opened.txt")" == "$saved" ]] || fail "the opener got: $(cat "$data/opened.txt")"
      rm "$data/opened.txt"
      opener_status=3 kelto=$(with_opener "$kelto") run_served update_desktop_saved 2025-03-05T13:10:00 --host desktop
      [[ "$(cat "$data/opened.txt")" == "$saved"$'\n'"$data" ]] || fail "not the package, then its folder: $(cat "$data/opened.txt")"
    else
      # Installed by `cmake --install` into a prefix: the program beside share/kelto/resources.
      mkdir -p "$data/prefix/bin" "$data/prefix/share/kelto"
      cp "$kelto" "$data/prefix/bin/kelto"
      ln -s "$KELTO_RESOURCES" "$data/prefix/share/kelto/resources"
      kelto=$(with_opener "$data/prefix/bin/kelto") run_served update_portable 2025-03-05T13:00:00 --host desktop
      [[ ! -e "$saved" && ! -e "$data/opened.txt" ]] || fail "a copy from source downloaded or opened a package"
    fi
    reports=$(sqlite3 "$data/devserver.db" "SELECT title || ': ' || content FROM feedback")
    [[ -z "$reports" ]] || fail "the desktop reported: $reports"
    ;;
  schedule_views)
    run accept_and_skip 2025-03-05T09:00:00
    # Today: three open items and one done at 07:00; a weekly item on Fridays; items on the
    # 12th and the 20th, and two around the Spring Festival of 2026.
    store '{"StorageActivitySortList":[
      {"id":20250305,"data":{
        "a1":{"localId":"a1","name":"和产品组对齐下个版本的需求","deadline":"2025-03-05T10:00:00","advanceTime":0},
        "a2":{"localId":"a2","name":"去邮局寄信","deadline":"2025-03-05T14:30:00","advanceTime":5},
        "a3":{"localId":"a3","name":"整理这个星期所有会议的记录并且发给项目组里的每一位同事","deadline":"2025-03-05T16:00:00","advanceTime":-2},
        "a4":{"localId":"a4","name":"晨跑五公里","deadline":"2025-03-05T07:00:00","advanceTime":-2,"FinishList":[1741129200]}}},
      {"id":20250312,"data":{"b1":{"localId":"b1","name":"看牙医","deadline":"2025-03-12T15:00:00","advanceTime":30,"EventId":"7"}}},
      {"id":20250320,"data":{"b2":{"localId":"b2","name":"春分踏青","deadline":"2025-03-20T09:00:00","advanceTime":30}}},
      {"id":20260216,"data":{"c1":{"localId":"c1","name":"回家吃年夜饭","deadline":"2026-02-16T18:00:00","advanceTime":60}}},
      {"id":20260303,"data":{"c2":{"localId":"c2","name":"元宵灯会","deadline":"2026-03-03T19:00:00","advanceTime":60}}}],
      "RRuleList":[{"localId":"r1","name":"周会","deadline":"2025-02-07T09:30:00","rrule":2,"advanceTime":10}]}'
    run schedule_views 2025-03-05T09:00:00
    [[ $(count schedule_views DeleteCalendarEvents) -eq 1 ]] || fail "no single DeleteCalendarEvents"
    calls schedule_views DeleteCalendarEvents | jq -e '.args == ["-1"]' >/dev/null \
      || fail "the deleted item's id \"-1\" did not reach the host"
    plain=$("$(dirname "$kelto")/kelto-data" decrypt --settings "$data/settings.json" "$data/t/ud.data")
    jq -e '[.StorageActivitySortList[] | select(.id == 20250305) | .data[] | .name] | index("去邮局寄信") == null' \
      <<<"$plain" >/dev/null || fail "the deleted item is still stored"
    jq -e '.StorageActivitySortList[] | select(.id == 20250305) | .data.a4.FinishList == []' \
      <<<"$plain" >/dev/null || fail "undo did not reach the store"
    # February 2026 has four rows: 28 day cells and no blanks.
    [[ $(jq '[.[] | select(.path | test("/Calendar/Main/[0-9]+$")) | select(.visible)] | length' \
      "$out/schedule_festivals_tree.json") -eq 28 ]] || fail "February 2026 is not 28 cells"
    ;;
  notification_list)
    run accept_and_skip 2025-03-05T09:00:00
    # Today at 12:00; a daily pill from tomorrow, a weekly class on Fridays, a dentist on the 8th.
    store '{"StorageActivitySortList":[
      {"id":20250305,"data":{"a1":{"localId":"a1","name":"午饭","deadline":"2025-03-05T12:00:00","advanceTime":0}}},
      {"id":20250308,"data":{"b1":{"localId":"b1","name":"看牙医","deadline":"2025-03-08T15:00:00","advanceTime":0}}}],
      "RRuleList":[{"localId":"r1","name":"吃药","deadline":"2025-03-06T09:30:00","rrule":1,"advanceTime":0},
                   {"localId":"r2","name":"舞蹈课","deadline":"2025-02-28T19:00:00","rrule":2,"advanceTime":0}]}'
    run notification_list 2025-03-05T10:00:00
    # One row each, however many of their days the list covers.
    for name in 吃药 舞蹈课 看牙医 午饭; do
      n=$(jq --arg n "$name" '[.[] | select(.visible and .text == $n)] | length' "$out/notification_list_tree.json")
      [[ $n -eq 1 ]] || fail "$name is on $n rows of the notification list"
    done
    ;;
  schedule_edit)
    # On the desktop host, whose calendar file the editor mirrors into; the first run grants it.
    run accept_and_skip 2025-03-05T09:00:00 --host desktop
    run schedule_edit_add 2025-03-05T09:00:00 --host desktop
    run schedule_edit_restart 2025-03-05T09:20:00 --host desktop
    plain=$("$(dirname "$kelto")/kelto-data" decrypt --settings "$data/settings.json" "$data/t/ud.data")
    jq -e '.StorageActivitySortList == [] and (.RRuleList | length) == 1' <<<"$plain" >/dev/null \
      || fail "the store does not hold exactly the one weekly item: $plain"
    jq -e '.RRuleList[0] | .name == "每周三的读书会" and .rrule == 2 and .advanceTime == -2
           and .deadline == "2025-03-05T09:30:00" and .FinishList == [.DDLTimeStamp] and .IsFinish' \
      <<<"$plain" >/dev/null || fail "the weekly item is not stored as made and marked: $plain"
    event=$(jq -r '.RRuleList[0].EventId' <<<"$plain")
    [[ "$event" != "-1" ]] || fail "the item has no calendar event"
    grep -q "UID:$event" "$data/calendar.ics" || fail "calendar.ics lacks the item's event $event"
    grep -q "RRULE:FREQ=WEEKLY;BYDAY=WE" "$data/calendar.ics" || fail "calendar.ics lacks the weekly rule"
    grep -q "DTSTART:20250305T093000" "$data/calendar.ics" || fail "calendar.ics has another start"
    ! grep -q "BEGIN:VALARM" "$data/calendar.ics" || fail "an item without reminder got an alarm"
    ;;
  quick_add)
    run accept_and_skip 2025-03-05T09:00:00
    run quick_add 2025-03-05T09:00:00
    plain=$("$(dirname "$kelto")/kelto-data" decrypt --settings "$data/settings.json" "$data/t/ud.data")
    jq -e '.StorageActivitySortList == [] and (.RRuleList | length) == 1' <<<"$plain" >/dev/null \
      || fail "the store does not hold exactly the one weekly item: $plain"
    jq -e '.RRuleList[0] | .name == "打扫卫生" and .rrule == 2 and .advanceTime == -2
           and .deadline == "2025-03-07T20:00:00"' <<<"$plain" >/dev/null \
      || fail "the item is not stored as the sentence said: $plain"
    ;;
  keys_dialogs)
    # The text pop-ups are the desktop host's.
    run accept_and_skip 2025-03-05T09:00:00 --host desktop
    run keys_dialogs 2025-03-05T09:00:00 --host desktop
    ;;
  schedule_rename)
    run accept_and_skip 2025-03-05T09:00:00
    # A daily run at 10:00 since Monday the 3rd, done on the 3rd and the 4th.
    store '{"StorageActivitySortList":[],
      "RRuleList":[{"localId":"r1","name":"晨跑","deadline":"2025-03-03T10:00:00","rrule":1,
                    "advanceTime":-2,"FinishList":[1740967200,1741053600]}]}'
    run schedule_rename 2025-03-05T09:00:00
    agenda=$("$(dirname "$kelto")/kelto-data" agenda --settings "$data/settings.json" --data-dir "$data" \
      --from 2025-03-03 --days 3)
    expected=$'2025-03-03\t10:00\t晨跑五公里\t1\tdone\n2025-03-04\t10:00\t晨跑五公里\t1\tdone\n2025-03-05\t10:00\t晨跑五公里\t1\topen'
    [[ "$agenda" == "$expected" ]] || fail "the renamed series lost its history: $agenda"
    ;;
  schedule_zone)
    run accept_and_skip 2025-03-05T09:00:00
    run schedule_zone_make 2025-03-05T13:00:25
    TZ=Asia/Tokyo run schedule_zone_moved 2025-03-05T15:00:00
    plain=$("$(dirname "$kelto")/kelto-data" decrypt --settings "$data/settings.json" "$data/t/ud.data")
    jq -e '[.StorageActivitySortList[].data[] | .deadline] == ["2025-03-05T13:30:00"]' <<<"$plain" >/dev/null \
      || fail "the item is not stored at a plain 13:30:00: $plain"
    agenda=$(TZ=America/New_York "$(dirname "$kelto")/kelto-data" agenda --settings "$data/settings.json" \
      --data-dir "$data" --from 2025-03-05 --days 1)
    [[ "$agenda" == $'2025-03-05\t13:30\t午后散步\t0\tdone' ]] || fail "in New York the agenda reads: $agenda"
    ;;
  data_unopenable)
    run accept_and_skip 2025-03-05T09:00:00
    # A folder where each file belongs: nothing can be read or written there.
    rm -f "$data/t/ud.data"
    mkdir -p "$data/t/ud.data"
    run store_unopenable 2025-03-05T13:00:00
    [[ -d "$data/t/ud.data" && -z "$(ls -A "$data/t/ud.data")" ]] || fail "the folder in place of the store changed"
    rmdir "$data/t/ud.data"
    rm -f "$data/t/sd.data"
    mkdir "$data/t/sd.data"
    run checkin_unsaved 2025-03-05T14:00:00
    ;;
  settings_lost)
    run accept_and_skip 2025-03-05T09:00:00
    store '{"StorageActivitySortList":[],
      "RRuleList":[{"localId":"r1","name":"晨跑","deadline":"2025-03-03T10:00:00","rrule":1,
                    "advanceTime":-2,"FinishList":[]}]}'
    mv "$data/settings.json" "$data/settings.kept"
    refused_start "settings.json missing"
    ln -s "$data/nowhere.json" "$data/settings.json"
    refused_start "settings.json a dangling link"
    rm "$data/settings.json"
    mv "$data/settings.kept" "$data/settings.json"
    agenda=$("$(dirname "$kelto")/kelto-data" agenda --settings "$data/settings.json" --data-dir "$data" \
      --from 2025-03-05 --days 1)
    [[ "$agenda" == $'2025-03-05\t10:00\t晨跑\t1\topen' ]] || fail "the store did not survive: $agenda"
    ;;
  voice_dialogue)
    command -v espeak-ng >/dev/null || fail "espeak-ng is needed to speak the test sentence"
    espeak-ng -v cmn -w "$data/sentence.wav" "明天开会" || fail "espeak-ng could not speak"
    cat >"$data/voice.json" <<JSON
{"voiceLog": "$data/voice.jsonl",
 "voiceReplies": [
   {"state": 1, "delay": 1.5, "eventContent": "开会", "time": 0, "message": "几点开会？",
    "cur_pending_utter": "明天开会", "cur_pending_words": "开会", "cur_state": "need_time"},
   {"state": 0, "eventContent": "开会", "time": "+1d 15:00", "message": "好的"}]}
JSON
    run accept_and_skip 2025-03-05T09:00:00
    with_server "$data/voice.json"
    run_served voice_dialogue 2025-03-05T13:00:00 --mic "$data/sentence.wav"
    voice=$data/voice.jsonl
    [[ $(wc -l <"$voice") -eq 3 ]] || fail "the server did not get three voice requests"
    names() { sed -n "$1p" "$voice" | jq -c '[.fields[].name]'; }
    [[ $(names 1) == '["audio_rate","ts","sign"]' ]] || fail "first request fields: $(names 1)"
    [[ $(names 2) == '["audio_rate","event","last_pending_utter","last_pending_words","last_state","ts","sign"]' ]] \
      || fail "second request fields: $(names 2)"
    [[ $(names 3) == '["audio_rate","ts","sign"]' ]] || fail "the context outlived its answer: $(names 3)"
    sed -n 2p "$voice" | jq -e '[.fields[] | select(.name | test("^(event|last_)")) | .value]
      == ["开会", "明天开会", "开会", "need_time"]' >/dev/null || fail "the context did not travel back"
    jq -se 'all(.[].file; .format.tag == 1 and .format.channels == 1 and .format.sampleRate == 8000
      and .format.bitsPerSample == 16 and .bytes == 44 + .format.dataBytes
      and .format.riffSize == .bytes - 8 and .format.dataBytes > 8000)' "$voice" >/dev/null \
      || fail "a recording is not 8 kHz mono 16-bit WAV of the sentence"
    due=$(sed -n 2p "$voice" | jq -r '.data.time')
    # The editor showed the scripted day and time; the store holds the item at that moment.
    day=$(date -d "@$due" '+%-m月%-d日')
    jq -e --arg d "$day" 'any(.[]; .visible and (.text // "" | contains($d)))' \
      "$out/voice_editor_tree.json" >/dev/null || fail "the editor does not show $day"
    plain=$("$(dirname "$kelto")/kelto-data" decrypt --settings "$data/settings.json" "$data/t/ud.data")
    jq -e --argjson t "$due" \
      '[.StorageActivitySortList[].data[] | select(.name == "开会" and .DDLTimeStamp == $t)] | length == 1' \
      <<<"$plain" >/dev/null || fail "the spoken item was not stored for $(date -d "@$due")"
    # The bars stood at different heights while she spoke.
    heights=$(jq '[.[] | select(.path | test("/VoiceWav/Bar[0-9]+$")) | .rect[3]] | unique | length' \
      "$out/voice_recording_tree.json")
    ((heights > 3)) || fail "the level bars did not move with the voice"
    ;;
  *)
    fail "unknown scenario"
    ;;
esac
echo "scenario $scenario: ok"
