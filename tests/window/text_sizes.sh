#!/usr/bin/env bash
# The window a first start opens on a 1920 x 1080 screen fits its height, and in it no text the
# app shows is smaller than 12 pixels: not the calendar's lunar days, not a card's repeat label.
# On the canvas no text is under 28 units.
screen=1920x1080
source "$(dirname "$0")/lib.sh"
store '{"StorageActivitySortList":[{"id":20250305,"data":{"a1":{"localId":"a1","name":"买菜","deadline":"2025-03-05T18:00:00","advanceTime":5}}}],"RRuleList":[{"localId":"r1","name":"吃药","deadline":"2025-03-01T09:30:00","rrule":1,"advanceTime":0}]}'
launch
wait_until '[named("MenuBar/Schedule")] | length == 1' || fail "no menu bar on the home page"
h=$(q .window.height)
(( h <= 1080 - 32 )) || fail "the default window is $h tall, more than the screen holds"

# check_texts WHERE: the smallest visible text here, in canvas units and on the screen.
check_texts() {
  local report
  report=$(q '(.toWindow.scale) as $s | [.nodes[] | select(.visible and .text != null and .text != "")]
    | min_by(.size) | "\(.size) \(.size * $s) \(.path) \(.text)"') || exit 1
  read -r units pixels rest <<<"$report"
  jq -ne --argjson u "$units" '$u >= 28' >/dev/null || fail "$1: a text of $units units: $rest"
  jq -ne --argjson p "$pixels" '$p >= 12' >/dev/null || fail "$1: a text $pixels px tall: $rest"
}
check_texts "the home page"
click MenuBar/Schedule
wait_until 'shows("吃药")' || fail "the schedule shows no card"
sleep 0.5
check_texts "the schedule page"
click Calendar/BtnCollapse
wait_until 'shows("初六")' || fail "the month did not unfold"
sleep 0.5
check_texts "the month"
shot month >/dev/null
