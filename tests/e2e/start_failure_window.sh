#!/usr/bin/env bash
# kelto in a window on an X server of its own, with the settings file (the keys) gone but the
# encrypted schedule still there: the window shows why it cannot start, Enter closes it, the exit
# code is 1, and neither the data folder nor the settings folder is touched.
# usage: start_failure_window.sh KELTO KELTO-DATA
set -euo pipefail
kelto=$1
datatool=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/kelto-fail-XXXXXX")
xvfb=""
cleanup() {
  [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; sed 's/^/    stderr: /' "$work/stderr" 2>/dev/null | grep -v ALSA | head -n 5 >&2; exit 1; }

Xvfb -displayfd 3 -screen 0 800x1300x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 50); do [[ -s $work/display ]] && break; sleep 0.1; done
[[ -s $work/display ]] || fail "Xvfb did not start"
export DISPLAY=":$(cat "$work/display")"

data=$work/data settings=$work/config/settings.json
mkdir -p "$work/config"
KELTO_DATA="--data-dir $data --settings $settings"
"$kelto" --headless --clock virtual --script /dev/null $KELTO_DATA --server http://127.0.0.1:9 \
  >/dev/null 2>&1 || true
[[ -f $settings ]] || fail "the first start made no settings file"
"$datatool" add "看牙医" --at 2030-05-06T10:00 $KELTO_DATA >/dev/null \
  || fail "kelto-data add failed"
rm "$settings"
before=$(cd "$work" && find data config -type f -exec sha256sum {} + | sort)

"$kelto" $KELTO_DATA --server http://127.0.0.1:9 >/dev/null 2>"$work/stderr" &
app=$!
window=""
for _ in $(seq 150); do
  window=$(xdotool search --pid "$app" --class kelto 2>/dev/null | head -n 1) && [[ -n $window ]] && break
  kill -0 "$app" 2>/dev/null || fail "kelto ended without a window"
  sleep 0.2
done
[[ -n $window ]] || fail "no window came up"
geometry=$(xwininfo -id "$window" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
  /Width/{w=$2} /Height/{h=$2} END{print x+w/2, y+h/2}')
sleep 1
# The pointer over the window gives it the keyboard (no window manager runs here).
xdotool mousemove $geometry key Return
rc=0
for _ in $(seq 50); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app" 2>/dev/null && { kill "$app"; fail "Enter did not close the window"; }
wait "$app" || rc=$?
[[ $rc == 1 ]] || fail "exit code $rc, expected 1"
grep -qF "settings.json is missing" "$work/stderr" || fail "stderr does not name the missing file"
after=$(cd "$work" && find data config -type f -exec sha256sum {} + | sort)
[[ $before == "$after" ]] || fail "the data or settings folder changed: $(diff <(echo "$before") <(echo "$after"))"
echo "ok"
