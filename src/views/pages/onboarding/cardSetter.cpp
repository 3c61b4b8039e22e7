/*
 * Builds and runs the practice card, which has one strip behind each side. A swipe to the right
 * uncovers the left strip, a tap there closes it and sets is_left_drag, and from then on only a
 * swipe to the left counts, which uncovers the right strip. Progress goes to MaskSetter: from the
 * uncovering moves when their animation ends, from the taps at once. Deleting hides the card and
 * brings the final screen; Reset returns everything to the start.
 */
#include "src/views/pages/onboarding/cardSetter.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/Text.h"
#include "src/views/pages/global/Look.h"
#include "src/views/pages/global/UiCommonUtils.h"
#include "src/views/pages/onboarding/MaskSetter.h"
#include "src/views/pages/onboarding/OnboardingParts.h"

namespace ui = engine::ui;
namespace Look = KeltoProject::Look;
using namespace KeltoProject::UiViews::Onboarding;
using KeltoProject::Commons::UiCommonUtils;

namespace {

constexpr float kRowHeight = 300;  // the measured row; the face sits inside it
constexpr float kFaceHeight = 240;
constexpr float kSide = 24;

ui::Node& Strip(ui::Node& parent, const char* name, ui::Vec2 anchor, float width, ui::Color color) {
    // The anchor doubles as pivot, so the strip holds to its side: anchor x = 0 is moved in by 24
    // and x = 1 by -24, in line with the resting card's edges.
    return parent.Add(name)
        .Anchor(anchor)
        .Pivot(anchor)
        .Pos({anchor.x == 0 ? kSide : -kSide, 0})
        .Size({width, kFaceHeight})
        .Image(color)
        .Radius(Look::CardRadius);
}

// Icon over a small label, centred in a strip, in the ink of the strip's look.
void StripFace(ui::Node& strip, const char* name, const Look::Pair& look, const char* icon,
               const char* label) {
    ui::Node& face = strip.Add(name).Stretch();
    face.Add("Icon").Pos({0, 30}).Size({96, 96}).Icon(icon, 64, look.ink);
    face.Add("Label").Pos({0, -48}).Size({200, 50}).Text(
        label, Centred(Look::Secondary().Colour(look.ink)));
}

void Step(void (MaskSetter::*step)()) {
    // Looked up at call time, since an animation may end when there is no mask; the step is then
    // dropped.
    if (auto* mask = MaskSetter::GetInstance()) (mask->*step)();
}

}  // namespace

cardSetter::cardSetter(ui::Node& parent) {
    Build(parent);
}

cardSetter::~cardSetter() {
    if (ui::Node* root = _root.Get()) root->Destroy();
}

