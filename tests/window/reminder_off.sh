#!/usr/bin/env bash
# With notifications switched off on the settings page, a due reminder shows nothing; switched
# on again (the next start), the next one comes.
own_bus=1
source "$(dirname "$0")/lib.sh"
add_item 关着的 2025-03-05T09:10 0
add_item 开着的 2025-03-05T09:20 0
printf 'wait 10\nsnapshot due\nwait-file 30 seen\n' >"$work/off.script"
set_pref ReminderNotifications 0
play off 2025-03-05T09:09:55
reached due.png
[[ $(displayed) == 0 ]] || fail "shown while switched off: $(shown_lines)"
meet seen
finished off
rm -f "$work/due.png" "$work/seen"
set_pref ReminderNotifications 1
play off 2025-03-05T09:19:55
one_notice due.png seen off
notices=$(shown_lines)
[[ "$notices" == "开着的|"* ]] || fail "not the one due while on: $notices"
