#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/ui/Color.h"
#include "engine/ui/Element.h"
#include "engine/ui/TextStyle.h"

namespace engine::ui {

// A glyph of the Material Icons font, by its name ("add", "notifications"), centred in the rect.
class Icon : public Element {
  public:
    static constexpr const char* kFamily = "Material Icons";

    using Element::Element;

    const std::string& Name() const { return _name; }
    // Unknown names draw nothing.
    void SetName(std::string name);
    uint32_t Codepoint() const { return _codepoint; }
    float Size() const { return _size; }
    void SetSize(float size);
    Color GetColor() const { return _color; }
    void SetColor(Color color);

    // The glyph as UTF-8 and the style to lay it out with (for the renderer).
    std::string Glyph() const;
    TextStyle GlyphStyle() const;

    // Codepoint of an icon name, 0 when unknown.
    static uint32_t CodepointOf(std::string_view name);

  private:
    std::string _name;
    uint32_t _codepoint = 0;
    float _size = 64;
    Color _color = Color::Black();
};

}  // namespace engine::ui
