#pragma once

#include "engine/ui/ListCell.h"
#include "src/views/schedule/NotificationData.h"

namespace KeltoProject::UiViews::Schedule {

// A heading of the notification panel, with an add button when its row carries one.
class TitleCellView : public engine::ui::ListCell {
  public:
    explicit TitleCellView(engine::ui::Node& node);
    void SetData(const TitleItem& item);

    engine::ui::Node* Title = nullptr;
    engine::ui::Node* AddBtn = nullptr;

  private:
    std::function<void()> _onClickAdd;
};

}  // namespace KeltoProject::UiViews::Schedule
