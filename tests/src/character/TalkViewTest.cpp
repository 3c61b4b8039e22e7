/*
 * Runs the speech bubble inside a whole scene and checks its place, size, fading and timing by
 * letting set amounts of scene time pass between readings. The first fixture tests the bubble
 * itself: showing, replacing, closing and drawing a line. The second loads the shipped character
 * model and checks the bubble against her drawn outline and mouth. Positions are canvas units on a
 * page 1080 wide, with y growing downwards in the world rectangles, while the anchored position
 * grows as the bubble slides up.
 */
#include "src/character/TalkView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/base/Resources.h"
#include "engine/render/ImageCodec.h"
#include "engine/puppet/CharacterView.h"
#include "engine/render/Renderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"
#include "src/character/InteractiveTables.h"
#include "tests/src/character/BrainScene.h"
#include "tests/support/ParagraphEnds.h"

namespace KeltoProject::UiViews::Home {
namespace {

using Testing::BrainScene;
namespace ui = engine::ui;

class TalkViewTest : public ::testing::Test {
  protected:
    // The scene is started and given one frame before a test touches the bubble, so the tests
    // begin from its settled, hidden state.
    void SetUp() override {
        brain.scene->Start();
        brain.Frame();
    }
    TalkView& talk() { return *brain.talk; }
    ui::Node& bubble() { return talk().Root(); }
    ui::Vec2 Centre() {
        const ui::Rect r = bubble().WorldRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }

