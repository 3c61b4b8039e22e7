/*
 * Runs the shared setup before loading 24 values, starting at zero.
 */
#include "src/views/components/timepicker/HourScrollerController.h"

namespace KeltoProject::UiComponent {

void HourScrollerController::Init() {
    AbstractScrollerController::Init();
    Fill(0, 23);
}

}  // namespace KeltoProject::UiComponent
