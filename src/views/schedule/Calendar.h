#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/ui/Geometry.h"
#include "src/views/schedule/DayItem.h"

namespace engine::ui {
class GridLayout;
class Node;
struct PointerEvent;
}  // namespace engine::ui

namespace KeltoProject::UiViews::Schedule {

class DayItemView;

// The month grid of the schedule page: the weekday header, one cell a day (blanks before the
// 1st, none after the last), and the bottom strip with the fold arrow. Swipes over the grid
// step the month (or the day), drags on the strip fold it.
class Calendar {
  public:
    static constexpr float CellHeight = 130;
    static constexpr float WeekTitleHeight = 84;
    static constexpr float BottomHeight = 90;
    static constexpr float SwipeDistance = 200;

    // Lays the calendar out under `parent` ("Calendar", anchored at the parent's top).
    explicit Calendar(engine::ui::Node& parent);
    ~Calendar();
    Calendar(const Calendar&) = delete;
    Calendar& operator=(const Calendar&) = delete;

    // Rebuilds the grid for year/month and selects defaultDay (-1: none). Only the keys of the
    // map count; none is an empty map.
    void Reload(int defaultDay, const std::map<int, bool>* hasPlanDayDict);
    void SetHasPlan(const std::map<int, bool>* hasPlanDayDict);
    void SetSelect(int day);
    float GetCalendarMainHeight() const;
    float GetWeekTitleHeight() const;
    void SetCollapseBtnUp(bool isUp);
    // Folded, the grid and the week title lie under the page's title bar (`barHeight` tall,
    // right above the bottom strip): while covered they keep their cells and input but are
    // not drawn, and the sheet behind them only reaches up under the bar.
    void SetGridCovered(bool covered, float barHeight);

    void BtnCollapse();
    void OnDragStart(engine::ui::PointerEvent& eventData);
    void OnDragEnd(engine::ui::PointerEvent& eventData);
    void CollapseAreaBeginDrag(engine::ui::PointerEvent& eventData);
    void CollapseAreaEndDrag(engine::ui::PointerEvent& eventData);

    // The cells of the month's days, in day order (blanks left out).
    const std::vector<DayItemView*>& DayItemViews() const { return _dayItemViews; }
    int FirstDayIndex() const { return _firstDayItemViewIdx; }
    int CellCount() const { return static_cast<int>(_cells.size()); }
    int Rows() const { return (CellCount() + 6) / 7; }
    DayItemView* Selected() const { return _lastSelectView; }

    engine::ui::Node* root = nullptr;
    engine::ui::Node* Main = nullptr;
    engine::ui::GridLayout* MainGridLayout = nullptr;
    engine::ui::Node* WeekTitle = nullptr;
    engine::ui::GridLayout* WeekTitleGridLayout = nullptr;
    engine::ui::Node* TempStore = nullptr;
    engine::ui::Node* Bottom = nullptr;
    engine::ui::Node* BottomCollapseIcon1 = nullptr;
    engine::ui::Node* BottomCollapseIcon2 = nullptr;
    int32_t year = 2025;
    int32_t month = 1;

    std::function<void(bool)> OnCollapseDrag;  // true: fold
    std::function<void()> OnCollapseClick;
    std::function<void(int)> OnDaySelect;
    std::function<void()> OnNextSlide;
    std::function<void()> OnLastSlide;

  private:
    void Build(engine::ui::Node& parent);
    void SetDayInstance(DayItemView& view, const DayItem& item);
    void OnDayClicked(DayItemView& view);
    void PlaceBottom();

    engine::ui::Node* _sheet = nullptr;
    bool _gridCovered = false;
    float _coverBarHeight = 0;
    std::vector<std::unique_ptr<DayItemView>> _cells;  // in grid order, blanks first
    DayItemView* _lastSelectView = nullptr;
    int _firstDayItemViewIdx = 0;
    float _lastCollapseAreaPosY = 0;
    engine::ui::Vec2 _lastDragPos;
    std::vector<DayItemView*> _dayItemViews;
};

}  // namespace KeltoProject::UiViews::Schedule