void cardSetter::Build(ui::Node& parent) {
    ui::Node& root =
        parent.Add("cardSetter").Anchor({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size({0, kRowHeight});
    _root = root.Ref();
    TutorialCardSelf = &root.Group();
    ui::Node& container = root.Add("Container").Stretch();
    // The row the card lies in, as the schedule list's background shows around a card.
    container.Add("Well")
        .Stretch({13, 25}, {-13, -25})
        .Image(Look::PageBackground)
        .Radius(36)
        .Raycast(false);

    // 16 shorter than the card's travel: after a move of, say, 200 the strip ends at 24 + 184 =
    // 208 and the card begins at 224.
    ui::Node& left = Strip(container, "LeftBlockCanvas", {0, 0.5f}, RightMovePosX - 16,
                           Look::DoneStripLabel.ground);
    left.OnClick([this] { OnLeftButtonClick(); });
    LeftBlockCanvas = &left.Group();
    StripFace(left, "OnLeftButtonClick", Look::DoneStripLabel, "check", "完成");

    ui::Node& right = container.Add("RightBlockCanvas").Stretch();
    RightBlockCanvas = &right.Group();
    // LeftMovePosX is negative, hence the sign: -200 would give a width of 184 and the same gap as
    // on the left.
    RightBlock = &Strip(right, "RightBlock", {1, 0.5f}, -LeftMovePosX - 16, DelColor);
    RightBlock->OnClick([this] { OnRightButtonClick(); });
    // Two faces share the strip; SetData shows one of them at a time.
    StripFace(*RightBlock, "DelIcon", Look::DeleteStripLabel, "delete", "删除");
    StripFace(*RightBlock, "RecoveryText", Look::UndoStripLabel, "undo", "撤销");
    DelIcon = RightBlock->Find("DelIcon");
    RecoveryText = RightBlock->Find("RecoveryText");

    // Added after the strips, so that it covers them until it moves aside.
    ContentCard =
        &container.Add("ContentCard").Anchor({0, 0.5f}, {1, 0.5f}).Size({-2 * kSide, kFaceHeight});
    ContentCard->Image(Look::Card).Radius(Look::CardRadius);
    ContentCard->Get<ui::Image>()->SetShadow(Look::CardShadow);
    ContentCard->OnBeginDrag([this](ui::PointerEvent& ev) { OnBeginDrag(ev); });
    ContentCard->OnDrag([this](ui::PointerEvent& ev) { OnDrag(ev); });
    ContentCard->OnEndDrag([this](ui::PointerEvent& ev) { OnEndDrag(ev); });
    Time = &ContentCard->Add("Time")
                .Anchor({0, 0.5f})
                .Pivot({0, 0.5f})
                .Pos({56, 0})
                .Size({180, 70})
                .Text("09:30", Look::SectionTitle().Align(ui::HAlign::Left));
    line = &ContentCard->Add("line")
                .Anchor({0, 0.5f})
                .Pos({250, 0})
                .Size({4, 96})
                .Image(unFinishTimeColor)
                .Radius(2)
                .Raycast(false);
    // The left pivot makes it begin at 290; being 330 narrower than the card, it ends 40 before
    // the card's right edge.
    Content = &ContentCard->Add("Content")
                   .Anchor({0, 0.5f}, {1, 0.5f})
                   .Pivot({0, 0.5f})
                   .Pos({290, 0})
                   .Size({-330, 120})
                   .Text("和青岚一起整理今天的日程",
                         Look::CardTitle().Align(ui::HAlign::Left).Ellipsis());
    // Comes last because it reaches into the nodes made above, which must all exist.
    Reset();
}

void cardSetter::Reset() {
    UiCommonUtils::DisplayCanvasRightNow(*TutorialCardSelf, true);
    is_left_drag = false;
    SetData(false);
    ShowNoneBlock(true);
}

void cardSetter::SetData(bool is_finish) {
    // OnRightButtonClick reads this to tell undo from delete, so it must agree with the face and
    // colour set here.
    _isFinish = is_finish;
    Content->Get<ui::Text>()->SetColor(is_finish ? finishColor : unFinishContentColor);
    Time->Get<ui::Text>()->SetColor(is_finish ? finishColor : unFinishTimeColor);
    line->Get<ui::Image>()->SetColor(is_finish ? finishColor : unFinishTimeColor);
    RecoveryText->SetActive(is_finish);
    DelIcon->SetActive(!is_finish);
    RightBlock->Get<ui::Image>()->SetColor(is_finish ? RecoveryColor : DelColor);
    _disableLeftBlock = is_finish;
    RightBlock->Ensure<ui::Button>().OnClick = [this] { OnRightButtonClick(); };
}

void cardSetter::OnBeginDrag(const ui::PointerEvent& eventData) {
    _startDragPos = eventData.position;
}

// The practice card does not follow the finger; only the swipe's direction counts.
void cardSetter::OnDrag(const ui::PointerEvent&) {}

void cardSetter::OnEndDrag(const ui::PointerEvent& eventData) {
    const float dx = eventData.position.x - _startDragPos.x;
    // Only x counts, and a distance equal to the threshold is enough. While is_left_drag is false
    // a swipe to the left does nothing, and once it is true one to the right does nothing, which
    // keeps the lesson's order.
    if (dx >= kSwipeThreshold && !is_left_drag) {
        ShowLeftBlock();
    } else if (dx <= -kSwipeThreshold && is_left_drag) {
        ShowRightBlock();
    }
}

void cardSetter::MoveFace(float x, void (*then)()) {
    engine::tween::Kill(ContentCard);
    auto move = engine::tween::MoveX(*ContentCard, x, _duration);
    move->SetEase(engine::tween::Ease::OutCubic);
    // Runs when the move ends. It is a plain function pointer, so the lambdas passed in cannot
    // capture anything.
    if (then) move->OnComplete(then);
}

void cardSetter::ShowNoneBlock(bool isRightNow) {
    _blockShowStatus = BlockShowType::None;
    // Hidden at once even when the card glides back; only the left strip can fade.
    UiCommonUtils::DisplayCanvasRightNow(*RightBlockCanvas, false);
    if (isRightNow) {
        // Without this a running move would carry the card away from 0 again.
        engine::tween::Kill(ContentCard);
        ContentCard->SetAnchoredPosition({0, ContentCard->AnchoredPosition().y});
        UiCommonUtils::DisplayCanvasRightNow(*LeftBlockCanvas, false);
        return;
    }
    MoveFace(0, nullptr);
    UiCommonUtils::DisplayCanvas(*LeftBlockCanvas, false, _duration);
}

void cardSetter::ShowLeftBlock() {
    _blockShowStatus = BlockShowType::Left;
    MoveFace(RightMovePosX, [] { Step(&MaskSetter::SetStep3); });
    UiCommonUtils::DisplayCanvas(*LeftBlockCanvas, true, _duration);
}

void cardSetter::HideLeftBlock() {
    _blockShowStatus = BlockShowType::None;
    MoveFace(0, nullptr);
    UiCommonUtils::DisplayCanvas(*LeftBlockCanvas, false, _duration);
}

void cardSetter::ShowRightBlock() {
    _blockShowStatus = BlockShowType::Right;
    MoveFace(LeftMovePosX, [] { Step(&MaskSetter::SetStep7); });
    UiCommonUtils::DisplayCanvas(*RightBlockCanvas, true, _duration);
}

void cardSetter::HideRightBlock() {
    _blockShowStatus = BlockShowType::None;
    MoveFace(0, nullptr);
    UiCommonUtils::DisplayCanvas(*RightBlockCanvas, false, _duration);
}

void cardSetter::OnLeftButtonClick() {
    SetData(false);
    ShowNoneBlock(false);
    Step(&MaskSetter::SetStep6);
    // From here on OnEndDrag takes swipes to the left, until Reset clears the flag.
    is_left_drag = true;
}

void cardSetter::OnRightButtonClick() {
    // A finished card becomes unfinished again and slides back. is_left_drag is left as it is, so
    // a swipe to the left can then open the strip for deleting.
    if (_isFinish) {
        SetData(false);
        HideRightBlock();
        Step(&MaskSetter::SetStep6);
        return;
    }
    // Deleted: the card goes and the tutorial's last screen comes.
    TutorialCardSelf->SetAlpha(0);
    // Alpha alone would leave an unseen card that still takes taps and swipes. Reset shows the
    // card again.
    TutorialCardSelf->SetInteractable(false);
    TutorialCardSelf->SetBlocksRaycasts(false);
    if (auto* mask = MaskSetter::GetInstance()) mask->finalTutorial();
}
