#pragma once

#include "engine/base/Component.h"
#include "src/core/IHandleEscape.h"
#include "src/core/IHandleNotch.h"
#include "src/core/IPage.h"

namespace engine::ui {
class Node;
}

namespace KeltoProject::UiViews::Setting {

// The settings page, reached from the home page. So far only its heading and the way back.
class SettingPage : public engine::Component,
                    public IPage,
                    public IHandleEscape,
                    public IHandleNotch {
  public:
    // Lays the page out under `parent`; its root node is "SettingPage".
    explicit SettingPage(engine::ui::Node& parent);
    ~SettingPage() override;
    static SettingPage* GetInstance() { return _instance; }

    void Init() override;
    void Display(bool isShow) override;
    void HandleEscape() override { BackToHome(); }
    void HandleNotch() override;
    void BackToHome();

    engine::ui::Node* root = nullptr;
    engine::ui::Node* Top = nullptr;

  private:
    void Build(engine::ui::Node& canvas);
    static inline SettingPage* _instance = nullptr;
};

}  // namespace KeltoProject::UiViews::Setting
