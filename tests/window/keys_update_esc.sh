#!/usr/bin/env bash
# Esc in the real window closes the optional update the dev server announces at start, like its
# close button, and goes no further: the home page does not open its quit hint.
source "$(dirname "$0")/lib.sh"
mkdir -p "$work/static/packages"
head -c 1000 /dev/urandom >"$work/static/packages/qinglan-9.9.0.apk"
cat >"$work/update.json" <<JSON
{"staticDir": "$work/static",
 "version": {"version": "9.9.0", "description": "新的月历", "state": 1, "package": "qinglan-9.9.0.apk"}}
JSON
orphan_safe "$bin/kelto-devserver" --port 0 --config "$work/update.json" --settings "$data/settings.json" \
  --db "$work/devserver.db" >"$work/server.out" 2>"$work/server.log" &
server=""
for _ in $(seq 200); do
  line=$(head -n 1 "$work/server.out" 2>/dev/null || true)
  [[ "$line" == "listening on "* ]] && { server=${line#listening on }; break; }
  sleep 0.05
done
[[ -n "$server" ]] || fail "kelto-devserver did not start: $(cat "$work/server.log")"

launch --server "$server"
wait_until 'shows("版本: 9.9.0")' || fail "no update was announced: $(q 'texts | join(" ")')"
shot update >/dev/null
key Escape
wait_until 'shows("版本: 9.9.0") | not' || fail "Esc left the update open"
q 'shows("再按一次退出")' | grep -qx false || fail "Esc went on to the home page"
shot closed >/dev/null
