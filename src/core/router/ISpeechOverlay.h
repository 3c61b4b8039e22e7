#pragma once

#include "src/core/router/IOverlay.h"

namespace KeltoProject {

// The speech page as the router opens it, starts its recording and routes the back key to it.
class ISpeechOverlay : public IOverlay {
public:
    virtual void PointerDown() = 0;
    virtual void BtnExit() = 0;

    // Recording was started from the menu bar's long press.
    bool is_auto = false;
};

}  // namespace KeltoProject
