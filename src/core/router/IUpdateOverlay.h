#pragma once

#include "src/core/router/IOverlay.h"

namespace KeltoProject {

namespace Models::Net {
struct UpdateInfo;
}

// The update page: the router opens it with the version the check found.
class IUpdateOverlay : public IOverlay {
public:
    using IPage::Init;
    virtual void Init(const Models::Net::UpdateInfo& updateInfo) = 0;
};

}  // namespace KeltoProject
