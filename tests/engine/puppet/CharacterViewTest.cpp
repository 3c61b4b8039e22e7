#include "engine/puppet/CharacterView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/puppet/Character.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Node.h"

namespace engine::puppet {
namespace {

constexpr float kFrame = 1.0f / 60;

// The doll on a 400 x 800 node at canvas (340, 1000), drawn at half scale.
class CharacterViewTest : public ::testing::Test {
  protected:
    ui::Canvas canvas{2340};
    Renderer renderer{540, 1170};
    ui::Node& page = canvas.Root().Add("Page").Stretch().Image(ui::Color::Hex("#F6F8F9"));
    std::unique_ptr<Character> doll = Character::Load(KELTO_PUPPET_FIXTURE);
    ui::Node& node = canvas.Root()
                         .Add("Character")
                         .Anchor({0, 1})
                         .Pivot({0, 1})
                         .Pos({340, -1000})
                         .Size({400, 800});
    std::unique_ptr<CharacterView> view;

    void SetUp() override {
        // Idle and the springs held still, so only what a test moves moves.
        for (const char* p : {"BodyX", "HeadAngle", "Breath", "HairSway", "RibbonSway"}) {
            doll->SetOverride(p, 0);
        }
        view = std::make_unique<CharacterView>(*doll, node, renderer);
    }
    void Frame(float dt = kFrame) {
        doll->Update(dt);
        view->Sync();
        renderer.Render(canvas);
    }
    uint32_t Pixel(int x, int y) const {
        return renderer.Frame().Pixels()[size_t(y) * size_t(renderer.Width()) + size_t(x)];
    }
};

TEST_F(CharacterViewTest, SheIsFittedIntoTheNodeFeetOnItsBottomEdge) {
    Frame(0);
    // Model 200 x 400 into 400 x 800: scale 2, no bands. Model (100, 300) is the body's middle:
    // canvas (540, 1600), pixel (270, 800).
    const uint32_t body = Pixel(270, 800);
    EXPECT_EQ(body, 0xff3fb8afu);
    // Above the node nothing of her is drawn.
    EXPECT_NE(Pixel(270, 490), 0xff3fb8afu);
    EXPECT_EQ(view->HitTest({540, 1600}), (std::vector<std::string>{"Body"}));
    EXPECT_TRUE(view->HitTest({100, 100}).empty());
}

TEST_F(CharacterViewTest, HitAreaNodesFollowTheAreasWithoutRepainting) {
    Frame(0);
    ui::Node* head = node.Find("Head");
    ASSERT_NE(head, nullptr);
    EXPECT_TRUE(head->DrawsNothing());
    EXPECT_FALSE(head->RaycastTarget());
    EXPECT_EQ(canvas.Match("Character/Head").size(), 1u);
    // Head: ellipse (100, 110) r 70 -> canvas x 340 + 60 .. 340 + 340, y 1000 + 80 .. 1000 + 360.
    const ui::Rect r = head->WorldRect();
    EXPECT_NEAR(r.x, 400, 0.01);
    EXPECT_NEAR(r.y, 1080, 0.01);
    EXPECT_NEAR(r.width, 280, 0.01);
    EXPECT_NEAR(r.height, 280, 0.01);
    // Tapping the centre of a marker hits its area.
    for (const char* name : {"Head", "Face", "Body", "Hand"}) {
        const ui::Rect box = node.Find(name)->WorldRect();
        const auto hits = view->HitTest(box.Center(), 8);
        EXPECT_NE(std::find(hits.begin(), hits.end(), name), hits.end()) << name;
    }
    // A pose swap moves the Hand marker; the version stays (the markers draw nothing).
    const uint64_t version = canvas.Version();
    const ui::Rect handBefore = node.Find("Hand")->WorldRect();
    doll->SetOverride("ArmPose", 1);
    view->Sync();
    EXPECT_NE(node.Find("Hand")->WorldRect(), handBefore);
    EXPECT_EQ(canvas.Version(), version);
}

TEST_F(CharacterViewTest, OnlyWhereSheMovedIsRepainted) {
    Frame(0);
    const uint64_t version = canvas.Version();
    const uint64_t frames = renderer.FramesDrawn();
    // A still pose: nothing to draw.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(renderer.FramesDrawn(), frames);

    // A move under the threshold (the eye ball by a tenth of a pixel) repaints nothing; moved
    // on past it, the iris is damaged and only that region repainted.
    // The doll is drawn at 1 px a model unit; the iris travels 12 units.
    doll->SetOverride("EyeBallX", 0.02f);  // 0.24 px
    Frame();
    EXPECT_EQ(renderer.FramesDrawn(), frames);
    const auto before = renderer.Frame().Pixels();
    std::vector<uint32_t> old(before,
                              before + size_t(renderer.Width()) * size_t(renderer.Height()));
    doll->SetOverride("EyeBallX", 1);
    Frame();
    EXPECT_EQ(renderer.FramesDrawn(), frames + 1);
    EXPECT_EQ(renderer.PartialFramesDrawn(), 1u);
    EXPECT_EQ(canvas.Version(), version);

    // Pixels changed only around the eye: model x 78..128, y 74..130 -> pixels 248..300,
    // 574..632 or so. Nothing changed at the body or the mouth.
    int changed = 0, outside = 0;
    for (int y = 0; y < renderer.Height(); ++y) {
        for (int x = 0; x < renderer.Width(); ++x) {
            const size_t i = size_t(y) * size_t(renderer.Width()) + size_t(x);
            if (renderer.Frame().Pixels()[i] == old[i]) continue;
            ++changed;
            if (x < 245 || x > 302 || y < 570 || y > 636) ++outside;
        }
    }
    EXPECT_GT(changed, 50);
    EXPECT_EQ(outside, 0);

    // The partial frame shows what a full one would.
    Renderer full(540, 1170);
    CharacterView other(*doll, node, full);
    full.Render(canvas);
    int differ = 0;
    for (size_t i = 0; i < old.size(); ++i) {
        differ += renderer.Frame().Pixels()[i] != full.Frame().Pixels()[i];
    }
    EXPECT_EQ(differ, 0);
}

TEST_F(CharacterViewTest, IdleRepaintsAFewTimesASecondNotEveryFrame) {
    doll->ClearOverrides();
    Frame(0);
    const uint64_t frames = renderer.FramesDrawn();
    for (int i = 0; i < 120; ++i) Frame();
    const uint64_t drawn = renderer.FramesDrawn() - frames;
    EXPECT_GT(drawn, 2u);    // she breathes and sways
    EXPECT_LT(drawn, 100u);  // but sub-pixel steps wait until they add up
    EXPECT_EQ(renderer.PartialFramesDrawn(), drawn);
}

TEST_F(CharacterViewTest, ASlowDriftIsDrawnEveryFewFramesAQuickMoveAtOnce) {
    Frame(0);
    uint64_t frames = renderer.FramesDrawn();
    // The iris drifts 0.3 px a frame (12 units at 1 px a unit): past the threshold every other
    // frame, but slow.
    float x = 0;
    const int slow = CharacterView::kSlowFrames;
    for (int i = 0; i < 3 * slow; ++i) {
        doll->SetOverride("EyeBallX", x += 0.025f);
        Frame();
    }
    EXPECT_EQ(renderer.FramesDrawn() - frames, 3u);
    // Held, the last step still shows: what is on screen is what a full frame draws.
    doll->SetOverride("EyeBallX", x += 0.05f);
    for (int i = 0; i < slow; ++i) Frame();
    Renderer full(540, 1170);
    CharacterView other(*doll, node, full);
    full.Render(canvas);
    int differ = 0;
    for (size_t i = 0; i < size_t(full.Width()) * size_t(full.Height()); ++i) {
        differ += renderer.Frame().Pixels()[i] != full.Frame().Pixels()[i];
    }
    EXPECT_EQ(differ, 0);
    // 2.4 px a frame: every frame.
    frames = renderer.FramesDrawn();
    for (int i = 0; i < 4; ++i) {
        doll->SetOverride("EyeBallX", x -= 0.2f);
        Frame();
    }
    EXPECT_EQ(renderer.FramesDrawn() - frames, 4u);
}

TEST_F(CharacterViewTest, WhileTheSizeKeepsChangingOldPicturesStretchThenAllAreRasterisedAnew) {
    Frame(0);
    auto& surfaces = doll->Surfaces();
    const uint64_t renders = surfaces.Renders();
    ASSERT_GT(renders, 0u);
    // A window being resized: a new size every frame, each one full frame, nothing rasterised.
    for (int i = 1; i <= 6; ++i) {
        node.SetSizeDelta({400.0f + 20 * i, 800.0f + 40 * i});
        const uint64_t partial = renderer.PartialFramesDrawn(), drawn = renderer.FramesDrawn();
        Frame();
        EXPECT_EQ(renderer.FramesDrawn(), drawn + 1);
        EXPECT_EQ(renderer.PartialFramesDrawn(), partial);
    }
    EXPECT_EQ(surfaces.Renders(), renders);
    // The size holds: a moment later still the stretched pictures ...
    for (int i = 0; i < 6; ++i) Frame();
    EXPECT_EQ(surfaces.Renders(), renders);
    // ... and from 0.2 s on every shown part anew, as the workers finish them; then it rests.
    for (int i = 0; i < 30; ++i) Frame();
    surfaces.WaitForWorkers();
    Frame();
    Frame();
    EXPECT_EQ(surfaces.Renders(), 2 * renders);
    const uint64_t drawn = renderer.FramesDrawn();
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(renderer.FramesDrawn(), drawn);
    // She looks exactly as a model first drawn at this size does.
    auto fresh = Character::Load(KELTO_PUPPET_FIXTURE);
    for (const char* p : {"BodyX", "HeadAngle", "Breath", "HairSway", "RibbonSway"}) {
        fresh->SetOverride(p, 0);
    }
    fresh->Update(0);
    Renderer full(540, 1170);
    CharacterView other(*fresh, node, full);
    full.Render(canvas);
    int differ = 0;
    for (size_t i = 0; i < size_t(full.Width()) * size_t(full.Height()); ++i) {
        differ += renderer.Frame().Pixels()[i] != full.Frame().Pixels()[i];
    }
    EXPECT_EQ(differ, 0);
}

TEST_F(CharacterViewTest, AnInactiveNodeDrawsNothingAndTheScaleChangeRepaintsWhole) {
    Frame(0);
    node.SetActive(false);
    Frame();
    EXPECT_NE(Pixel(270, 800), 0xff3fb8afu);
    const uint64_t frames = renderer.FramesDrawn();
    doll->SetOverride("BodyX", 30);
    Frame();
    EXPECT_EQ(renderer.FramesDrawn(), frames);  // hidden: no damage, no frame
    node.SetActive(true);
    Frame();
    node.SetSizeDelta({200, 400});  // a new size is a new output scale: one full frame
    const uint64_t partial = renderer.PartialFramesDrawn();
    Frame();
    EXPECT_EQ(renderer.PartialFramesDrawn(), partial);
    // At half the size, model (100, 300) is canvas (440, 1300): the body.
    EXPECT_EQ(view->HitTest({440, 1300}), (std::vector<std::string>{"Body"}));
}

}  // namespace
}  // namespace engine::puppet
