#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/SingleInstance.h"
#include "engine/ui/Color.h"
#include "src/core/IHandleNotch.h"
#include "src/core/router/IShowsSchedule.h"
#include "src/models/ActivityData.h"

namespace engine::ui {
class Node;
}

namespace KeltoProject::UiViews::Schedule {
class Notification;
}

namespace KeltoProject::UiViews::Home {

class TalkView;

// The first main page: the layer of controls over the companion. The clock and the date, the
// buttons to the other pages, the background and wallpaper switches, her speech bubble, and the
// upcoming items it feeds the notification panel. Only the buttons catch touches: taps anywhere
// else reach her.
class HomePage : public engine::Component,
                 public IShowsSchedule,
                 public IHandleNotch,
                 public engine::SingleInstance<HomePage> {
  public:
    // Lays the page out under `parent`; its root node is "HomePage".
    explicit HomePage(engine::ui::Node& parent);

    // Makes the speech bubble, a component of its own, inside the page.
    void Awake() override;

    void Init() override;
    void Display(bool isShow) override;
    void HandleEscape() override;
    void HandleNotch() override;
    // Back from the background the clock starts over, so it is right at once.
    void OnApplicationPause(bool paused) override;

    void Refresh() { RequestSchedule(); }
    // Today and the next 30 days, at most five days that have items, into the notification panel.
    void RequestSchedule() override;
    engine::Routine UpdateTime();

    void BtnNotification();
    void BtnAddSchedule() override;
    void BtnSetting();
    void BtnSign();
    // Turns the background button's icon; the button takes no tap until the turn ends.
    void BtnChangeBG();
    // The clock and the date in a colour that reads on the background, turning over `duration`.
    void SetTextColor(engine::ui::Color color, float duration);

    engine::ui::Node* root = nullptr;
    // Everything but the speech bubble: the wallpaper hides it and keeps the bubble.
    engine::ui::Node* Controls = nullptr;
    engine::ui::Node* Time = nullptr;
    engine::ui::Node* Dt = nullptr;
    engine::ui::Node* NotificationBtn = nullptr;
    engine::ui::Node* AddBtn = nullptr;
    engine::ui::Node* SettingBtn = nullptr;
    engine::ui::Node* SignBtn = nullptr;
    engine::ui::Node* BGBtn = nullptr;
    engine::ui::Node* BGAni = nullptr;
    engine::ui::Node* LivepaperBtn = nullptr;
    engine::ui::Node* ChatBtn = nullptr;
    bool ChatFlag = false;
    // Owned by the scene; the home page shows it and feeds it.
    Schedule::Notification* NotificationCenter = nullptr;
    TalkView* talkView = nullptr;
    bool is_show_toast = true;
    // The background change itself (the background's ChangeBG), run with the icon's turn.
    std::function<void()> OnChangeBG;

    const std::vector<Models::ActivityPtr>& ActivityList() const { return _activityList; }

  private:
    void Build(engine::ui::Node& canvas);
    engine::Routine QuitWindow();

    engine::RoutineHandle _updateTimeFunc;
    engine::RoutineHandle _quitFunc;
    std::vector<Models::ActivityPtr> _activityList;
};

}  // namespace KeltoProject::UiViews::Home
