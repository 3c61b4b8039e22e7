#pragma once

#include <string>


namespace KeltoProject {

// The reminder banner: the router sets it up, the interaction manager shows it away from home.
class IReminderPopup {
public:
    virtual ~IReminderPopup() = default;

    virtual void Init() = 0;
    virtual void ShowMsg(const std::string& msg) = 0;
};

}  // namespace KeltoProject
