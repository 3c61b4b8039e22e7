#!/usr/bin/env bash
# A reminder due in the quiet hours is held back and comes when they end.
own_bus=1
source "$(dirname "$0")/lib.sh"
# 22:00 to 07:51, in minutes of the day, as the settings page keeps them.
set_pref ReminderQuietFrom 1320
set_pref ReminderQuietTo 471
add_item 晨跑 2025-03-05T07:50 0
cat >"$work/quiet.script" <<'SCRIPT'
wait 20
snapshot held
wait-file 30 go-on
wait 50
snapshot released
wait-file 30 seen
SCRIPT
play quiet 2025-03-05T07:49:50
reached held.png
[[ $(displayed) == 0 ]] || fail "shown in the quiet hours: $(shown_lines)"
meet go-on
one_notice released.png seen quiet
notices=$(shown_lines)
[[ "$notices" == "晨跑|07:50 / "* ]] || fail "not the held reminder: $notices"
