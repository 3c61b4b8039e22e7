/*
 * Runs the shared setup before loading 12 values, starting at one.
 */
#include "src/views/components/timepicker/MonthScrollerController.h"

namespace KeltoProject::UiComponent {

void MonthScrollerController::Init() {
    AbstractScrollerController::Init();
    Fill(1, 12);
}

}  // namespace KeltoProject::UiComponent
