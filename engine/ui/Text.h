#pragma once

#include <string>

#include "engine/ui/Element.h"
#include "engine/ui/TextStyle.h"

namespace engine::ui {

// A text label laid out in its node's rect with TextLayout.
class Text : public Element {
  public:
    using Element::Element;

    const std::string& Value() const { return _text; }
    void SetText(std::string text);
    const TextStyle& Style() const { return _style; }
    void SetStyle(const TextStyle& style);
    void SetColor(Color color);
    void SetFontSize(float size);
    void SetAlignment(HAlign align, VAlign valign);

    // Width of the text on one line; height when wrapped at the rect's current width.
    float PreferredWidth() const;
    float PreferredHeight() const;
    float PreferredHeightAt(float width) const;
    // How many characters (UTF-16 units) from the start the rect holds whole, the block set
    // from the rect's top whatever its vertical alignment.
    int VisibleCharacterCount() const;
    int VisibleCharacterCount(std::string_view text) const;

  private:
    std::string _text;
    TextStyle _style;
};

}  // namespace engine::ui
