#!/usr/bin/env bash
# A left click in the real window is a tap where the pointer is: the menu bar's schedule
# button opens today's schedule.
source "$(dirname "$0")/lib.sh"
launch
wait_until '[named("MenuBar/Schedule")] | length == 1' || fail "no menu bar on the home page"
click MenuBar/Schedule
wait_until 'shows("2025年3月5日 周三")' \
  || fail "the click did not open the schedule: $(q 'texts | join(" ")')"
shot schedule >/dev/null
