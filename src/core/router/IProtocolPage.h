#pragma once

#include <functional>

#include "src/core/IPage.h"

namespace KeltoProject {

// The agreement tips: OnFinish runs once the user has accepted.
class IProtocolPage : public IPage {
public:
    std::function<void()> OnFinish;
};

}  // namespace KeltoProject
