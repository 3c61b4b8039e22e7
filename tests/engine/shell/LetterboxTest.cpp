#include "engine/shell/Letterbox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

namespace engine {
namespace {

constexpr float kPhone = 2340.0f / 1080.0f;

int Area(const SDL_Rect& r) {
    return r.w * r.h;
}

TEST(LetterboxTest, ThePictureIsWholeCentredAndTheBarsCoverTheRest) {
    struct Case {
        int w, h;
        bool sideBars;  // false: above and below
    };
    const Case cases[] = {
        {1000, 700, true},  {700, 1000, true},  {1920, 1080, true}, {540, 1170, false},
        {454, 984, false},  {1080, 2340, false}, {400, 1500, false}, {297, 640, true},
        {1, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const Letterbox box(c.w, c.h, kPhone);
        const SDL_Rect in = box.Inner();
        EXPECT_GE(in.x, 0);
        EXPECT_GE(in.y, 0);
        EXPECT_LE(in.x + in.w, c.w);
        EXPECT_LE(in.y + in.h, c.h);
        // Centred to the pixel, and as large as fits: it touches two opposite edges.
        EXPECT_LE(std::abs(in.x - (c.w - in.x - in.w)), 1);
        EXPECT_LE(std::abs(in.y - (c.h - in.y - in.h)), 1);
        EXPECT_TRUE(in.w == c.w || in.h == c.h);
        // The phone's proportions within a pixel's rounding.
        EXPECT_NEAR(float(in.h), float(in.w) * kPhone, kPhone);

        const auto bars = box.Bars();
        int covered = Area(in);
        for (const auto& bar : bars) {
            SDL_Rect overlap{};
            EXPECT_FALSE(SDL_IntersectRect(&bar, &in, &overlap));
            covered += Area(bar);
        }
        EXPECT_EQ(covered, c.w * c.h);
        const bool sides = !bars.empty() && bars.front().h == c.h && bars.front().w < c.w;
        EXPECT_EQ(sides, c.sideBars);
    }
}

TEST(LetterboxTest, TheBarsTakeTheColourMostOfTheEdgesTheyTouchHave) {
    // A 1000 x 700 window: bars left and right of a 323 x 700 picture. Its left column is a
    // dimmed gradient above a white sheet, with a card's sliver: more white pixels than of any
    // one grey, fewer than of all greys. Its right column is dimmed plain grey.
    const Letterbox box(1000, 700, kPhone);
    const SDL_Rect in = box.Inner();
    Texture picture(in.w, in.h);
    for (int y = 0; y < in.h; ++y) {
        for (int x = 0; x < in.w; ++x) picture.Pixels()[size_t(y) * in.w + x] = 0xff808080u;
        const bool dimmed = y < in.h * 6 / 10, card = y >= 100 && y < 140;
        picture.Pixels()[size_t(y) * in.w] =
            card ? 0xff3fb8afu : dimmed ? 0xff7b7c78u + uint32_t(y % 8) : 0xffffffffu;
        picture.Pixels()[size_t(y) * in.w + in.w - 1] = y < 100 ? 0xffffffffu : 0xff7b7c7cu;
    }
    const auto bars = box.Bars();
    ASSERT_EQ(bars.size(), 2u);
    // Both sides one colour: the grey, the commonest of the largest group of shades.
    EXPECT_EQ(box.BarColour(bars[0], picture), 0xff7b7c7cu);
    EXPECT_EQ(box.BarColour(bars[1], picture), 0xff7b7c7cu);

    // Tall: the top bar goes on with the top row, the bottom bar with the bottom row. The top
    // row's page grey is near the white beside it but a shade of its own, not mixed into it.
    const Letterbox tall(400, 1500, kPhone);
    const int w = tall.Inner().w, h = tall.Inner().h;
    Texture column(w, h);
    std::fill_n(column.Pixels(), size_t(w) * h, 0xffffffffu);
    std::fill_n(column.Pixels(), w * 5 / 8, 0xfff6f8f9u);
    std::fill_n(column.Pixels() + size_t(h - 1) * w, w / 4, 0xff3fb8afu);
    const auto rows = tall.Bars();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(tall.BarColour(rows[0], column), 0xfff6f8f9u);
    EXPECT_EQ(tall.BarColour(rows[1], column), 0xffffffffu);
}

}  // namespace
}  // namespace engine
