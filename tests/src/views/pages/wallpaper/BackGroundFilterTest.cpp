/*
 * Drives a wallpaper switcher made of a front and a back picture layer through start, change, fade
 * and restart, and reads the result from its nodes, its callbacks and the stored "BG" index. The
 * fixture writes four one-colour SVGs, so the colour of a layer's first pixel tells which picture
 * it shows. Preferences and the screen size are reached through static calls, so a test sets "BG"
 * before it starts the component, and the fixture sets the size again at the end. A change alters
 * the back layer and the index at once, while the front layer follows only after enough time has
 * been run.
 */
#include "src/views/pages/wallpaper/BackGroundFilter.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cmath>
#include <fstream>

#include "engine/base/Screen.h"
#include "engine/base/Texture.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Gradient.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "src/views/pages/global/Look.h"
#include "tests/src/views/ViewsScene.h"

namespace {

namespace ui = engine::ui;
using Picture = BackGroundFilter::Picture;

// A small screen of the phone's shape keeps the pictures cheap to draw.
class BackGroundFilterTest : public ::testing::Test {
  protected:
    // The members are built before this body runs, so app.dir is there for Svg to write into.
    BackGroundFilterTest() {
        engine::Screen::SetSize(216, 468);
        // Four plain pictures of the backgrounds' own shape, each its own colour.
        for (const char* colour : {"#FF0000", "#00FF00", "#0000FF", "#FFFF00"}) {
            // The count so far names the file, giving bg0.svg to bg3.svg, and the position in the
            // list is the number that Shown returns for that colour.
            files.push_back(Svg(fmt::format("bg{}.svg", files.size()), 1080, 2340, colour));
        }
    }
    // The size is set through a static call and would outlast this fixture, so it is set to the
    // full 1080 x 2340 again.
    ~BackGroundFilterTest() override { engine::Screen::SetSize(1080, 2340); }

    // The viewBox carries the picture's shape, and one rectangle fills it so that the top-left
    // pixel stands for the whole picture. The stream is a temporary that closes at the end of its
    // statement, so the file is complete when the path is returned.
    std::filesystem::path Svg(const std::string& name, int w, int h, const char* colour) {
        const auto path = app.dir / name;
        std::ofstream(path) << fmt::format(
            R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {0} {1}">)"
            R"(<rect width="{0}" height="{1}" fill="{2}"/></svg>)",
            w, h, colour);
        return path;
    }
    // A start of the app: a new background component over the stored preferences.
    BackGroundFilter& Start(std::vector<std::filesystem::path> pictures = {}) {
        // On a restart the old nodes go first, because root is read through the component that the
        // next call destroys. References returned by an earlier Start must not be used after this.
        if (bg) {
            bg->root->Destroy();
            app.Scene().Destroy(*bg);
        }
        // An empty list stands for the four plain pictures, so a test cannot use this helper to
        // start with no pictures at all.
        bg = &app.Scene().Add<BackGroundFilter>(app.Root(), pictures.empty() ? files : pictures);
        app.Scene().Start();
        return *bg;
    }
    // Which of the four pictures a layer shows (by its top-left pixel), -1 for none of them.
    static int Shown(const ui::Node& layer) {
        // The texture is looked at, not the drawn screen, so a layer that is half faded still
        // reports its picture.
        const auto& texture = layer.Get<ui::Image>()->GetTexture();
        if (!texture) return -1;
        // Pixels are packed as alpha, red, green, blue from the high byte down, so opaque red is
        // 0xFFFF0000. The match is exact: a colour even one step off counts as none of the four.
        switch (texture->Pixels()[0]) {
            case 0xFFFF0000:
                return 0;
            case 0xFF00FF00:
                return 1;
            case 0xFF0000FF:
                return 2;
            case 0xFFFFFF00:
                return 3;
            default:
                return -1;
        }
    }
    // Reads the file itself, not the preferences in memory, which lets a test tell a value that
    // was set from one that was flushed. The number is taken from after the first colon behind the
    // quoted key; a file that is absent or lacks the key gives -1.
    static int StoredOnDisk(const std::filesystem::path& prefs) {
        std::ifstream in(prefs);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        const auto at = text.find("\"BG\"");
        if (at == std::string::npos) return -1;
        return std::atoi(text.c_str() + text.find(':', at) + 1);
    }

