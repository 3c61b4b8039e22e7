#!/usr/bin/env bash
# Reminders that fell due while the app was not running come, at its next start, as one summary
# with their names and times, not one notice each; one still ahead is not in it.
own_bus=1
source "$(dirname "$0")/lib.sh"
add_item 早会 2025-03-05T09:30 0
add_item 午饭 2025-03-05T11:30 0
add_item 下午茶 2025-03-05T15:00 0
printf 'wait 1\n' >"$work/before.script"
play before 2025-03-05T09:00:00
finished before
[[ $(displayed) == 0 ]] || fail "a notice before anything was due: $(shown_lines)"
printf 'wait 2\nsnapshot up\nwait-file 30 seen\n' >"$work/after.script"
play after 2025-03-05T12:00:00
one_notice up.png seen after
notices=$(shown_lines)
[[ "$notices" == "错过了 2 个提醒|09:30  早会 / 11:30  午饭|"*/icons/face.png ]] \
  || fail "not one summary of the two: $notices"
