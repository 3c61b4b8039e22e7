#pragma once

#include "src/core/IPage.h"

namespace KeltoProject {

// An overlay the router opens: it fades in and out over `duration` seconds (at once for 0).
class IOverlay : public IPage {
public:
    using IPage::Display;
    virtual void Display(bool isShow, float duration) = 0;
};

}  // namespace KeltoProject
