#include "src/views/schedule/scheduleEditPageManager.h"

#include "engine/ui/Button.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"
#include "src/views/pages/main/PageFrame.h"

namespace KeltoProject::UiViews::Schedule {

namespace ui = engine::ui;

scheduleEditPageManager::scheduleEditPageManager(ui::Node& parent) {
    _instance = this;
    Build(parent);
}

scheduleEditPageManager::~scheduleEditPageManager() {
    if (_instance == this) _instance = nullptr;
}

void scheduleEditPageManager::Build(ui::Node& canvas) {
    root = &BuildPageFrame(canvas, "scheduleEditPageManager", "新建日程", topNotch);
    topNotch->SetName("topNotch");
    EditTitle = topNotch->Find("Title");
    EditTitle->SetName("EditTitle");
    topNotch->Find("BackToHome")->SetName("BtnBackToMain");
    topNotch->Find("BtnBackToMain")->OnClick([this] { BtnBackToMain(); });
}

void scheduleEditPageManager::Init(Models::ActivityPtr activity, bool needMsg) {
    root->SetActive(true);
    HandleNotch();
    _needMsg = needMsg;
    EditTitle->Get<ui::Text>()->SetText(activity ? "编辑日程" : "新建日程");
    _activityData = std::move(activity);
}

void scheduleEditPageManager::Display(bool isShow, float duration) {
    FadePage(*root, isShow, duration);
}

void scheduleEditPageManager::HandleNotch() {
    PlaceTopBar(*topNotch, 20);
}

void scheduleEditPageManager::BtnBackToMain() {
    Display(false, 0);
    if (OnCancel) OnCancel(_activityData);
}

}  // namespace KeltoProject::UiViews::Schedule
