#pragma once

namespace KeltoProject {

// Moves a page's top controls below the status bar (Main::StatusBarInset() plus the page's own
// margin). Each page calls it from its Init.
class IHandleNotch {
public:
    virtual ~IHandleNotch() = default;

    virtual void HandleNotch() = 0;
};

}  // namespace KeltoProject
