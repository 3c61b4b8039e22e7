#include "src/character/TalkView.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextStyle.h"
#include "src/character/CharacterController.h"
#include "src/views/pages/global/Look.h"

namespace KeltoProject::UiViews::Home {

namespace ui = engine::ui;
namespace tw = engine::tween;

namespace {

constexpr float kWidth = 720;
constexpr float kXPadding = 44;
// Anchored a little below the middle of the screen with the bubble's top edge on its position:
// on a 1080x2340 canvas it settles with its top near y 415, under the date line and over her
// head; longer lines grow down onto her hair, never up into the clock.
// A little left of the middle, clear of the button column on the right.
constexpr ui::Vec2 kAnchor{0.48f, 0.5f};
constexpr float kSlide = 50;
constexpr float kSlideSeconds = 0.3f;
constexpr float kFadeInSeconds = 0.25f;
constexpr float kTextFadeSeconds = 0.2f;
constexpr float kScreenMargin = 16;  // between the bubble and a screen edge it is kept from
constexpr float kTail = 56;          // the tail's square
constexpr float kTailInset = 60;     // from the card's side: clear of its rounded corners

}  // namespace

TalkView::TalkView(ui::Node& parent) {
    Build(parent);
}

ui::Node& TalkView::Root() const {
    return *_root.Get();
}

void TalkView::Build(ui::Node& parent) {
    auto& root = parent.Add("TalkView").Anchor(kAnchor).Pivot({0.5f, 1}).Size({kWidth, 126});
    root.Pos(_hiddenPos).Raycast(true);  // the bubble catches a touch as one piece
    SelfCanvas = &root.Group();
    _root = root.Ref();

    // A square on its corner, half under the card: what shows is a point, aimed at her mouth
    // each time a line comes. Its own shadow keeps it apart from what lies behind it.
    auto& tail = root.Add("Tail").Anchor({0, 0}).Pivot({0.5f, 0.5f}).Size({kTail, kTail});
    tail.Image(Look::Card).Radius(4).Raycast(false);
    tail.Get<ui::Image>()->SetShadow(Look::CardShadow);
    _tail = tail.Ref();
    auto& card = root.Add("Card").Stretch({0, 0}, {0, 0});
    card.Image(Look::Card).Radius(Look::CardRadius).Raycast(false);
    card.Get<ui::Image>()->SetShadow(Look::CardShadow);
    AimTail(std::nullopt);

    auto& content = root.Add("Content").Stretch({kXPadding, yPadding}, {-kXPadding, -yPadding});
    content.Text("", Look::Body().Align(ui::HAlign::Left, ui::VAlign::Middle));
    Content = content.Get<ui::Text>();
    root.SetActive(false);
    SelfCanvas->SetAlpha(0);
    SelfCanvas->SetBlocksRaycasts(false);
    SelfCanvas->SetInteractable(false);
}

void TalkView::Start() {
    Init();
    Display(false);
}

void TalkView::Init() {
    Root().SetActive(true);
}

void TalkView::OnApplicationPause(bool paused) {
    if (paused) return;
    StopRoutine(_delayCloseFunc);
    Display(false, _closeDuration);
}

void TalkView::Display(bool isShow) {
    Display(isShow, 0);
}

void TalkView::Display(bool isShow, float duration) {
    tw::Kill(SelfCanvas);
    if (!isShow) tw::Kill(&Root());
    if (duration <= 0) {
        SelfCanvas->SetAlpha(isShow ? 1.0f : 0.0f);
    } else {
        tw::Fade(*SelfCanvas, isShow ? 1.0f : 0.0f, duration);
    }
    SelfCanvas->SetBlocksRaycasts(isShow);
    SelfCanvas->SetInteractable(isShow);
    _isShow = isShow;
}

void TalkView::ShowTalk(const std::string& content, float duration, tw::Ease showEase) {
    StopRoutine(_delayCloseFunc);
    auto& root = Root();
    Content->SetText(content);
    const float textWidth = kWidth - 2 * kXPadding;
    // One row sits in the middle of the card; more rows read from the left edge.
    const bool oneRow = Content->PreferredWidth() <= textWidth;
    Content->SetAlignment(oneRow ? ui::HAlign::Center : ui::HAlign::Left, ui::VAlign::Middle);
    root.SetSizeDelta({kWidth, Content->PreferredHeightAt(textWidth) + 2 * yPadding});

    if (_isShow) {
        tw::Fade(*Content, 1, kTextFadeSeconds);
        AimTail(root.WorldRect());
    } else {
        tw::Kill(SelfCanvas);
        tw::Kill(&root);
        root.SetAnchoredPosition(_hiddenPos);  // where SideShift measures it
        const ui::Vec2 from = _hiddenPos + ui::Vec2{SideShift(), 0};
        root.SetAnchoredPosition(from);
        auto slide = tw::Move(root, from + ui::Vec2{0, kSlide}, kSlideSeconds);
        slide->SetEase(showEase);
        ui::Rect settled = root.WorldRect();
        settled.y -= kSlide;  // where the slide ends (canvas y runs down)
        AimTail(settled);
        SelfCanvas->SetAlpha(0);
        tw::Fade(*SelfCanvas, 1, kFadeInSeconds);
        SelfCanvas->SetBlocksRaycasts(true);
        SelfCanvas->SetInteractable(true);
        _isShow = true;
    }
    _delayCloseFunc = StartRoutine(DelayClose(duration));
}

// Puts the tail on the card's bottom edge over her mouth and turns its point to it; without
// her, a little right of the middle, leaning down-left.
void TalkView::AimTail(std::optional<ui::Rect> card) {
    ui::Node* tail = _tail.Get();
    if (!tail) return;
    auto* character = Controllers::Character::CharacterController::GetInstance();
    const auto mouth = character && card ? character->MouthPoint() : std::nullopt;
    if (!mouth) {
        tail->Pos({kWidth / 2 + 130, 0}).Rotate(45 - 40);
        return;
    }
    const float x = std::clamp(mouth->x, card->x + kTailInset, card->x + card->width - kTailInset);
    const ui::Vec2 base{x, card->y + card->height};
    // Turned by 45 degrees a corner points straight down; the rest turns it towards her mouth.
    const float toMouth = std::atan2(mouth->x - base.x, mouth->y - base.y);
    tail->Pos({x - card->x, 0}).Rotate(45 + toMouth * 180 / std::numbers::pi_v<float>);
}

// How far the bubble, at its usual place, moves sideways to lie wholly where it can be seen.
float TalkView::SideShift() const {
    const std::optional<ui::Rect> seen = OnScreen ? OnScreen() : std::nullopt;
    if (!seen || seen->width <= 0) return 0;
    const ui::Rect r = Root().WorldRect();
    const float left = seen->x + kScreenMargin;
    const float right = seen->x + seen->width - kScreenMargin;
    if (r.x < left) return left - r.x;
    if (r.x + r.width > right) return std::max(right - (r.x + r.width), left - r.x);
    return 0;
}

engine::Routine TalkView::DelayClose(float afterSec) {
    co_await engine::Wait(afterSec);
    Display(false, _closeDuration);
}

}  // namespace KeltoProject::UiViews::Home
