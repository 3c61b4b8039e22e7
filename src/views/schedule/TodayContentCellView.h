#pragma once

#include <string>

#include "engine/ui/Color.h"
#include "engine/ui/ListCell.h"
#include "src/views/pages/global/Look.h"
#include "src/views/schedule/NotificationData.h"

namespace KeltoProject::UiViews::Schedule {

// One of today's items: a mark on the day's time line, the time and the name.
class TodayContentCellView : public engine::ui::ListCell {
  public:
    explicit TodayContentCellView(engine::ui::Node& node);
    void SetData(const TodayContentItem& item);
    // Cuts the name to what the label shows (once the label has its size).
    void FitText();

    engine::ui::Node* Time = nullptr;
    engine::ui::Node* Content = nullptr;
    engine::ui::Node* Line = nullptr;        // the time line down to the next item
    engine::ui::Node* FinishLine = nullptr;  // the separator under the row
    engine::ui::Node* UnFinishIcon = nullptr;
    engine::ui::Node* FinishIcon = nullptr;
    engine::ui::Color UnFinishTextColor = Look::TextMain;
    engine::ui::Color FinishTextColor = Look::FinishedOnCard.ink;
    std::string textStr;
};

}  // namespace KeltoProject::UiViews::Schedule
