/*
 * Turns a list of activities into the rows of a bottom sheet and feeds them to a recycling list.
 * Refresh sorts, deduplicates and splits the items into _data, then reloads the list, which calls
 * back for the row count, heights and cells. The variant index of a row picks its template, so
 * kTemplates, the registrations and the Data variant must agree. Display only slides and fades the
 * sheet, while closing gestures are passed to OnExit.
 */
#include "src/views/schedule/Notification.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <type_traits>
#include <variant>

#include "engine/base/DateTime.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/Text.h"
#include "src/core/DateText.h"
#include "src/views/pages/global/Look.h"
#include "src/views/schedule/EmptyCellView.h"
#include "src/views/schedule/MarginCellView.h"
#include "src/views/schedule/OtherContentCellView.h"
#include "src/views/schedule/RepeatText.h"
#include "src/views/schedule/TitleCellView.h"
#include "src/views/schedule/TodayContentCellView.h"
#include "src/schedule/ScheduleTitle.h"

namespace KeltoProject::UiViews::Schedule {

namespace ui = engine::ui;
namespace tw = engine::tween;
using Commons::DateText;

namespace {

// ClosePos in the header holds the same number negated. Change both together, or the closed sheet
// will no longer rest exactly below the bottom edge.
constexpr float kFrameHeight = 1873;
constexpr float kHandleHeight = 100;

// Template names by row kind, in the order of the Data variant.
constexpr const char* kTemplates[] = {"TitleCellView",        "TodayContentCellView",
                                      "OtherContentCellView", "EmptyContentCellView",
                                      "MarginCellView",       "AllEmptyCellView"};

// The copies of one repeating item share its key; an item without one (an old file) is known by
// its name, rule and time of day.
std::string RepeatKey(const Models::ActivityData& act) {
    // The stored id wins. The fallback leaves out the date on purpose of matching: copies on
    // Monday and Tuesday with equal name, rule and clock time give one key.
    if (act.LocalId && !act.LocalId->empty()) return "id " + *act.LocalId;
    return fmt::format("{} {} {}", act.Name.value_or(""), static_cast<int>(act.RRuleType),
                       DateText::Clock(act.Deadline));
}

template <class Cell, class... Args>
ui::RecyclingList::CellFactory Factory(const char* name, Args... args) {
    // Name and arguments are captured by value because the list keeps the factory and may call it
    // long after registration. The name pointer stays valid since it refers to a string literal.
    return [name, args...](ui::Node& content) {
        return std::make_unique<Cell>(content.Add(name), args...);
    };
}

}  // namespace

Notification::Notification(ui::Node& parent) {
    Build(parent);
}

Notification::~Notification() {
    // The list holds a pointer to this object as its data source, so it is detached here, but only
    // if no other source has replaced it.
    if (Scroller && Scroller->DataSource() == this) Scroller->SetDataSource(nullptr);
}

void Notification::Build(ui::Node& canvas) {
    root = &canvas.Add("Notification").Stretch();
    // The panel starts invisible and lets taps through until Display(true) is called.
    root->Group().SetAlpha(0);
    root->Group().SetBlocksRaycasts(false);
    Mask = &root->Add("Mask").Stretch().Image(Look::Mask);
    Mask->Group().SetAlpha(0);
    Mask->OnClick([this] { BtnExit(); });
    // Anchor and pivot both lie on the bottom edge, so y = 0 shows the whole sheet and y = -1873
    // puts its top edge level with the parent's bottom.
    Frame = &root->Add("Frame").Anchor({0, 0}, {1, 0}).Pivot({0.5f, 0}).Size({0, kFrameHeight});
    Frame->Pos(ClosePos).Image(Look::Card).Radius(Look::SheetRadius, ui::Corners::Top);
    Frame->Get<ui::Image>()->SetShadow(Look::SheetShadow);

    // The handle: dragging it down by any distance closes the panel.
    CollapseArea = &Frame->Add("CollapseArea").Anchor({0, 1}, {1, 1}).Pivot({0.5f, 1});
    CollapseArea->Size({0, kHandleHeight}).Image(ui::Color::Clear());
    CollapseArea->OnBeginDrag([this](ui::PointerEvent& ev) { CollapseAreaBeginDrag(ev); });
    CollapseArea->OnEndDrag([this](ui::PointerEvent& ev) { CollapseAreaEndDrag(ev); });
    CollapseArea->Add("Grip").Anchor({0.5f, 1}).Pivot({0.5f, 1}).Pos({0, -28}).Size({120, 12});
    CollapseArea->Find("Grip")->Image(Look::Grip).Radius(6).Raycast(false);
    CollapseArea->Add("BtnExit")
        .Anchor({1, 0.5f})
        .Pos({-80, -6})
        .Size({96, 96})
        .Image(ui::Color::Clear())
        .OnClick([this] { BtnExit(); })
        .Add("Icon")
        .Stretch()
        .Icon("expand_more", 64, Look::TextSecondary)
        .Raycast(false);

    // The list gives up the top 100 units to the handle, which leaves 1873 - 100 = 1773 for rows.
    auto& list = Frame->Add("Scroller").Stretch({0, 0}, {0, -kHandleHeight});
    Scroller = &list.Ensure<ui::RecyclingList>();
    Scroller->paddingAfter = 200;  // the last row clears the menu bar
    RegisterTemplates();
}

void Notification::RegisterTemplates() {
    // Each factory must build the cell class that GetCellView casts to for the same index.
    Scroller->RegisterTemplate(kTemplates[0], Factory<TitleCellView>(kTemplates[0]));
    Scroller->RegisterTemplate(kTemplates[1], Factory<TodayContentCellView>(kTemplates[1]));
    Scroller->RegisterTemplate(kTemplates[2], Factory<OtherContentCellView>(kTemplates[2]));
    Scroller->RegisterTemplate(
        kTemplates[3], Factory<EmptyCellView>(kTemplates[3], std::string("event_available"),
                                              std::string("今天没有安排，好好休息吧"), 220.0f));
    Scroller->RegisterTemplate(kTemplates[4], Factory<MarginCellView>(kTemplates[4]));
    Scroller->RegisterTemplate(kTemplates[5],
                               Factory<EmptyCellView>(kTemplates[5], std::string("notifications"),
                                                      std::string("最近没有要提醒的事项"), 280.0f));
}

void Notification::Init() {
    root->SetActive(true);
    // _data is still empty before the first Refresh, so the list has no rows to show yet.
    Scroller->SetDataSource(this);
}

void Notification::Display(bool isShow) {
    _shown = isShow;
    auto& group = root->Group();
    // Tweens left from an opposite call are stopped first, otherwise two of them would pull the
    // frame or the mask in different directions.
    tw::Kill(Frame);
    tw::Kill(&Mask->Group());
    // Taps are switched at once and not at the end of the slide, so a closing panel no longer
    // catches them.
    group.SetBlocksRaycasts(isShow);
    if (isShow) {
        root->SetActive(true);
        group.SetAlpha(1);
        tw::Move(*Frame, OpenPos, 0.25f);
        tw::Fade(Mask->Group(), 0.76f, 0.25f);
        return;
    }
    // The mask disappears immediately while the frame still takes 0.25 seconds to slide out.
    Mask->Group().SetAlpha(0);
    // Slid out, the panel is gone from view (and from taps) until shown again.
    tw::Move(*Frame, ClosePos, 0.25f)->OnComplete([this] {
        // The flag is read when the slide ends, so a panel shown again in the meantime is not made
        // invisible.
        if (!_shown) root->Group().SetAlpha(0);
    });
}

void Notification::Refresh(std::vector<Models::ActivityPtr> actList) {
    // The clock is read once so that every row is judged against the same moment, even around
    // midnight.
    const engine::DateTime now = engine::DateTime::Now();
    // The sort must come before the duplicate check below, which keeps the first copy it meets and
    // so the earliest one. Items with equal deadlines stay in the order they came in.
    std::stable_sort(actList.begin(), actList.end(),
                     [](const auto& a, const auto& b) { return a->Deadline < b->Deadline; });
    std::vector<TodayContentItem> today;
    std::vector<OtherContentItem> later;
    std::set<std::string> repeatsListed;
    for (const auto& act : actList) {
        // The list holds each day's copy of a repeating item: its first is the one row.
        if (act->RRuleType != Models::RepeatStatus::NoRepeat &&
            !repeatsListed.insert(RepeatKey(*act)).second)
            continue;
        const std::string name = Controllers::ScheduleTitle::Capped(act->Name.value_or(""));
        const engine::DateTime& due = act->Deadline;
        // Both parts are needed, as the same day number comes round every year. An item due
        // earlier today still counts as today's.
        if (due.Year() == now.Year() && due.DayOfYear() == now.DayOfYear()) {
            today.push_back({DateText::Clock(due), name, act->IsFinish(), false});
            continue;
        }
        // A single item is shown by its day and clock time, a repeating one by its rule, such as
        // "每天 09:30".
        const std::string when = act->RRuleType == Models::RepeatStatus::NoRepeat
                                     ? DateText::Day(due, now) + " " + DateText::Clock(due)
                                     : RepeatText::When(*act);
        later.push_back({name, when, DateText::TimeLeft(due, now), false});
    }

    _data.clear();
    // The callback is copied into the row, so OnClickAdd has to be set before Refresh. A later
    // change shows up only after the next one.
    _data.emplace_back(TitleItem{"今日提醒", OnClickAdd});
    // With two items today and one later the rows are title 110, margin 50, two rows and one
    // filler of 125, margin 200, title 110, margin 70 and a row of 200, 1115 units in all.
    if (today.empty() && later.empty()) {
        _data.emplace_back(MarginItem{AllEmptyMargin, false});
        _data.emplace_back(AllEmptyItem{});
    } else {
        if (!today.empty()) {
            _data.emplace_back(MarginItem{50, false});
            // The last row is marked before the loop moves the records into _data.
            today.back().IsLast = true;
            for (auto& row : today) _data.emplace_back(std::move(row));
            // Short days keep the panel's rhythm: room for three rows at least.
            for (size_t i = today.size(); i < 3; ++i)
                _data.emplace_back(MarginItem{TodayHeight, false});
        } else {
            // This row is 375 units high, the same as three rows of 125.
            _data.emplace_back(EmptyContentItem{});
        }
        if (!later.empty()) {
            _data.emplace_back(MarginItem{200, true});
            // The empty callback leaves this title without an add button.
            _data.emplace_back(TitleItem{"更多事项", {}});
            _data.emplace_back(MarginItem{70, false});
            later.back().IsLast = true;
            for (auto& row : later) _data.emplace_back(std::move(row));
        }
    }

    Scroller->SetDataSource(this);
    Scroller->ReloadData(0);
    // A fit still waiting from an earlier Refresh is dropped, so only the latest one runs.
    StopRoutine(_fitFunc);
    _fitFunc = StartRoutine(FitTextsNextFrame());
}

// A name's room is only known once its row is laid out, so it is cut a frame later.
engine::Routine Notification::FitTextsNextFrame() {
    co_await engine::NextFrame();
    // Only cells now in use are visited. The casts give null for titles, margins and empty rows,
    // which have no name to cut.
    for (ui::ListCell* cell : Scroller->ActiveCells()) {
        if (auto* today = dynamic_cast<TodayContentCellView*>(cell)) today->FitText();
        if (auto* other = dynamic_cast<OtherContentCellView*>(cell)) other->FitText();
    }
}

int Notification::GetNumberOfCells(ui::RecyclingList&) {
    return static_cast<int>(_data.size());
}

float Notification::GetCellViewSize(ui::RecyclingList&, int dataIndex) {
    // Only margins carry their own height. A new kind in Data needs a branch here, as the lambda
    // would otherwise end without returning a value.
    return std::visit(
        [](const auto& item) -> float {
            using T = std::decay_t<decltype(item)>;
            if constexpr (std::is_same_v<T, TitleItem>) return TitleHeight;
            if constexpr (std::is_same_v<T, TodayContentItem>) return TodayHeight;
            if constexpr (std::is_same_v<T, OtherContentItem>) return OtherHeight;
            if constexpr (std::is_same_v<T, EmptyContentItem>) return EmptyHeight;
            if constexpr (std::is_same_v<T, MarginItem>) return item.Height;
            if constexpr (std::is_same_v<T, AllEmptyItem>) return AllEmptyHeight;
        },
        _data.at(static_cast<size_t>(dataIndex)));
}

ui::ListCell& Notification::GetCellView(ui::RecyclingList& list, int dataIndex, int) {
    const Data& row = _data.at(static_cast<size_t>(dataIndex));
    // The casts below are unchecked and rely on kTemplates following the variant's order. The two
    // empty kinds have no branch because their icon and text were fixed at registration.
    ui::ListCell& cell = list.GetCellView(kTemplates[row.index()]);
    std::visit(
        [&cell](const auto& item) {
            using T = std::decay_t<decltype(item)>;
            if constexpr (std::is_same_v<T, TitleItem>) {
                static_cast<TitleCellView&>(cell).SetData(item);
            } else if constexpr (std::is_same_v<T, TodayContentItem>) {
                static_cast<TodayContentCellView&>(cell).SetData(item);
            } else if constexpr (std::is_same_v<T, OtherContentItem>) {
                static_cast<OtherContentCellView&>(cell).SetData(item);
            } else if constexpr (std::is_same_v<T, MarginItem>) {
                static_cast<MarginCellView&>(cell).SetData(item);
            }
        },
        row);
    return cell;
}

// This only reports the wish to close. The sheet stays open until Display(false) is called.
void Notification::BtnExit() {
    if (OnExit) OnExit();
}

void Notification::CollapseAreaBeginDrag(ui::PointerEvent& eventData) {
    _lastCollapseAreaPosY = eventData.position.y;
}

// Only the start and end points count: a drag from 900 to 901 closes, while one that ends at or
// above its start does nothing.
void Notification::CollapseAreaEndDrag(ui::PointerEvent& eventData) {
    // Canvas y grows downwards: a larger y is a finger that went down.
    if (eventData.position.y > _lastCollapseAreaPosY && OnExit) OnExit();
}

}  // namespace KeltoProject::UiViews::Schedule
