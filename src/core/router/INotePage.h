#pragma once

#include <functional>

#include "src/core/IPage.h"

namespace KeltoProject {

// The note of the day, at start-up and as the thanks for a feedback.
class INotePage : public IPage {
public:
    using IPage::Display;
    virtual bool NeedShow() = 0;
    virtual void Display(bool isShow, float duration, bool needAutoExit) = 0;
    virtual void DisplayForFeedBack(bool isShow, float duration) = 0;
    virtual void StartAutoExit() = 0;
    // The back key, asked before the page below: true when the note took it.
    virtual bool TakeBackKey() { return false; }

    std::function<void()> OnNoteFinish;
};

}  // namespace KeltoProject
