#include "engine/render/SvgRaster.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "tests/support/TestSupport.h"

namespace engine {
namespace {

// Pixels are premultiplied ARGB in native order.
uint32_t At(const Texture& t, int x, int y) {
    return t.Pixels()[size_t(y) * t.Width() + x];
}
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kBlue = 0xFF0000FF;

class SvgRasterTest : public ::testing::Test {
  protected:
    kelto::testing::TempDir dir;
    kelto::testing::ScopedEnv cacheHome{"XDG_CACHE_HOME", (dir.Path() / "cache").c_str()};

    std::filesystem::path Write(const std::string& name, const std::string& text) {
        const auto path = dir.Path() / name;
        std::ofstream(path) << text;
        return path;
    }
    // 100 x 200 user units: the left half red, the right half blue, and a 10-unit green band
    // along the top edge.
    std::filesystem::path Halves() {
        return Write("halves.svg",
                     R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 200">)"
                     R"(<rect width="50" height="200" fill="#FF0000"/>)"
                     R"(<rect x="50" width="50" height="200" fill="#0000FF"/>)"
                     R"(<rect width="100" height="10" fill="#00FF00"/></svg>)");
    }
};

TEST_F(SvgRasterTest, ExactStretchesTheDrawingToThePixelSize) {
    // Half the width and twice the height of the drawing's own ratio: still red | blue halves.
    const auto texture = SvgRaster::Rasterise(Halves(), 40, 400);
    ASSERT_EQ(texture->Width(), 40);
    ASSERT_EQ(texture->Height(), 400);
    EXPECT_EQ(At(*texture, 5, 200), kRed);
    EXPECT_EQ(At(*texture, 35, 200), kBlue);
    EXPECT_EQ(At(*texture, 5, 10), 0xFF00FF00u);  // the band is 20 px tall at this scale
    EXPECT_EQ(At(*texture, 5, 25), kRed);
}

TEST_F(SvgRasterTest, CoverScalesEvenlyAndCutsTheOverflowAtBothSides) {
    // A square output of a 1:2 drawing: scale 2 by the width, 400 px tall, centred: rows 100..299
    // of the drawing's 400 show, so the green top band is cut off.
    const auto texture = SvgRaster::Rasterise(Halves(), 200, 200, SvgRaster::Fit::Cover);
    EXPECT_EQ(At(*texture, 10, 0), kRed);
    EXPECT_EQ(At(*texture, 190, 0), kBlue);
    EXPECT_EQ(At(*texture, 99, 100), kRed);
    EXPECT_EQ(At(*texture, 101, 100), kBlue);

    // A wide output: scaled by the width, the drawing runs past the top and the bottom and no
    // pixel is left empty.
    const auto wide = SvgRaster::Rasterise(Halves(), 50, 20, SvgRaster::Fit::Cover);
    for (int x = 0; x < 50; ++x) EXPECT_NE(At(*wide, x, 19) >> 24, 0u) << x;
}

TEST_F(SvgRasterTest, TransparentWhereTheDrawingHasNothing) {
    const auto path =
        Write("dot.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" )"
                         R"(height="10"><rect width="5" height="5" fill="red"/></svg>)");
    const auto texture = SvgRaster::Rasterise(path, 10, 10);
    EXPECT_EQ(At(*texture, 2, 2), kRed);
    EXPECT_EQ(At(*texture, 8, 8), 0u);
}

TEST_F(SvgRasterTest, IntrinsicSizeIsTheViewBoxElseWidthAndHeight) {
    const auto box = SvgRaster::IntrinsicSize(Halves());
    EXPECT_DOUBLE_EQ(box.width, 100);
    EXPECT_DOUBLE_EQ(box.height, 200);
    const auto sized = SvgRaster::IntrinsicSize(
        Write("sized.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="30" height="40"/>)"));
    EXPECT_DOUBLE_EQ(sized.width, 30);
    EXPECT_DOUBLE_EQ(sized.height, 40);
}

TEST_F(SvgRasterTest, FailuresNameTheFile) {
    const auto expectFailure = [](const std::filesystem::path& file, int w, int h) {
        try {
            SvgRaster::Rasterise(file, w, h);
            ADD_FAILURE() << "no exception for " << file;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(file.filename().string()), std::string::npos)
                << e.what();
        }
    };
    expectFailure(dir.Path() / "missing.svg", 10, 10);
    expectFailure(Write("junk.svg", "this is not a drawing"), 10, 10);
    expectFailure(Write("nosize.svg", R"(<svg xmlns="http://www.w3.org/2000/svg"/>)"), 10, 10);
    expectFailure(Halves(), 0, 10);
    expectFailure(Halves(), 10, -1);
}

// A second drawing of the same file at the same size comes from the cache with the same
// pixels; a changed file is drawn afresh, never served the old picture.
TEST_F(SvgRasterTest, KeptPicturesAreReusedUntilTheFileChanges) {
    const auto file = Halves();
    const auto first = SvgRaster::Rasterise(file, 20, 40);
    ASSERT_TRUE(std::filesystem::exists(dir.Path() / "cache" / "kelto" / "raster"));
    EXPECT_FALSE(std::filesystem::is_empty(dir.Path() / "cache" / "kelto" / "raster"));
    const auto cached = SvgRaster::Rasterise(file, 20, 40);
    ASSERT_EQ(cached->ByteSize(), first->ByteSize());
    EXPECT_EQ(std::memcmp(cached->Pixels(), first->Pixels(), first->ByteSize()), 0);
    EXPECT_NE(cached, first);  // read back, not the same object held in memory

    Write("halves.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 200">)"
                        R"(<rect width="100" height="200" fill="#0000FF"/></svg>)");
    EXPECT_EQ(At(*SvgRaster::Rasterise(file, 20, 40), 2, 20), kBlue);
    EXPECT_EQ(At(*SvgRaster::Rasterise(file, 20, 40, SvgRaster::Fit::Cover), 2, 20), kBlue);
}

}  // namespace
}  // namespace engine
