/*
 * Runs the shared setup before loading 60 values, starting at zero.
 */
#include "src/views/components/timepicker/MinScrollerController.h"

namespace KeltoProject::UiComponent {

void MinScrollerController::Init() {
    AbstractScrollerController::Init();
    Fill(0, 59);
}

}  // namespace KeltoProject::UiComponent
