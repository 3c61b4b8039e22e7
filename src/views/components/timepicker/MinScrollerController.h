#pragma once

#include "src/views/components/timepicker/AbstractScrollerController.h"

namespace KeltoProject::UiComponent {

// The wheel of the minute, 0 … 59.
class MinScrollerController : public AbstractScrollerController {
  public:
    using AbstractScrollerController::AbstractScrollerController;

    void Init() override;
};

}  // namespace KeltoProject::UiComponent
