#include "engine/ui/Text.h"

#include "engine/ui/Node.h"
#include "engine/ui/TextLayout.h"

namespace engine::ui {

void Text::SetText(std::string text) {
    if (text == _text) return;
    _text = std::move(text);
    Changed();
}

void Text::SetStyle(const TextStyle& style) {
    _style = style;
    Changed();
}

void Text::SetColor(Color color) {
    if (color == _style.color) return;
    _style.color = color;
    Changed();
}

void Text::SetFontSize(float size) {
    if (size == _style.size) return;
    _style.size = size;
    Changed();
}

void Text::SetAlignment(HAlign align, VAlign valign) {
    _style.align = align;
    _style.valign = valign;
    Changed();
}

float Text::PreferredWidth() const {
    return TextLayout::PreferredWidth(_text, _style);
}

float Text::PreferredHeight() const {
    return PreferredHeightAt(Owner().RectSize().x);
}

float Text::PreferredHeightAt(float width) const {
    // Width 0 means unwrapped to TextLayout, so with TextWrap::None the given width has no effect
    // on the height.
    return TextLayout::PreferredHeight(_text, _style, _style.wrap == TextWrap::None ? 0 : width);
}

int Text::VisibleCharacterCount() const {
    return VisibleCharacterCount(_text);
}

int Text::VisibleCharacterCount(std::string_view text) const {
    const Vec2 box = Owner().RectSize();
    TextStyle measure = _style;
    measure.ellipsis = false;  // count what the rect holds, not what an ellipsis would leave
    // From the first line: a centred block that overflows would hide its start above the rect.
    measure.valign = VAlign::Top;
    const TextLayout layout(text, measure, measure.wrap == TextWrap::None ? 0 : box.x);
    return layout.VisibleCharacterCount(box);
}

}  // namespace engine::ui
