/*
 * Adjusts a Pango layout that already holds its text: one pass keeps short last lines from
 * standing alone, the other hangs numbered paragraphs. Both measure the layout as Pango has broken
 * it and then change a layout setting, attributes in the first case and the indent in the second.
 * Positions are byte indices shared by the layout and `text`, so the two must hold the same UTF-8
 * string.
 */
#include "engine/ui/LineBreaks.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <vector>

namespace engine::ui {

namespace {

constexpr int kMinLastLineLetters = 3;
// Never pull down more than this share of the width: the line above would look cut.
constexpr float kMaxPulledShare = 0.6f;

bool IsLetter(gunichar c) {
    // Anything but space and punctuation counts, so digits and Chinese characters are letters here
    // too.
    return !g_unichar_isspace(c) && !g_unichar_ispunct(c);
}

int LettersIn(std::string_view text) {
    int letters = 0;
    const char* end = text.data() + text.size();
    for (const char* p = text.data(); p < end; p = g_utf8_next_char(p)) {
        if (IsLetter(g_utf8_get_char(p))) ++letters;
    }
    return letters;
}

// A laid-out line as a byte range of the text, `end` exclusive.
struct LineSpan {
    int start = 0;
    int end = 0;
    bool paragraphStart = false;
};

std::vector<LineSpan> Lines(PangoLayout* layout) {
    std::vector<LineSpan> lines;
    for (GSList* l = pango_layout_get_lines_readonly(layout); l; l = l->next) {
        const auto* line = static_cast<PangoLayoutLine*>(l->data);
        lines.push_back(
            {line->start_index, line->start_index + line->length, line->is_paragraph_start != 0});
    }
    return lines;
}

// Byte index where the run holding the paragraph's last kMinLastLineLetters letters starts;
// `from` if the paragraph has fewer.
int StartOfLastLetters(std::string_view text, int from, int end) {
    // Walks back from `end`, passing over spaces and punctuation without counting them. In "ab
    // cd." the d, c and b are counted, so the result is 1, the byte of b.
    int letters = 0;
    const char* begin = text.data() + from;
    for (const char* p = text.data() + end; p > begin;) {
        p = g_utf8_prev_char(p);
        if (IsLetter(g_utf8_get_char(p)) && ++letters == kMinLastLineLetters) {
            return int(p - text.data());
        }
    }
    return from;
}

float XOf(PangoLayout* layout, int index) {
    PangoRectangle pos;
    pango_layout_index_to_pos(layout, index, &pos);
    // Pango measures in units of 1/PANGO_SCALE; the helpers here return canvas units.
    return float(pos.x) / PANGO_SCALE;
}

float LineWidth(PangoLayout* layout, int lineIndex) {
    PangoRectangle logical;
    pango_layout_line_get_extents(pango_layout_get_line_readonly(layout, lineIndex), nullptr,
                                  &logical);
    return float(logical.width) / PANGO_SCALE;
}

// Right edge of the character that ends at byte `end`.
float RightOf(PangoLayout* layout, std::string_view text, int end) {
    const char* last = g_utf8_prev_char(text.data() + end);
    PangoRectangle pos;
    pango_layout_index_to_pos(layout, int(last - text.data()), &pos);
    return float(pos.x + pos.width) / PANGO_SCALE;
}

}  // namespace

void KeepParagraphEndsFull(PangoLayout* layout, std::string_view text, float width) {
    const auto lines = Lines(layout);
    PangoAttrList* glued = pango_attr_list_new();
    bool any = false;
    for (size_t i = 1; i < lines.size(); ++i) {
        const LineSpan& last = lines[i];
        // A paragraph ends at the last line of the layout or before a line that starts a new one.
        // One that fits on a single line has no line above to take characters from.
        const bool endsParagraph = i + 1 == lines.size() || lines[i + 1].paragraphStart;
        if (!endsParagraph || last.paragraphStart) continue;
        if (LettersIn(text.substr(size_t(last.start), size_t(last.end - last.start))) >=
            kMinLastLineLetters) {
            continue;
        }
        const LineSpan& above = lines[i - 1];
        const int start = StartOfLastLetters(text, above.start, last.end);
        // The run would take the whole line above, leaving nothing there to break after.
        if (start <= above.start) continue;
        // Width of the piece that leaves the line above, from the start of the run to that line's
        // right edge.
        const float pulled = RightOf(layout, text, above.end) - XOf(layout, start);
        // The last line would then hold the pulled piece and what it has now. With width 200 the
        // limit is 120: 48 pulled plus 30 present is fine, 100 plus 30 is left alone.
        if (pulled + LineWidth(layout, int(i)) > width * kMaxPulledShare) continue;
        PangoAttribute* keep = pango_attr_allow_breaks_new(FALSE);
        keep->start_index = guint(start);
        keep->end_index = guint(last.end);
        // The list takes ownership of the attribute, so it is not freed here.
        pango_attr_list_insert(glued, keep);
        any = true;
    }
    if (any) {
        // Counted before the attributes are set, since setting them makes Pango break the lines
        // anew.
        const int before = pango_layout_get_line_count(layout);
        pango_layout_set_attributes(layout, glued);
        // A run that cannot move whole would add a line: keep Pango's own breaks then.
        if (pango_layout_get_line_count(layout) > before)
            pango_layout_set_attributes(layout, nullptr);
    }
    // Drops our own reference; the layout holds its own if the list was set.
    pango_attr_list_unref(glued);
}

namespace {

bool IsNumeral(gunichar c) {
    static constexpr std::u32string_view kChineseNumerals = U"一二三四五六七八九十";
    return g_unichar_isdigit(c) || kChineseNumerals.find(char32_t(c)) != std::u32string_view::npos;
}

// Bytes of the number opening a paragraph with its separator and spaces ("1. ", "一、"); 0 if
// the paragraph opens with no number.
size_t NumberLength(std::string_view paragraph) {
    const char* p = paragraph.data();
    const char* end = p + paragraph.size();
    const char* digits = p;
    while (p < end && IsNumeral(g_utf8_get_char(p))) p = g_utf8_next_char(p);
    // No numeral at the start, or nothing after the numerals: a bare "12" is not a list number.
    if (p == digits || p >= end) return 0;
    const gunichar separator = g_utf8_get_char(p);
    if (separator != '.' && separator != U'、' && separator != U'．') return 0;
    p = g_utf8_next_char(p);
    while (p < end && *p == ' ') ++p;
    // "12. abc" gives 4 bytes, "一、" gives 6, as each of its characters takes 3 bytes in UTF-8.
    return size_t(p - paragraph.data());
}

}  // namespace

void HangListItems(PangoLayout* layout, std::string_view text) {
    float indent = 0;
    size_t from = 0;
    while (from <= text.size()) {
        // Without a further newline find() gives npos, which min() turns into the end of the text.
        // `from` then becomes size + 1 and the loop ends.
        const size_t newline = std::min(text.find('\n', from), text.size());
        const std::string_view paragraph = text.substr(from, newline - from);
        if (!paragraph.empty()) {
            const size_t number = NumberLength(paragraph);
            // One paragraph without a number calls it all off, before the layout has been touched.
            if (number == 0) return;
            // With numbers 12 and 20 units wide the indent is 20, so wrapped lines clear the
            // widest one.
            indent = std::max(indent, XOf(layout, int(from + number)) - XOf(layout, int(from)));
        }
        from = newline + 1;
    }
    // A negative indent in Pango shifts the lines after the first of each paragraph and leaves the
    // first at the edge.
    pango_layout_set_indent(layout, -int(indent * PANGO_SCALE));
}

}  // namespace engine::ui
