#pragma once

#include "src/core/IPage.h"

namespace KeltoProject {

// An overlay the router opens: it fades in and out over `duration` seconds (at once for 0).
class IOverlay : public IPage {
public:
    using IPage::Display;
    virtual void Display(bool isShow, float duration) = 0;
    // The back key, asked before the page below: true when the overlay shows and took it
    // (it closed, or it stays and keeps the key from the pages below).
    virtual bool TakeBackKey() { return false; }
};

}  // namespace KeltoProject
