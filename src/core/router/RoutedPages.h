#pragma once

#include <functional>
#include <string>

#include "src/core/IHandleEscape.h"
#include "src/core/IPage.h"
#include "src/models/ActivityData.h"

namespace KeltoProject {

namespace Models::Net {
struct UpdateInfo;
}

// The pages and overlays as the router drives them. They live in rooms above the router; each
// implements the face the router needs, and the app hands them to the router when it assembles
// the scene, so the router includes none of them.

// One of the four main pages the menu switches between.
class IMainPage : public IPage, public IHandleEscape {};

// A main page that lists schedule items: it reloads them when the store has changed.
class IShowsSchedule : public IMainPage {
public:
    virtual void RequestSchedule() = 0;
};

// An overlay that fades in and out over `duration` seconds (at once for 0).
class IOverlay : public IPage {
public:
    using IPage::Display;
    virtual void Display(bool isShow, float duration) = 0;
};

class ISpeechOverlay : public IOverlay {
public:
    virtual void PointerDown() = 0;
    virtual void BtnExit() = 0;

    // Recording was started from the menu bar's long press.
    bool is_auto = false;
};

class IUpdateOverlay : public IOverlay {
public:
    using IPage::Init;
    virtual void Init(const Models::Net::UpdateInfo& updateInfo) = 0;
};

class IPlanOverlay : public IOverlay {
public:
    virtual void BtnClose() = 0;
};

// An overlay that says when the user is through with it.
class IFinishingOverlay : public IOverlay {
public:
    std::function<void()> OnFinish;
};

class IProtocolPage : public IPage {
public:
    std::function<void()> OnFinish;
};

class INotePage : public IPage {
public:
    using IPage::Display;
    virtual bool NeedShow() = 0;
    virtual void Display(bool isShow, float duration, bool needAutoExit) = 0;
    virtual void DisplayForFeedBack(bool isShow, float duration) = 0;
    virtual void StartAutoExit() = 0;

    std::function<void()> OnNoteFinish;
};

class IScheduleEditor : public IHandleEscape {
public:
    using ActivityCallback = std::function<void(Models::ActivityPtr)>;

    // `activity` may be none (a blank new item), a template without LocalId, or a stored item.
    virtual void Init(Models::ActivityPtr activity, bool needMsg) = 0;
    virtual void Display(bool isShow, float duration) = 0;

    ActivityCallback OnFinish;
    ActivityCallback OnCancel;
};

class IReminderPopup {
public:
    virtual ~IReminderPopup() = default;

    virtual void Init() = 0;
    virtual void ShowMsg(const std::string& msg) = 0;
};

}  // namespace KeltoProject
