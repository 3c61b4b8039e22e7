#pragma once

namespace KeltoProject {

// A page's own answer to the back key; the router calls it when nothing above the page is open.
class IHandleEscape {
public:
    virtual ~IHandleEscape() = default;

    virtual void HandleEscape() = 0;
};

}  // namespace KeltoProject
