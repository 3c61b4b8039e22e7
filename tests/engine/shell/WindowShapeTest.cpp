#include "engine/shell/WindowShape.h"

#include <gtest/gtest.h>

#include "engine/base/Texture.h"

namespace engine {
namespace {

using Box = WindowShape::Box;

// Paints a premultiplied grey of the given alpha over a rect.
void Fill(Texture& t, int x0, int y0, int w, int h, uint32_t alpha) {
    const uint32_t level = alpha / 2;
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) {
            t.Pixels()[size_t(y) * size_t(t.Width()) + size_t(x)] =
                (alpha << 24) | (level << 16) | (level << 8) | level;
        }
    }
}

TEST(WindowShape, ClearFrameHasNoOutline) {
    Texture frame(16, 8);
    WindowShape shape;
    EXPECT_FALSE(shape.Trace(frame)) << "nothing traced before, nothing now";
    EXPECT_TRUE(shape.Empty());
    EXPECT_EQ(shape.Bounds(), Box{});
}

TEST(WindowShape, HalfCoveredPixelsBelongAndFainterOnesDoNot) {
    Texture frame(10, 3);
    Fill(frame, 2, 1, 1, 1, WindowShape::kAlphaThreshold);
    Fill(frame, 3, 1, 1, 1, WindowShape::kAlphaThreshold - 1);
    Fill(frame, 4, 1, 2, 1, 255);
    WindowShape shape;
    ASSERT_TRUE(shape.Trace(frame));
    EXPECT_EQ(shape.Boxes(), (std::vector<Box>{{2, 1, 1, 1}, {4, 1, 2, 1}}));
}

TEST(WindowShape, RowsWithTheSameRunsMergeIntoTallBoxes) {
    // A head over two legs: one box for the head's rows, two for the legs' rows, and a new
    // box where a run ends at the right edge of the frame.
    Texture frame(12, 10);
    Fill(frame, 3, 0, 6, 4, 255);
    Fill(frame, 3, 4, 2, 5, 255);
    Fill(frame, 7, 4, 2, 5, 255);
    Fill(frame, 9, 9, 3, 1, 255);
    WindowShape shape;
    ASSERT_TRUE(shape.Trace(frame));
    EXPECT_EQ(shape.Boxes(),
              (std::vector<Box>{{3, 0, 6, 4}, {3, 4, 2, 5}, {7, 4, 2, 5}, {9, 9, 3, 1}}));
    EXPECT_EQ(shape.Bounds(), (Box{3, 0, 9, 10}));
}

// Runs that start and end anywhere across eight-pixel words, in one wide row each.
TEST(WindowShape, RunsEndWhereTheyEndWhateverTheirAlignment) {
    struct Case {
        int from, to;
    };
    const Case cases[] = {{0, 8}, {0, 40}, {1, 9}, {7, 23}, {8, 16}, {15, 16}, {31, 40}, {3, 36}};
    for (const Case& c : cases) {
        Texture frame(40, 1);
        Fill(frame, c.from, 0, c.to - c.from, 1, 255);
        // A faint pixel just after the run must not join it.
        if (c.to < 40) Fill(frame, c.to, 0, 1, 1, 127);
        WindowShape shape;
        shape.Trace(frame);
        EXPECT_EQ(shape.Boxes(), (std::vector<Box>{{c.from, 0, c.to - c.from, 1}}))
            << c.from << ".." << c.to;
    }
}

TEST(WindowShape, ReportsOnlyAChangedOutline) {
    Texture frame(8, 8);
    Fill(frame, 1, 1, 3, 3, 255);
    WindowShape shape;
    EXPECT_TRUE(shape.Trace(frame));
    // Colour inside the outline changes nothing the window manager must hear of.
    Fill(frame, 2, 2, 1, 1, 200);
    EXPECT_FALSE(shape.Trace(frame));
    Fill(frame, 4, 1, 1, 1, 255);
    EXPECT_TRUE(shape.Trace(frame));
    EXPECT_EQ(shape.Boxes(), (std::vector<Box>{{1, 1, 4, 1}, {1, 2, 3, 2}}));
}

}  // namespace
}  // namespace engine
