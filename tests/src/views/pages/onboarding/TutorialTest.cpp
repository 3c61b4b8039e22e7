/*
 * Tests the tutorial alone, without the app or its pages: the home steps, the dark mask with its
 * window, and the practice card. Tutorial owns the way from step to step on the home part; after
 * it, swipes and taps on the card move MaskSetter's step on, which changes the instruction, the
 * moving hand and the window. The usual path of that step is 2, 3, 6, 7 and 8, where 8 is the last
 * screen with the finish button. Most tests jump to step 2 first and let the virtual clock run
 * after an action, so that positions are read at rest.
 */
#include <gtest/gtest.h>

#include "engine/render/Renderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/Text.h"
#include "src/views/pages/onboarding/MaskSetter.h"
#include "src/views/pages/onboarding/Tutorial.h"
#include "src/views/pages/onboarding/cardSetter.h"
#include "tests/src/views/pages/onboarding/OnboardingScene.h"

namespace KeltoProject::UiViews::Global::Tutorial {
namespace {

using engine::ui::CanvasGroup;
using engine::ui::Node;
using engine::ui::Rect;
using engine::ui::Vec2;

bool Shown(const CanvasGroup& g) {
    return g.Alpha() > 0.99f && g.BlocksRaycasts();
}

// The references to mask and card are taken before Init() runs, so both must exist once Tutorial
// is constructed. Some tests call Init() a second time and go on using them, so Init() has to
// reset these objects and not replace them.
struct TutorialTest : ::testing::Test {
    Testing::OnboardingScene s;
    Tutorial& tutorial = s.scene.Add<Tutorial>(s.Root());
    MaskSetter& mask = *tutorial.Mask();
    cardSetter& card = *tutorial.Card();
    int finished = 0;

