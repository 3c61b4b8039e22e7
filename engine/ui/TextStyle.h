#pragma once

#include <string>

#include "engine/ui/Color.h"

namespace engine::ui {

enum class FontWeight { Light, Regular, Medium, Bold };
enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };
// None: one line per paragraph, overflowing sideways. Word: break between words, and inside a
// word only when it does not fit a line (Chinese breaks between any two characters anyway).
// Char: break anywhere.
enum class TextWrap { None, Word, Char };

// How a text is set. Sizes are in canvas units.
struct TextStyle {
    std::string family = "Sans";
    float size = 40;
    FontWeight weight = FontWeight::Regular;
    ui::Color color = ui::Color::Black();
    HAlign align = HAlign::Left;
    VAlign valign = VAlign::Top;
    TextWrap wrap = TextWrap::Word;
    bool ellipsis = false;  // end with "…" where the rect cuts the text (drawing only)
    float lineSpacing = 0;  // factor of the font's line height; 0 = the font's own
    // Numbered items ("1. ", "一、") hang: a paragraph's following lines start under its text
    // rather than under its number. Only when every paragraph of the text is such an item.
    bool listIndent = false;

    TextStyle& Size(float s) {
        size = s;
        return *this;
    }
    TextStyle& Weight(FontWeight w) {
        weight = w;
        return *this;
    }
    TextStyle& Colour(ui::Color c) {
        color = c;
        return *this;
    }
    TextStyle& Align(HAlign h, VAlign v = VAlign::Middle) {
        align = h;
        valign = v;
        return *this;
    }
    TextStyle& Wrap(TextWrap w) {
        wrap = w;
        return *this;
    }
    TextStyle& Ellipsis(bool on = true) {
        ellipsis = on;
        return *this;
    }
    TextStyle& ListIndent(bool on = true) {
        listIndent = on;
        return *this;
    }
    TextStyle& LineSpacing(float factor) {
        lineSpacing = factor;
        return *this;
    }
};

}  // namespace engine::ui
