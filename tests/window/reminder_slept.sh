#!/usr/bin/env bash
# The machine sleeps while the app runs (its clock jumps three hours between two frames): what
# fell due meanwhile comes as one summary, as after a start, not as a burst.
own_bus=1
source "$(dirname "$0")/lib.sh"
add_item 早会 2025-03-05T09:30 0
add_item 午饭 2025-03-05T11:30 0
add_item 下午茶 2025-03-05T15:00 0
printf 'wait 1\nclock-jump 10800\nwait 2\nsnapshot up\nwait-file 30 seen\n' >"$work/slept.script"
play slept 2025-03-05T09:00:00
one_notice up.png seen slept
notices=$(shown_lines)
[[ "$notices" == "错过了 2 个提醒|09:30  早会 / 11:30  午饭|"*/icons/face.png ]] \
  || fail "not one summary of the two: $notices"
