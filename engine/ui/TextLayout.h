#pragma once

#include <string>
#include <string_view>

#include "engine/ui/Geometry.h"
#include "engine/ui/TextStyle.h"

typedef struct _PangoLayout PangoLayout;
typedef struct _PangoContext PangoContext;

namespace engine::ui {

// A laid-out text: the one PangoLayout both measurement and drawing use, so what is measured is
// what is drawn. Units are canvas units (hinting off, so the layout does not depend on the
// window's scale). Width <= 0 lays the text out without wrapping. A height > 0 with the style's
// ellipsis on cuts the text there with "…".
class TextLayout {
  public:
    TextLayout(std::string_view text, const TextStyle& style, float width = 0, float height = 0);
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;
    ~TextLayout();

    PangoLayout* Layout() const { return _layout; }
    // Logical size of the laid-out text.
    Vec2 Size() const;
    int LineCount() const;
    // Where the layout's top-left goes inside a box of the given size (top-left origin, y down)
    // for the style's alignment.
    Vec2 Origin(Vec2 boxSize) const;
    // Characters shown whole inside a box of the given size placed as Origin() says: lines that
    // fit the height, glyphs that fit the width. Counted in UTF-16 units, as the app counts text.
    int VisibleCharacterCount(Vec2 boxSize) const;

    // Unwrapped width of the text; height of the text wrapped at width (width <= 0: unwrapped).
    static float PreferredWidth(std::string_view text, const TextStyle& style);
    static float PreferredHeight(std::string_view text, const TextStyle& style, float width);
    // The Pango context shared by every layout (cairo font map, hinting off).
    static PangoContext* SharedContext();

  private:
    std::string _text;
    TextStyle _style;
    float _width = 0;
    PangoLayout* _layout = nullptr;
};

// UTF-16 length of a UTF-8 text, and the UTF-8 prefix holding the first `units` UTF-16 units
// (never splitting a character).
int Utf16Length(std::string_view utf8);
std::string Utf16Prefix(std::string_view utf8, int units);

}  // namespace engine::ui
