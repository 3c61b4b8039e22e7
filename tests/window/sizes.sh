#!/usr/bin/env bash
# Any window shape shows the canvas whole and centred, the bands beside it in the page's own
# colour; the pointer reaches the canvas through them; a size under the minimum is put back;
# size and place come back on the next start.
source "$(dirname "$0")/lib.sh"
launch
wait_until '[named("MenuBar/Schedule")] | length == 1' || fail "no menu bar on the home page"

# expect_box W H: the window is W x H, and the canvas in it is whole, centred and as large as
# fits; sets x0 y0 s (the canvas's corner and scale) as worked out here, not as the app says.
expect_box() {
  wait_until ".window.width == $1 and .window.height == $2" || fail "the window is not $1x$2: $(q -c .window)"
  local box
  box=$(jq -nr --argjson w "$1" --argjson h "$2" \
    '([$w / 1080, $h / 2340] | min) as $s | "\(($w - 1080 * $s) / 2) \(($h - 2340 * $s) / 2) \($s)"')
  local said
  said=$(q '.toWindow | "\(.x) \(.y) \(.scale)"')
  jq -ne --arg a "$box" --arg b "$said" \
    '[$a, $b | split(" ") | map(tonumber)] | transpose | all(.[0] - .[1] | fabs < 1.5)' >/dev/null \
    || fail "at $1x$2 the canvas sits at $said, not whole in the middle ($box)"
  read -r x0 y0 s <<<"$box"
}
# pixel X Y...: the window's colours at those points.
pixel() { "$bin/kelto-xshot" --pixel "$wid" "$@" || fail "no pixels at $*: $(xwininfo -id "$wid" | tr -s " \n" " ")"; }
# press_at CX CY X0 Y0 SCALE: a click at that canvas point, mapped by the box worked out here.
press_at() {
  point "$(jq -n "$3 + $1 * $5 | floor")" "$(jq -n "$4 + $2 * $5 | floor")"
  xdo click 1
}

# Pixels are read only where the window is on the screen.
xdo windowmove --sync "$wid" 0 0
resize 1000 700
expect_box 1000 700
(( ${x0%.*} > 300 )) || fail "no bands beside the canvas at 1000x700"
# The tab is hit where the band's geometry puts it.
tab=$(rect MenuBar/Schedule) || exit 1
read -r tx ty tw th <<<"$tab"
press_at "$(jq -n "$tx + $tw / 2")" "$(jq -n "$ty + $th / 2")" "$x0" "$y0" "$s"
wait_until '[named("SchedulePage")] | length >= 1' || fail "a click on 日程 through the band did not open the schedule"
sleep 1
# The bands take the page's colour at its edges: the card list's grey below, beside the list.
left=$(jq -n "$x0 | floor")
right=$(jq -n "$x0 + 1080 * $s | ceil")
row=$(jq -n "1800 * $s | floor")
colours=$(pixel 3 "$row" "$left" "$row" 996 "$row" "$((right - 1))" "$row") || exit 1
read -r band_left edge_left band_right edge_right <<<"$(echo $colours)"
[[ "$band_left" == "$edge_left" && "$band_right" == "$edge_right" ]] \
  || fail "bands $band_left/$band_right beside the page's edges $edge_left/$edge_right"
[[ "$band_left" != "#000000" ]] || fail "the bands are black"
shot wide_1000x700 >/dev/null

# Tall and narrow: bands above and below.
resize 400 1000
expect_box 400 1000
(( ${y0%.*} > 50 )) || fail "no bands above and below the canvas at 400x1000"
colours=$(pixel 200 3 200 996) || exit 1
read -r top bottom <<<"$(echo $colours)"
[[ "$top" != "#000000" && "$bottom" != "#000000" ]] || fail "the bands above and below are black"
shot tall_400x1000 >/dev/null

# Under the minimum, the window puts itself back to it.
xdo windowsize "$wid" 200 300
wait_until '.window.width >= 296 and .window.height >= 640' || fail "a 200x300 window stayed $(q -c .window)"
expect_box "$(q .window.width)" "$(q .window.height)"

# Where it was left, it opens next time.
resize 700 1000
xdo windowmove --sync "$wid" 150 40
expect_box 700 1000
sleep 1
stop "$app_pid"
launch
read -r gx gy gw gh <<<"$(xdotool getwindowgeometry --shell "$wid" | grep -E '^(X|Y|WIDTH|HEIGHT)=' | cut -d= -f2 | tr '\n' ' ')"
[[ "$gw $gh" == "700 1000" && "$gx $gy" == "150 40" ]] || fail "the window came back at ${gw}x${gh}+${gx}+${gy}, not 700x1000+150+40"

# A place on no screen any more is not used: the window opens whole on this one.
stop "$app_pid"
jq '.WindowPlace.string = "5000 4000 700 1000 0"' "$data/prefs.json" >"$work/prefs.json" && mv "$work/prefs.json" "$data/prefs.json"
launch
read -r gx gy gw gh <<<"$(xdotool getwindowgeometry --shell "$wid" | grep -E '^(X|Y|WIDTH|HEIGHT)=' | cut -d= -f2 | tr '\n' ' ')"
(( gx >= 0 && gy >= 0 && gx + gw <= 1280 && gy + gh <= 1024 )) || fail "a place off the screen was used: ${gw}x${gh}+${gx}+${gy}"
