# One app a data folder. kelto-data hands its changes to the running app, which makes them with
# its own store: the page shows them at once, two loops of adds at once lose none, and the file
# holds them after she quits. A second start brings her hidden window up instead of failing.
[[ -n "${KELTO_OWN_BUS:-}" ]] || exec env KELTO_OWN_BUS=1 dbus-run-session -- bash "$0" "$@"
source "$(dirname "$0")/lib.sh" "$1" "$2"
start_tray
launch
service=$(tray_service) || exit 1

kdata() { "$bin/kelto-data" "$@" --data-dir "$data" --settings "$data/settings.json"; }
window_shown() { xdotool search --onlyvisible --pid "$app_pid" --name '青岚' >/dev/null 2>&1; }

click MenuBar/Schedule
wait_until 'shows("2025年3月5日 周三")' || fail "no schedule page"
id=$(kdata add 从终端加的 --at 2025-03-05T20:00 2>"$work/add.err") || fail "add while she runs: $(cat "$work/add.err")"
[[ "$id" =~ ^[0-9a-f-]{36}$ ]] || fail "add printed no id but: $id"
wait_until 'shows("从终端加的")' || fail "the schedule page did not show the item added from the terminal"

adds() {
  for i in $(seq 100); do
    kdata add "$1 $i" --at 2025-03-06T10:00 >/dev/null || { echo "add $1 $i failed" >&2; return 1; }
  done
}
adds 甲 2>"$work/a.err" &
first=$!
adds 乙 2>"$work/b.err" &
second=$!
wait "$first" || fail "the first loop: $(cat "$work/a.err")"
wait "$second" || fail "the second loop: $(cat "$work/b.err")"
count() { kdata agenda --from 2025-03-06 --days 1 | grep -cE $'\t(甲|乙) [0-9]+\t' || true; }
[[ $(count) -eq 200 ]] || fail "200 adds from two loops left $(count) items"
id2=$(kdata add 待删 --at 2025-03-05T21:00) || fail "add"
kdata delete "$id2" >/dev/null || fail "delete while she runs"
kdata done "$id" >/dev/null || fail "done while she runs"

# Hidden to the tray, a second start from the menu brings her window back and ends at once.
"$bin/kelto-xshot" --close "$wid" || fail "could not press the close button"
for _ in $(seq 100); do window_shown || break; sleep 0.05; done
window_shown && fail "the close button left the window on the screen"
timeout 20 "$kelto" --clock virtual --now "$now" --data-dir "$data" --settings "$data/settings.json" \
  --server http://127.0.0.1:9 --host fake >"$work/second.out" 2>"$work/second.err" \
  || fail "the second start failed: $(cat "$work/second.err")"
for _ in $(seq 100); do window_shown && break; sleep 0.05; done
window_shown || fail "the second start did not bring her window up"

"$bin/tray-watcher" click "$service" 退出 || fail "退出 did not reach her"
for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
wait "$app_pid" || fail "she ended with status $?"
app_pid=""
# Her own saves hold everything the tools handed her.
[[ $(count) -eq 200 ]] || fail "after she quit the file holds $(count) of the 200 items"
agenda=$(kdata agenda --from 2025-03-05 --days 1)
grep -qE $'\t从终端加的\t.*\tdone' <<<"$agenda" || fail "the done mark is not in the file: $agenda"
grep -q 待删 <<<"$agenda" && fail "the deleted item is still in the file"
exit 0
