# The tray icon, through a stand-in tray on a session bus of the test's own: `kelto
# --background` starts with no window but with an icon whose menu a tray host reads; 打开青岚
# brings the window up; its close button then only hides it. When the tray goes her window comes
# back, and the close button ends her again. The first close tells her where she went, once
# ever. (退出 is in one_instance.sh.)
own_bus=1
source "$(dirname "$0")/lib.sh" "$1" "$2"

start_tray

# window_shown: whether kelto has a window on the screen now.
window_shown() { xdotool search --onlyvisible --pid "$app_pid" --name '青岚' >/dev/null 2>&1; }

store '{"StorageActivitySortList":[{"id":20250305,"data":{
  "a1":{"localId":"a1","name":"去邮局寄信","deadline":"2025-03-05T14:30:00","advanceTime":5}}}],"RRuleList":[]}'
start_app --background
service=$(tray_service) || exit 1
dump >/dev/null  # she is running
window_shown && fail "a start in the background showed the window"

menu=$("$bin/tray-watcher" menu "$service") || fail "the tray could not read her menu"
expected='打开青岚
[ ] 桌面陪伴
今天的日程
  14:30 去邮局寄信
[ ] 免打扰一小时
---
退出'
[[ "$menu" == "$expected" ]] || fail "her menu reads:
$menu"

"$bin/tray-watcher" click "$service" 打开青岚 || fail "the click on 打开青岚 did not reach her"
wait_window
wait_until '[named("MenuBar/Schedule")] | length == 1' || fail "the window came up without the home page"

# close_to_tray: the close button, and the window leaves the screen while she runs on.
close_to_tray() {
  "$bin/kelto-xshot" --close "$wid" || fail "could not press the close button"
  for _ in $(seq 100); do
    window_shown || break
    sleep 0.05
  done
  window_shown && fail "the close button left the window on the screen"
  dump >/dev/null  # hidden, not ended
}
# tray_goes: the tray ends; her window comes back, since nothing else would reach her.
tray_goes() {
  stop_tray
  for _ in $(seq 100); do
    window_shown && return 0
    sleep 0.05
  done
  fail "the tray went and her window stayed hidden"
}
told='青岚还在托盘里|点托盘里的图标就能再见到她；要退出，请在托盘菜单里选“退出”。'
close_to_tray
wait_displayed 1
notices=$(shown_lines)
[[ "$notices" == "$told"* ]] || fail "the first close told: $notices"
[[ $(jq '.ToldStillInTray.int' "$data/prefs.json") == 1 ]] || fail "that she was told is not kept"
tray_goes
# A tray that comes again takes her icon again; and goes again.
start_tray
service=$(tray_service) || exit 1
close_to_tray
tray_goes
[[ $(displayed) == 0 && $(history_lines | wc -l) == 1 ]] || fail "a later close told again: $(history_lines)"

# Without a tray the close button ends her.
"$bin/kelto-xshot" --close "$wid" || fail "could not press the close button"
for _ in $(seq 100); do
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$app_pid" 2>/dev/null && fail "with no tray the close button left her running"
wait "$app_pid" || fail "she ended with status $?"
app_pid=""
