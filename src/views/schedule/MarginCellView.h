#pragma once

#include "engine/ui/ListCell.h"
#include "src/views/schedule/NotificationData.h"

namespace KeltoProject::UiViews::Schedule {

// Space between the panel's sections, with a separator when the row asks for one.
class MarginCellView : public engine::ui::ListCell {
  public:
    explicit MarginCellView(engine::ui::Node& node);
    void SetData(const MarginItem& item);

    engine::ui::Node* Border = nullptr;
};

}  // namespace KeltoProject::UiViews::Schedule
