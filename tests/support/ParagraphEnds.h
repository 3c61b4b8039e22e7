#pragma once

#include <glib.h>
#include <pango/pango.h>

#include <string>
#include <vector>

#include "engine/ui/Node.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"

namespace kelto::testing {

// Characters of a text that are neither punctuation nor space.
inline int Letters(std::string_view text) {
    int n = 0;
    const char* end = text.data() + text.size();
    for (const char* p = text.data(); p < end; p = g_utf8_next_char(p)) {
        const gunichar c = g_utf8_get_char(p);
        if (!g_unichar_isspace(c) && !g_unichar_ispunct(c)) ++n;
    }
    return n;
}

// The last line of every paragraph of a layout that wraps.
inline std::vector<std::string> ParagraphEnds(PangoLayout* layout) {
    std::vector<std::string> ends;
    const char* value = pango_layout_get_text(layout);
    for (GSList* l = pango_layout_get_lines_readonly(layout); l; l = l->next) {
        const auto* line = static_cast<PangoLayoutLine*>(l->data);
        const auto* next = l->next ? static_cast<PangoLayoutLine*>(l->next->data) : nullptr;
        if (line->is_paragraph_start || (next && !next->is_paragraph_start)) continue;
        ends.emplace_back(value + line->start_index, size_t(line->length));
    }
    return ends;
}

// Those of them holding fewer than three characters besides punctuation ("销。", "清零。").
inline std::vector<std::string> ShortParagraphEnds(PangoLayout* layout) {
    std::vector<std::string> shortEnds;
    for (auto& end : ParagraphEnds(layout)) {
        if (Letters(end) < 3) shortEnds.push_back(std::move(end));
    }
    return shortEnds;
}

// The same for the text nodes under `node`, laid out at their rects' widths as drawn.
inline std::vector<std::string> ShortParagraphEnds(const engine::ui::Node& node) {
    std::vector<std::string> found;
    if (const auto* text = node.Get<engine::ui::Text>(); text && !text->Value().empty()) {
        const auto& style = text->Style();
        const engine::ui::Vec2 box = node.RectSize();
        const engine::ui::TextLayout layout(text->Value(), style, box.x,
                                            style.ellipsis ? box.y : 0);
        found = ShortParagraphEnds(layout.Layout());
    }
    for (const auto& child : node.Children()) {
        for (auto& end : ShortParagraphEnds(*child)) found.push_back(std::move(end));
    }
    return found;
}

}  // namespace kelto::testing
