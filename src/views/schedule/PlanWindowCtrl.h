#pragma once

#include "engine/base/Component.h"
#include "engine/base/SingleInstance.h"
#include "src/core/router/IPlanOverlay.h"

namespace engine::ui {
class Node;
}

namespace KeltoProject::UiViews::Schedule {

// The plan pop-up: a panel of information the router opens on request, closed by its button.
class PlanWindowCtrl : public engine::Component,
                       public IPlanOverlay,
                       public engine::SingleInstance<PlanWindowCtrl> {
  public:
    // Lays the page out under `parent`; its root node is "PlanWindowCtrl".
    explicit PlanWindowCtrl(engine::ui::Node& parent);

    void Init() override;
    void Display(bool isShow) override { Display(isShow, 0); }
    void Display(bool isShow, float duration) override;
    void BtnClose() override;

    engine::ui::Node* root = nullptr;

  private:
    void Build(engine::ui::Node& canvas);
};

}  // namespace KeltoProject::UiViews::Schedule
