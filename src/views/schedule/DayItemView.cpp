/*
 * Draws one calendar cell and moves it between its plain, today and selected looks. SetData copies
 * the item in and paints the unselected texts and colours; it leaves the selection flag and the
 * disc's alpha alone, so SetSelect or Select has to follow to settle those. Both take their target
 * from LookOf, one applying it at once and the other through tweens. A tap selects the cell first
 * and then reports it through OnSelect, while drags are passed on to the handlers stored in the
 * item.
 */
#include "src/views/schedule/DayItemView.h"

#include <string>

#include "engine/base/DateTime.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/Text.h"
#include "src/views/pages/global/Look.h"

namespace KeltoProject::UiViews::Schedule {

namespace ui = engine::ui;
namespace tw = engine::tween;

namespace {

ui::TextStyle Centred(ui::TextStyle style) {
    return style.Align(ui::HAlign::Center).Wrap(ui::TextWrap::None);
}

}  // namespace

DayItemView::DayItemView(ui::Node& parent) {
    ui::Node& root = parent.Add("Day");
    _root = root.Ref();
    root.Group();
    // The disc and the ring fill the cell's upper part; the dot sits under the lunar text.
    TodayTag = &root.Add("TodayTag").Stretch({6, 10}, {-6, -4}).Image(Look::AccentSoft).Radius(40);
    TodayTag->Raycast(false);
    SelectedImg = &root.Add("SelectedImg").Stretch({6, 10}, {-6, -4});
    SelectedImg->Image(Look::PrimaryButton.ground).Radius(40).Raycast(false);
    SelectedImg->Get<ui::Image>()->SetShadow({Look::Accent.WithAlpha(0.30f), {0, 6}, 14});
    Day = &root.Add("DayText").Anchor({0, 1}, {1, 1}).Pivot({0.5f, 1}).Pos({0, -14}).Size({0, 56});
    Day->Text("", Centred(Look::CalendarDay().Weight(ui::FontWeight::Medium)));
    Tips = &root.Add("Tips").Anchor({0, 1}, {1, 1}).Pivot({0.5f, 1}).Pos({0, -62}).Size({0, 40});
    Tips->Text("", Centred(Look::LunarText()));
    HasPlanPoint = &root.Add("HasPlanPoint").Anchor({0.5f, 0}).Pivot({0.5f, 0}).Pos({0, 14});
    HasPlanPoint->Size({10, 10}).Image(unSelectedPointColor).Radius(5).Raycast(false);
    // Added last and stretched over the cell, this clear image lies on top of the texts and takes
    // the taps and drags for the whole cell.
    Btn = &root.Add("Btn").Stretch().Image(ui::Color::Clear());
    Btn->OnClick([this] {
        Select(true);
        if (OnSelect) OnSelect(*this);
    });
    Btn->OnBeginDrag([this](ui::PointerEvent& ev) { OnDragStart(ev); });
    Btn->OnDrag([](ui::PointerEvent&) {});
    Btn->OnEndDrag([this](ui::PointerEvent& ev) { OnDragEnd(ev); });
}

DayItemView::~DayItemView() {
    // The reference can come back null when the node is already gone; then there is nothing left
    // to destroy.
    if (ui::Node* root = _root.Get()) root->Destroy();
}

ui::CanvasGroup& DayItemView::Group() const {
    return Root().Group();
}

bool DayItemView::IsToday() const {
    const engine::DateTime today = engine::DateTime::Today();
    return _dayItem.Year == today.Year() && _dayItem.Month == today.Month() &&
           _dayItem.Day == today.Day();
}

void DayItemView::SetData(const DayItem& item) {
    _dayItem = item;
    DayValue = item.Day;
    // Tweens still running from the previous day would go on writing their colours over the ones
    // set below.
    KillTweens();
    Tips->Get<ui::Text>()->SetText(item.Tips);
    Tips->Get<ui::Text>()->SetColor(TipsColor());
    Day->Get<ui::Text>()->SetColor(unSelectedDayColor);
    HasPlanPoint->Get<ui::Image>()->SetColor(unSelectedPointColor);
    const bool today = !item.isHidden && IsToday();
    TodayTag->SetActive(today);
    Day->Get<ui::Text>()->SetText(today ? "今" : item.isHidden ? "" : std::to_string(item.Day));
    // Has to come after the plain colours above: today's accent replaces them, the festival colour
    // of the lunar text included.
    if (today) {
        Day->Get<ui::Text>()->SetColor(unSelectedPointColor);
        Tips->Get<ui::Text>()->SetColor(unSelectedPointColor);
    }
    SetHasPlan(item.hasPlan);
}

DayItemView::CellLook DayItemView::LookOf(bool isSelected) const {
    // Selection is tested first, so today's cell, once chosen, takes the selected colours and a
    // full disc; unchosen it has the accent on all three parts and no disc.
    if (isSelected) return {SelectedColor, SelectedColor, SelectedPointColor, 1};
    if (IsToday()) return {unSelectedPointColor, unSelectedPointColor, unSelectedPointColor, 0};
    return {unSelectedDayColor, TipsColor(), unSelectedPointColor, 0};
}

engine::ui::Color DayItemView::TipsColor() const {
    return _dayItem.isFestival ? FestivalTipsColor : unSelectedTipsColor;
}

// Covers the same four components that Select animates; a part added there needs its kill here
// too.
void DayItemView::KillTweens() {
    tw::Kill(Day->Get<ui::Text>());
    tw::Kill(Tips->Get<ui::Text>());
    tw::Kill(HasPlanPoint->Get<ui::Image>());
    tw::Kill(SelectedImg->Get<ui::Image>());
}

void DayItemView::SetSelect(bool isSelected) {
    _selected = isSelected;
    KillTweens();
    Apply(LookOf(isSelected));
}

void DayItemView::Apply(const CellLook& look) {
    Day->Get<ui::Text>()->SetColor(look.day);
    Tips->Get<ui::Text>()->SetColor(look.tips);
    HasPlanPoint->Get<ui::Image>()->SetColor(look.point);
    auto& disc = *SelectedImg->Get<ui::Image>();
    // Just the alpha changes, so the disc keeps the ground colour it was built with.
    disc.SetColor(disc.GetColor().WithAlpha(look.disc));
}

void DayItemView::Select(bool isSelected) {
    _selected = isSelected;
    KillTweens();
    // Worked out once and captured by value below, since the completion callback runs after this
    // function has returned.
    const CellLook look = LookOf(isSelected);
    // One flash towards the new look: quick, and it ends exactly there.
    const auto ease = [](tw::Tween& t) { t.SetEase(tw::Ease::Flash, 1); };
    ease(*tw::ColorTo(*Day->Get<ui::Text>(), look.day, Duration));
    ease(*tw::ColorTo(*Tips->Get<ui::Text>(), look.tips, Duration));
    ease(*tw::ColorTo(*HasPlanPoint->Get<ui::Image>(), look.point, Duration));
    // All four tweens share Duration, so one callback on the last is enough to set the exact final
    // values for the whole cell.
    ease(tw::Fade(*SelectedImg->Get<ui::Image>(), look.disc, Duration)->OnComplete([this, look] {
        Apply(look);
    }));
}

void DayItemView::SetHasPlan(bool has) {
    // The stored item is updated along with the dot, so Item() agrees with what the cell shows.
    _dayItem.hasPlan = has;
    HasPlanPoint->SetActive(has);
}

void DayItemView::OnDragStart(ui::PointerEvent& eventData) {
    // An item may come without drag handlers, and calling an empty std::function throws.
    if (_dayItem.OnDragStart) _dayItem.OnDragStart(eventData);
}

void DayItemView::OnDragEnd(ui::PointerEvent& eventData) {
    if (_dayItem.OnDragEnd) _dayItem.OnDragEnd(eventData);
}

}  // namespace KeltoProject::UiViews::Schedule
