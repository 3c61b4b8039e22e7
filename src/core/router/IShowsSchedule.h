#pragma once

#include "src/core/router/IMainPage.h"

namespace KeltoProject {

// A main page that lists schedule items: it reloads them when the store has changed.
class IShowsSchedule : public IMainPage {
public:
    virtual void RequestSchedule() = 0;
    // Opens the editor on a new item, as the page's add button does.
    virtual void BtnAddSchedule() = 0;
};

}  // namespace KeltoProject
