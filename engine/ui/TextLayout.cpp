#include "engine/ui/TextLayout.h"

#include "engine/ui/LineBreaks.h"

#include <pango/pangocairo.h>

#include <cstdlib>

#include <algorithm>

namespace engine::ui {

namespace {

constexpr float kEpsilon = 0.5f;  // rounding slack when deciding what fits

PangoWeight ToPango(FontWeight w) {
    switch (w) {
        case FontWeight::Light:
            return PANGO_WEIGHT_LIGHT;
        case FontWeight::Regular:
            return PANGO_WEIGHT_NORMAL;
        case FontWeight::Medium:
            return PANGO_WEIGHT_MEDIUM;
        case FontWeight::Bold:
            return PANGO_WEIGHT_BOLD;
    }
    return PANGO_WEIGHT_NORMAL;
}

PangoAlignment ToPango(HAlign a) {
    switch (a) {
        case HAlign::Left:
            return PANGO_ALIGN_LEFT;
        case HAlign::Center:
            return PANGO_ALIGN_CENTER;
        case HAlign::Right:
            return PANGO_ALIGN_RIGHT;
    }
    return PANGO_ALIGN_LEFT;
}

float Factor(HAlign a) {
    return a == HAlign::Left ? 0.0f : a == HAlign::Center ? 0.5f : 1.0f;
}
float Factor(VAlign a) {
    return a == VAlign::Top ? 0.0f : a == VAlign::Middle ? 0.5f : 1.0f;
}

float Units(int pango) {
    return static_cast<float>(pango) / PANGO_SCALE;
}

// Length in bytes of the UTF-8 sequence starting with this byte.
int SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;  // a stray byte counts as one character
}

int Utf16UnitsOf(std::string_view bytes) {
    int units = 0;
    for (size_t i = 0; i < bytes.size();) {
        const int len = SequenceLength(static_cast<unsigned char>(bytes[i]));
        units += len == 4 ? 2 : 1;
        i += static_cast<size_t>(len);
    }
    return units;
}

}  // namespace

int Utf16Length(std::string_view utf8) {
    return Utf16UnitsOf(utf8);
}

std::string Utf16Prefix(std::string_view utf8, int units) {
    size_t i = 0;
    int taken = 0;
    while (i < utf8.size()) {
        const int len = SequenceLength(static_cast<unsigned char>(utf8[i]));
        const int need = len == 4 ? 2 : 1;
        if (taken + need > units) break;
        taken += need;
        i += static_cast<size_t>(len);
    }
    return std::string(utf8.substr(0, std::min(i, utf8.size())));
}

namespace {
PangoContext* sharedContext = nullptr;

// Lets go of our font map at exit. Fontconfig's own configuration stays until the process ends
// (resetting it at exit aborts while fonts are still cached), so leak checkers are told below.
void ReleaseFonts() {
    g_object_unref(sharedContext);
    sharedContext = nullptr;
    pango_cairo_font_map_set_default(nullptr);
}
}  // namespace

// Read by LeakSanitizer when the sanitizer build runs: fontconfig's parsed configuration is kept
// for the life of the process on purpose, it is no leak of ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

PangoContext* TextLayout::SharedContext() {
    static PangoContext* context = [] {
        PangoContext* ctx = pango_font_map_create_context(pango_cairo_font_map_get_default());
        cairo_font_options_t* options = cairo_font_options_create();
        // Unhinted metrics: a layout measures the same at every window scale.
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        pango_cairo_context_set_font_options(ctx, options);
        cairo_font_options_destroy(options);
        pango_context_set_round_glyph_positions(ctx, FALSE);
        sharedContext = ctx;
        std::atexit(ReleaseFonts);
        return ctx;
    }();
    return context;
}