    KeltoProject::Testing::ViewsScene app;
    std::vector<std::filesystem::path> files;
    // Points into the scene and is not deleted here. Null means nothing was started yet, which is
    // how Start tells a first start from a restart.
    BackGroundFilter* bg = nullptr;
};

TEST_F(BackGroundFilterTest, FirstStartShowsTheDefaultAndStoresIt) {
    // The default is only written for a missing key, so a value left over from elsewhere would
    // make the checks below meaningless.
    ASSERT_FALSE(engine::Preferences::HasKey("BG"));
    BackGroundFilter& filter = Start();
    EXPECT_EQ(Shown(*filter.FrontIMG), 0);
    EXPECT_EQ(Shown(*filter.BackIMG), 0);
    // Tar runs one ahead of the picture shown.
    EXPECT_EQ(filter.Tar, 1);
    // The missing key is written to the file at once.
    EXPECT_EQ(StoredOnDisk(engine::Preferences::FilePath()), 0);
    EXPECT_FLOAT_EQ(filter.mask->Offset(), -0.01f);
}

TEST_F(BackGroundFilterTest, ChangesCycleThroughThePicturesAndTheTint) {
    BackGroundFilter& filter = Start();
    struct Step {
        int picture;
        float offset;
    };
    // Three steps of +0.01, then the wrap back to the first of -0.03.
    const Step steps[] = {{1, 0.0f}, {2, 0.01f}, {3, 0.02f}, {0, -0.01f}, {1, 0.0f}};
    for (const Step& step : steps) {
        filter.ChangeBG();
        EXPECT_EQ(Shown(*filter.BackIMG), step.picture) << "new picture behind at once";
        // The extra 0.05 s carries the run past the end of the fade, when the front layer takes
        // over the new picture.
        app.Run(BackGroundFilter::FadeDuration + 0.05);
        EXPECT_EQ(Shown(*filter.FrontIMG), step.picture);
        // The front layer faded out to uncover the back one, so it must be opaque again once it
        // holds the new picture.
        EXPECT_FLOAT_EQ(filter.FrontIMG->Get<ui::Image>()->GetColor().a, 1);
        EXPECT_EQ(engine::Preferences::GetInt("BG"), step.picture);
        // With the last picture showing this is 4, one past the list: the wrap to 0 happens at the
        // next change, not here.
        EXPECT_EQ(filter.Tar, step.picture + 1);
        // Compared with a tolerance, since adding and subtracting float steps leaves small
        // rounding errors.
        EXPECT_NEAR(filter.mask->Offset(), step.offset, 1e-5f) << step.picture;

        const ui::Color tint = filter.MaskColor[size_t(step.picture)];
        const auto& keys = filter.mask->ColorKeys();
        ASSERT_EQ(keys.size(), 2u);
        // Both ends carry the same tint, so what varies along the gradient is its alpha, from 1 at
        // position 0 to 0 at position 1.
        for (const auto& key : keys) {
            EXPECT_FLOAT_EQ(key.color.r, tint.r);
            EXPECT_FLOAT_EQ(key.color.b, tint.b);
        }
        const auto& alphas = filter.mask->AlphaKeys();
        ASSERT_EQ(alphas.size(), 2u);
        EXPECT_EQ(alphas[0].position, 0);
        EXPECT_EQ(alphas[0].alpha, 1);
        EXPECT_EQ(alphas[1].position, 1);
        EXPECT_EQ(alphas[1].alpha, 0);
    }
}

TEST_F(BackGroundFilterTest, TheClockIsToldTheColourThatReadsOnEachPicture) {
    std::vector<std::pair<ui::Color, float>> told;
    engine::Preferences::SetInt("BG", 2);
    // Added by hand and not through Start, because the callback must be in place before the scene
    // starts: the first call comes during that start.
    bg = &app.Scene().Add<BackGroundFilter>(app.Root(), files);
    bg->OnTextColor = [&](ui::Color c, float seconds) { told.emplace_back(c, seconds); };
    app.Scene().Start();
    // No time is run between the two changes, so the second arrives during the first one's fade
    // and must still move on, from 3 round to 0.
    bg->ChangeBG();
    bg->ChangeBG();
    ASSERT_EQ(told.size(), 3u);
    EXPECT_EQ(told[0], std::pair(bg->TextColor[2], 0.0f)) << "a start shows it at once";
    EXPECT_EQ(told[1], std::pair(bg->TextColor[3], BackGroundFilter::FadeDuration));
    EXPECT_EQ(told[2], std::pair(bg->TextColor[0], BackGroundFilter::FadeDuration));
    EXPECT_NE(bg->TextColor[0], bg->TextColor[3]) << "dark on dawn, light at night";
}

TEST_F(BackGroundFilterTest, HerLightIsTheLookTablesForEachPictureAndFollowsTheChange) {
    std::vector<engine::puppet::FigureLight> told;
    engine::Preferences::SetInt("BG", 2);
    bg = &app.Scene().Add<BackGroundFilter>(app.Root(), files);
    bg->OnLight = [&](const engine::puppet::FigureLight& light) { told.push_back(light); };
    const std::vector<engine::puppet::FigureLight> table{
        KeltoProject::Look::DawnLight, KeltoProject::Look::DayLight,
        KeltoProject::Look::DuskLight, KeltoProject::Look::NightLight};
    // Checked before the scene starts, so the table has to be filled as soon as the component is
    // added.
    EXPECT_EQ(bg->FigureLight, table);
    app.Scene().Start();
    bg->ChangeBG();
    bg->ChangeBG();
    // One call for the start and one for each change: index 2 gives dusk, 3 gives night, and the
    // wrap to 0 gives dawn.
    ASSERT_EQ(told.size(), 3u);
    EXPECT_EQ(told[0], KeltoProject::Look::DuskLight) << "a start lights her at once";
    EXPECT_EQ(told[1], KeltoProject::Look::NightLight);
    EXPECT_EQ(told[2], KeltoProject::Look::DawnLight);
}

TEST_F(BackGroundFilterTest, TheOldPictureFadesOffTheNewOne) {
    BackGroundFilter& filter = Start();
    filter.ChangeBG();
    // Stops inside the fade. The wide bounds on alpha below ask only that it is under way, not for
    // a certain easing curve.
    app.Run(0.35);
    const float alpha = filter.FrontIMG->Get<ui::Image>()->GetColor().a;
    EXPECT_GT(alpha, 0.05f);
    EXPECT_LT(alpha, 0.95f);
    EXPECT_EQ(Shown(*filter.FrontIMG), 0);
    EXPECT_EQ(Shown(*filter.BackIMG), 1);
    // Together with the run above this makes 0.8 s, which is past the end of the fade.
    app.Run(0.45);
    EXPECT_EQ(Shown(*filter.FrontIMG), 1);
}

TEST_F(BackGroundFilterTest, ChangesAreStoredWithoutFlushingAndARestartShowsThem) {
    Start();
    const auto prefs = engine::Preferences::FilePath();
    bg->ChangeBG();
    EXPECT_EQ(engine::Preferences::GetInt("BG"), 1);
    // Memory already holds 1 while the file keeps the 0 that the first start wrote.
    EXPECT_EQ(StoredOnDisk(prefs), 0) << "not flushed by the change";

    engine::Preferences::Save();  // the app's next flush, then a restart
    app.OpenPreferences();
    BackGroundFilter& again = Start();
    EXPECT_EQ(Shown(*again.FrontIMG), 1);
    EXPECT_EQ(again.Tar, 2);
}

TEST_F(BackGroundFilterTest, FourChangesComeBackToTheFirstAcrossARestart) {
    Start();
    // Goes 0, 1, 2, 3, 0 without a frame in between, so each change must count from the index and
    // not from a finished fade.
    for (int i = 0; i < 4; ++i) bg->ChangeBG();
    app.Run(1);
    EXPECT_EQ(Shown(*bg->FrontIMG), 0);
    // The preferences are neither saved nor reopened here, so the new component takes the index
    // still held in memory.
    BackGroundFilter& again = Start();
    EXPECT_EQ(Shown(*again.FrontIMG), 0);
    again.ChangeBG();
    EXPECT_EQ(Shown(*again.BackIMG), 1);
}

TEST_F(BackGroundFilterTest, AnIndexOutsideTheListFallsBackToTheFirst) {
    // 4 is the first index past a list of four, 17 is far past it and -1 lies below it. Each round
    // restarts the component, as the index is taken up at a start.
    for (const int stored : {4, 17, -1}) {
        engine::Preferences::SetInt("BG", stored);
        BackGroundFilter& filter = Start();
        EXPECT_EQ(Shown(*filter.FrontIMG), 0) << stored;
        EXPECT_EQ(filter.Tar, 1) << stored;
    }
}

TEST_F(BackGroundFilterTest, APictureThatCannotBeDrawnIsPlainNotFatal) {
    // The first path is never written, so loading it fails, while the second is a good picture to
    // change to.
    BackGroundFilter& filter = Start({app.dir / "missing.svg", files[1]});
    const auto plain = filter.FrontIMG->Get<ui::Image>()->GetTexture();
    ASSERT_NE(plain, nullptr);
    // -1 also stands for a layer without a texture, which the check above has ruled out, so here
    // it means a colour other than the four.
    EXPECT_EQ(Shown(*filter.FrontIMG), -1);
    // Plain is the page's own colour, opaque.
    const uint32_t pixel = plain->Pixels()[0];
    const ui::Color page = KeltoProject::Look::PageBackground;
    // Turns a channel from 0..1 into a byte by rounding, not cutting off: 0.5 becomes 127.5 and
    // then 128.
    const auto channel = [](float v) { return uint32_t(std::lround(v * 255)); };
    EXPECT_EQ(pixel >> 24, 255u);
    EXPECT_EQ((pixel >> 16) & 255, channel(page.r));
    EXPECT_EQ((pixel >> 8) & 255, channel(page.g));
    EXPECT_EQ(pixel & 255, channel(page.b));
    // A failed picture must not stop the cycle: the next one is still drawn.
    filter.ChangeBG();
    EXPECT_EQ(Shown(*filter.BackIMG), 1);
}

// Canvas rect of a layer, against the screen's (1080 wide; the test canvas is 2340 tall).
struct LayoutCase {
    // Becomes the end of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    int width, height;  // the picture's shape
    float rectWidth, rectHeight;
};

class BackGroundFilterLayoutTest : public BackGroundFilterTest,
                                   public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(BackGroundFilterLayoutTest, ThePictureCoversTheScreenCentred) {
    const LayoutCase& c = GetParam();
    // Both layers show the first picture after a start, so one odd shape there tests the two of
    // them.
    BackGroundFilter& filter = Start({Svg("shape.svg", c.width, c.height, "#FF0000"), files[1]});
    const ui::Vec2 screen = filter.root->RectSize();
    for (const ui::Node* layer : {filter.FrontIMG, filter.BackIMG}) {
        const ui::Rect rect = layer->WorldRect();
        EXPECT_NEAR(rect.width, c.rectWidth, 1) << layer->Name();
        EXPECT_NEAR(rect.height, c.rectHeight, 1) << layer->Name();
        EXPECT_NEAR(rect.x + rect.width / 2, screen.x / 2, 0.5f);
        EXPECT_NEAR(rect.y + rect.height / 2, screen.y / 2, 0.5f);
        // Settled on the vertical centre line, whichever way it came.
        EXPECT_EQ(layer->AnchorMin(), (ui::Vec2{0.5f, 0}));
        EXPECT_EQ(layer->AnchorMax(), (ui::Vec2{0.5f, 1}));
        EXPECT_EQ(layer->Get<ui::AspectRatioFitter>()->GetMode(),
                  ui::AspectRatioFitter::Mode::HeightControlsWidth);
    }
}

// The expected size is the smallest that keeps the shape and leaves no gap. At 2000 x 1000 the
// height decides: 2340 * 2000 / 1000 = 4680 wide. At 1000 x 3000 the width decides: 1080 * 3000 /
// 1000 = 3240 high.
INSTANTIATE_TEST_SUITE_P(Shapes, BackGroundFilterLayoutTest,
                         ::testing::Values(LayoutCase{"SameAsScreen", 1080, 2340, 1080, 2340},
                                           LayoutCase{"Wider", 2000, 1000, 4680, 2340},
                                           LayoutCase{"Narrower", 1000, 3000, 1080, 3240}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BackGroundFilterTest, DuringTheFadeTheNewPictureWaitsOnTheHorizontalLine) {
    BackGroundFilter& filter = Start();
    filter.ChangeBG();
    // Anchored from the left edge to the right at mid-height, the layer takes its width from the
    // screen and its height from the shape: 1080 * 2340 / 1080 = 2340.
    EXPECT_EQ(filter.BackIMG->AnchorMin(), (ui::Vec2{0, 0.5f}));
    EXPECT_EQ(filter.BackIMG->AnchorMax(), (ui::Vec2{1, 0.5f}));
    EXPECT_NEAR(filter.BackIMG->WorldRect().height, 2340, 1);
    app.Run(0.8);
    EXPECT_EQ(filter.BackIMG->AnchorMin(), (ui::Vec2{0.5f, 0}));
    EXPECT_EQ(filter.FrontIMG->AnchorMin(), (ui::Vec2{0.5f, 0}));
}

TEST_F(BackGroundFilterTest, PixelVariantSizesByWholePixels) {
    BackGroundFilter& filter = Start();
    // 216 x 468 screen pixels, 5 canvas units a pixel: a 1080:2340 picture is exactly the screen.
    filter.SetDefaultBG2(filter.PictureAt(2), 2);
    EXPECT_EQ(Shown(*filter.FrontIMG), 2);
    EXPECT_NEAR(filter.FrontIMG->RectSize().x, 1080, 0.01f);
    EXPECT_NEAR(filter.FrontIMG->RectSize().y, 2340, 0.01f);
    // A wide picture: the height is too short by width, so it is sized by the height.
    auto wide = std::make_shared<engine::Texture>(400, 100);
    filter.SetBG2(wide);
    // Fitted to the 216 pixel width, a 400 x 100 picture would be only 54 pixels high. Fitted to
    // the height it is 468 pixels high and 468 * 400 / 100 = 1872 wide, or 2340 by 9360 canvas
    // units.
    EXPECT_NEAR(filter.BackIMG->RectSize().y, 468 * 5, 0.01f);
    EXPECT_NEAR(filter.BackIMG->RectSize().x, 468 * 400 / 100 * 5, 0.01f);
    app.Run(0.8);
    // Compares pointers: after the fade the front layer must hold the very same texture object.
    EXPECT_EQ(filter.FrontIMG->Get<ui::Image>()->GetTexture(), wide);
    EXPECT_NEAR(filter.FrontIMG->RectSize().x, 468 * 400 / 100 * 5, 0.01f);
}

TEST_F(BackGroundFilterTest, NothingInItCatchesATouch) {
    BackGroundFilter& filter = Start();
    // Walks the root and all its descendants with an explicit stack, so a node added deeper down
    // later is covered too.
    std::vector<const ui::Node*> stack{filter.root};
    while (!stack.empty()) {
        const ui::Node* node = stack.back();
        stack.pop_back();
        EXPECT_FALSE(node->RaycastTarget()) << node->Path();
        for (const auto& child : node->Children()) stack.push_back(child.get());
    }
}

TEST_F(BackGroundFilterTest, DebugKeysLayOutTheFrontLayer) {
    BackGroundFilter& filter = Start();
    app.Canvas().Events().KeyDown(ui::Key::R);
    // The key's effect is looked for after a frame has run.
    app.Frame();
    EXPECT_EQ(filter.FrontIMG->Get<ui::AspectRatioFitter>()->GetMode(),
              ui::AspectRatioFitter::Mode::None);
    EXPECT_EQ(filter.BackIMG->Get<ui::AspectRatioFitter>()->GetMode(),
              ui::AspectRatioFitter::Mode::None);
    filter.ChangeBG();
    app.Run(1);
    // The change has moved on to picture 1, so finding picture 0 in front afterwards is the work
    // of this key.
    app.Canvas().Events().KeyDown(ui::Key::Q);
    app.Frame();
    EXPECT_EQ(Shown(*filter.FrontIMG), 0);
}

}  // namespace
