#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Node.h"
#include "src/views/pages/global/Look.h"

namespace KeltoProject {
namespace {

// Pixels of the frame whose channels are far apart: colour, not a grey of the text's ink.
int ColourPixels(const engine::Renderer& r) {
    int count = 0;
    const uint32_t* pixels = r.Frame().Pixels();
    for (size_t i = 0; i < size_t(r.Width()) * size_t(r.Height()); ++i) {
        const int red = pixels[i] >> 16 & 0xff, green = pixels[i] >> 8 & 0xff,
                  blue = pixels[i] & 0xff;
        count += std::max({red, green, blue}) - std::min({red, green, blue}) > 80;
    }
    return count;
}

// Titles and her lines may hold emoji: the app's face falls back to a colour emoji font, not
// to a box with the code point in it.
TEST(TypeFace, AnEmojiDrawsInColour) {
    engine::ui::Canvas canvas{400};
    canvas.Root().Add("Page").Stretch().Image(Look::Card);
    canvas.Root().Add("Line").Stretch().Text("完成啦🎉", Look::Body().Size(80));
    engine::Renderer renderer(1080, 400);
    renderer.Render(canvas);
    EXPECT_GT(ColourPixels(renderer), 200) << "🎉 drew without colour";

    // The same line without the emoji is all grey: the count sees the emoji, not the text.
    canvas.Root().Find("Line")->Text("完成啦", Look::Body().Size(80));
    engine::Renderer plain(1080, 400);
    plain.Render(canvas);
    EXPECT_EQ(ColourPixels(plain), 0);
}

}  // namespace
}  // namespace KeltoProject
