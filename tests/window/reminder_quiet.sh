#!/usr/bin/env bash
# A reminder due in the quiet hours is held back and comes when they end.
own_bus=1
source "$(dirname "$0")/lib.sh"
# 22:00 to 07:51, in minutes of the day, as the settings page keeps them.
jq '.ReminderQuietFrom = {"int": 1320} | .ReminderQuietTo = {"int": 471}' "$data/prefs.json" \
  >"$work/prefs.json" && mv "$work/prefs.json" "$data/prefs.json"
"$bin/kelto-data" add --data-dir "$data" --settings "$data/settings.json" 晨跑 \
  --at 2025-03-05T07:50 --advance 0 >/dev/null || fail "could not add"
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
reached released.png
wait_displayed 1
meet seen
finished quiet
notices=$(shown_lines)
[[ "$notices" == "晨跑|07:50 / "* ]] || fail "not the held reminder: $notices"
