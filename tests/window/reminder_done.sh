#!/usr/bin/env bash
# A reminder ten minutes ahead comes from the app with no window open, at its moment on the
# app's clock and not before, as a desktop notification (her face, the item's time); 完成 in it
# marks that occurrence done in the store. An item without a reminder never comes.
own_bus=1
source "$(dirname "$0")/lib.sh"
add_item 交周报 2025-03-05T09:20 10
add_item 不用提醒 2025-03-05T09:10 -2
# Its moment is 09:10, ten seconds after the start.
cat >"$work/due.script" <<'SCRIPT'
wait 5
snapshot early
wait-file 30 go-on
wait 10
snapshot due
wait-file 30 done-taken
SCRIPT
play due 2025-03-05T09:09:50
reached early.png
[[ $(displayed) == 0 ]] || fail "a notice before its moment: $(shown_lines)"
meet go-on
reached due.png
wait_displayed 1
pick 完成
# The app takes the notice down once it has the action.
wait_displayed 0
meet done-taken
finished due
notices=$(history_lines)
[[ $(grep -c . <<<"$notices") == 1 ]] || fail "not one notice: $notices"
IFS='|' read -r summary body icon <<<"$notices"
[[ "$summary" == 交周报 ]] || fail "summary: $summary"
[[ "$body" == "09:20 / "* ]] || fail "body: $body"
[[ "$icon" == */icons/face.png ]] || fail "icon: $icon"
agenda=$("$bin/kelto-data" agenda --data-dir "$data" --settings "$data/settings.json" --from 2025-03-05 --days 1)
grep -q "09:20.*交周报.*done" <<<"$agenda" || fail "not done in the store: $agenda"