    TutorialTest() {
        tutorial.OnFinish = [this] { ++finished; };
        tutorial.Init();
        tutorial.Display(false);
        s.Run(0.1);
        tutorial.Display(true, 0);
        s.Run(0.1);
    }
    Node& Find(const std::string& path) {
        auto found = s.Canvas().Match(path);
        if (found.size() != 1) throw std::runtime_error("not one visible node: " + path);
        return *found[0];
    }
    void Next() {
        s.TapCentre(Find("Tutorial/BtnNext"));
        s.Run(0.3);
    }
    // Calls the skip handler directly instead of tapping, which works from any home step and lands
    // on mask step 2.
    void ToScheduleStep2() {
        tutorial.BtnExitThis();
        s.Run(0.1);
    }
    Vec2 FaceCentre() const { return card.ContentCard->WorldRect().Center(); }
    // Starts at the face's current centre, so it also works on a card that has been moved. The
    // 0.35 s afterwards let the face reach its resting place.
    void SwipeCard(float dx) {
        const Vec2 from = FaceCentre();
        s.Swipe(from, from + Vec2{dx, 0});
        s.Run(0.35);
    }
    float FaceX() const { return card.ContentCard->AnchoredPosition().x; }
    // Gives the names of all home steps shown at this moment. Comparing the whole list catches a
    // step that stays visible beside its successor, not just one that is missing.
    std::vector<std::string> ShownHomeSteps() const {
        std::vector<std::string> shown;
        for (CanvasGroup* g : {tutorial.SettingBtnStep, tutorial.LivepaperBtnStep,
                               tutorial.SignBtnStep, tutorial.MicBtnStep}) {
            if (Shown(*g)) shown.push_back(g->Owner().Name());
        }
        return shown;
    }
};

TEST_F(TutorialTest, NextWalksTheHomeButtonsThenTheSchedulePart) {
    using Steps = std::vector<std::string>;
    EXPECT_EQ(ShownHomeSteps(), Steps{"SettingBtnStep"});
    EXPECT_TRUE(tutorial.SkipText->ActiveInHierarchy());
    Next();
    EXPECT_EQ(tutorial.step, 1);
    EXPECT_EQ(ShownHomeSteps(), Steps{"LivepaperBtnStep"});
    Next();
    EXPECT_EQ(ShownHomeSteps(), Steps{"SignBtnStep"});
    EXPECT_TRUE(tutorial.SkipText->ActiveInHierarchy());
    Next();
    EXPECT_EQ(ShownHomeSteps(), Steps{"MicBtnStep"});
    EXPECT_TRUE(tutorial.SkipText->ActiveInHierarchy()) << "skipping stays on the last home step";
    // The mask keeps step 0 during the home part; it moves to 2 when the schedule part starts.
    EXPECT_EQ(mask.CurrentStep(), 0);
    Next();
    EXPECT_EQ(tutorial.step, 4);
    EXPECT_FALSE(tutorial.homeTutorial->ActiveSelf());
    EXPECT_TRUE(tutorial.schedueTutorial->ActiveSelf());
    EXPECT_EQ(mask.CurrentStep(), 2);
    EXPECT_EQ(mask.Instruction(), "向右滑动调出确认按钮～");
    // The argument picks the hand: true is the one that shows the right swipe, false the one for
    // the left swipe.
    EXPECT_TRUE(mask.HandPlaying(true));
    EXPECT_FALSE(mask.HandPlaying(false));
}

TEST_F(TutorialTest, SkipAtAnyHomeStepStartsTheSchedulePart) {
    // The rounds skip after 0, 1, 2 and 3 presses, which covers the four home steps. Init() brings
    // the tutorial back to the first step between rounds.
    for (int presses = 0; presses < 4; ++presses) {
        tutorial.Init();
        s.Run(0.1);
        for (int i = 0; i < presses; ++i) Next();
        s.TapCentre(Find("Tutorial/BtnExitThis"));
        s.Run(0.1);
        EXPECT_TRUE(tutorial.schedueTutorial->ActiveSelf()) << presses;
        EXPECT_FALSE(tutorial.homeTutorial->ActiveSelf()) << presses;
        EXPECT_EQ(mask.CurrentStep(), 2) << presses;
        EXPECT_TRUE(Shown(*card.TutorialCardSelf)) << presses;
    }
}

TEST_F(TutorialTest, HomeStepsPointAtTheirButtons) {
    // Without a home page the fallbacks stand where its buttons are drawn.
    const Rect spot = tutorial.SettingBtnStep->Owner().Find("Spot")->WorldRect();
    EXPECT_NEAR(spot.Center().x, 976, 0.5f);
    EXPECT_NEAR(spot.Center().y, 367, 0.5f);
    const Rect bubble = tutorial.SettingBtnStep->Owner().Find("Bubble")->WorldRect();
    EXPECT_LT(bubble.x + bubble.width, spot.x) << "the explanation stands beside the button";
    const Rect mic = tutorial.MicBtnStep->Owner().Find("Spot")->WorldRect();
    const Rect micBubble = tutorial.MicBtnStep->Owner().Find("Bubble")->WorldRect();
    EXPECT_LT(micBubble.y + micBubble.height, mic.y) << "above the microphone";
}

struct WindowCase {
    MaskSetter::Window window;
    engine::ui::Key key;  // the layout key that lays this window
    float maskX, maskWidth;
    float sideLeftWidth, sideRightWidth;
};

class MaskWindowTest : public TutorialTest, public ::testing::WithParamInterface<WindowCase> {
  protected:
    // Checks the dark pieces around a window 250 high that starts 25 below offsetTop. The top and
    // bottom pieces span the screen, strips 13 wide close its two edges, and the side pieces fill
    // what the window leaves between those strips. Together they must leave no gap, or the page
    // would show through beside the window.
    void ExpectFramed(const WindowCase& c) {
        const float W = 1080, H = s.Canvas().Height();
        const float top = mask.offsetTop + 25;
        EXPECT_EQ(mask.Mask->WorldRect(), (Rect{c.maskX, top, c.maskWidth, 250}));
        EXPECT_EQ(mask.topPart->WorldRect(), (Rect{0, 0, W, top}));
        EXPECT_EQ(mask.buttonPart->WorldRect(), (Rect{0, top + 250, W, H - top - 250}));
        EXPECT_EQ(mask.leftPart->WorldRect(), (Rect{0, top, 13, 250}));
        EXPECT_EQ(mask.rightPart->WorldRect(), (Rect{W - 13, top, 13, 250}));
        EXPECT_EQ(mask.sidLeftPart->WorldRect(), (Rect{13, top, c.sideLeftWidth, 250}));
        EXPECT_EQ(mask.sideRightPart->WorldRect(),
                  (Rect{W - 13 - c.sideRightWidth, top, c.sideRightWidth, 250}));
        // These two share x and width with the side pieces above but run over the full screen
        // height.
        EXPECT_EQ(mask.selfSidLeftPart->WorldRect(), (Rect{13, 0, c.sideLeftWidth, H}));
        EXPECT_EQ(mask.selfSideRightPart->WorldRect(),
                  (Rect{W - 13 - c.sideRightWidth, 0, c.sideRightWidth, H}));
        // The target is 180 high and starts 60 below offsetTop, which leaves 35 units to the
        // window's edge both above and below it.
        const Rect target = mask.Target->WorldRect();
        EXPECT_FLOAT_EQ(target.y, mask.offsetTop + 60);
        EXPECT_FLOAT_EQ(target.height, 180);
    }
    // A window other than the case's, so that the key has something to change.
    static MaskSetter::Window Other(MaskSetter::Window w) {
        return w == MaskSetter::Window::RightEnd ? MaskSetter::Window::LeftEnd
                                                 : MaskSetter::Window::RightEnd;
    }
    // Key down and key up both come before the frame, which still has to see the press. Frame()
    // forgets the keys afterwards, so one press acts once.
    void Press(engine::ui::Key key) {
        s.Canvas().Events().KeyDown(key);
        s.Canvas().Events().KeyUp(key);
        s.Frame();
    }
};

TEST_P(MaskWindowTest, DarkPiecesFrameTheWindow) {
    ToScheduleStep2();
    const WindowCase c = GetParam();
    // The mask measures the card itself; were offsetTop wrong, ExpectFramed would still agree with
    // it, as it derives its numbers from the same value.
    EXPECT_FLOAT_EQ(mask.offsetTop, card.Root().Find("Container")->WorldRect().y);
    mask.ApplyWindow(c.window);
    ExpectFramed(c);
}

TEST_P(MaskWindowTest, LayoutKeyLaysTheWindowInOneFrame) {
    ToScheduleStep2();
    const WindowCase c = GetParam();
    // Starting from another window makes sure the key did the work and not the layout that was
    // there before.
    mask.ApplyWindow(Other(c.window));
    Press(c.key);
    ExpectFramed(c);
    EXPECT_EQ(mask.CurrentStep(), 2) << "a layout key changes no step";
}

TEST_P(MaskWindowTest, LayoutKeysWaitForTheScheduleSteps) {
    const WindowCase c = GetParam();
    ToScheduleStep2();
    // On the last screen the mask's pieces are switched off, and a layout key must not switch them
    // on again.
    mask.finalTutorial();
    Press(c.key);
    EXPECT_FALSE(mask.Mask->ActiveSelf()) << "the last screen keeps its window hidden";
    EXPECT_FALSE(mask.topPart->ActiveSelf());
}

// The widths add up to 1080. LeftEnd: 13 + 250 + 804 + 13, with the dark side piece on the right.
// RightEnd: 13 + 714 + 340 + 13, so its window starts at x = 727. WholeCard leaves no side pieces:
// 13 + 1054 + 13.
INSTANTIATE_TEST_SUITE_P(
    Windows, MaskWindowTest,
    ::testing::Values(WindowCase{MaskSetter::Window::WholeCard, engine::ui::Key::I, 13, 1054, 0, 0},
                      WindowCase{MaskSetter::Window::LeftEnd, engine::ui::Key::O, 13, 250, 0,
                                 1080 - 26 - 250},
                      WindowCase{MaskSetter::Window::RightEnd, engine::ui::Key::P, 1080 - 13 - 340,
                                 340, 1080 - 26 - 340, 0}));

TEST_F(TutorialTest, MeasureKeyFollowsAMovedCard) {
    ToScheduleStep2();
    const float before = mask.offsetTop;
    // The card row moves (another screen height, a notch); the window still sits on the old spot.
    card.Root().Pos({0, -1100});
    s.Frame();
    // A frame alone does not measure again; offsetTop changes only on the measure key.
    EXPECT_FLOAT_EQ(mask.offsetTop, before);
    s.Canvas().Events().KeyDown(engine::ui::Key::U);
    s.Frame();
    const float cardTop = card.Root().Find("Container")->WorldRect().y;
    EXPECT_FLOAT_EQ(cardTop, before + 140);
    EXPECT_FLOAT_EQ(mask.offsetTop, cardTop);
    // The target follows the measure key at once, while the window itself waits for a layout key.
    EXPECT_FLOAT_EQ(mask.Target->WorldRect().y, cardTop + 60);
    // The window moves with the next layout key.
    s.Canvas().Events().KeyDown(engine::ui::Key::I);
    s.Frame();
    EXPECT_FLOAT_EQ(mask.Mask->WorldRect().y, cardTop + 25);
}

TEST_F(TutorialTest, PracticeCardLeadsThroughTheScheduleSteps) {
    ToScheduleStep2();
    SwipeCard(-200);
    // Dragging left is locked until is_left_drag is set, which happens at step 6. The face must
    // come back to 0 and the step must not move.
    EXPECT_EQ(FaceX(), 0) << "a left swipe waits until the left-swipe part";
    EXPECT_EQ(mask.CurrentStep(), 2);

    SwipeCard(200);
    // The face rests at a fixed place whatever the length of the swipe: 207 to the right and,
    // further down, -300 to the left, both after swipes of 200.
    EXPECT_FLOAT_EQ(FaceX(), 207);
    EXPECT_EQ(card.BlockStatus(), cardSetter::BlockShowType::Left);
    EXPECT_TRUE(Shown(*card.LeftBlockCanvas));
    EXPECT_EQ(mask.CurrentStep(), 3);
    EXPECT_EQ(mask.Instruction(), "点击蓝色按钮标记日程完成～");
    EXPECT_FALSE(mask.HandPlaying(true));
    EXPECT_FALSE(mask.handleft->ActiveSelf());

    s.TapCentre(*card.LeftBlockCanvas->Owner().Find("OnLeftButtonClick"));
    EXPECT_EQ(mask.CurrentStep(), 6);
    EXPECT_EQ(mask.Instruction(), "向左滑动调出删除按钮～");
    EXPECT_TRUE(card.is_left_drag);
    EXPECT_TRUE(mask.HandPlaying(false));
    s.Run(0.3);
    EXPECT_EQ(FaceX(), 0);
    // The tap moves the tutorial on without marking the practice card as finished, so the right
    // strip still offers delete and not undo.
    EXPECT_FALSE(card._isFinish);
    EXPECT_TRUE(card.DelIcon->ActiveSelf());

    SwipeCard(200);
    EXPECT_EQ(FaceX(), 0) << "the left strip is done with";
    SwipeCard(-200);
    EXPECT_FLOAT_EQ(FaceX(), -300);
    EXPECT_EQ(mask.CurrentStep(), 7);
    EXPECT_EQ(mask.Instruction(), "点击红色按钮删除日程～");
    EXPECT_FALSE(mask.HandPlaying(false));

    s.TapCentre(*card.RightBlock);
    // Alpha, raycasts and interaction are all checked, as a card that is only transparent would
    // still catch taps meant for the last screen.
    EXPECT_EQ(card.TutorialCardSelf->Alpha(), 0);
    EXPECT_FALSE(card.TutorialCardSelf->BlocksRaycasts());
    EXPECT_FALSE(card.TutorialCardSelf->Interactable());
    EXPECT_EQ(mask.CurrentStep(), 8);
    EXPECT_EQ(mask.Instruction(), "");
    EXPECT_TRUE(Shown(*mask.full));
    EXPECT_FALSE(mask.Mask->ActiveSelf());

    s.TapCentre(Find("Tutorial/OnClickFinish"));
    // OnFinish is called on the tap, before the 0.3 s in which the tutorial fades out.
    EXPECT_EQ(finished, 1);
    s.Run(0.3);
    EXPECT_EQ(tutorial.Canvas->Alpha(), 0);
    EXPECT_FALSE(tutorial.Canvas->BlocksRaycasts());
}

TEST_F(TutorialTest, OnlySwipesOfFiveUnitsCount) {
    ToScheduleStep2();
    // The handlers are called directly to set the distance exactly. No move events are sent, so
    // only the start and end positions count: 4 units spring back, while 5 units, the limit
    // itself, open the left strip.
    engine::ui::PointerEvent ev;
    ev.position = {500, 1100};
    card.OnBeginDrag(ev);
    ev.position.x += 4;
    card.OnEndDrag(ev);
    s.Run(0.35);
    EXPECT_EQ(FaceX(), 0);
    EXPECT_EQ(mask.CurrentStep(), 2);
    ev.position = {500, 1100};
    card.OnBeginDrag(ev);
    ev.position.x += 5;
    card.OnEndDrag(ev);
    s.Run(0.35);
    EXPECT_FLOAT_EQ(FaceX(), 207);
    EXPECT_EQ(mask.CurrentStep(), 3);
}

TEST_F(TutorialTest, TheRightButtonOfAFinishedCardUndoes) {
    ToScheduleStep2();
    card.SetData(true);
    EXPECT_TRUE(card.RecoveryText->ActiveSelf());
    EXPECT_FALSE(card.DelIcon->ActiveSelf());
    EXPECT_EQ(card.RightBlock->Get<engine::ui::Image>()->GetColor(), card.RecoveryColor);
    // A finished card has nothing left to mark, so its left strip is disabled and the right one
    // carries the undo text and colour.
    EXPECT_TRUE(card._disableLeftBlock);
    card.ShowRightBlock();
    s.Run(0.35);
    EXPECT_EQ(mask.CurrentStep(), 7);
    s.TapCentre(*card.RightBlock);
    // Undoing goes back from step 7 to 6, the left-swipe step, where deleting would have led on to
    // 8.
    EXPECT_EQ(mask.CurrentStep(), 6);
    EXPECT_FALSE(card._isFinish);
    EXPECT_EQ(card.RightBlock->Get<engine::ui::Image>()->GetColor(), card.DelColor);
    EXPECT_TRUE(Shown(*card.TutorialCardSelf)) << "undoing keeps the card";
    s.Run(0.35);
    EXPECT_EQ(FaceX(), 0);
    EXPECT_EQ(card.BlockStatus(), cardSetter::BlockShowType::None);
}

TEST_F(TutorialTest, TheWindowIsRoundedLikeTheCardItShows) {
    // A white page under the tutorial: whatever of it shows through the window is white.
    s.Root().Add("Page").Stretch().Image(engine::ui::Color::White()).SetAsFirstSibling();
    // The page was added as first sibling so that it is drawn beneath the tutorial; on top it
    // would cover the mask.
    ToScheduleStep2();
    engine::Renderer renderer{540, 1170};
    // Adds up the three colour bytes of one pixel, from 0 for black to 765 for white. Points are
    // given in canvas units, 1080 across; in a frame 540 wide the scale is 0.5, so x = 100 reads
    // pixel column 50.
    const auto brightness = [&](Vec2 at) {
        const engine::Texture& frame = renderer.Frame();
        const float scale = float(frame.Width()) / 1080;
        const uint32_t p = frame.Pixels()[int(at.y * scale) * frame.Width() + int(at.x * scale)];
        return int(p & 0xFF) + int((p >> 8) & 0xFF) + int((p >> 16) & 0xFF);
    };
    // The corners where the window meets the card's own rounded ends.
    struct Case {
        MaskSetter::Window window;
        bool left, right;
    };
    // Only corners at the card's own ends are rounded. LeftEnd and RightEnd cut through the card
    // on their other side, so the corners there are not looked at.
    for (const Case c : {Case{MaskSetter::Window::WholeCard, true, true},
                         Case{MaskSetter::Window::LeftEnd, true, false},
                         Case{MaskSetter::Window::RightEnd, false, true}}) {
        SCOPED_TRACE(int(c.window));
        mask.ApplyWindow(c.window);
        s.Run(0.1);
        s.Canvas().MarkChanged();
        renderer.Render(s.Canvas());
        const Rect hole = mask.Mask->WorldRect();
        // Taken 8 units above the window, this is the brightness of the white page under the dark
        // layer, which the corners are compared with.
        const int dim = brightness({hole.x + 4, hole.y - 8});
        std::vector<float> xs;
        if (c.left) xs.push_back(hole.x + 4);
        if (c.right) xs.push_back(hole.x + hole.width - 4);
        for (const float x : xs) {
            // A point 4 units in from both edges lies inside the window's rectangle but outside
            // its rounded corner. It must be as dark as the surroundings; with a square corner the
            // white page would show there.
            for (const float y : {hole.y + 4, hole.y + hole.height - 4}) {
                EXPECT_NEAR(brightness({x, y}), dim, 30)
                    << "the window's corner at " << x << ", " << y;
            }
        }
    }
}

TEST_F(TutorialTest, SkipInTheSchedulePartGoesToTheLastScreen) {
    ToScheduleStep2();
    s.TapCentre(Find("MaskSetter/OnSkip"));
    EXPECT_EQ(mask.CurrentStep(), 8);
    EXPECT_TRUE(Shown(*mask.full));
    EXPECT_FALSE(mask.HandPlaying(true));
    EXPECT_FALSE(mask.handleft->ActiveSelf());
    // Skipping does not end the tutorial; OnFinish waits for the button on the last screen.
    EXPECT_EQ(finished, 0);
    // A new tutorial starts from the beginning again.
    tutorial.Init();
    EXPECT_TRUE(tutorial.homeTutorial->ActiveSelf());
    // The last screen had hidden the window and shown its own group, so starting the schedule part
    // again must undo both.
    ToScheduleStep2();
    EXPECT_EQ(mask.CurrentStep(), 2);
    EXPECT_TRUE(mask.Mask->ActiveSelf());
    EXPECT_FALSE(Shown(*mask.full));
}

}  // namespace
}  // namespace KeltoProject::UiViews::Global::Tutorial
