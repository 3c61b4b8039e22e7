#pragma once

namespace KeltoProject {

// The main pages the menu and the router switch between. Edit is the schedule editor; the router
// refuses to jump to it (it opens as an overlay).
enum class ViewPageEnum {
    Home = 0,
    Schedule = 1,
    Setting = 2,
    Sign = 3,
    Edit = 4,
};

}  // namespace KeltoProject
