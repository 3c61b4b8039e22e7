#pragma once

namespace KeltoProject {

// A page or overlay the router drives. Init may run again every time the page is entered.
class IPage {
public:
    virtual ~IPage() = default;

    virtual void Init() = 0;
    virtual void Display(bool isShow) = 0;
};

}  // namespace KeltoProject
