#pragma once

#include <functional>

#include "engine/base/Component.h"
#include "engine/ui/Geometry.h"

namespace engine::ui {
class Node;
}

namespace KeltoProject::UiViews::Schedule {

// The notification panel the home page slides up. So far its title row with the add button and
// the way out; the rows of the coming days are not here yet.
class Notification : public engine::Component {
  public:
    // Lays the page out under `parent`; its root node is "Notification".
    explicit Notification(engine::ui::Node& parent);
    ~Notification() override;

    void Init();
    void Display(bool isShow);
    void BtnExit();
    bool IsShown() const { return _shown; }

    // Set by the home page.
    std::function<void()> OnExit;
    std::function<void()> OnClickAdd;

    engine::ui::Node* root = nullptr;
    engine::ui::Node* Frame = nullptr;
    engine::ui::Node* Mask = nullptr;
    engine::ui::Vec2 OpenPos{0, 0};
    engine::ui::Vec2 ClosePos{0, -1873};

  private:
    void Build(engine::ui::Node& canvas);
    static inline Notification* _instance = nullptr;
    bool _shown = false;
};

}  // namespace KeltoProject::UiViews::Schedule