    // The test framework builds a new fixture for each test, so no line, timer or fade carries
    // over from one to the next.
    BrainScene brain;
};

// Where the screen shows only part of the canvas (her desktop window past a screen edge), the
// bubble moves sideways to lie inside that part; where it shows all, the bubble stays put.
TEST_F(TalkViewTest, KeepsInsideThePartOfTheCanvasOnScreen) {
    struct Case {
        const char* name;
        std::optional<ui::Rect> seen;
    };
    // Both cut views still have room for the 720 wide bubble: the first leaves 760 and the second
    // 780, from 300 to 1080. Fitting inside is therefore possible by moving alone.
    const Case cases[] = {
        {"right edge cut", ui::Rect{0, 0, 760, 2340}},
        {"left edge cut", ui::Rect{300, 0, 780, 2340}},
        {"all on screen", std::nullopt},
    };
    talk().ShowTalk("你好呀", 3, engine::tween::Ease::OutSine);
    brain.Run(0.5);
    const ui::Rect usual = bubble().WorldRect();
    // Hidden before the next line, so that ShowTalk opens the bubble anew instead of swapping the
    // text in place.
    talk().Display(false);
    for (const Case& c : cases) {
        // Set before ShowTalk, so this case's view is in force when the bubble is placed.
        talk().OnScreen = [&] { return c.seen; };
        talk().ShowTalk("今天也要好好吃饭哦", 3, engine::tween::Ease::OutSine);
        brain.Run(0.5);
        const ui::Rect r = bubble().WorldRect();
        if (c.seen) {
            EXPECT_GE(r.x, c.seen->x) << c.name;
            EXPECT_LE(r.x + r.width, c.seen->x + c.seen->width) << c.name;
        } else {
            EXPECT_EQ(r.x, usual.x) << c.name;
        }
        EXPECT_EQ(r.y, usual.y) << c.name << ": only sideways";
        talk().Display(false);
    }
}

// Hidden does not mean inactive: the node stays active, and zero alpha together with a raycast
// that finds nothing is what makes it absent to the user.
TEST_F(TalkViewTest, StartsHiddenAndLetsTouchesThrough) {
    EXPECT_TRUE(bubble().ActiveSelf());
    EXPECT_FALSE(talk().IsShow());
    EXPECT_EQ(talk().SelfCanvas->Alpha(), 0.0f);
    EXPECT_EQ(brain.Canvas().Events().Raycast(Centre()), nullptr);
}

TEST_F(TalkViewTest, SlidesUpFadingInThenClosesAfterItsDuration) {
    talk().ShowTalk("你好呀", 3, engine::tween::Ease::OutSine);
    EXPECT_TRUE(talk().IsShow());
    EXPECT_EQ(bubble().AnchoredPosition().y, 750);
    EXPECT_EQ(talk().Content->Value(), "你好呀");
    // The text gets the bubble's width less a margin of 44 on both sides, 632 in all, and the
    // height it needs there plus the padding above and below gives the bubble's height.
    const float height = talk().Content->PreferredHeightAt(720 - 2 * 44) + 2 * talk().yPadding;
    EXPECT_FLOAT_EQ(bubble().SizeDelta().y, height);
    EXPECT_FLOAT_EQ(bubble().SizeDelta().x, 720);
    EXPECT_TRUE(talk().SelfCanvas->BlocksRaycasts());
    // The bubble takes touches from the moment it is shown, before the fade-in has run.
    EXPECT_EQ(brain.Canvas().Events().Raycast(Centre()), &bubble());

    // Halfway through the slide an out-sine ease has covered about 0.71 of the way, so y is near
    // 785 on its path from 750 to 800.
    brain.Run(0.15);
    EXPECT_GT(bubble().AnchoredPosition().y, 750);
    EXPECT_LT(bubble().AnchoredPosition().y, 800);
    // Out-sine: past half way at half the time.
    EXPECT_GT(bubble().AnchoredPosition().y, 775);
    brain.Run(0.2);
    EXPECT_EQ(bubble().AnchoredPosition(), (ui::Vec2{0, 800}));
    EXPECT_EQ(talk().SelfCanvas->Alpha(), 1.0f);

    // The close starts once the 3 seconds are over. IsShow and touch blocking switch off right
    // away, while the alpha still needs a moment to reach zero.
    brain.Run(2.7);  // 3.05 s
    EXPECT_FALSE(talk().IsShow());
    EXPECT_FALSE(talk().SelfCanvas->BlocksRaycasts());
    EXPECT_GT(talk().SelfCanvas->Alpha(), 0.0f);  // fading out
    brain.Run(0.2);
    EXPECT_EQ(talk().SelfCanvas->Alpha(), 0.0f);
}

TEST_F(TalkViewTest, NoneOfHerLinesEndsOnALoneWord) {
    // The lines she ships with, not the scene's own small table.
    engine::Resources::SetRoot({});
    const auto tables = Controllers::InteractiveTables::LoadResources();
    // The scene's own resource root goes back before any line is shown, as the root is global and
    // the scene goes on using it.
    engine::Resources::SetRoot(brain.dir.Path() / "resources");
    // With no sentences the loop below would pass without checking anything.
    ASSERT_FALSE(tables.sentenceDict.empty());
    for (const auto& [id, sentence] : tables.sentenceDict) {
        talk().ShowTalk(sentence.text, 3, engine::tween::Ease::OutSine);
        EXPECT_EQ(kelto::testing::ShortParagraphEnds(bubble()), std::vector<std::string>{})
            << sentence.text;
    }
}

// The first line would close at 3 s. The second starts at 2 s with 3 s of its own, so the bubble
// must still be open at 3.5 s and closed at 5.1 s.
TEST_F(TalkViewTest, ASecondLineReplacesTheFirstInPlaceForItsOwnDuration) {
    talk().ShowTalk("第一句", 3, engine::tween::Ease::OutSine);
    brain.Run(2.0);
    const float shortHeight = bubble().SizeDelta().y;
    const std::string longer =
        "这是一句长一些的话，要占两三行才放得下，看看气泡会不会跟着变高，然后再慢慢地关上。";
    talk().ShowTalk(longer, 3, engine::tween::Ease::OutSine);
    EXPECT_EQ(talk().Content->Value(), longer);
    EXPECT_EQ(bubble().AnchoredPosition(), (ui::Vec2{0, 800})) << "no second slide-in";
    EXPECT_EQ(talk().SelfCanvas->Alpha(), 1.0f);
    EXPECT_GT(bubble().SizeDelta().y, shortHeight);
    brain.Run(1.5);  // 3.5 s: the first line's close would have come
    EXPECT_TRUE(talk().IsShow());
    EXPECT_EQ(talk().SelfCanvas->Alpha(), 1.0f);
    brain.Run(1.6);  // 5.1 s
    EXPECT_FALSE(talk().IsShow());
}

// At 2.6 s the 2.5 s line has begun to close, so IsShow is false and the next line takes the
// slide-in path again, from 750. Full alpha 0.4 s later shows that the old fade-out did not carry
// on over the new line.
TEST_F(TalkViewTest, ALineDuringTheCloseFadeSlidesInAfresh) {
    talk().ShowTalk("第一句", 2.5, engine::tween::Ease::OutSine);
    brain.Run(2.6);
    ASSERT_FALSE(talk().IsShow());
    talk().ShowTalk("第二句", 2.5, engine::tween::Ease::OutSine);
    EXPECT_EQ(bubble().AnchoredPosition().y, 750);
    brain.Run(0.4);
    EXPECT_EQ(talk().SelfCanvas->Alpha(), 1.0f);
    EXPECT_EQ(bubble().AnchoredPosition().y, 800);
}

// Without a time Display acts at once; with 0.5 s the alpha is partway at 0.25 s. The wide bounds
// of 0.2 and 0.8 leave the shape of the ease open.
TEST_F(TalkViewTest, DisplayAndResume) {
    talk().Display(true);
    EXPECT_EQ(talk().SelfCanvas->Alpha(), 1.0f);
    EXPECT_TRUE(talk().SelfCanvas->BlocksRaycasts());
    talk().Display(false);
    EXPECT_EQ(talk().SelfCanvas->Alpha(), 0.0f);
    EXPECT_FALSE(talk().IsShow());
    talk().Display(true, 0.5f);
    brain.Run(0.25);
    EXPECT_GT(talk().SelfCanvas->Alpha(), 0.2f);
    EXPECT_LT(talk().SelfCanvas->Alpha(), 0.8f);

    // Back from the background: the line closes and its timer is gone.
    talk().ShowTalk("你好呀", 10, engine::tween::Ease::OutSine);
    brain.Run(0.5);
    brain.scene->Pause(true);
    brain.scene->Pause(false);
    EXPECT_FALSE(talk().IsShow());
    brain.Run(0.25);
    EXPECT_EQ(talk().SelfCanvas->Alpha(), 0.0f);
}

TEST_F(TalkViewTest, DrawsAWhiteCardBetweenTheDateAndHerHead) {
    talk().ShowTalk("今天好冷，多穿一件再出门吧。", 5, engine::tween::Ease::OutSine);
    brain.Run(0.5);
    const ui::Rect r = bubble().WorldRect();
    // Below the clock and the date line, which end at y 304 on a page without the status bar.
    EXPECT_GE(r.y, 304);
    EXPECT_LE(r.y + r.height, 700);

    brain.Canvas().MarkChanged();
    brain.renderer.Render(brain.Canvas());
    const engine::Texture& frame = brain.renderer.Frame();
    // Turns canvas units into frame pixels: in a frame 540 wide the scale would be 0.5, and canvas
    // x 200 would be pixel column 100.
    const float scale = float(frame.Width()) / 1080;
    auto pixel = [&](float x, float y) {
        return frame.Pixels()[int(y * scale) * frame.Width() + int(x * scale)];
    };
    // The point lies 20 units inside the left edge, within the 44 unit text margin, so no letter
    // can cover it. The mask leaves the top byte out of the comparison.
    EXPECT_EQ(pixel(r.x + 20, r.y + r.height / 2) & 0xFFFFFF, 0xFFFFFFu) << "white card";
    // Saves the frame for viewing when the variable is set; no check depends on it.
    if (const char* out = std::getenv("KELTO_SNAPSHOT_DIR")) {
        engine::WritePng(frame, std::string(out) + "/talkview.png");
    }
}

// Her own model on the home page, with a line of two rows in the bubble.
class HerPlaceTest : public ::testing::Test {
  protected:
    // Static because it runs in the initializer of brain, before the fixture is fully built.
    static Testing::BrainSetup WithHer() {
        Testing::BrainSetup setup;
        setup.model = Testing::BrainSetup::Shipped();
        return setup;
    }
    void SetUp() override {
        brain.scene->Start();
        brain.Frame();
        brain.talk->ShowTalk(kTwoRows, 5, engine::tween::Ease::OutSine);
        brain.Run(0.5);  // slid in
    }
    ui::Rect Bubble() const { return brain.talk->Root().WorldRect(); }
    // Measured anew at each call, since what is drawn shifts with her motion.
    ui::Rect Her() const { return brain.character->View()->DrawnBounds(); }

