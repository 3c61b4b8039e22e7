#pragma once

#include <string_view>

typedef struct _PangoLayout PangoLayout;

namespace engine::ui {

// The typographic pass over Pango's line breaking (which follows the Unicode rules and nothing
// more): a paragraph that wraps never ends on a line of fewer than three characters besides
// punctuation ("销。", "清零。"); characters are pulled down from the line above instead. The
// text is not changed; breaks inside the pulled run are switched off. `width` is the layout's
// wrapping width in canvas units.
void KeepParagraphEndsFull(PangoLayout* layout, std::string_view text, float width);

// Hangs numbered items ("1. ", "2、", "一、"): the following lines of each paragraph start under
// its text. Done only when every non-empty paragraph opens with such a number, as one indent
// holds for the whole layout; the widest number sets it.
void HangListItems(PangoLayout* layout, std::string_view text);

}  // namespace engine::ui
