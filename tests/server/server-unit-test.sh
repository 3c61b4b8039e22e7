#!/bin/sh
# The server's systemd unit passes systemd-analyze verify (run on the build's program), and the
# --check-config it runs first accepts a usable config and refuses a broken one.
#   server-unit-test.sh UNIT KELTO_DEVSERVER
set -u
unit=$1 server=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

sed "s|/usr/bin/kelto-devserver|$server|g" "$unit" >"$dir/kelto-devserver.service"
out=$(systemd-analyze verify --man=no "$dir/kelto-devserver.service" 2>&1) \
  || fail "systemd-analyze verify: $out"
[ -z "$out" ] || fail "systemd-analyze verify reports: $out"

echo '{"recognizer": {"command": ["whisper-cli", "-f"], "seconds": 20}}' >"$dir/good.json"
"$server" --check-config --config "$dir/good.json" >"$dir/out" 2>&1 \
  || fail "a usable config is refused: $(cat "$dir/out")"
echo '{"recognizer": {"command": []}}' >"$dir/bad.json"
"$server" --check-config --config "$dir/bad.json" >"$dir/out" 2>&1 && fail "a broken config passes"
grep -q 'recognizer' "$dir/out" || fail "the refusal does not name the key: $(cat "$dir/out")"
echo "the unit and its config check hold"
