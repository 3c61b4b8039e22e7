#!/usr/bin/env bash
# An item that kelto-data adds while the app runs is reminded at its moment: the running app's
# reminder clock sees the store change without a restart.
own_bus=1
source "$(dirname "$0")/lib.sh"
cat >"$work/added.script" <<'SCRIPT'
wait 2
snapshot running
wait-file 30 added
wait 15
snapshot due
wait-file 30 seen
SCRIPT
play added 2025-03-05T09:09:50
reached running.png
# Its moment is 09:10, after the add and before the script's snapshot of "due".
add_item 从终端加的 2025-03-05T09:20 10
meet added
reached due.png
wait_displayed 1
meet seen
finished added
notices=$(shown_lines)
[[ $(grep -c . <<<"$notices") == 1 ]] || fail "not one notice: $notices"
[[ "$notices" == "从终端加的|09:20 / "* ]] || fail "the notice: $notices"
