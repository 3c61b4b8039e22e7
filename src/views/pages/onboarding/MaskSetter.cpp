/*
 * Guides a new user through swiping and tapping a practice card by darkening the screen except for
 * a window over it. setStatus prepares the schedule page, measures where the card lies and enters
 * step 2; each later step sets a text, a window and the state of a hand animation. ApplyWindow
 * places the mask pieces from offsetTop, so initBasicTar has to run before it. Finishing the steps
 * or skipping them leads to finalTutorial, which takes the mask away and shows the closing screen.
 */
#include "src/views/pages/onboarding/MaskSetter.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"
#include "src/core/Main.h"
#include "src/core/ViewPageEnum.h"
#include "src/core/router/MenuBar.h"
#include "src/views/pages/global/Look.h"
#include "src/views/pages/global/UiCommonUtils.h"
#include "src/views/pages/onboarding/OnboardingParts.h"
#include "src/views/pages/onboarding/Tutorial.h"
#include "src/views/pages/onboarding/cardSetter.h"
#include "src/views/schedule/EmptyShow.h"
#include "src/views/schedule/SchedulePage.h"

namespace ui = engine::ui;
namespace Look = KeltoProject::Look;
namespace tw = engine::tween;
using namespace KeltoProject::UiViews::Onboarding;
using KeltoProject::Commons::UiCommonUtils;

namespace {

// Shared by the mask pieces and the backing under the card, which must match for the card's
// corners to look cut out.
const ui::Color kDark = Look::Mask.WithAlpha(0.62f);
constexpr float kCardTop = 960;   // the practice card's top below the screen's top
constexpr float kTargetTop = 60;  // instruction block below the card's top
constexpr float kTargetHeight = 180;
constexpr float kHandTravel = 260;
constexpr const char* kHandGlyph = "\xee\xa4\x93";  // touch_app

// Starts with no size; ApplyWindow gives each piece its place.
ui::Node& Piece(ui::Node& root, const char* name, ui::Color color) {
    return root.Add(name).Image(color).Size({0, 0});
}

// The practice card stands where the day's cards would: the page's own "nothing planned" look
// under it would say the opposite and run into the instructions.
void PageEmptyState(bool visible) {
    // Either the page or its empty view may not exist yet, in which case there is nothing to hide.
    auto* page = KeltoProject::UiViews::Schedule::SchedulePage::GetInstance();
    if (page && page->EmptyShowView) page->EmptyShowView->root->SetActive(visible);
}

}  // namespace

MaskSetter::MaskSetter(ui::Node& parentNode, cardSetter& card) : _card(&card) {
    ui::Node& root = parentNode.Add("MaskSetter").Stretch();
    _root = root.Ref();
    parent = &root;
    // Only pointers to the card are kept, so the card has to outlive this object's use of them.
    TargetReference = &card.Root();
    TargetReference->Pos({0, -kCardTop});
    // Under the card, the window's own dark: what shows round the card's rounded corners is the
    // mask's colour, so the window takes the card's shape.
    Backing = &parentNode.Add("WindowBacking").Image(kDark).Raycast(false);
    // The backing is a sibling of the root, not its child: it has to lie under the card, while the
    // mask lies above. Hiding the root therefore does not hide it.
    Backing->SetAsFirstSibling();
    Build(root);
}

MaskSetter::~MaskSetter() {
    // These animations loop without end and act on nodes below the root, so they are killed before
    // the root is destroyed.
    for (auto* hand : {&_leftHand, &_rightHand}) {
        if (*hand) (*hand)->Kill();
    }
    if (_glowPulse) _glowPulse->Kill();
    if (ui::Node* root = _root.Get()) root->Destroy();
}

