#include "src/views/pages/main/SettingPage.h"

#include "engine/ui/Button.h"
#include "engine/ui/Node.h"
#include "src/core/router/ViewRouter.h"
#include "src/views/pages/main/PageFrame.h"

namespace KeltoProject::UiViews::Setting {

SettingPage::SettingPage(engine::ui::Node& parent) {
    _instance = this;
    Build(parent);
}

SettingPage::~SettingPage() {
    if (_instance == this) _instance = nullptr;
}

void SettingPage::Build(engine::ui::Node& canvas) {
    root = &BuildPageFrame(canvas, "SettingPage", "设置", Top);
    Top->Find("BackToHome")->OnClick([this] { BackToHome(); });
}

void SettingPage::Init() {
    root->SetActive(true);
    HandleNotch();
}

void SettingPage::Display(bool isShow) {
    ShowPageNow(*root, isShow);
}

void SettingPage::HandleNotch() {
    PlaceTopBar(*Top, 40);
}

void SettingPage::BackToHome() {
    ViewRouter::GetInstance()->JumpTo(ViewPageEnum::Home);
}

}  // namespace KeltoProject::UiViews::Setting
