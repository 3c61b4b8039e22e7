#pragma once

#include "src/views/components/timepicker/AbstractScrollerController.h"

namespace KeltoProject::UiComponent {

// The wheel of the month, 1 … 12.
class MonthScrollerController : public AbstractScrollerController {
  public:
    using AbstractScrollerController::AbstractScrollerController;

    void Init() override;
};

}  // namespace KeltoProject::UiComponent
