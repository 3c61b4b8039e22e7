#pragma once

#include "src/views/components/timepicker/AbstractScrollerController.h"

namespace KeltoProject::UiComponent {

// The wheel of the hour, 0 … 23.
class HourScrollerController : public AbstractScrollerController {
  public:
    using AbstractScrollerController::AbstractScrollerController;

    void Init() override;
};

}  // namespace KeltoProject::UiComponent
