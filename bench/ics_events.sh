#!/usr/bin/env bash
# What the benchmarks that feed kelto-data calendars share.
# usage: bench/ics_events.sh settings FILE      a settings file with fixed keys, as the tests' own
#        bench/ics_events.sh events COUNT FILE  COUNT one-time events with their own UIDs, a
#                                               minute apart from 2025-01-01
set -euo pipefail
case $1 in
  settings)
    cat >"$2" <<'JSON'
{"USER_DATA_KEY":"abcdefghijklmnopqrstuvwx","SERVER_ACCESS_SECRET":"ABCDEFGHIJKLMNOPQRSTUVWXYZ0",
 "TOKEN":"QUJD","STATIC_ROOT_URL":"http://127.0.0.1:1"}
JSON
    chmod 600 "$2" ;;
  events)
    awk -v n="$2" 'BEGIN {
      printf "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//EN\r\n"
      for (i = 0; i < n; i++) {
        m = i % 60; h = int(i / 60) % 24; d = int(i / 1440)
        y = 2025 + int(d / 336); mo = 1 + int((d % 336) / 28); day = 1 + d % 28
        printf "BEGIN:VEVENT\r\nUID:bench-%d\r\nDTSTART:%04d%02d%02dT%02d%02d00\r\n", i, y, mo, day, h, m
        printf "SUMMARY:事件 %d\r\nEND:VEVENT\r\n", i
      }
      printf "END:VCALENDAR\r\n" }' >"$3" ;;
  *) echo "usage: $0 settings FILE | events COUNT FILE" >&2; exit 2 ;;
esac
