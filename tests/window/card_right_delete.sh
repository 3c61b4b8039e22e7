#!/usr/bin/env bash
# A right click on a card in the real window opens its menu; 删除 asks, and the yes deletes the
# item from the list and from the store.
source "$(dirname "$0")/lib.sh"
store '{"StorageActivitySortList":[{"id":20250305,"data":{
  "a1":{"localId":"a1","name":"去邮局寄信","deadline":"2025-03-05T14:30:00","advanceTime":5},
  "a2":{"localId":"a2","name":"买菜","deadline":"2025-03-05T18:00:00","advanceTime":5}}}],"RRuleList":[]}'
launch
wait_until '[named("MenuBar/Schedule")] | length == 1' || fail "no menu bar on the home page"
click MenuBar/Schedule
wait_until 'shows("去邮局寄信")' || fail "the schedule shows no cards"
# The middle of the title, in window coordinates.
read -r x y w h <<<"$(q '[with_text("去邮局寄信")][0].rect | map(tostring) | join(" ")')"
# shellcheck disable=SC2046
point $(to_window "$(jq -n "$x + $w / 2")" "$(jq -n "$y + $h / 2")")
xdo click 3
wait_until 'shows("编辑")' || fail "the right click opened no menu: $(q 'texts | join(" ")')"
shot menu >/dev/null
click ContextMenu/Panel/Item2
wait_until 'shows("删除这条日程？")' || fail "删除 did not ask"
click ConfirmDialog/Card/BtnConfirm
wait_until 'shows("去邮局寄信") | not' || fail "the card is still listed"
q 'shows("买菜")' | grep -qx true || fail "the other card went too"
shot deleted >/dev/null
stop "$app_pid"
app_pid=""
plain=$("$bin/kelto-data" decrypt --settings "$data/settings.json" "$data/t/ud.data")
jq -e '[.StorageActivitySortList[].data[] | .name] == ["买菜"]' <<<"$plain" >/dev/null \
  || fail "the store does not hold only 买菜: $plain"
