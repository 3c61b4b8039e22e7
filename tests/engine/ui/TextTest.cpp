/*
 * Checks how text is wrapped, measured, counted and placed, first on bare layouts and then through
 * the Text and Icon components of a canvas. Expected heights come from measuring one line in the
 * same style, since a line's height depends on the font, while widths rely on a CJK character
 * being one em wide. Character counts are in UTF-16 units, for the layouts as for the string
 * helpers.
 */
#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/Icon.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"

namespace engine::ui {
namespace {

// At size 40, a box 400 wide takes ten CJK characters a line and one 200 wide takes five; the
// expected counts below rest on this.
TextStyle Body() {
    TextStyle s;
    s.size = 40;
    return s;
}

TEST(TextLayout, ChineseWrapsBetweenCharactersAndHeightsGrowByLines) {
    const std::string text = "今天天气很好我们去公园散步吧";  // 14 characters
    // A width of 0 sets no wrapping limit: the last check of this test gets one line's height for
    // all 14 characters.
    const float oneLine = TextLayout::PreferredHeight("今", Body(), 0);
    EXPECT_GT(oneLine, 40);
    EXPECT_LT(oneLine, 80);
    // Each CJK character is one em wide.
    EXPECT_NEAR(TextLayout::PreferredWidth(text, Body()), 14 * 40, 2);
    const TextLayout wrapped(text, Body(), 200);  // five characters a line
    EXPECT_EQ(wrapped.LineCount(), 3);
    EXPECT_NEAR(TextLayout::PreferredHeight(text, Body(), 200), 3 * oneLine, 1);
    EXPECT_NEAR(TextLayout::PreferredHeight(text, Body(), 0), oneLine, 1);
}

TEST(TextLayout, VisibleCharactersFollowTheBox) {
    const float line = TextLayout::PreferredHeight("今", Body(), 0);
    const std::string twenty = "一二三四五六七八九十一二三四五六七八九十";
    struct Case {
        const char* name;
        std::string text;
        Vec2 box;
        int want;
    };
    // The extra unit of height keeps rounding from losing a line that just fits. "ab😀" counts 1 +
    // 1 + 2 = 4, and "hello world" 5 + 1 + 5 = 11 with the space at the break.
    const Case cases[] = {
        {"one line of ten", twenty, {400, line + 1}, 10},
        {"two lines", twenty, {400, 2 * line + 1}, 20},
        {"fits exactly", "一二三四五六七八九十", {400, line + 1}, 10},
        {"lower than a line", twenty, {400, line / 2}, 0},
        {"latin and a surrogate pair count in UTF-16 units", "ab😀", {400, line + 1}, 4},
        {"words wrapped whole, the space at the break counts",
         "hello world",
         {130, 2 * line + 1},
         11},
        {"a line break between shown lines counts", "一二\n三四", {400, 2 * line + 1}, 5},
        {"only the first of two paragraphs fits", "一二\n三四", {400, line + 1}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TextLayout layout(c.text, Body(), c.box.x);
        EXPECT_EQ(layout.VisibleCharacterCount(c.box), c.want);
    }
}

TEST(TextLayout, OriginPlacesTheBlockByAlignment) {
    TextStyle s = Body();
    s.wrap = TextWrap::None;
    s.align = HAlign::Center;
    s.valign = VAlign::Middle;
    const TextLayout layout("一二", s);
    const Vec2 size = layout.Size();
    const Vec2 o = layout.Origin({400, 200});
    // Centre and middle leave half of the free space before the block; right and bottom, below,
    // leave all of it.
    EXPECT_NEAR(o.x, (400 - size.x) / 2, 1);
    EXPECT_NEAR(o.y, (200 - size.y) / 2, 1e-3);
    s.align = HAlign::Right;
    s.valign = VAlign::Bottom;
    const TextLayout right("一二", s);
    EXPECT_NEAR(right.Origin({400, 200}).x, 400 - size.x, 1);
    EXPECT_NEAR(right.Origin({400, 200}).y, 200 - size.y, 1e-3);
}

TEST(TextLayout, Utf16Helpers) {
    // The emoji is a surrogate pair, so the sum is 1 + 2 + 1 = 4. A prefix of 2 would end inside
    // the pair and falls back to "a"; a limit past the end gives the whole string.
    EXPECT_EQ(Utf16Length("a😀b"), 4);
    EXPECT_EQ(Utf16Length("青岚"), 2);
    EXPECT_EQ(Utf16Prefix("a😀b", 2), "a");  // never half a pair
    EXPECT_EQ(Utf16Prefix("a😀b", 3), "a😀");
    EXPECT_EQ(Utf16Prefix("青岚", 10), "青岚");
    EXPECT_EQ(Utf16Prefix("青岚", 0), "");
}

TEST(TextElement, MeasuresInItsRect) {
    Canvas canvas(2340);
    Node& n =
        canvas.Root().Add("Title").Size({200, 60}).Text("今天天气很好我们去公园散步吧", Body());
    Text& t = *n.Get<Text>();
    // 14 x 40 = 560: the preferred width ignores the rect, while the preferred height is that of
    // the text wrapped at the rect's width of 200, so three lines.
    EXPECT_NEAR(t.PreferredWidth(), 560, 2);
    EXPECT_NEAR(t.PreferredHeight(), 3 * TextLayout::PreferredHeight("今", Body(), 0), 1);
    // A height of 60 holds the first line of five only. Widening the rect afterwards must change
    // the count on the same component, as all 14 then share one line.
    EXPECT_EQ(t.VisibleCharacterCount(), 5);
    n.Size({1000, 60});
    EXPECT_EQ(t.VisibleCharacterCount(), 14);
}

// The count is of the text's start: a block centred in a rect it overflows still counts from
// its first line, as a cut that keeps the start needs.
TEST(TextElement, CountsFromTheFirstLineWhateverTheVerticalAlignment) {
    Canvas canvas(2340);
    const float line = TextLayout::PreferredHeight("今", Body(), 0);
    const std::string thirty = "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十";
    for (VAlign valign : {VAlign::Top, VAlign::Middle, VAlign::Bottom}) {
        // Thirty characters make three lines and the rect has room for two, so the block overflows
        // under each alignment.
        Node& n = canvas.Root().Add("Title").Size({400, 2 * line + 1});
        n.Text(thirty, Body().Align(HAlign::Left, valign));
        EXPECT_EQ(n.Get<Text>()->VisibleCharacterCount(), 20) << static_cast<int>(valign);
    }
}

TEST(IconElement, NamesMapToGlyphsTheFontHas) {
    const char* names[] = {"notifications",  "add",          "settings",      "event_available",
                           "wallpaper",      "image",        "mic",           "home",
                           "calendar_month", "chevron_left", "chevron_right", "expand_more",
                           "check",          "delete",       "undo",          "close",
                           "alarm",          "repeat"};
    Canvas canvas(2340);
    Icon& icon = canvas.Root().Add("I").Ensure<Icon>();
    for (const char* name : names) {
        SCOPED_TRACE(name);
        icon.SetName(name);
        // A codepoint of 0 stands for an unknown name, as the last check shows, and would leave no
        // glyph worth laying out.
        ASSERT_NE(icon.Codepoint(), 0u);
        const TextLayout layout(icon.Glyph(), icon.GlyphStyle());
        // Pango counts the characters it found no glyph for, so this catches a name that has a
        // codepoint which the font in use lacks.
        EXPECT_EQ(pango_layout_get_unknown_glyphs_count(layout.Layout()), 0);
    }
    EXPECT_EQ(Icon::CodepointOf("add"), 0xe145u);
    EXPECT_NE(Icon::CodepointOf("favorite"), 0u);  // from the font package's list
    EXPECT_EQ(Icon::CodepointOf("no_such_icon"), 0u);
}

}  // namespace
}  // namespace engine::ui