    static constexpr const char* kTwoRows = "今天好冷，多穿一件再出门吧。路上小心，早点回来哦。";
    BrainScene brain{WithHer()};
};

TEST_F(HerPlaceTest, HerCrownClearsABubbleOfTwoRowsThroughEveryMotion) {
    // Guards the setup: one row is taken to need less than 1.9 times the font size plus padding. A
    // shorter bubble would leave more room and make the test too easy.
    const float oneRow = brain.talk->Content->Style().size * 1.9f + 2 * brain.talk->yPadding;
    ASSERT_GT(Bubble().height, oneRow) << "the line fills two rows";
    // The top of her outline. As y grows downwards, a larger value is lower on the page, so
    // clearing the bubble means staying greater than its bottom edge.
    float crown = Her().y;
    EXPECT_GT(crown, Bubble().y + Bubble().height) << "at rest";
    for (const char* motion : {"Hop", "Surprised", "Wave", "Laugh"}) {
        brain.character->PlayMotion(motion);
        for (int frame = 0; frame < 120; ++frame) {
            brain.Frame();
            // The minimum keeps her highest reach and is not reset between motions. Once one
            // motion fails the later ones report as well, so the first name in the output is the
            // one to look at.
            crown = std::min(crown, Her().y);
        }
        EXPECT_GT(crown, Bubble().y + Bubble().height) << motion;
    }
    // Still a good size on the page: her feet stay above the menu bar.
    EXPECT_LE(Her().y + Her().height, 2340 * 0.9f + 1);
    EXPECT_GT(Her().height, 2340 * 0.55f);
}

TEST_F(HerPlaceTest, TheTailPointsAtHerMouth) {
    ui::Node* tail = brain.talk->Root().Find("Tail");
    ASSERT_NE(tail, nullptr);
    const auto mouth = brain.character->MouthPoint();
    ASSERT_TRUE(mouth);
    // The tail's point is the corner of it that reaches lowest; it leaves the bubble's bottom
    // edge from the tail's middle.
    const ui::Affine m = tail->RectToCanvas();
    const ui::Vec2 size = tail->RectSize();
    const ui::Vec2 middle = m.Apply({size.x / 2, size.y / 2});
    ui::Vec2 tip = middle;
    for (const ui::Vec2 corner : {ui::Vec2{0, 0}, {size.x, 0}, {0, size.y}, {size.x, size.y}}) {
        if (m.Apply(corner).y > tip.y) tip = m.Apply(corner);
    }
    // Both angles start at the tail's middle and point down the page, so they stay well away from
    // the jump at plus or minus pi and can be compared directly. The tolerance of 0.1 radians is a
    // little under 6 degrees.
    const float pointing = std::atan2(tip.y - middle.y, tip.x - middle.x);
    const float wanted = std::atan2(mouth->y - middle.y, mouth->x - middle.x);
    EXPECT_NEAR(pointing, wanted, 0.1f) << "tip " << tip.x << "," << tip.y << " mouth "
                                         << mouth->x << "," << mouth->y;
    const ui::Rect r = Bubble();
    EXPECT_NEAR(middle.y, r.y + r.height, 2);
    EXPECT_GT(tip.y, r.y + r.height);
}

}  // namespace
}  // namespace KeltoProject::UiViews::Home
