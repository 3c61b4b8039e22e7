#!/usr/bin/env bash
# A resting mouse in the real window: the pointer is a hand over a button and the arrow over
# plain page; the button under it is drawn a shade darker, and only while the mouse is there.
source "$(dirname "$0")/lib.sh"
launch
wait_until '[named("MenuBar/Schedule")] | length == 1' || fail "no menu bar on the home page"
click MenuBar/Schedule
wait_until 'shows("这一天还没有安排")' || fail "the schedule did not open"

# shade X Y: the red part of the colour shown at that window point.
shade() { echo $((16#$(pixel "$1" "$2" | cut -c2-3))); }
set -- $(at SchedulePage/Container)
point "$1" "$(( $2 + 100 ))"
wait_until '.cursor == "arrow"' 3 || fail "the pointer is not the arrow over the empty schedule: $(q .hovered)"
read -r bx by < <(at TitleBar/BtnForward)
# The round button's face beside its chevron.
fx=$((bx - 15))
before=$(shade "$fx" "$by")
point "$bx" "$by"
wait_until '.cursor == "hand" and (.hovered | endswith("TitleBar/BtnForward"))' 3 \
  || fail "the pointer is no hand over the next-day button: $(q .hovered)"
sleep 0.3
hovered=$(shade "$fx" "$by")
(( hovered < before )) || fail "the hovered button is not darker ($before, then $hovered)"
point "$1" "$(( $2 + 100 ))"
wait_until '.cursor == "arrow"' 3 || fail "the pointer stays a hand after leaving the button"
sleep 0.3
(( $(shade "$fx" "$by") == before )) || fail "the button stays shaded after the mouse left"
