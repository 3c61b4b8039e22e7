#!/usr/bin/env bash
# No sound card: ALSA (reached through SDL) has no device to open. The terminal gets one line,
# the engine log's, and the app runs on silently. (A tray is there, so that she has nothing to
# say about a missing one.)
[[ -n "${KELTO_OWN_BUS:-}" ]] || exec env KELTO_OWN_BUS=1 dbus-run-session -- bash "$0" "$@"
source "$(dirname "$0")/lib.sh"
start_tray
# An ALSA with no configuration has no default device, whatever the machine's cards.
: >"$work/no-card.conf"
export ALSA_CONFIG_PATH="$work/no-card.conf"
audio_driver=alsa
# What is checked is the terminal, not leaks (other tests check those): in the sanitizer build the
# leak checker's report of the system libraries (D-Bus, fontconfig) would be lines too.
export ASAN_OPTIONS="detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
launch
wait_until '[named("MenuBar/Schedule")] | length == 1' || fail "no home page"
click MenuBar/Schedule
wait_until 'shows("2025年3月5日 周三")' || fail "the app did not go on: $(q 'texts | join(" ")')"
stop "$app_pid"
app_pid=""
err=$(cat "$work/kelto.err")
[[ $(grep -c . <<<"$err") -eq 1 ]] || fail "stderr is not one line: $err"
[[ "$err" == "[engine warning] audio: "*"playing silently" ]] || fail "not the engine's audio line: $err"
