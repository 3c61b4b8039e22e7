#pragma once

#include "src/core/IHandleEscape.h"
#include "src/core/IPage.h"

namespace KeltoProject {

// One of the four main pages the menu switches between, as the router drives it (the pages live
// in rooms above the router; the app hands them over when it assembles the scene).
class IMainPage : public IPage, public IHandleEscape {};

}  // namespace KeltoProject
