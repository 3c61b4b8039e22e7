#!/bin/sh
# The look-table check itself: each way of writing a colour or of building a text style by
# hand is caught and named by file and line, the allowed table is left alone, and code that only
# looks like one passes.
# usage: look-table-only-test.sh CHECK
set -u
check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# One stray colour a case: the line a view might write.
n=0
while IFS= read -r line; do
  n=$((n + 1))
  rm -rf "$work/src"; mkdir -p "$work/src/views"
  printf '// a view\n%s\n' "$line" > "$work/src/views/Stray.cpp"
  out=$(sh "$check" "$work/src" 2>&1) && fail "not caught: $line"
  printf '%s' "$out" | grep -q "src/views/Stray.cpp:2:" || fail "not named by file and line: $line ($out)"
done <<'CASES'
auto c = ui::Color::Hex("#123456");
auto c = ui::Color::Hex("#12345678");
auto c = ui::Color::Rgba(42, 143, 136, 0.3f);
card->pressedTint = ui::Color{0.96f, 0.97f, 0.97f, 1};
const ui::Color kInk(0.2f, 0.2f, 0.2f);
button->pressedTint = {0.96f, 0.97f, 0.97f, 1};
std::fill_n(pixels, count, 0xFFF6F8F9u);
const uint32_t accent = 0x3FB8AF;
cairo_set_source_rgb(cr, 0.25, 0.72, 0.69);
label.Text("", ui::TextStyle{}.Size(40).Align(ui::HAlign::Left));
const auto style = engine::ui::TextStyle().Size(32);
ui::TextStyle style;
CASES
[ $n -gt 0 ] || fail "no cases ran"

# Not colours, and the table itself.
rm -rf "$work/src"; mkdir -p "$work/src/views/pages/global" "$work/src/app"
cat > "$work/src/app/Options.cpp" <<'CPP'
#include "src/views/pages/global/Look.h"
if (n > 0xffffffffUL) return;
node.Image(Look::Accent.WithAlpha(0.45f)).Radius(32).Pos({0.5f, 1});
image->SetColor(texture ? ui::Color::White() : ui::Color::Clear());
std::string tag = "#12345";
ui::TextStyle style = Look::Body().Size(36);
void Apply(const ui::TextStyle& style);
CPP
printf 'inline const Color Accent = Color::Hex("#3FB8AF");\n' > "$work/src/views/pages/global/Look.h"
out=$(sh "$check" "$work/src" src/views/pages/global/Look.h 2>&1) || fail "a clean tree failed: $out"
sh "$check" "$work/src" >/dev/null 2>&1 && fail "the table counted as allowed without being named"
echo "look-table check: ok"
