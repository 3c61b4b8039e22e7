#pragma once

#include <functional>

#include "src/core/router/IOverlay.h"

namespace KeltoProject {

// An overlay that says when the user is through with it (the tutorial).
class IFinishingOverlay : public IOverlay {
public:
    std::function<void()> OnFinish;
};

}  // namespace KeltoProject