void MaskSetter::Build(ui::Node& root) {
    topPart = &Piece(root, "topPart", kDark);
    buttonPart = &Piece(root, "buttonPart", kDark);
    leftPart = &Piece(root, "leftPart", kDark);
    rightPart = &Piece(root, "rightPart", kDark);
    sidLeftPart = &Piece(root, "sidLeftPart", kDark);
    sideRightPart = &Piece(root, "sideRightPart", kDark);
    // Clear: they only keep the finger off the card's covered end.
    selfSidLeftPart = &Piece(root, "selfSidLeftPart", ui::Color::Clear());
    selfSideRightPart = &Piece(root, "selfSideRightPart", ui::Color::Clear());

    // Marks the open window and has no image of its own. Its glow lets touches through, so the
    // card underneath can be swiped and tapped.
    Mask = &root.Add("Mask").Size({0, 0});
    _glow = &Mask->Add("Glow").Stretch().Image(Look::Accent.WithAlpha(0)).Radius(36).Raycast(false);

    Target = &root.Add("Target").Anchor({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size({0, kTargetHeight});
    ui::TextStyle desStyle = Centred(Look::SectionTitle().Colour(Look::OnMask));
    des = &Target->Add("des")
               .Anchor({0, 0}, {1, 0})
               .Pivot({0.5f, 1})
               .Pos({0, -150})
               .Size({-120, 140})
               .Text("", desStyle);
    handleft = &Glyph(*Target, "handleft", kHandGlyph, 132, Look::OnMask).Anchor({0, 0.5f});
    handright = &Glyph(*Target, "handright", kHandGlyph, 132, Look::OnMask).Anchor({1, 0.5f});
    for (ui::Node* hand : {handleft, handright}) hand->Raycast(false).SetActive(false);

    SkipText = &root.Add("SkipText").Anchor({1, 1}).Pivot({1, 1}).Size({200, 96});
    SkipText->Add("OnSkip")
        .Stretch()
        .Image(Look::OnMask.WithAlpha(0.18f))
        .Radius(Look::Pill(96))
        .OnClick([this] { OnSkip(); })
        .Add("Label")
        .Stretch()
        .Text("跳过", Centred(Look::Body().Size(36).Colour(Look::OnMask)));

    // Added last so that it covers the mask, the instructions and the skip button; it stays hidden
    // until finalTutorial.
    ui::Node& last = root.Add("full").Stretch().Image(kDark);
    full = &last.Group();
    ui::Node& card = last.Add("Card").Size({860, 900}).Image(Look::Card).Radius(Look::CardRadius);
    IconDisc(card, "Picture", "check", 240).Anchor({0.5f, 1}).Pos({0, -200});
    card.Add("Title").Anchor({0.5f, 1}).Pos({0, -380}).Size({800, 80}).Text(
        "你已经学会啦", Look::PageTitle().Size(56).Align(ui::HAlign::Center));
    card.Add("Body")
        .Anchor({0.5f, 1})
        .Pivot({0.5f, 1})
        .Pos({0, -440})
        .Size({760, 200})
        .Text("右滑标记完成，左滑撤销或删除，\n管理日程就是这么简单～",
              Centred(Look::Secondary().Size(38)));
    PillButton(card, "OnClickFinish", "开始使用青岚", true)
        .Anchor({0.5f, 0})
        .Pivot({0.5f, 0})
        .Pos({0, 80})
        .Size({560, 128})
        .OnClick([this] { OnClickFinish(); });
    UiCommonUtils::DisplayCanvasRightNow(*full, false);
}

const std::string& MaskSetter::Instruction() const {
    return des->Get<ui::Text>()->Value();
}

// Also serves a repeated run: it undoes what finalTutorial left behind, namely the closing screen,
// the hidden skip button and the page's restored empty look.
void MaskSetter::setStatus() {
    if (auto* menu = KeltoProject::MenuBar::GetInstance())
        menu->Switch(KeltoProject::ViewPageEnum::Schedule);
    PageEmptyState(false);
    _card->Reset();
    UiCommonUtils::DisplayCanvasRightNow(*full, false);
    SkipText->SetActive(true);
    // Under the page's title bar: on it, it would cover the next-day button.
    using KeltoProject::UiViews::Schedule::SchedulePage;
    SkipText->Pos(
        {-48, -(KeltoProject::Main::StatusBarInset() + SchedulePage::TopTitleHeight + 64)});
    // Must come before SetStep2, whose window is placed from the offsetTop measured here.
    initBasicTar();
    // A pulse that is still active is kept, so that two never work on the same image. Each one
    // fades to 0.12 in 0.9 s and back again, 1.8 s for a full round.
    if (!_glowPulse || !_glowPulse->IsActive()) {
        _glow->Get<ui::Image>()->SetColor(Look::Accent.WithAlpha(0));
        _glowPulse = tw::Fade(*_glow->Get<ui::Image>(), 0.12f, 0.9f);
        _glowPulse->SetLoops(-1, tw::LoopType::Yoyo).SetEase(tw::Ease::InOutSine);
    }
    SetStep2();
}

void MaskSetter::Update() {
    if (!ScheduleStepsShowing()) return;
    const ui::EventSystem& events = parent->GetCanvas()->Events();
    // U only measures again and moves the instructions; the window follows at the next
    // ApplyWindow. The other three keys try out the window shapes without changing the step or its
    // text.
    if (events.GetKeyDown(ui::Key::U)) initBasicTar();
    if (events.GetKeyDown(ui::Key::I)) ApplyWindow(Window::WholeCard);
    if (events.GetKeyDown(ui::Key::O)) ApplyWindow(Window::LeftEnd);
    if (events.GetKeyDown(ui::Key::P)) ApplyWindow(Window::RightEnd);
}

// Steps 2 to 7 on screen; the last screen has no window to lay out.
bool MaskSetter::ScheduleStepsShowing() const {
    // The canvas check here is what lets Update use GetCanvas() without testing it again.
    if (_step < 2 || _step > 7 || !parent->ActiveInHierarchy() || !parent->GetCanvas())
        return false;
    const auto* tutorial = KeltoProject::UiViews::Global::Tutorial::Tutorial::GetInstance();
    // Without a tutorial object the steps count as showing; with one, only while its canvas takes
    // touches.
    return !tutorial || tutorial->Canvas->BlocksRaycasts();
}

// The card's inner "Container" is measured when it exists, otherwise its root.
void MaskSetter::initBasicTar() {
    const ui::Node* container = TargetReference->Find("Container");
    const ui::Rect corners = (container ? container : TargetReference)->WorldRect();
    const ui::Vec2 topLeft = parent->CanvasToLocal({corners.x, corners.y});
    // Local y is counted upwards from the root's centre, so this turns it into a distance below
    // the top edge: with a height of 2400 and a local y of 240 it is 1200 - 240 = 960.
    offsetTop = parent->RectSize().y / 2 - topLeft.y;
    Target->Pos({0, -(offsetTop + kTargetTop)});
    Target->Size({0, kTargetHeight});
}

// x is counted inwards from the chosen side, so an x of 40 from the right becomes position -40.
// Top and height are the window's own, which keeps all pieces of that strip in line.
void MaskSetter::PlaceTopEdge(ui::Node& node, float x, float width, bool fromRight) const {
    const float side = fromRight ? 1.0f : 0.0f;
    node.Anchor({side, 1}).Pivot({side, 1}).Pos({fromRight ? -x : x, -(offsetTop + kWindowTop)});
    node.Size({width, kWindowHeight});
}

// Four dark pieces frame the strip in which the card lies. Inside it the window takes the whole
// width or one end, and a side piece darkens the rest.
void MaskSetter::ApplyWindow(Window window) {
    const ui::Vec2 size = parent->RectSize();
    const float top = offsetTop + kWindowTop;
    for (ui::Node* piece : {topPart, buttonPart, leftPart, rightPart, sidLeftPart, sideRightPart,
                            selfSidLeftPart, selfSideRightPart, Mask, Backing}) {
        // finalTutorial switches these off, so a new run has to switch them on again.
        piece->SetActive(true);
    }
    topPart->Anchor({0, 1}, {1, 1}).Pivot({0.5f, 1}).Pos({0, 0}).Size({0, top});
    buttonPart->Anchor({0, 0}, {1, 0})
        .Pivot({0.5f, 0})
        .Pos({0, 0})
        .Size({0, size.y - top - kWindowHeight});
    PlaceTopEdge(*leftPart, 0, kSideGap, false);
    PlaceTopEdge(*rightPart, 0, kSideGap, true);

    // The strip between the side gaps. If it were 1000 wide and the left window 300, rightSide
    // would be 700; a side that is not needed keeps the width 0 and disappears.
    const float inner = size.x - 2 * kSideGap;
    float leftSide = 0, rightSide = 0;
    switch (window) {
        case Window::WholeCard:
            PlaceTopEdge(*Mask, kSideGap, inner, false);
            break;
        case Window::LeftEnd:
            PlaceTopEdge(*Mask, kSideGap, kLeftEndWidth, false);
            rightSide = inner - kLeftEndWidth;
            break;
        case Window::RightEnd:
            PlaceTopEdge(*Mask, kSideGap, kRightEndWidth, true);
            leftSide = inner - kRightEndWidth;
            break;
    }
    // Copying the window's anchors and position works because the root is stretched over the
    // backing's parent, so both nodes measure from the same rectangle.
    Backing->Anchor(Mask->AnchorMin(), Mask->AnchorMax()).Pivot(Mask->Pivot());
    Backing->Pos(Mask->AnchoredPosition()).Size(Mask->SizeDelta());
    PlaceTopEdge(*sidLeftPart, kSideGap, leftSide, false);
    PlaceTopEdge(*sideRightPart, kSideGap, rightSide, true);
    // The self-side pieces run the whole height beside the window.
    selfSidLeftPart->Anchor({0, 0}, {0, 1}).Pivot({0, 0.5f}).Pos({kSideGap, 0}).Size({leftSide, 0});
    selfSideRightPart->Anchor({1, 0}, {1, 1})
        .Pivot({1, 0.5f})
        .Pos({-kSideGap, 0})
        .Size({rightSide, 0});
}

void MaskSetter::Show(int step, const char* text, Window window) {
    _step = step;
    des->Get<ui::Text>()->SetText(text);
    ApplyWindow(window);
}

void MaskSetter::SetStep1() {}

void MaskSetter::SetStep2() {
    Show(2, "向右滑动调出确认按钮～", Window::WholeCard);
    PlayHand(true);
}

void MaskSetter::SetStep3() {
    Show(3, "点击蓝色按钮标记日程完成～", Window::LeftEnd);
    StopHand(true);
}

// The hand on the right is used for swipes to the left, and the one on the left for swipes to the
// right; the flag names the hand, not the direction.
void MaskSetter::SetStep4() {
    Show(4, "向左滑动调出撤销按钮～", Window::WholeCard);
    PlayHand(false);
}

void MaskSetter::SetStep5() {
    Show(5, "点击黄色按钮撤销日程标记～", Window::RightEnd);
    // Only paused, so its sequence still exists when step 6 begins.
    PauseHand(false);
}

void MaskSetter::SetStep6() {
    Show(6, "向左滑动调出删除按钮～", Window::WholeCard);
    // Killing the paused sequence first makes PlayHand build a new one, which starts at the
    // beginning instead of in the middle of a stroke.
    StopHand(false);
    PlayHand(false);
}

void MaskSetter::SetStep7() {
    Show(7, "点击红色按钮删除日程～", Window::RightEnd);
    StopHand(false);
}

// Reached by skipping as well, so it has to work from any step. Setting _step to 8 makes
// ScheduleStepsShowing false, which turns off the keys in Update.
void MaskSetter::finalTutorial() {
    _step = 8;
    des->Get<ui::Text>()->SetText("");
    for (ui::Node* piece : {topPart, buttonPart, leftPart, rightPart, sidLeftPart, sideRightPart,
                            selfSidLeftPart, selfSideRightPart, Mask, Backing}) {
        piece->SetActive(false);
    }
    if (_glowPulse) _glowPulse->Kill();
    // Cleared so that setStatus creates a new pulse the next time.
    _glowPulse = nullptr;
    StopHand(true);
    StopHand(false);
    SkipText->SetActive(false);
    PageEmptyState(true);
    UiCommonUtils::DisplayCanvasRightNow(*full, true);
}

void MaskSetter::OnSkip() {
    finalTutorial();
}

void MaskSetter::OnClickFinish() {
    if (auto* tutorial = KeltoProject::UiViews::Global::Tutorial::Tutorial::GetInstance())
        tutorial->BtnExit();
}

// False both before the hand was ever started and after it was paused or stopped.
bool MaskSetter::HandPlaying(bool left) const {
    const auto& seq = left ? _leftHand : _rightHand;
    return seq && seq->IsPlaying();
}

void MaskSetter::PlayHand(bool left) {
    auto& seq = left ? _leftHand : _rightHand;
    ui::Node& hand = left ? *handleft : *handright;
    hand.SetActive(true);
    // A paused or running sequence is continued rather than doubled; only a missing or finished
    // one is built below.
    if (seq && seq->IsActive()) {
        seq->Play();
        return;
    }
    // A finger sliding across the card, again and again.
    const float from = left ? 230.0f : -230.0f;
    // Positions count from the hand's own side of the screen: the left hand moves from 230 to 490,
    // the right hand from -230 to -490.
    const float to = left ? from + kHandTravel : from - kHandTravel;
    hand.Pos({from, -64});
    ui::Text& glyph = *hand.Get<ui::Text>();
    glyph.SetColor(Look::OnMask.WithAlpha(0));
    seq = tw::Sequence::Create();
    // One round takes 0.2 + 0.8 + 0.2 + 0.3 = 1.5 s: appear, slide, vanish, rest. The hand is
    // invisible when the loop restarts, so its jump back to the start is not seen.
    seq->Append(tw::Fade(glyph, 1, 0.2f));
    // SetEase returns a reference, while Append is given shared ownership of the tween, hence
    // shared_from_this.
    seq->Append(tw::MoveX(hand, to, 0.8f)->SetEase(tw::Ease::InOutSine).shared_from_this());
    seq->Append(tw::Fade(glyph, 0, 0.2f));
    seq->AppendInterval(0.3f);
    seq->SetLoops(-1, tw::LoopType::Restart);
}

// Hides the hand but keeps its sequence, unlike StopHand, so a later PlayHand would go on from the
// same point.
void MaskSetter::PauseHand(bool left) {
    auto& seq = left ? _leftHand : _rightHand;
    (left ? handleft : handright)->SetActive(false);
    if (seq) seq->Pause();
}

void MaskSetter::StopHand(bool left) {
    auto& seq = left ? _leftHand : _rightHand;
    (left ? handleft : handright)->SetActive(false);
    if (seq) seq->Kill();
    // With the pointer cleared, the next PlayHand starts from scratch. Stopping a hand that never
    // played only hides it.
    seq = nullptr;
}
