#!/bin/sh
# motion-strips makes one strip per motion asked for, a frame every 0.1 s from 0 to the motion's
# duration (ten a row), and one picture of her on every background; an unknown motion fails.
# usage: motion-strips-test.sh SCRIPT BUILD_DIR CHARACTER_DIR BACKGROUNDS_DIR
set -eu
script=$1 build=$2 character=$3 backgrounds=$4
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Width and height of a PNG from its IHDR chunk.
png_size() {
  od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d\n", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }'
}

BUILD_DIR=$build "$script" "$out" Wave Hop >/dev/null
[ "$(ls "$out" | sort | tr '\n' ' ')" = "rest-backgrounds.png strip-Hop.png strip-Wave.png " ] ||
  fail "unexpected files: $(ls "$out")"
for motion in Wave Hop; do
  frames=$(jq '(.duration / 0.1 + 0.001 | floor) + 1' "$character/motions/$motion.json")
  columns=$((frames < 10 ? frames : 10))
  rows=$(((frames + 9) / 10))
  size=$(png_size "$out/strip-$motion.png")
  width=${size%x*} height=${size#*x}
  [ "$width" = $((columns * 160)) ] && [ $((height % rows)) = 0 ] && [ $((height / rows)) -gt 160 ] ||
    fail "$motion: $size is not $columns cells of 160 wide by $rows rows for $frames frames"
done
count=$(ls "$backgrounds"/*.svg | wc -l)
[ "$(png_size "$out/rest-backgrounds.png" | cut -dx -f1)" = "$((count * 400))" ] ||
  fail "rest-backgrounds.png is not $count cells wide"

if BUILD_DIR=$build "$script" "$out/none" NoSuchMotion >/dev/null 2>&1; then
  fail "an unknown motion was not refused"
fi
if BUILD_DIR=$out/nowhere "$script" "$out/none" >/dev/null 2>&1; then
  fail "a missing build was not refused"
fi
echo "motion-strips: ok"
