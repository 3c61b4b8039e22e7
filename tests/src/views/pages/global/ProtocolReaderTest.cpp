/*
 * Checks mouse-wheel scrolling in the long-text reader: a wheel event goes in through the canvas's
 * event system, and the reader's offset and its OnScrolled callback are read back.
 */
#include "src/views/pages/global/ProtocolReader.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Node.h"
#include "tests/src/views/pages/global/UiScene.h"

namespace KeltoProject {
namespace {

std::string LongText() {
    std::string text;
    for (int i = 0; i < 120; ++i) text += "第" + std::to_string(i) + "条：这一段话足够长，会折成好几行。\n";
    return text;
}

class ProtocolReaderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        _app.scene.Start();
        _app.Run(0.05);
        // The largest fixed offset a case expects is 360, so with more than 2000 units to scroll
        // none of those cases can meet the end by accident.
        ASSERT_GT(_reader.MaxOffset(), 2000) << "the text must be longer than the page";
    }
    void Wheel(float amount) {
        _app.Canvas().Events().Scroll({540, 1000}, {0, amount});
    }

    // Declared before _reader, which is built into its root, so the reader is destroyed first.
    Testing::UiScene _app;
    ProtocolReader _reader{_app.Root(), "PrivacyPage", LongText()};
};

// The wheel moves the text as a finger would, and never past its ends.
TEST_F(ProtocolReaderTest, TheWheelScrollsTheTextWithinItsEnds) {
    struct Case {
        const char* what;
        float start, wheel;
        bool toEnd;  // expected at MaxOffset() instead of `expected`
        float expected;
    };
    const Case cases[] = {
        {"down from the top", 0, 360, false, 360},
        {"up again", 360, -120, false, 240},
        {"up past the top", 100, -500, false, 0},
        {"down past the end", 0, 1e6f, true, 0},
    };
    int told = 0;
    _reader.OnScrolled = [&] { ++told; };
    for (const Case& c : cases) {
        _reader.SetOffset(c.start);
        // Cleared after SetOffset so that only the wheel's own notice counts, also when the move
        // is cut short, as 100 - 500 stops at 0.
        told = 0;
        Wheel(c.wheel);
        EXPECT_FLOAT_EQ(_reader.Offset(), c.toEnd ? _reader.MaxOffset() : c.expected) << c.what;
        EXPECT_EQ(told, 1) << c.what << ": the bar hears of it";
    }
}

}  // namespace
}  // namespace KeltoProject
