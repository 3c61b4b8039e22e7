/*
 * Checks that a node given NoDrawingRaycast leaves the rendered picture unchanged yet is still
 * found by raycasts. The same canvas is rendered before and after the node is added, and the two
 * frames are compared byte by byte.
 */
#include "src/views/components/NoDrawingRaycast.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "tests/src/views/pages/global/UiScene.h"

namespace KeltoProject::UiComponent {
namespace {

// Rows are stepped by the stride in bytes, but only width * 4 bytes of each are compared, so
// padding at the end of a row cannot cause a false difference.
bool SamePixels(const engine::Texture& a, const engine::Texture& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    for (int y = 0; y < a.Height(); ++y) {
        const auto* ra = reinterpret_cast<const unsigned char*>(a.Pixels()) + y * a.Stride();
        const auto* rb = reinterpret_cast<const unsigned char*>(b.Pixels()) + y * b.Stride();
        if (std::memcmp(ra, rb, static_cast<size_t>(a.Width()) * 4) != 0) return false;
    }
    return true;
}

TEST(NoDrawingRaycastTest, DrawsNothingAndCatchesTouches) {
    Testing::UiScene app;
    engine::ui::Node& page =
        app.Root().Add("Page").Stretch().Image(engine::ui::Color::Hex("#F6F8F9"));
    // Rendered before the area exists, at the same size as the later frame, as SamePixels rejects
    // differing sizes.
    engine::Renderer before(270, 585);
    before.Render(app.Canvas());

    engine::ui::Node& area =
        page.Add("Area").Pos({0, 0}).Size({400, 400}).Image(engine::ui::Color::Hex("#3FB8AF"));
    // The area already has an opaque image in another colour than the page, so it would change the
    // frame if it were still drawn.
    NoDrawingRaycast::Apply(area);
    engine::Renderer after(270, 585);
    after.Render(app.Canvas());

    EXPECT_TRUE(SamePixels(before.Frame(), after.Frame()));
    EXPECT_EQ(app.Canvas().Events().Raycast(area.WorldRect().Center()), &area);
    EXPECT_NE(app.Canvas().Events().Raycast({10, 10}), &area);

    // The added child fills its parent and, lying above it, takes over the hit at the same point.
    engine::ui::Node& stretched = NoDrawingRaycast::Add(area, "Catcher");
    EXPECT_EQ(stretched.WorldRect(), area.WorldRect());
    EXPECT_EQ(app.Canvas().Events().Raycast(area.WorldRect().Center()), &stretched);
}

}  // namespace
}  // namespace KeltoProject::UiComponent
