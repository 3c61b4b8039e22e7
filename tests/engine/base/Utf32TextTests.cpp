#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Utf32Text.h"

namespace engine {
namespace {

TEST(Utf32Text, DecodesEachLengthOfSequence) {
    EXPECT_EQ(Utf32Text::FromUtf8("a\xc3\xa9\xe6\x98\x8e\xf0\x9f\x98\x80"),
              std::u32string(U"a\u00e9明\U0001F600"));
    EXPECT_EQ(Utf32Text::ToUtf8(U"a\u00e9明\U0001F600"), "a\xc3\xa9\xe6\x98\x8e\xf0\x9f\x98\x80");
}

// Each malformed input becomes one U+FFFD per bad byte, and the text after it survives.
TEST(Utf32Text, ReplacesWhatIsNotUtf8) {
    struct Case {
        std::string Bytes;
        std::u32string Text;
    };
    const std::vector<Case> cases{
        {"\xff" "a", U"\uFFFDa"},                              // a byte that never leads
        {"\xe6\x98", U"\uFFFD\uFFFD"},                          // cut short at the end
        {"\xe6" "a\x98", U"\uFFFDa\uFFFD"},                     // cut short by a plain byte
        {"\xc0\xaf", U"\uFFFD\uFFFD"},                          // overlong "/"
        {"\xe0\x80\xaf", U"\uFFFD\uFFFD\uFFFD"},                // overlong in three bytes
        {"\xed\xa0\x80", U"\uFFFD\uFFFD\uFFFD"},                // a surrogate half
        {"\xf4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},      // past U+10FFFF
    };
    for (const auto& c : cases) EXPECT_EQ(Utf32Text::FromUtf8(c.Bytes), c.Text) << c.Bytes.size();
}

}  // namespace
}  // namespace engine
