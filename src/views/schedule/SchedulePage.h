#pragma once

#include "engine/base/Component.h"
#include "src/core/IHandleEscape.h"
#include "src/core/IHandleNotch.h"
#include "src/core/IPage.h"

namespace engine::ui {
class Node;
}

namespace KeltoProject::UiViews::Schedule {

// The schedule tab. So far its heading and today's date; the month calendar and the day's cards
// are not here yet, so there is nothing to reload.
class SchedulePage : public engine::Component,
                     public IPage,
                     public IHandleEscape,
                     public IHandleNotch {
  public:
    // Lays the page out under `parent`; its root node is "SchedulePage".
    explicit SchedulePage(engine::ui::Node& parent);
    ~SchedulePage() override;
    static SchedulePage* GetInstance() { return _instance; }

    void Init() override;
    void Display(bool isShow) override;
    // The router answers the back key here by going home.
    void HandleEscape() override {}
    void HandleNotch() override;
    // Reloads the chosen day's items; there is no day list yet.
    void RequestSchedule() {}

    engine::ui::Node* root = nullptr;
    engine::ui::Node* Top = nullptr;
    engine::ui::Node* DateText = nullptr;

  private:
    void Build(engine::ui::Node& canvas);
    static inline SchedulePage* _instance = nullptr;
};

}  // namespace KeltoProject::UiViews::Schedule
