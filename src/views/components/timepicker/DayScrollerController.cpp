/*
 * Connects the list first, then fills the wheel with 30 values.
 */
#include "src/views/components/timepicker/DayScrollerController.h"

namespace KeltoProject::UiComponent {

void DayScrollerController::Init() {
    AbstractScrollerController::Init();
    Fill(1, 30);
}

}  // namespace KeltoProject::UiComponent
