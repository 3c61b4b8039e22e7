#pragma once

#include <string>

#include "engine/base/Component.h"
#include "engine/base/SingleInstance.h"
#include "engine/ui/Geometry.h"
#include "src/core/IHandleNotch.h"
#include "src/core/router/IReminderPopup.h"

namespace engine::ui {
class Node;
}

namespace KeltoProject::UiViews::Schedule {

// The banner that drops in at the top when an item falls due away from the home page.
class RemindMsg : public engine::Component,
                  public IReminderPopup,
                  public IHandleNotch,
                  public engine::SingleInstance<RemindMsg> {
  public:
    // Lays the page out under `parent`; its root node is "RemindMsg".
    explicit RemindMsg(engine::ui::Node& parent);

    void Init() override;
    void HandleNotch() override;
    // A newer message replaces the one on screen and stays its own 4.5 seconds.
    void ShowMsg(const std::string& msg) override;
    void Clear();

    engine::ui::Node* root = nullptr;
    engine::ui::Node* Content = nullptr;

  private:
    void Build(engine::ui::Node& canvas);
    engine::Routine ShowMsgRoutine(std::string msg);

    engine::RoutineHandle _showMsgFunc;
    engine::ui::Vec2 _closeVec{0, -20};
    engine::ui::Vec2 _showVec{0, -70};
};

}  // namespace KeltoProject::UiViews::Schedule
