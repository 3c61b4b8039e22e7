#pragma once

#include <functional>

#include "src/core/IHandleEscape.h"
#include "src/models/ActivityData.h"

namespace KeltoProject {

// The schedule editor as the router opens it; it hands the saved item to OnFinish.
class IScheduleEditor : public IHandleEscape {
public:
    using ActivityCallback = std::function<void(Models::ActivityPtr)>;

    // `activity` may be none (a blank new item), a template without LocalId, or a stored item.
    virtual void Init(Models::ActivityPtr activity, bool needMsg) = 0;
    virtual void Display(bool isShow, float duration) = 0;

    ActivityCallback OnFinish;
    ActivityCallback OnCancel;
};

}  // namespace KeltoProject
