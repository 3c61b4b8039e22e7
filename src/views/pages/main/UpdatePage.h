#pragma once

#include "engine/base/Component.h"
#include "src/core/IPage.h"
#include "src/net/UpdateInfo.h"

namespace engine::ui {
class Node;
}

namespace KeltoProject::UiViews::Update {

// The overlay that announces a newer version. It shows the version and its notes and can be
// closed (or, for a forced update, the app quit); downloading and installing are not here yet.
class UpdatePage : public engine::Component, public IPage {
  public:
    // Lays the page out under `parent`; its root node is "UpdatePage".
    explicit UpdatePage(engine::ui::Node& parent);
    ~UpdatePage() override;
    static UpdatePage* GetInstance() { return _instance; }

    void Init() override;
    void Init(const Models::Net::UpdateInfo& updateInfo);
    void Display(bool isShow) override { Display(isShow, 0); }
    void Display(bool isShow, float duration);
    void BtnClose();
    void Quit();

    const Models::Net::UpdateInfo& Info() const { return _info; }

    engine::ui::Node* root = nullptr;
    engine::ui::Node* Version = nullptr;
    engine::ui::Node* DescContent = nullptr;
    engine::ui::Node* CloseArea = nullptr;
    engine::ui::Node* QuitBtn = nullptr;

  private:
    void Build(engine::ui::Node& canvas);
    static inline UpdatePage* _instance = nullptr;
    Models::Net::UpdateInfo _info;
};

}  // namespace KeltoProject::UiViews::Update
