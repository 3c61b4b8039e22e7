#pragma once

#include "src/views/components/timepicker/AbstractScrollerController.h"

namespace KeltoProject::UiComponent {

// The wheel of the day of the month, 1 … 30 whatever the month.
class DayScrollerController : public AbstractScrollerController {
  public:
    using AbstractScrollerController::AbstractScrollerController;

    void Init() override;
};

}  // namespace KeltoProject::UiComponent
