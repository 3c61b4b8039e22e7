#!/usr/bin/env bash
# What importing a calendar costs as it grows: `kelto-data import-ics` of N one-time events into
# an empty data folder, without the desktop calendar mirror and with it (calendarPermission in
# host.json, so every item also becomes an event of calendar.ics), and of 10 × N without it.
# Prints the wall times and the two ratios that must stay low: mirror on over off, and
# 10 × N over N (10 when it grows linearly).
# usage: bench/import_ics.sh BIN_DIR [N]   (BIN_DIR holds kelto-data; N defaults to 10000)
set -euo pipefail
bin=$1
n=${2:-10000}
work=$(mktemp -d "${TMPDIR:-/tmp}/kelto-import-XXXXXX")
trap 'rm -rf "$work"' EXIT

shared="$(cd "$(dirname "$0")" && pwd)/ics_events.sh"
"$shared" settings "$work/settings.json"

# import FILE MIRROR: the nanoseconds an import of FILE into a new folder takes, the best of three
# (the machine may be busy with something else).
import() {
  local best="" t
  for _ in 1 2 3; do
    t=$(import_once "$1" "$2")
    [[ -z $best ]] || ((t < best)) && best=$t
  done
  echo "$best"
}

import_once() {
  local data
  data=$(mktemp -d "$work/data-XXXXXX")
  [[ $2 == on ]] && echo '{"calendarPermission":true}' >"$data/host.json"
  local start end
  start=$(date +%s%N)
  "$bin/kelto-data" import-ics --settings "$work/settings.json" --data-dir "$data" "$1" >"$data/out"
  end=$(date +%s%N)
  [[ $(grep -c '^added' "$data/out") == "$(grep -c '^BEGIN:VEVENT' "$1")" ]] \
    || { echo "not every event was added" >&2; exit 1; }
  [[ $2 == off ]] || [[ $(grep -c '^BEGIN:VEVENT' "$data/calendar.ics") == "$(grep -c '^BEGIN:VEVENT' "$1")" ]] \
    || { echo "not every event reached calendar.ics" >&2; exit 1; }
  echo $((end - start))
}

"$shared" events "$n" "$work/small.ics"
"$shared" events $((n * 10)) "$work/large.ics"
off=$(import "$work/small.ics" off)
on=$(import "$work/small.ics" on)
large=$(import "$work/large.ics" off)
awk -v n="$n" -v off="$off" -v on="$on" -v large="$large" 'BEGIN {
  printf "import-ics of %d events: %.2f s without the mirror, %.2f s with it (%.2f x)\n",
    n, off / 1e9, on / 1e9, on / off
  printf "import-ics of %d events: %.2f s (%.2f x the %d)\n", n * 10, large / 1e9, large / off, n }'
