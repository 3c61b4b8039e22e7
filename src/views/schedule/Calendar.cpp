/*
 * Draws one month as a seven-column grid under a row of weekday names, with a fold handle at the
 * bottom. Reload rebuilds the grid for the current year and month, reusing cells, and PlaceBottom
 * then fits the sheet, grid and handle to the number of rows. Taps, month swipes and fold gestures
 * are passed on through callbacks; the calendar does not change month or fold by itself. Leading
 * blank cells shift the days to their weekday, and the same shift turns a day number into a cell
 * index.
 */
#include "src/views/schedule/Calendar.h"

#include <stdexcept>
#include <string>

#include "engine/base/DateTime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/Text.h"
#include "src/schedule/LunDay.h"
#include "src/schedule/LunarCalendar.h"
#include "src/views/pages/global/Look.h"
#include "src/views/schedule/DayItemView.h"

namespace KeltoProject::UiViews::Schedule {

namespace ui = engine::ui;

namespace {

constexpr float kSidePadding = 40;
constexpr float kRowSpacing = 8;
constexpr float kGridTop = 6;
// The sheet reaches up under the title bar, so only its lower corners show as rounded.
constexpr float kSheetOverlap = 80;

float ColumnSpacing() {
    return ui::Canvas::kWidth * 0.033f;
}

// Seven cells, six gaps and two side paddings add up to the canvas width. If that width were 1080,
// the gaps would be 35.64 and each cell about 112.3 wide.
float CellWidth() {
    return (ui::Canvas::kWidth - 2 * kSidePadding - 6 * ColumnSpacing()) / 7;
}

// A festival wins over the lunar day; the 1st of a lunar month shows the month's name.
DayItem MakeDay(int year, int month, int day) {
    // The date is filled in first, so a day outside the lunar tables still has its number and
    // works as a normal cell.
    DayItem item;
    item.Year = year;
    item.Month = month;
    item.Day = day;
    const engine::DateTime date(year, month, day, engine::DateTimeKind::Local);
    try {
        item.LunData = Commons::LunDay::GetLunarCalendar(date);
        std::string festival = Commons::LunarCalendar::GetFestival(date);
        if (!festival.empty()) {
            item.Tips = std::move(festival);
            item.isFestival = true;
        } else {
            item.Tips = item.LunData.DayNum == 1 ? item.LunData.MonthName : item.LunData.DayName;
        }
    } catch (const std::out_of_range&) {
        // Beyond the lunar tables the cell just has no lunar text.
    }
    return item;
}

}  // namespace

Calendar::Calendar(ui::Node& parent) {
    Build(parent);
}

Calendar::~Calendar() = default;

void Calendar::Build(ui::Node& parent) {
    // Hangs from the top edge, so a change of height moves only the bottom. The 800 is a starting
    // value that PlaceBottom replaces at the end of Build.
    root = &parent.Add("Calendar").Anchor({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size({0, 800});
    auto& sheet = root->Add("Sheet").Stretch({0, 0}, {0, kSheetOverlap});
    _sheet = &sheet;
    sheet.Image(Look::Card).Radius(Look::SheetRadius).Raycast(false);
    sheet.Get<ui::Image>()->SetShadow(Look::CardShadow);

    WeekTitle = &root->Add("WeekTitle").Anchor({0, 1}, {1, 1}).Pivot({0.5f, 1});
    WeekTitle->Size({0, WeekTitleHeight});
    WeekTitleGridLayout = &WeekTitle->Ensure<ui::GridLayout>();
    static const char* const kNames[] = {"日", "一", "二", "三", "四", "五", "六"};
    // The names start with Sunday, so columns 0 and 6 are the weekend. Reload relies on the same
    // order when it uses the weekday of the 1st as the number of blanks.
    for (int i = 0; i < 7; ++i) {
        const bool weekend = i == 0 || i == 6;
        WeekTitle->Add(std::string("Week") + std::to_string(i))
            .Text(kNames[i], Look::SmallLabel()
                                 .Colour(weekend ? Look::AccentOnCard.ink : Look::TextSecondary)
                                 .Align(ui::HAlign::Center)
                                 .Wrap(ui::TextWrap::None));
    }

    Main = &root->Add("Main").Anchor({0, 1}, {1, 1}).Pivot({0.5f, 1}).Pos({0, -WeekTitleHeight});
    // Clear but hit: a swipe that starts between two cells still reaches the grid.
    Main->Image(ui::Color::Clear());
    Main->OnBeginDrag([this](ui::PointerEvent& ev) { OnDragStart(ev); });
    // Nothing happens during the drag; the swipe is judged from its start and end positions alone.
    Main->OnDrag([](ui::PointerEvent&) {});
    Main->OnEndDrag([this](ui::PointerEvent& ev) { OnDragEnd(ev); });
    MainGridLayout = &Main->Ensure<ui::GridLayout>();

    // Names and days share columns, padding and spacing, which keeps each name above its column.
    for (ui::GridLayout* grid : {WeekTitleGridLayout, MainGridLayout}) {
        grid->columns = 7;
        grid->paddingLeft = grid->paddingRight = kSidePadding;
        grid->spacing = {ColumnSpacing(), kRowSpacing};
    }
    WeekTitleGridLayout->cellSize = {CellWidth(), WeekTitleHeight};
    MainGridLayout->cellSize = {CellWidth(), CellHeight};
    MainGridLayout->paddingTop = kGridTop;

    TempStore = &root->Add("TempStore").Active(false);

    Bottom = &root->Add("Bottom").Anchor({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size({0, BottomHeight});
    Bottom->Image(ui::Color::Clear());
    Bottom->OnBeginDrag([this](ui::PointerEvent& ev) { CollapseAreaBeginDrag(ev); });
    Bottom->OnDrag([](ui::PointerEvent&) {});
    Bottom->OnEndDrag([this](ui::PointerEvent& ev) { CollapseAreaEndDrag(ev); });
    auto& button = Bottom->Add("BtnCollapse").Anchor({0.5f, 0.5f}).Size({240, BottomHeight});
    button.Image(ui::Color::Clear()).OnClick([this] { BtnCollapse(); });
    // Two rounded bars meeting in the middle: flat when folded, a "^" when unfolded.
    const ui::Color arrow = Look::FoldArrow;
    // Centred 19 to either side and 44 wide, the bars reach from -41 to 3 and from -3 to 41, so
    // they overlap by 6 in the middle and look like one line when flat.
    BottomCollapseIcon1 = &button.Add("BottomCollapseIcon1").Pos({-19, 0}).Size({44, 10});
    BottomCollapseIcon1->Image(arrow).Radius(5).Raycast(false);
    BottomCollapseIcon2 = &button.Add("BottomCollapseIcon2").Pos({19, 0}).Size({44, 10});
    BottomCollapseIcon2->Image(arrow).Radius(5).Raycast(false);
    // Needs the sheet, both grids and the handle, so it comes last.
    PlaceBottom();
}

void Calendar::Reload(int defaultDay, const std::map<int, bool>* hasPlanDayDict) {
    const engine::DateTime first(year, month, 1, engine::DateTimeKind::Local);
    // For a month of 31 days that starts on a Wednesday, lead is 3 and total is 34: cells 0 to 2
    // are blank, the 1st is cell 3 and the 31st is cell 33.
    const int lead = first.DayOfWeek();
    const int days = engine::DateTime::DaysInMonth(year, month);
    const size_t total = static_cast<size_t>(lead + days);

    while (_cells.size() < total) _cells.push_back(std::make_unique<DayItemView>(*Main));
    // A shorter month leaves cells over: parked, then gone.
    while (_cells.size() > total) {
        // Moving the cell out of Main first means it no longer counts as a child of the grid when
        // the layout is applied below.
        _cells.back()->Root().SetParent(*TempStore);
        _cells.pop_back();
    }

    // These may point at cells that were just destroyed, so they are cleared before anything reads
    // them.
    _lastSelectView = nullptr;
    _dayItemViews.clear();
    _firstDayItemViewIdx = lead;
    for (int i = 0; i < lead; ++i) {
        // A leading cell may have been a real day in the month shown before, so it is overwritten
        // with blank data and unselected.
        DayItem blank;
        blank.isHidden = true;
        SetDayInstance(*_cells[static_cast<size_t>(i)], blank);
        _cells[static_cast<size_t>(i)]->SetSelect(false);
    }
    for (int day = 1; day <= days; ++day) {
        DayItem item = MakeDay(year, month, day);
        // A day has a plan when its key is in the map; the bool stored with it is not read. A null
        // map means no plans.
        item.hasPlan = hasPlanDayDict && hasPlanDayDict->contains(day);
        // The cells lie over the grid, so a swipe that starts on one has to be handed on to the
        // calendar.
        item.OnDragStart = [this](ui::PointerEvent& ev) { OnDragStart(ev); };
        item.OnDragEnd = [this](ui::PointerEvent& ev) { OnDragEnd(ev); };
        DayItemView& view = *_cells[static_cast<size_t>(lead + day - 1)];
        SetDayInstance(view, item);
        // A defaultDay outside the month, such as 0, matches no cell and leaves nothing selected.
        view.SetSelect(day == defaultDay);
        if (day == defaultDay) _lastSelectView = &view;
        _dayItemViews.push_back(&view);
    }
    // Main gets its new height before the cells are arranged inside it.
    PlaceBottom();
    MainGridLayout->Apply();
}

void Calendar::SetDayInstance(DayItemView& view, const DayItem& item) {
    view.Root().SetName(item.isHidden ? "Blank" : std::to_string(item.Day));
    view.SetData(item);
    auto& group = view.Group();
    // A blank is made invisible and untouchable but stays in the grid, because it has to hold its
    // column. All three values are set both ways, since a reused cell may change from blank to day
    // or back.
    group.SetAlpha(item.isHidden ? 0.0f : 1.0f);
    group.SetBlocksRaycasts(!item.isHidden);
    group.SetInteractable(!item.isHidden);
    view.OnSelect = [this](DayItemView& v) { OnDayClicked(v); };
}

void Calendar::OnDayClicked(DayItemView& view) {
    // Only the earlier choice is switched off here. Tapping the same day again skips that step but
    // still reports the day.
    if (_lastSelectView && _lastSelectView != &view) _lastSelectView->Select(false);
    _lastSelectView = &view;
    if (OnDaySelect) OnDaySelect(view.DayValue);
}

void Calendar::SetHasPlan(const std::map<int, bool>* hasPlanDayDict) {
    for (DayItemView* view : _dayItemViews) {
        view->SetHasPlan(hasPlanDayDict && hasPlanDayDict->contains(view->DayValue));
    }
}

void Calendar::SetSelect(int day) {
    // Inverse of the layout in Reload: with 3 leading blanks, day 1 is index 3. An index outside
    // the cells leaves the old selection in place, and OnDaySelect is not called from here.
    const int index = day + _firstDayItemViewIdx - 1;
    if (index < 0 || index >= CellCount()) return;
    if (_lastSelectView) _lastSelectView->SetSelect(false);
    _lastSelectView = _cells[static_cast<size_t>(index)].get();
    _lastSelectView->SetSelect(true);
}

float Calendar::GetCalendarMainHeight() const {
    // Depends on the number of rows: 34 cells need five and 36 need six, so the calendar's height
    // can change with the month.
    return MainGridLayout->RequiredHeight(CellCount());
}

float Calendar::GetWeekTitleHeight() const {
    return WeekTitle->RectSize().y;
}

void Calendar::PlaceBottom() {
    // Suppose top is 680, the overlap 80 and the bar 200. Uncovered, the sheet reaches 80 above
    // the calendar's top; covered, the offset is 80 - 480 = -400, so the sheet starts 400 below
    // it.
    const float top = GetCalendarMainHeight() + GetWeekTitleHeight();
    Main->SetSizeDelta({0, GetCalendarMainHeight()});
    Bottom->SetAnchoredPosition({0, -top});
    root->SetSizeDelta({0, top + BottomHeight});
    // Covered, only the sheet's foot shows below the title bar; it still reaches up behind the
    // bar's edges, but not through the whole hidden month.
    _sheet->SetOffsetMax({0, kSheetOverlap - (_gridCovered ? top - _coverBarHeight : 0)});
}

void Calendar::SetCollapseBtnUp(bool isUp) {
    BottomCollapseIcon1->SetRotation(isUp ? 14.0f : 0.0f);
    BottomCollapseIcon2->SetRotation(isUp ? -14.0f : 0.0f);
}

void Calendar::SetGridCovered(bool covered, float barHeight) {
    // Both values are stored before PlaceBottom, which reads them. The names and days stop drawing
    // but keep their size, so the handle stays where it is.
    _gridCovered = covered;
    _coverBarHeight = barHeight;
    WeekTitle->SetDrawsNothing(covered);
    Main->SetDrawsNothing(covered);
    PlaceBottom();
}

void Calendar::BtnCollapse() {
    if (OnCollapseClick) OnCollapseClick();
}

void Calendar::OnDragStart(ui::PointerEvent& eventData) {
    _lastDragPos = eventData.position;
}

void Calendar::OnDragEnd(ui::PointerEvent& eventData) {
    // Moving right asks for the previous month and moving left for the next. A distance of exactly
    // SwipeDistance or less does nothing.
    const float dx = eventData.position.x - _lastDragPos.x;
    if (dx > SwipeDistance) {
        if (OnLastSlide) OnLastSlide();
    } else if (dx < -SwipeDistance) {
        if (OnNextSlide) OnNextSlide();
    }
}

void Calendar::CollapseAreaBeginDrag(ui::PointerEvent& eventData) {
    // Kept apart from _lastDragPos, so the fold gesture and the month swipe do not overwrite each
    // other's start.
    _lastCollapseAreaPosY = eventData.position.y;
}

// Only the sign of the movement counts, with no minimum distance: from 900 to 850 gives -50 and
// passes true, while ending at the starting height passes false.
void Calendar::CollapseAreaEndDrag(ui::PointerEvent& eventData) {
    // Canvas y grows downwards: a finger that went up folds the calendar, any other unfolds it.
    if (OnCollapseDrag) OnCollapseDrag(eventData.position.y - _lastCollapseAreaPosY < 0);
}

}  // namespace KeltoProject::UiViews::Schedule
