#pragma once

#include "engine/base/Component.h"
#include "src/core/IHandleEscape.h"
#include "src/core/IHandleNotch.h"
#include "src/core/IPage.h"

namespace engine::ui {
class Node;
}

namespace KeltoProject::UiViews::Sign {

// The daily check-in page, reached from the home page. So far only its heading and the way back.
class SignePageCtrl : public engine::Component,
                      public IPage,
                      public IHandleEscape,
                      public IHandleNotch {
  public:
    // Lays the page out under `parent`; its root node is "SignePageCtrl".
    explicit SignePageCtrl(engine::ui::Node& parent);
    ~SignePageCtrl() override;
    static SignePageCtrl* GetInstance() { return _instance; }

    void Init() override;
    void Display(bool isShow) override;
    void HandleEscape() override { BackToHome(); }
    void HandleNotch() override;
    void BackToHome();

    engine::ui::Node* root = nullptr;
    engine::ui::Node* Top = nullptr;

  private:
    void Build(engine::ui::Node& canvas);
    static inline SignePageCtrl* _instance = nullptr;
};

}  // namespace KeltoProject::UiViews::Sign
