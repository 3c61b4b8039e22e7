#pragma once

#include <string>

#include "engine/ui/ListCell.h"
#include "src/views/schedule/NotificationData.h"

namespace KeltoProject::UiViews::Schedule {

// An item of a later day: its name, its date and the time left as a chip.
class OtherContentCellView : public engine::ui::ListCell {
  public:
    explicit OtherContentCellView(engine::ui::Node& node);
    void SetData(const OtherContentItem& item);
    void FitText();

    engine::ui::Node* Content = nullptr;
    engine::ui::Node* Deadline = nullptr;
    engine::ui::Node* Progress = nullptr;
    engine::ui::Node* Line = nullptr;

  private:
    std::string _textStr;
};

}  // namespace KeltoProject::UiViews::Schedule
