/*
 * Builds and drives one card: a face that slides sideways over the button strips behind it.
 * SetData resets the card and fills it, and has to run before the buttons do anything, since it
 * sets _context. A drag first settles on a direction in _slideLock: a sideways one moves the face
 * and fades a strip in or out, an up or down one is passed on to the list. OnEndDrag then reads
 * where the face stands and picks the open or closed state in _blockShowStatus, from which the
 * next drag starts. Button presses leave through the shared CardContext with the card's data
 * index.
 */
#include "src/views/schedule/CardCellView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/Text.h"
#include "src/core/DateText.h"
#include "src/views/pages/global/Look.h"
#include "src/views/pages/global/TextExtension.h"
#include "src/views/pages/global/UiCommonUtils.h"
#include "src/views/schedule/CardContext.h"
#include "src/views/schedule/RepeatText.h"
#include "src/schedule/ScheduleTitle.h"

namespace KeltoProject::UiViews::Schedule {

namespace ui = engine::ui;
namespace tw = engine::tween;
using Commons::UiCommonUtils;

namespace {

constexpr float kVerticalInset = 14;
constexpr float kStripGap = 16;  // between an open face and its strip
// The face's shadow reaches a little past the row; a slide or a new look repaints this much.
constexpr float kRepaintRoom = 40;
// The time's box and the repeat label's box under it; with a label the time moves up by half
// the label, so the pair stays centred on the card.
constexpr float kTimeHeight = 64;
constexpr float kRepeatHeight = 40;
constexpr float kTimeLift = kRepeatHeight / 2;

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// A coloured button of a strip: an icon over a short label, centred. It hangs from the strip's
// left edge (side 0) or its right edge (side 1), `inset` away from it.
ui::Node& StripButton(ui::Node& strip, const char* name, float side, float inset, float width,
                      const Look::Pair& look, const char* icon, const char* label) {
    // Both anchors share one x, so the width is fixed while the height follows the strip. The
    // pivot sits on the same edge: an inset of 300 on side 1 puts the button's right edge 300 left
    // of the strip's right edge.
    ui::Node& button = strip.Add(name).Anchor({side, 0}, {side, 1}).Pivot({side, 0.5f});
    button.Pos({side > 0 ? -inset : inset, 0})
        .Size({width, 0})
        .Image(look.ground)
        .Radius(Look::CardRadius);
    button.Add("Icon").Pos({0, 26}).Size({80, 80}).Icon(icon, 56, look.ink).Raycast(false);
    button.Add("Label")
        .Pos({0, -38})
        .Size({width, 44})
        .Text(label, Look::ButtonLabel()
                         .Size(30)
                         .Colour(look.ink)
                         .Align(ui::HAlign::Center)
                         .Wrap(ui::TextWrap::None));
    return button;
}

}  // namespace

CardCellView::CardCellView(ui::Node& node, bool isBig) : ListCell(node) {
    Build(node, isBig);
}

void CardCellView::Build(ui::Node& node, bool isBig) {
    const ui::Vec2 inMin{SideInset, kVerticalInset}, inMax{-SideInset, -kVerticalInset};
    // A card changes on its own (a finger drags its face, a strip fades): only its row is
    // painted again, not the page. The row spans the list's width, so a face slid past it
    // is off the screen.
    node.SetLocalRepaint(kRepaintRoom);

    // The left strip: the mark-done button, as wide as the open face leaves bare.
    ui::Node& left = node.Add("LeftBlockCanvas").Stretch(inMin, inMax);
    LeftBlockCanvas = &left.Group();
    // The button is 207 - 16 = 191 wide, so a gap of 16 stays between it and the open face.
    StripButton(left, "BtnChangeStatus", 0, 0, RightMovePosX - kStripGap, Look::DoneStripLabel,
                "check", "完成")
        .OnClick([this] { BtnChangeStatus(); });

    ui::Node& normal = node.Add("RightBlockWhenNormal").Stretch(inMin, inMax);
    RightBlockWhenNormal = &normal.Group();
    StripButton(normal, "BtnDelete", 1, 0, -LeftMovePosXWhenNormal - kStripGap,
                Look::DeleteStripLabel, "delete", "删除")
        .OnClick([this] { BtnDelete(); });

    // A finished card opens wider: undo, and delete beside it.
    ui::Node& fin = node.Add("RightBlockWhenFin").Stretch(inMin, inMax);
    RightBlockWhenFin = &fin.Group();
    const float deleteWidth = -LeftMovePosXWhenNormal - kStripGap;
    StripButton(fin, "BtnDelete", 1, 0, deleteWidth, Look::DeleteStripLabel, "delete", "删除")
        .OnClick([this] { BtnDelete(); });
    // Delete takes 300 - 16 = 284 at the right edge, so undo sits 300 in and is 615 - 32 - 284 =
    // 299 wide. With the face open at -615 that leaves a gap of 16 on each side of it.
    StripButton(fin, "BtnChangeStatus", 1, deleteWidth + kStripGap,
                -LeftMovePosXWhenFin - 2 * kStripGap - deleteWidth, Look::UndoStripLabel, "undo",
                "撤销")
        .OnClick([this] { BtnChangeStatus(); });

    ContentCard = &node.Add("ContentCard").Stretch(inMin, inMax);
    ContentCard->Image(Look::Card).Radius(Look::CardRadius);
    ContentCard->Get<ui::Image>()->SetShadow(Look::CardShadow);
    ContentCard->OnClick([this] { BtnClickDetail(); });
    ContentCard->OnSecondaryClick([this](ui::PointerEvent& ev) { OpenMenu(ev.position); });
    // Only a hint of a press: the face is a card, not a push button.
    ContentCard->Get<ui::Button>()->pressedTint = Look::CardPressed;
    ContentCard->Get<ui::Button>()->hoverTint = Look::CardHover;
    ContentCard->OnBeginDrag([this](ui::PointerEvent& ev) { OnBeginDrag(ev); });
    ContentCard->OnDrag([this](ui::PointerEvent& ev) { OnDrag(ev); });
    ContentCard->OnEndDrag([this](ui::PointerEvent& ev) { OnEndDrag(ev); });

    Time = &ContentCard->Add("Time").Anchor({0, 0.5f}).Pivot({0, 0.5f}).Pos({56, 0});
    Time->Size({190, kTimeHeight}).Text(
        "", Look::CardTitle().Size(46).Weight(ui::FontWeight::Medium).Align(ui::HAlign::Left));
    Repeat = &ContentCard->Add("Repeat").Anchor({0, 0.5f}).Pivot({0, 0.5f});
    // The y comes to 20 - 52 = -32. With the time lifted to 20, the two boxes meet at -12 and
    // together span -52 to 52.
    Repeat->Pos({58, kTimeLift - (kTimeHeight + kRepeatHeight) / 2}).Size({190, kRepeatHeight});
    Repeat->Text("", Look::SmallLabel());
    line = &ContentCard->Add("line").Anchor({0, 0.5f}).Pos({TitleLeft - 36, 0});
    line->Size({4, isBig ? 120.0f : 72.0f}).Image(unFinishTimeColor).Radius(2).Raycast(false);
    Content = &ContentCard->Add("Content").Anchor({0, 0.5f}, {1, 0.5f}).Pivot({0, 0.5f});
    // The anchors span the face, so the width is relative: the face's width less 344. TemplateText
    // in CardScroller has to come to the same width, or titles would be sorted into the wrong card
    // size.
    Content->Pos({TitleLeft, 0}).Size({-(TitleLeft + TitleRight), isBig ? 130.0f : 66.0f});
    Content->Text("", Look::CardTitle().Align(ui::HAlign::Left, ui::VAlign::Middle));
}

// Follows _isFinish, as LeftMovePosX does, so the strip and its open position change together.
ui::CanvasGroup& CardCellView::RightBlockCanvas() const {
    return _isFinish ? *RightBlockWhenFin : *RightBlockWhenNormal;
}

ui::CanvasGroup& CardCellView::OtherRightBlock() const {
    return _isFinish ? *RightBlockWhenNormal : *RightBlockWhenFin;
}

float CardCellView::FaceX() const {
    return ContentCard->AnchoredPosition().x;
}

// Fills a new or a recycled card. itemData.activity must not be null: it is dereferenced here, and
// CardScroller::NotifyUpdate leaves null entries out.
void CardCellView::SetData(const CardCellItem& itemData) {
    // Drops what the last item left behind, such as an open strip. _isFinish still belongs to that
    // item at this point, which does no harm because ShowNoneBlock hides both right strips.
    ShowNoneBlock(true);
    _context = &CardContext::GetInstance();
    _data = itemData;
    _slideLock = SlideLockType::Unsure;
    _lockClick = false;
    const auto& act = *itemData.activity;
    Time->Get<ui::Text>()->SetText(Commons::DateText::Clock(act.Deadline));
    const std::string repeat = RepeatText::Name(act.RRuleType);
    Repeat->Get<ui::Text>()->SetText(repeat);
    // Set for both cases, since a recycled card may still carry the lift of a repeating item.
    Time->SetAnchoredPosition({Time->AnchoredPosition().x, repeat.empty() ? 0 : kTimeLift});
    _isFinish = itemData.isFinish;
    ReloadText();
    Content->Get<ui::Text>()->SetColor(_isFinish ? finishColor : unFinishContentColor);
    Time->Get<ui::Text>()->SetColor(_isFinish ? finishColor : unFinishTimeColor);
    line->Get<ui::Image>()->SetColor(_isFinish ? finishColor : unFinishTimeColor);
    // A finished card has no mark-done strip to open; OnDrag then stops the face at 0 on its way
    // right.
    _disableLeftBlock = _isFinish;
}

// Runs from SetData and again from CardScroller a frame after a reload, so it starts from the
// stored name and not from the shown text, which may already be cut.
void CardCellView::ReloadText() {
    if (!_data.activity) return;
    // A title stored before titles were capped is laid out only as far as a card shows.
    const std::string title = Controllers::ScheduleTitle::Capped(_data.activity->Name.value_or(""));
    // A small card's title was measured to fit its one line: there is nothing to cut, and
    // laying it out once more to find that out is the dear part of filling a card.
    if (!_data.isBigSize) {
        Content->Get<ui::Text>()->SetText(title);
        return;
    }
    TextExtension::SetTextWithEllipsis(*Content->Get<ui::Text>(), title);
}

// Kills a running slide first; it would otherwise go on moving the face away from the finger.
void CardCellView::SetFaceX(float x) {
    tw::Kill(ContentCard);
    ContentCard->SetAnchoredPosition({x, ContentCard->AnchoredPosition().y});
}

// Shares _duration with the strips' fades, so the face and the strip arrive together.
void CardCellView::MoveFace(float x) {
    tw::Kill(ContentCard);
    tw::MoveX(*ContentCard, x, _duration)->SetEase(tw::Ease::OutCubic);
}

// Closes the card whichever strip is open. Both right strips vanish at once in either mode;
// isRightNow only decides whether the face and the left strip jump or animate.
void CardCellView::ShowNoneBlock(bool isRightNow) {
    _blockShowStatus = BlockShowType::None;
    UiCommonUtils::DisplayCanvasRightNow(*RightBlockWhenNormal, false);
    UiCommonUtils::DisplayCanvasRightNow(*RightBlockWhenFin, false);
    if (isRightNow) {
        SetFaceX(0);
        UiCommonUtils::DisplayCanvasRightNow(*LeftBlockCanvas, false);
        return;
    }
    MoveFace(0);
    UiCommonUtils::DisplayCanvas(*LeftBlockCanvas, false, _duration);
}

void CardCellView::ShowLeftBlock() {
    _blockShowStatus = BlockShowType::Left;
    MoveFace(RightMovePosX);
    UiCommonUtils::DisplayCanvas(*LeftBlockCanvas, true, _duration);
}

void CardCellView::HideLeftBlock() {
    _blockShowStatus = BlockShowType::None;
    MoveFace(0);
    UiCommonUtils::DisplayCanvas(*LeftBlockCanvas, false, _duration);
}

void CardCellView::ShowRightBlock() {
    _blockShowStatus = BlockShowType::Right;
    MoveFace(LeftMovePosX());
    // Both right strips hang from the same edge, so the one not in use is taken away at once
    // before the other fades in.
    UiCommonUtils::DisplayCanvasRightNow(OtherRightBlock(), false);
    UiCommonUtils::DisplayCanvas(RightBlockCanvas(), true, _duration);
}

void CardCellView::HideRightBlock() {
    _blockShowStatus = BlockShowType::None;
    MoveFace(0);
    UiCommonUtils::DisplayCanvasRightNow(OtherRightBlock(), false);
    UiCommonUtils::DisplayCanvas(RightBlockCanvas(), false, _duration);
}

// Does nothing before SetData has set _context or after CardContext::Clear has emptied the
// callback. The same holds for BtnDelete.
void CardCellView::BtnChangeStatus() {
    if (_context && _context->ClickChangeStatus) _context->ClickChangeStatus(DataIndex());
}

void CardCellView::BtnDelete() {
    if (_context && _context->ClickDelete) _context->ClickDelete(DataIndex());
}

void CardCellView::BtnClickDetail() {
    // A press that has become a drag is not a click: its direction is settled, or it went 5 or
    // more up or down. OnEndDrag resets both marks, so they only stop a click that arrives before
    // it.
    if (_slideLock != SlideLockType::Unsure || _lockClick) return;
    if (_context && _context->Select) _context->Select(DataIndex());
    // A finished card can be chosen, but a tap does not open its details.
    if (_isFinish) return;
    if (_context && _context->ClickDetail) _context->ClickDetail(DataIndex());
}

void CardCellView::OpenMenu(ui::Vec2 at) {
    // During a sideways slide the menu stays shut, since closing the strips would pull the face
    // from under the finger.
    if (_slideLock == SlideLockType::Horizontal) return;
    ShowNoneBlock(false);
    if (_context && _context->OpenMenu) _context->OpenMenu(DataIndex(), at);
}

void CardCellView::SetSelected(bool selected) {
    _selected = selected;
    ContentCard->Get<ui::Image>()->SetColor(selected ? Look::CardSelected : Look::Card);
}

void CardCellView::OnBeginDrag(ui::PointerEvent& eventData) {
    _startDragPos = eventData.position;
    if (!_context) return;
    // The direction is not known yet, so the list hears of the start at once. OnEndDrag tells it
    // of the end too, even when the drag went sideways and the list got no moves in between.
    if (_context->OnBeginDrag) _context->OnBeginDrag(eventData);
    if (_context->NotifyCloseOtherBlock) _context->NotifyCloseOtherBlock(DataIndex());
}

void CardCellView::OnDrag(ui::PointerEvent& eventData) {
    const float dy = std::fabs(eventData.position.y - _startDragPos.y);
    if (dy >= 5) _lockClick = true;
    const auto forward = [&] {
        if (_context && _context->OnDrag) _context->OnDrag(eventData);
    };
    if (_slideLock == SlideLockType::Vertical) return forward();
    // The face follows the finger at half speed.
    const float dx = (eventData.position.x - _startDragPos.x) * 0.5f;
    if (_slideLock == SlideLockType::Unsure) {
        if (std::fabs(dx) < 5 && dy < 5) return;
        // Halved sideways travel is weighed against full vertical travel. A finger 30 across and
        // 12 down gives 15 > 12 and slides the face; 30 across and 20 down scrolls the list. A tie
        // scrolls too, and the choice holds until the drag ends.
        if (std::fabs(dx) > dy) {
            _slideLock = SlideLockType::Horizontal;
        } else {
            _slideLock = SlideLockType::Vertical;
            return forward();
        }
    }
    const float L = LeftMovePosX();
    const float Lmax = LeftMoveMaxPosX();
    float x = 0;
    switch (_blockShowStatus) {
        case BlockShowType::None:
            // An unfinished face can travel from -380 to 287, a finished one from -695 to 0. On an
            // unfinished card a finger moved 200 left gives x = -100, and the delete strip gets an
            // alpha of 100 / 300.
            x = std::clamp(dx, Lmax, _disableLeftBlock ? 0.0f : RightMoveMaxPosX);
            SetFaceX(x);
            if (x >= 0 && !_disableLeftBlock) {
                tw::Kill(LeftBlockCanvas);
                LeftBlockCanvas->SetAlpha(Clamp01(x / RightMovePosX));
            } else if (x < 0) {
                tw::Kill(&RightBlockCanvas());
                RightBlockCanvas().SetAlpha(Clamp01(x / L));
            }
            break;
        case BlockShowType::Left:
            // An open strip is dragged from its open position: 100 of finger to the left puts the
            // face at 207 - 50 = 157. It may run 80 past closed, where the alpha is clamped to 0.
            x = std::clamp(RightMovePosX + dx, -ElasticValue, RightMoveMaxPosX);
            SetFaceX(x);
            tw::Kill(LeftBlockCanvas);
            LeftBlockCanvas->SetAlpha(Clamp01(x / RightMovePosX));
            break;
        case BlockShowType::Right:
            // L is negative, so x / L is a positive share while the face is left of 0; right of 0
            // it turns negative and Clamp01 makes it 0.
            x = std::clamp(L + dx, Lmax, ElasticValue);
            SetFaceX(x);
            tw::Kill(&RightBlockCanvas());
            RightBlockCanvas().SetAlpha(Clamp01(x / L));
            break;
    }
}

void CardCellView::OnEndDrag(ui::PointerEvent& eventData) {
    if (_context && _context->OnEndDrag) _context->OnEndDrag(eventData);
    _lockClick = false;
    if (_slideLock == SlideLockType::Horizontal) {
        const float x = FaceX();
        switch (_blockShowStatus) {
            case BlockShowType::None:
                // From closed, 30 of face travel opens a strip, which takes 60 of finger travel.
                // Less than that slides the face back to 0.
                if (x <= -MinChangeThreshold) {
                    ShowRightBlock();
                } else if (x >= MinChangeThreshold) {
                    ShowLeftBlock();
                } else {
                    ShowNoneBlock(false);
                }
                break;
            case BlockShowType::Left:
                // An open strip stays open only if it was pushed back by no more than 30: here
                // down to 177, on the right up to -270, or -585 when finished.
                if (x >= RightMovePosX - MinChangeThreshold) {
                    ShowLeftBlock();
                } else {
                    HideLeftBlock();
                }
                break;
            case BlockShowType::Right:
                if (x <= LeftMovePosX() + MinChangeThreshold) {
                    ShowRightBlock();
                } else {
                    HideRightBlock();
                }
                break;
        }
    }
    // Reset only now, as the test above needs the direction; the next drag chooses its own.
    _slideLock = SlideLockType::Unsure;
}

}  // namespace KeltoProject::UiViews::Schedule
