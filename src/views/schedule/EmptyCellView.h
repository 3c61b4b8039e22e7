#pragma once

#include <string>

#include "engine/ui/ListCell.h"

namespace KeltoProject::UiViews::Schedule {

// The picture of a list with nothing to show: an icon on a soft disc and a caption.
class EmptyCellView : public engine::ui::ListCell {
  public:
    EmptyCellView(engine::ui::Node& node, const std::string& icon, const std::string& caption,
                  float discSize);
};

}  // namespace KeltoProject::UiViews::Schedule
