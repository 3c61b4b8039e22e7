#include "src/views/pages/global/TextExtension.h"

#include <gtest/gtest.h>

#include "engine/ui/Node.h"
#include "engine/ui/Text.h"

namespace KeltoProject {
namespace {

// A one-line label five CJK characters wide (each is one em, 40 units).
class TextExtensionTest : public ::testing::Test {
  protected:
    engine::ui::Node _root{"Root"};
    engine::ui::Text& _label =
        _root.Add("Label")
            .Size({200, 60})
            .Text("", engine::ui::TextStyle{}.Size(40).Wrap(engine::ui::TextWrap::None))
            .Ensure<engine::ui::Text>();
};

TEST_F(TextExtensionTest, MeasuresWhatTheLabelShows) {
    struct Case {
        const char* value;
        const char* shown;
    };
    const Case cases[] = {
        {"一二三四五", "一二三四五"},   // fits exactly: no ellipsis
        {"一二三四五六", "一二三四…"},  // one too long: count - 1 kept, plus the ellipsis
        {"一二三四五六七八九十", "一二三四…"}, {"一", "一"}, {"", ""},
    };
    for (const auto& c : cases) {
        TextExtension::SetTextWithEllipsis(_label, c.value);
        EXPECT_EQ(_label.Value(), c.shown) << c.value;
    }
}

TEST_F(TextExtensionTest, FollowsTheLabelsRect) {
    _label.Owner().Size({120, 60});
    TextExtension::SetTextWithEllipsis(_label, "周五下午开会");
    EXPECT_EQ(_label.Value(), "周五…");
}

TEST_F(TextExtensionTest, GivenCountAppliesTheSameRule) {
    struct Case {
        const char* value;
        int count;
        const char* shown;
    };
    const Case cases[] = {
        {"abcdef", 3, "ab…"},
        {"abcdef", 1, "…"},
        {"abcdef", 6, "abcdef"},  // everything visible
        {"abcdef", 9, "abcdef"},
        {"abcdef", 0, "abcdef"},  // nothing measured: left as it is
        {"abcdef", -1, "abcdef"},
        // Counts are UTF-16 units: an emoji is two, and is never cut in half.
        {"\U0001F600\U0001F600\U0001F600", 3, "\U0001F600…"},
        {"\U0001F600\U0001F600\U0001F600", 4, "\U0001F600…"},
        {"\U0001F600\U0001F600\U0001F600", 6, "\U0001F600\U0001F600\U0001F600"},
    };
    for (const auto& c : cases) {
        TextExtension::SetTextWithEllipsis(_label, c.value, c.count);
        EXPECT_EQ(_label.Value(), c.shown) << c.value << " / " << c.count;
    }
}

}  // namespace
}  // namespace KeltoProject
