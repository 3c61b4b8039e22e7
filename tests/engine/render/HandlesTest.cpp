/*
 * Checks that the handle wrappers join C libraries to the engine's own objects: ErrorOut lets a
 * GLib call fill an ErrorPtr, and SurfaceOver lets cairo paint straight into a Texture's memory.
 */
#include "engine/render/Handles.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/TestSupport.h"

namespace engine {
namespace {

TEST(Handles, ErrorOutGivesEachCallsErrorToItsOwner) {
    kelto::testing::TempDir dir;
    const std::string missing = (dir.Path() / "missing.txt").string();
    const std::string present = (dir.Path() / "present.txt").string();
    std::ofstream(present) << "x";

    ErrorPtr error;
    gchar* contents = nullptr;
    EXPECT_FALSE(g_file_get_contents(missing.c_str(), &contents, nullptr, ErrorOut(error)));
    ASSERT_TRUE(error);
    EXPECT_NE(MessageOf(error, "none").find("missing.txt"), std::string::npos);
    // A call that succeeds leaves no earlier error behind.
    EXPECT_TRUE(g_file_get_contents(present.c_str(), &contents, nullptr, ErrorOut(error)));
    // GLib leaves the error pointer alone on success, so ErrorOut has to empty the owner before
    // the second call.
    EXPECT_FALSE(error);
    EXPECT_EQ(MessageOf(error, "none"), "none");
    g_free(contents);
}

TEST(Handles, SurfaceOverDrawsIntoTheTexturesPixels) {
    Texture texture(4, 3);
    {
        const SurfacePtr surface = SurfaceOver(texture);
        const ContextPtr cr(cairo_create(surface.get()));
        cairo_rectangle(cr.get(), 2, 1, 2, 2);
        cairo_set_source_rgb(cr.get(), 0, 0, 1);
        cairo_fill(cr.get());
        cairo_surface_flush(surface.get());
    }
    EXPECT_EQ(texture.Pixels()[0], 0u);
    // Rows are 4 pixels wide: index 1 * 4 + 2 is pixel (2, 1), the rectangle's first, and 2 * 4 +
    // 3 is (3, 2), its last.
    EXPECT_EQ(texture.Pixels()[1 * 4 + 2], 0xFF0000FFu);
    EXPECT_EQ(texture.Pixels()[2 * 4 + 3], 0xFF0000FFu);
}

}  // namespace
}  // namespace engine
