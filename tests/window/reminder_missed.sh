#!/usr/bin/env bash
# Reminders that fell due while the app was not running come, at its next start, as one summary
# with their names and times, not one notice each; so do those that fell due while the machine
# slept under the running app (its clock jumps seven hours between two frames). One still ahead
# is in neither.
own_bus=1
source "$(dirname "$0")/lib.sh"
add_item 早会 2025-03-05T09:30 0
add_item 午饭 2025-03-05T11:30 0
add_item 下午茶 2025-03-05T15:00 0
add_item 晚饭 2025-03-05T18:30 0
add_item 夜跑 2025-03-05T20:00 0
printf 'wait 1\n' >"$work/before.script"
play before 2025-03-05T09:00:00
finished before
[[ $(displayed) == 0 ]] || fail "a notice before anything was due: $(shown_lines)"
cat >"$work/after.script" <<'SCRIPT'
wait 2
snapshot up
wait-file 30 seen
clock-jump 25200
wait 2
snapshot slept
wait-file 30 seen-again
SCRIPT
play after 2025-03-05T12:00:00
reached up.png
wait_displayed 1
notices=$(shown_lines)
[[ "$notices" == "错过了 2 个提醒|09:30  早会 / 11:30  午饭|"*/icons/face.png ]] \
  || fail "not one summary of the two at the start: $notices"
meet seen
one_notice slept.png seen-again after
notices=$(shown_lines)
[[ $(head -n 1 <<<"$notices") == "错过了 2 个提醒|15:00  下午茶 / 18:30  晚饭|"*/icons/face.png ]] \
  || fail "not one summary of the two in the sleep: $notices"
