#!/usr/bin/env bash
# The mouse wheel in the real window moves what is under the pointer: the schedule's card list
# and the privacy text, down with a notch down and back up to the top with notches up.
source "$(dirname "$0")/lib.sh"
items=""
for h in $(seq 6 21); do
  items+="\"c$h\":{\"localId\":\"c$h\",\"name\":\"第${h}点的事\",\"deadline\":\"2025-03-05T$(printf %02d "$h"):00:00\",\"advanceTime\":0},"
done
store "{\"StorageActivitySortList\":[{\"id\":20250305,\"data\":{${items%,}}}],\"RRuleList\":[]}"
launch
wait_until '[named("MenuBar/Schedule")] | length == 1' || fail "no menu bar on the home page"
click MenuBar/Schedule
wait_until 'shows("第6点的事")' || fail "the schedule shows no cards"

# y NODE_FILTER: the top of that node in canvas units, once it has stopped moving.
y() {
  local last="" now
  for _ in $(seq 50); do
    now=$(q "[$1] | .[0].rect[1] // \"none\"")
    [[ "$now" == "$last" ]] && { echo "$now"; return 0; }
    last=$now
    sleep 0.1
  done
  fail "$1 does not come to rest"
}
# moved FROM TO: how far the content went up, as a whole number of canvas units.
moved() { jq -n "($1 - $2) | round"; }

card='with_text("第10点的事")'
top=$(y "$card")
# shellcheck disable=SC2046
set -- $(at CardArea)
wheel "$1" "$2" down 2
down=$(y "$card")
(( $(moved "$top" "$down") >= 100 )) || fail "two notches down moved the cards from $top to $down"
wheel "$1" "$2" up 6
(( $(moved "$top" "$(y "$card")") == 0 )) || fail "notches up did not bring the cards back to the top"
shot cards >/dev/null

click MenuBar/Home
wait_until '[named("HomePage/SettingBtn")] | length == 1' || fail "no settings button at home"
click HomePage/SettingBtn
wait_until '[named("SettingPage/EnterUpdatePage")] | length == 1' || fail "no settings page"
click SettingPage/EnterUpdatePage
wait_until '[named("SettingPage/EnterPrivacyTermsPage")] | length == 1' || fail "no about page"
click SettingPage/EnterPrivacyTermsPage
wait_until '[named("Viewport/Body")] | length == 1' || fail "the privacy text did not open"
body='named("Viewport/Body")'
top=$(y "$body")
# shellcheck disable=SC2046
set -- $(at PricacyTermsText/Viewport)
wheel "$1" "$2" down 3
down=$(y "$body")
(( $(moved "$top" "$down") >= 150 )) || fail "three notches down moved the privacy text from $top to $down"
wheel "$1" "$2" up 6
(( $(moved "$top" "$(y "$body")") == 0 )) || fail "notches up did not bring the privacy text back to its start"
shot privacy >/dev/null
