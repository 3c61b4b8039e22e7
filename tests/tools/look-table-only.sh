#!/bin/sh
# Colours and text styles are the look table's: no other file under SRC may write a colour as a
# literal, whether as "#RRGGBB[AA]", as 0xRRGGBB / 0xAARRGGBBu, or as numbers (Rgba(…), Color{…},
# {r, g, b[, a]}, cairo_set_source_rgb[a] with numbers), nor build a text style from the engine's
# plain one (TextStyle{} or a default-made TextStyle). Prints each offending line as
# FILE:LINE: TEXT.
# usage: look-table-only.sh SRC [ALLOWED_FILE...]
set -u
src=$1
shift
hits=$(grep -rnE --include='*.cpp' --include='*.h' \
  -e '#[0-9A-Fa-f]{6}([0-9A-Fa-f]{2})?([^0-9A-Za-z_]|$)' \
  -e '\b0x[0-9A-Fa-f]{6}([uU]|\b)' \
  -e '\b0x[0-9A-Fa-f]{8}[uU]?\b' \
  -e 'Rgba\(\s*[0-9.]' \
  -e 'Color(\s+[A-Za-z_][A-Za-z0-9_]*)?\s*[({]\s*[0-9.]' \
  -e '\{\s*[0-9]*\.[0-9]+f?\s*,\s*[0-9]*\.?[0-9]+f?\s*,\s*[0-9]*\.?[0-9]+f?\s*(,\s*[0-9]*\.?[0-9]+f?\s*)?\}' \
  -e 'set_source_rgba?\([^,]+,\s*[0-9.]' \
  -e 'TextStyle\s*(\{\s*\}|\(\s*\))' \
  -e 'TextStyle\s+[A-Za-z_][A-Za-z0-9_]*\s*(;|\{\s*\})' \
  "$src")
for allowed in "$@"; do
  hits=$(printf '%s\n' "$hits" | grep -v -F "$allowed:")
done
hits=$(printf '%s\n' "$hits" | grep -v '^$')
if [ -n "$hits" ]; then
  echo "colour literals or hand-built text styles outside the look table:" >&2
  printf '%s\n' "$hits" >&2
  exit 1
fi
echo "no colour literals or hand-built text styles outside the look table in $src"
