#!/usr/bin/env bash
# Enter in the real window confirms the title typed into the editor's text pop-up.
source "$(dirname "$0")/lib.sh"
launch --host desktop
wait_until '[named("MenuBar/Schedule")] | length == 1' || fail "no menu bar on the home page"
key ctrl+n
wait_until 'shows("添加日程")' || fail "Ctrl+N opened no editor"
click inputR
wait_until 'shows("日程标题")' || fail "the title pop-up did not open"
xdo type --delay 20 "milk"
wait_until '[with_text("milk")] | length == 1' || fail "the typed title is not in the field"
key Return
wait_until 'shows("日程标题") | not' || fail "Enter left the pop-up open"
wait_until '[named("inputR/TitleInput")] | any(.text == "milk")' \
  || fail "the editor did not take the title: $(q 'texts | join(" ")')"
shot titled >/dev/null
