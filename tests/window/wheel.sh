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

# wheel_there_and_back WHAT NODE AREA NOTCHES LEAST: NOTCHES down over AREA move NODE by LEAST
# or more, and six notches up bring it back to where it was.
wheel_there_and_back() {
  local what=$1 node=$2 notches=$4 least=$5 top down
  top=$(y "$node")
  # shellcheck disable=SC2046
  set -- $(at "$3")
  wheel "$1" "$2" down "$notches"
  down=$(y "$node")
  (( $(moved "$top" "$down") >= least )) || fail "$notches notches down moved the $what from $top to $down"
  wheel "$1" "$2" up 6
  (( $(moved "$top" "$(y "$node")") == 0 )) || fail "notches up did not bring the $what back to the start"
}

wheel_there_and_back cards 'with_text("第10点的事")' CardArea 2 100
shot cards >/dev/null

click MenuBar/Home
wait_until '[named("HomePage/SettingBtn")] | length == 1' || fail "no settings button at home"
click HomePage/SettingBtn
wait_until '[named("SettingPage/EnterUpdatePage")] | length == 1' || fail "no settings page"
click SettingPage/EnterUpdatePage
wait_until '[named("SettingPage/EnterPrivacyTermsPage")] | length == 1' || fail "no about page"
click SettingPage/EnterPrivacyTermsPage
wait_until '[named("Viewport/Body")] | length == 1' || fail "the privacy text did not open"
wheel_there_and_back "privacy text" 'named("Viewport/Body")' PricacyTermsText/Viewport 3 150
shot privacy >/dev/null
