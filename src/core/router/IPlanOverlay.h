#pragma once

#include "src/core/router/IOverlay.h"

namespace KeltoProject {

// The plan pop-up: the back key closes it as its own close button does.
class IPlanOverlay : public IOverlay {
public:
    virtual void BtnClose() = 0;
};

}  // namespace KeltoProject
