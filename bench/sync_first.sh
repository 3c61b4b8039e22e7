#!/usr/bin/env bash
# What a first sync costs against what the server itself takes to hand the calendar over: N
# events put on a loopback radicale by one data folder, then the best of three first syncs of
# fresh folders (one REPORT, N items made) against the best of three plain fetches of the same
# collection (the same calendar-query REPORT, nothing done with the answer). Then the requests
# a sync with nothing new makes, counted in the server's log (1 is the aim).
# usage: bench/sync_first.sh BIN_DIR [N]   (BIN_DIR holds kelto-data; N defaults to 5000)
set -euo pipefail
bin=$1
n=${2:-5000}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/kelto-sync-XXXXXX")
server_pid=""
cleanup() {
  [[ -n "$server_pid" ]] && kill "$server_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
"$here/ics_events.sh" settings "$work/settings.json"

port=$(/usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
url="http://127.0.0.1:$port/"
htpasswd -B -c -b "$work/users" bench bench-pass 2>/dev/null
radicale --server-hosts "127.0.0.1:$port" --auth-type htpasswd \
  --auth-htpasswd-filename "$work/users" --auth-htpasswd-encryption bcrypt --auth-delay 0 \
  --storage-filesystem-folder "$work/collections" --logging-level info >"$work/radicale.log" 2>&1 &
server_pid=$!
/usr/bin/python3 -c "
import socket, sys, time
for _ in range(200):
    try:
        socket.create_connection(('127.0.0.1', $port), 0.2).close(); sys.exit(0)
    except OSError:
        time.sleep(0.05)
sys.exit('radicale did not start')"

tool() { "$bin/kelto-data" "$1" --settings "$work/settings.json" --data-dir "${@:2}"; }
now() { date +%s%N; }

"$here/ics_events.sh" events "$n" "$work/events.ics"
tool import-ics "$work/source" "$work/events.ics" >/dev/null
echo bench-pass | tool sync "$work/source" --setup "$url" --user bench >"$work/setup.out"
calendar=$(cut -f3 "$work/setup.out")
tool sync "$work/source" >/dev/null

fetch() {
  /usr/bin/python3 - "$calendar" <<'PY'
import base64, sys, urllib.request
body = (b'<?xml version="1.0" encoding="utf-8"?><c:calendar-query xmlns:d="DAV:" '
        b'xmlns:c="urn:ietf:params:xml:ns:caldav"><d:prop><d:getetag/><c:calendar-data/></d:prop>'
        b'<c:filter><c:comp-filter name="VCALENDAR"><c:comp-filter name="VEVENT"/></c:comp-filter>'
        b'</c:filter></c:calendar-query>')
request = urllib.request.Request(sys.argv[1], data=body, method="REPORT", headers={
    "Depth": "1", "Content-Type": "application/xml; charset=utf-8",
    "Authorization": "Basic " + base64.b64encode(b"bench:bench-pass").decode()})
urllib.request.urlopen(request).read()
PY
}

best_fetch="" best_sync=""
for i in 1 2 3; do
  start=$(now); fetch; t=$(($(now) - start))
  [[ -z $best_fetch ]] || ((t < best_fetch)) && best_fetch=$t
  start=$(now); tool sync "$work/first$i" >/dev/null; t=$(($(now) - start))
  [[ -z $best_sync ]] || ((t < best_sync)) && best_sync=$t
done
[[ $(tool agenda "$work/first1" --from 2025-01-01 --days 31 | wc -l) -ge "$n" ]] \
  || { echo "the first sync did not bring every event" >&2; exit 1; }

before=$(grep -c ' request for ' "$work/radicale.log" || true)
tool sync "$work/first1" >/dev/null
after=$(grep -c ' request for ' "$work/radicale.log" || true)

awk -v n="$n" -v f="$best_fetch" -v s="$best_sync" -v r=$((after - before)) 'BEGIN {
  printf "first sync of %d events: %.2f s, a plain fetch of them %.2f s (%.2f x)\n", n, s / 1e9, f / 1e9, s / f
  printf "a sync with nothing new: %d request(s)\n", r }'
