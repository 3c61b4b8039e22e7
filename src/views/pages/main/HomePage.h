#pragma once

#include <string>

#include "engine/base/Component.h"
#include "src/core/IHandleEscape.h"
#include "src/core/IHandleNotch.h"
#include "src/core/IPage.h"

namespace engine::ui {
class Node;
}

namespace KeltoProject::UiViews::Schedule {
class Notification;
}

namespace KeltoProject::UiViews::Home {

// The first main page: the clock and the date over the companion, and the buttons to the other
// pages. For now the upcoming items and the companion's bubble are not here; the buttons that
// lead somewhere real (notifications, add, settings, check-in) do.
class HomePage : public engine::Component, public IPage, public IHandleEscape, public IHandleNotch {
  public:
    // Lays the page out under `parent`; its root node is "HomePage".
    explicit HomePage(engine::ui::Node& parent);
    ~HomePage() override;
    static HomePage* GetInstance() { return _instance; }

    void Init() override;
    void Display(bool isShow) override;
    void HandleEscape() override;
    void HandleNotch() override;
    // Back from the background the clock starts over, so it is right at once.
    void OnApplicationPause(bool paused) override;

    // The upcoming items are collected once the notification list shows them; until then a
    // refresh has nothing to collect.
    void Refresh() {}
    engine::Routine UpdateTime();

    void BtnNotification();
    void BtnAddSchedule();
    void BtnSetting();
    void BtnSign();

    // "日" .. "六" by day of the week (0 = Sunday); "" otherwise.
    static std::string DayName(int dayOfWeek);

    engine::ui::Node* root = nullptr;
    engine::ui::Node* Time = nullptr;
    engine::ui::Node* Dt = nullptr;
    engine::ui::Node* NotificationBtn = nullptr;
    engine::ui::Node* AddBtn = nullptr;
    engine::ui::Node* SettingBtn = nullptr;
    engine::ui::Node* SignBtn = nullptr;
    engine::ui::Node* BGBtn = nullptr;
    engine::ui::Node* LivepaperBtn = nullptr;
    // Owned by the scene; the home page shows it and feeds it.
    Schedule::Notification* NotificationCenter = nullptr;
    bool is_show_toast = true;

  private:
    void Build(engine::ui::Node& canvas);
    engine::Routine QuitWindow();

    static inline HomePage* _instance = nullptr;
    engine::RoutineHandle _updateTimeFunc;
    engine::RoutineHandle _quitFunc;
};

}  // namespace KeltoProject::UiViews::Home
