#!/usr/bin/env bash
# 10分钟后提醒 brings the reminder back ten minutes later on the app's clock, not sooner; a click
# on the notice opens her window on the schedule of the item's day (here the next day's).
own_bus=1
source "$(dirname "$0")/lib.sh"
add_item 看医生 2025-03-06T09:00 1440
cat >"$work/snooze.script" <<'SCRIPT'
wait 65
snapshot due
wait-file 30 snoozed
wait 590
snapshot early
wait-file 30 go-on
wait 15
# The home page lists today's items; the item is the next day's.
expect-no-text 看医生
snapshot again
wait-file 30 clicked
wait 1
# Its card: the schedule page shows its day.
expect-text 看医生
SCRIPT
play snooze 2025-03-05T08:59:00
reached due.png
wait_displayed 1
pick 10分钟后提醒
wait_displayed 0
meet snoozed
reached early.png
[[ $(displayed) == 0 ]] || fail "back before ten minutes: $(shown_lines)"
meet go-on
reached again.png
wait_displayed 1
click_notice
wait_displayed 0
meet clicked
finished snooze
notices=$(history_lines)
[[ $(grep -c '^看医生|3月6日 09:00 / ' <<<"$notices") == 2 ]] || fail "not the same notice twice: $notices"
