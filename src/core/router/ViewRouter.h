#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/SingleInstance.h"
#include "src/core/IPage.h"
#include "src/core/ViewPageEnum.h"
#include "src/core/router/CompanionHooks.h"
#include "src/core/router/IFinishingOverlay.h"
#include "src/core/router/IMainPage.h"
#include "src/core/router/INotePage.h"
#include "src/core/router/IOverlay.h"
#include "src/core/router/IPlanOverlay.h"
#include "src/core/router/IProtocolPage.h"
#include "src/core/router/IReminderPopup.h"
#include "src/core/router/IScheduleEditor.h"
#include "src/core/router/IShowsSchedule.h"
#include "src/core/router/ISpeechOverlay.h"
#include "src/core/router/IUpdateOverlay.h"
#include "src/models/ActivityData.h"

namespace KeltoProject {
class MenuBar;
namespace UiViews::Global { class Loading; }
}  // namespace KeltoProject

namespace KeltoProject {

// Owns the screen structure: initialises every page and overlay at start, decides what the user
// sees first, switches the main pages, opens the overlays the global events ask for, counts the
// open overlay layers (the companion only listens on the bare home page) and routes the back key.
//
// The scene assembly sets the page members before the scene starts: the pages live in rooms
// above this one and are known here only by the faces they implement for it (IMainPage, ...).
class ViewRouter : public engine::Component, public engine::SingleInstance<ViewRouter> {
  public:
    // OpenAddSchedule's position 0: gets the saved item.
    using ScheduleFinish = std::function<void(Models::ActivityPtr)>;

    // After the interaction manager, whose opening callbacks the start may run.
    int StartOrder() const override { return 100; }
    void Start() override;
    void Update() override;

    void JumpTo(ViewPageEnum page);
    void AddLayer(bool renderCharacter);
    void RemoveLayer();
    void HandleDeepLink(const std::string& url);
    void CheckUpdate();
    void NotifyGlobalUpdateSchedule();
    void ShowPlan();
    // The back key, once per released press.
    void HandleBackKey();
    // Ctrl+N: a new item from whichever page shows, unless something lies over it.
    void HandleNewItemKey();

    // The first-run flag: true while "IsFirst" is 0 or absent.
    static bool IsFirst();
    static void ChangeIsFirst(int i);

    IShowsSchedule* HomeUI = nullptr;
    IShowsSchedule* ScheduleUI = nullptr;
    IMainPage* SettingUI = nullptr;
    IMainPage* SignPageUI = nullptr;
    MenuBar* menu = nullptr;
    IScheduleEditor* scheduleEdit = nullptr;
    IPage* notification = nullptr;
    ISpeechOverlay* speechReg = nullptr;
    UiViews::Global::Loading* loading = nullptr;
    IUpdateOverlay* updatePage = nullptr;
    IPlanOverlay* planPage = nullptr;
    IOverlay* safeTips = nullptr;
    IReminderPopup* remindMsg = nullptr;
    INotePage* EveryDayNote = nullptr;
    IFinishingOverlay* tutorial = nullptr;
    IProtocolPage* ProtocolTips = nullptr;

    // The companion's opening lines, set by the interaction manager: after the first run's
    // tutorial, and when the app opens on a later run.
    std::function<void()> OnFirstOpenInter;
    std::function<void()> OnNonFirstOpenInter;
    CompanionHooks companion;

    ViewPageEnum CurrentPageName = ViewPageEnum::Home;
    IPage* CurrentPage = nullptr;
    bool is_edit = false;
    bool is_voice = false;
    bool is_popupMSG = false;
    bool is_plan = false;
    int32_t layer = 0;

private:
    void RegisterHandlers();
    void InitPages();
    void ShowFirstScreen();
    void OnProtocolTips();
    void OnEveryDayNote(bool autoClose);
    void OnTutorial();
    void OnOpenSafeTips();
    void OnOpenSpeehReg(bool startRecording);
    void OnOpenAddSchedule(const std::vector<std::any>& data);
    void OnOpenUpdatePage(const std::vector<std::any>& data);
    void OnOpenPlanPage();
    void OnFeedbackSuccess();
    void OnProtocolAccepted();
    void OnNoteFinished();
    void OnTutorialFinished();
    void CompanionOnHome();
    IPage* PageOf(ViewPageEnum page) const;
    engine::Routine RequestCalendarPermissionLater();
    engine::Routine EnableTouchAfterFrame();
    engine::Routine CheckUpdateRoutine();

    static void Call(const std::function<void(bool)>& hook, bool on) {
        if (hook) hook(on);
    }

    engine::RoutineHandle _touchFunc;
    engine::RoutineHandle _updateFunc;
};

}  // namespace KeltoProject
