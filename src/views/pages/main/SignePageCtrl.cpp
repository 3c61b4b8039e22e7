#include "src/views/pages/main/SignePageCtrl.h"

#include "engine/ui/Button.h"
#include "engine/ui/Node.h"
#include "src/core/router/ViewRouter.h"
#include "src/views/pages/main/PageFrame.h"

namespace KeltoProject::UiViews::Sign {

SignePageCtrl::SignePageCtrl(engine::ui::Node& parent) {
    _instance = this;
    Build(parent);
}

SignePageCtrl::~SignePageCtrl() {
    if (_instance == this) _instance = nullptr;
}

void SignePageCtrl::Build(engine::ui::Node& canvas) {
    root = &BuildPageFrame(canvas, "SignePageCtrl", "每日打卡", Top);
    Top->Find("BackToHome")->OnClick([this] { BackToHome(); });
}

void SignePageCtrl::Init() {
    root->SetActive(true);
    HandleNotch();
}

void SignePageCtrl::Display(bool isShow) {
    ShowPageNow(*root, isShow);
}

void SignePageCtrl::HandleNotch() {
    PlaceTopBar(*Top, 20);
}

void SignePageCtrl::BackToHome() {
    ViewRouter::GetInstance()->JumpTo(ViewPageEnum::Home);
}

}  // namespace KeltoProject::UiViews::Sign
