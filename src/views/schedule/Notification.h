#pragma once

#include <functional>
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/SingleInstance.h"
#include "engine/ui/Geometry.h"
#include "engine/ui/ListCell.h"
#include "src/core/IPage.h"
#include "src/models/ActivityData.h"
#include "src/views/schedule/NotificationData.h"

namespace engine::ui {
class Node;
class RecyclingList;
struct PointerEvent;
}  // namespace engine::ui

namespace KeltoProject::UiViews::Schedule {

// The notification panel the home page slides up: today's items under "今日提醒" and the next
// days' items with the time left under "更多事项", on a recycling list.
class Notification : public engine::Component,
                     public IPage,
                     public engine::ui::ListDataSource,
                     public engine::SingleInstance<Notification> {
  public:
    static constexpr float TitleHeight = 110;
    static constexpr float TodayHeight = 125;
    static constexpr float OtherHeight = 200;
    static constexpr float EmptyHeight = 375;
    static constexpr float AllEmptyMargin = 306;
    static constexpr float AllEmptyHeight = 627;

    // Lays the page out under `parent`; its root node is "Notification".
    explicit Notification(engine::ui::Node& parent);
    ~Notification() override;

    void Init() override;
    void Display(bool isShow) override;
    // Rebuilds the rows from the items (any order) and shows them from the top.
    void Refresh(std::vector<Models::ActivityPtr> actList);
    void BtnExit();
    void CollapseAreaBeginDrag(engine::ui::PointerEvent& eventData);
    void CollapseAreaEndDrag(engine::ui::PointerEvent& eventData);
    bool IsShown() const { return _shown; }
    const std::vector<Data>& Rows() const { return _data; }

    int GetNumberOfCells(engine::ui::RecyclingList& list) override;
    float GetCellViewSize(engine::ui::RecyclingList& list, int dataIndex) override;
    engine::ui::ListCell& GetCellView(engine::ui::RecyclingList& list, int dataIndex,
                                      int cellIndex) override;

    // Set by the home page.
    std::function<void()> OnExit;
    std::function<void()> OnClickAdd;

    engine::ui::Node* root = nullptr;
    engine::ui::Node* Frame = nullptr;
    engine::ui::Node* Mask = nullptr;
    engine::ui::Node* CollapseArea = nullptr;
    engine::ui::RecyclingList* Scroller = nullptr;
    engine::ui::Vec2 OpenPos{0, 0};
    engine::ui::Vec2 ClosePos{0, -1873};

  private:
    void Build(engine::ui::Node& canvas);
    void RegisterTemplates();
    engine::Routine FitTextsNextFrame();

    bool _shown = false;
    float _lastCollapseAreaPosY = 0;  // canvas y (down) where the handle's drag began
    std::vector<Data> _data;
    engine::RoutineHandle _fitFunc;
};

}  // namespace KeltoProject::UiViews::Schedule