TextLayout::TextLayout(std::string_view text, const TextStyle& style, float width, float height)
    : _text(text), _style(style), _width(width) {
    _layout = pango_layout_new(SharedContext());
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, style.family.c_str());
    pango_font_description_set_weight(font, ToPango(style.weight));
    pango_font_description_set_absolute_size(font, std::max(style.size, 1.0f) * PANGO_SCALE);
    pango_layout_set_font_description(_layout, font);
    pango_font_description_free(font);
    pango_layout_set_text(_layout, _text.data(), static_cast<int>(_text.size()));
    if (style.lineSpacing > 0) pango_layout_set_line_spacing(_layout, style.lineSpacing);
    if (width > 0 && (style.wrap != TextWrap::None || style.ellipsis)) {
        pango_layout_set_width(_layout, static_cast<int>(width * PANGO_SCALE));
        pango_layout_set_wrap(
            _layout, style.wrap == TextWrap::Char ? PANGO_WRAP_CHAR : PANGO_WRAP_WORD_CHAR);
        pango_layout_set_alignment(_layout, ToPango(style.align));
        if (style.ellipsis) {
            pango_layout_set_ellipsize(_layout, PANGO_ELLIPSIZE_END);
            // Without wrapping each paragraph is one ellipsized line; with it, lines stop at
            // height.
            if (style.wrap != TextWrap::None) {
                pango_layout_set_height(_layout,
                                        height > 0 ? static_cast<int>(height * PANGO_SCALE) : -1);
            }
        }
        if (style.listIndent && style.align != HAlign::Center) HangListItems(_layout, _text);
        // An ellipsized text ends where the box cuts it, not at its paragraphs' ends.
        if (!pango_layout_is_ellipsized(_layout)) KeepParagraphEndsFull(_layout, _text, width);
    } else {
        _width = 0;
    }
}

TextLayout::~TextLayout() {
    g_object_unref(_layout);
}

Vec2 TextLayout::Size() const {
    PangoRectangle logical;
    pango_layout_get_extents(_layout, nullptr, &logical);
    return {Units(logical.width), Units(logical.height)};
}

int TextLayout::LineCount() const {
    return pango_layout_get_line_count(_layout);
}

Vec2 TextLayout::Origin(Vec2 boxSize) const {
    const Vec2 size = Size();
    Vec2 origin{0, (boxSize.y - size.y) * Factor(_style.valign)};
    if (_width <= 0) {
        // Not laid out to a width: place the block ourselves.
        PangoRectangle logical;
        pango_layout_get_extents(_layout, nullptr, &logical);
        origin.x = (boxSize.x - size.x) * Factor(_style.align) - Units(logical.x);
    }
    return origin;
}

int TextLayout::VisibleCharacterCount(Vec2 boxSize) const {
    const Vec2 origin = Origin(boxSize);
    int units = 0;
    PangoLayoutIter* iter = pango_layout_get_iter(_layout);
    bool previousLineVisible = false;
    int previousEnd = 0;
    do {
        PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
        PangoRectangle lineRect;
        pango_layout_iter_get_line_extents(iter, nullptr, &lineRect);
        const float top = origin.y + Units(lineRect.y);
        const float bottom = top + Units(lineRect.height);
        const bool lineVisible = top >= -kEpsilon && bottom <= boxSize.y + kEpsilon;
        // The paragraph break between two shown lines is shown too.
        if (lineVisible && previousLineVisible && line->start_index > previousEnd) {
            units += Utf16UnitsOf(
                std::string_view(_text).substr(previousEnd, line->start_index - previousEnd));
        }
        if (lineVisible && _width > 0) {
            // Wrapped to the box's width: the whole line shows (a space at the break may hang
            // past the edge, but it is part of what is shown).
            units += Utf16UnitsOf(std::string_view(_text).substr(line->start_index, line->length));
        } else if (lineVisible) {
            for (int i = line->start_index; i < line->start_index + line->length;) {
                PangoRectangle pos;
                pango_layout_index_to_pos(_layout, i, &pos);
                const float left = origin.x + Units(std::min(pos.x, pos.x + pos.width));
                const float right = origin.x + Units(std::max(pos.x, pos.x + pos.width));
                const int len =
                    SequenceLength(static_cast<unsigned char>(_text[static_cast<size_t>(i)]));
                if (left >= -kEpsilon && right <= boxSize.x + kEpsilon) units += len == 4 ? 2 : 1;
                i += len;
            }
        }
        previousLineVisible = lineVisible;
        previousEnd = line->start_index + line->length;
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
    return units;
}

float TextLayout::PreferredWidth(std::string_view text, const TextStyle& style) {
    TextStyle single = style;
    single.ellipsis = false;
    return TextLayout(text, single, 0).Size().x;
}

float TextLayout::PreferredHeight(std::string_view text, const TextStyle& style, float width) {
    TextStyle measure = style;
    measure.ellipsis = false;
    return TextLayout(text, measure, width).Size().y;
}

}  // namespace engine::ui
