#pragma once

#include <cstdint>
#include <functional>

#include "engine/ui/Color.h"
#include "engine/ui/NodeRef.h"
#include "src/views/pages/global/Look.h"
#include "src/views/schedule/DayItem.h"

namespace engine::ui {
class CanvasGroup;
class Node;
struct PointerEvent;
}  // namespace engine::ui

namespace KeltoProject::UiViews::Schedule {

// One day of the month grid: the number (or "今"), the lunar text, the selection disc, today's
// ring and the has-plan dot.
class DayItemView {
  public:
    // Makes the cell's nodes at the end of `parent` (the grid lays them out).
    explicit DayItemView(engine::ui::Node& parent);
    ~DayItemView();
    DayItemView(const DayItemView&) = delete;
    DayItemView& operator=(const DayItemView&) = delete;

    void SetData(const DayItem& item);
    // Animated over Duration.
    void Select(bool isSelected);
    // At once.
    void SetSelect(bool isSelected);
    void SetHasPlan(bool has);
    void OnDragStart(engine::ui::PointerEvent& eventData);
    void OnDragEnd(engine::ui::PointerEvent& eventData);

    bool IsToday() const;
    bool IsSelected() const { return _selected; }
    const DayItem& Item() const { return _dayItem; }
    engine::ui::Node& Root() const { return *_root.Get(); }
    engine::ui::CanvasGroup& Group() const;

    engine::ui::Node* Day = nullptr;
    engine::ui::Node* Tips = nullptr;
    engine::ui::Node* SelectedImg = nullptr;
    engine::ui::Node* TodayTag = nullptr;
    engine::ui::Node* Btn = nullptr;
    engine::ui::Node* HasPlanPoint = nullptr;
    float Duration = 0.12f;
    engine::ui::Color SelectedColor = Look::PrimaryButton.ink;
    engine::ui::Color unSelectedDayColor = Look::TextMain;
    engine::ui::Color unSelectedTipsColor = Look::TextSecondary;
    // Festivals and solar terms stand apart from the ordinary lunar days.
    engine::ui::Color FestivalTipsColor = Look::AccentOnCard.ink;
    engine::ui::Color unSelectedPointColor = Look::AccentOnCard.ink;
    engine::ui::Color SelectedPointColor = Look::PrimaryButton.ink;
    int32_t DayValue = 0;
    std::function<void(DayItemView&)> OnSelect;

  private:
    struct CellLook {
        engine::ui::Color day, tips, point;
        float disc = 0;
    };
    CellLook LookOf(bool isSelected) const;
    engine::ui::Color TipsColor() const;  // the lunar text's colour when not chosen
    void Apply(const CellLook& look);
    void KillTweens();

    engine::ui::NodeRef _root;
    DayItem _dayItem;
    bool _selected = false;
};

}  // namespace KeltoProject::UiViews::Schedule
