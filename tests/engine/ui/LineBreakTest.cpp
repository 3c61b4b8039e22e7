/*
 * Wraps mostly Chinese text at fixed widths and checks where TextLayout ends its lines and how far
 * it indents them. LinesOf flattens a Pango layout into text, left edge and paragraph flag per
 * line, which the tests compare with expected values. Plain supplies the baseline: a copy of the
 * same layout without its attributes, so a test can show both that Pango alone leaves a short
 * ending and that TextLayout does not.
 */
#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <string>
#include <vector>

#include "engine/ui/TextLayout.h"
#include "tests/support/ParagraphEnds.h"

namespace engine::ui {
namespace {

using kelto::testing::ShortParagraphEnds;

// Forty-unit characters: a width of 40 * n holds n Chinese characters a line.
TextStyle Body(HAlign align = HAlign::Left) {
    TextStyle s;
    s.size = 40;
    s.align = align;
    return s;
}

struct Line {
    std::string text;
    float x = 0;
    // True on the first line after a newline or at the start of the text, false on wrapped lines.
    bool paragraphStart = false;
};

std::vector<Line> LinesOf(PangoLayout* layout) {
    std::vector<Line> lines;
    const char* text = pango_layout_get_text(layout);
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    // A layout has at least one line even for empty text, so the body can run before the first
    // advance.
    do {
        const PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
        PangoRectangle rect;
        // The null skips the ink box. The logical box's x includes alignment and indent, which the
        // hanging checks rely on.
        pango_layout_iter_get_line_extents(iter, nullptr, &rect);
        // start_index and length count bytes, not characters, so they slice the UTF-8 text
        // directly. The copy keeps each Line valid after the layout is gone.
        lines.push_back({std::string(text + line->start_index, size_t(line->length)),
                         float(rect.x) / PANGO_SCALE, line->is_paragraph_start != 0});
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
    return lines;
}
std::vector<Line> LinesOf(const TextLayout& layout) {
    return LinesOf(layout.Layout());
}

// The same layout as Pango alone breaks it.
struct Plain {
    explicit Plain(const TextLayout& layout) : layout(pango_layout_copy(layout.Layout())) {
        // Clearing attributes on the copy leaves the tested layout alone. The member needs this->
        // because the parameter has the same name.
        pango_layout_set_attributes(this->layout, nullptr);
    }
    ~Plain() { g_object_unref(layout); }
    // Each Plain owns one reference, so a copied one would release it twice.
    Plain(const Plain&) = delete;
    Plain& operator=(const Plain&) = delete;
    PangoLayout* layout;
};

TEST(LineBreaking, NoParagraphEndsOnALoneCharacterAndItsPunctuation) {
    struct Case {
        const char* name;
        std::string text;
        float width;
        HAlign align = HAlign::Left;
    };
    const Case cases[] = {
        {"one character and a full stop", "一二三四五六七八九十一二三四五六七八九十撤销。", 400},
        {"two characters and a full stop", "一二三四五六七八九十一二三四五六七八九清零。", 400},
        {"punctuation alone would follow a closing bracket",
         "一二三四五六七八九（十一二三四五六七八九）传。", 400},
        {"the short paragraph is the middle one",
         "一二三四五六七八九十。\n一二三四五六七八九十一二三四五六七八九十遍。\n一二三。", 400},
        {"a centred bubble", "来啦？我刚把今天的日程理了一遍。", 600, HAlign::Center},
        {"a Latin word and a full stop", "一二三四五六七八九十一二三四五六七八九十 ok.", 400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TextLayout layout(c.text, Body(c.align), c.width);
        const Plain plain(layout);
        // Guards against an empty pass: the case must break badly without help. In the
        // middle-paragraph case, twenty characters fill two lines of ten and leave 遍。 on a third.
        ASSERT_FALSE(ShortParagraphEnds(plain.layout).empty()) << "Pango alone ends it well";
        EXPECT_EQ(ShortParagraphEnds(layout.Layout()), std::vector<std::string>{});
        // The text itself is untouched and no line is added.
        EXPECT_STREQ(pango_layout_get_text(layout.Layout()), c.text.c_str());
        EXPECT_EQ(layout.LineCount(), pango_layout_get_line_count(plain.layout));
    }
}

TEST(LineBreaking, LinesThatEndWellStayAsPangoBreaksThem) {
    const std::string text = "一二三四五六七八九十一二三四五。\n短句。";
    TextStyle style = Body();
    const TextLayout layout(text, style, 400);
    const auto lines = LinesOf(layout);
    // Ten characters fill the first line, five and the stop take the second, and the newline
    // starts the third.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "一二三四五六七八九十");
    EXPECT_EQ(lines[1].text, "一二三四五。");
    EXPECT_EQ(lines[2].text, "短句。");
}

TEST(LineBreaking, AWidthTooNarrowToPullFromLeavesTheBreaks) {
    // Pulling three characters down would empty most of a four-character line.
    const TextLayout layout("一二三四五", Body(), 160);
    const auto lines = LinesOf(layout);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].text, "五");
}

TEST(LineBreaking, NumberedItemsHangUnderTheirText) {
    struct Case {
        const char* name;
        std::string text;
        // Covers the whole text: in the mixed case even the numbered item's wrapped line is
        // expected at the left edge.
        bool hangs;
    };
    const Case cases[] = {
        {"dotted numbers",
         "1. 一二三四五六七八九十一二三四五六七八九十\n2. 一二三四五六七八九十一二三", true},
        {"a numeral with an enumeration comma", "一、一二三四五六七八九十一二三四五六七八九十",
         true},
        {"plain text keeps its left edge", "一二三四五六七八九十一二三四五六七八九十一二三", false},
        {"a plain paragraph among items keeps it too",
         "1. 一二三四五六七八九十一二三四五六七八九十\n一二三四五六七八九十一二三", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TextStyle style = Body();
        // On for every case, so the plain ones show that the text also decides whether lines hang.
        style.listIndent = true;
        const TextLayout layout(c.text, style, 400);
        const auto lines = LinesOf(layout);
        // Without a wrapped line the hanging checks below would never run.
        ASSERT_GE(lines.size(), 2u);
        for (const auto& line : lines) {
            if (line.paragraphStart) {
                EXPECT_NEAR(line.x, 0, 0.5f) << line.text;
            } else if (c.hangs) {
                EXPECT_GT(line.x, 30) << line.text;  // under the text, past the number
            } else {
                EXPECT_NEAR(line.x, 0, 0.5f) << line.text;
            }
        }
    }
}

}  // namespace
}  // namespace engine::ui
