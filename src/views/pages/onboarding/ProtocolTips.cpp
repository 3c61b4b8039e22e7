/*
 * Runs the agreement prompt as a bottom sheet with a full-screen reader over it. The constructor
 * builds the nodes, Awake adds the two scroll bar components that OpenReader later uses, and Init
 * leaves everything closed until Display is called. Accepting slides the sheet away and calls
 * OnFinish, while refusing exits the app.
 */
#include "src/views/pages/onboarding/ProtocolTips.h"

#include "engine/base/Scene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"
#include "src/core/Main.h"
#include "src/core/NativeWrapper.h"
#include "src/views/pages/global/AutoHideBar.h"
#include "src/views/pages/global/UiCommonUtils.h"
#include "src/views/pages/global/ProtocolReader.h"

using KeltoProject::Commons::UiCommonUtils;
namespace ui = engine::ui;

ProtocolTips::ProtocolTips(ui::Node& parent) {
    Build(parent);
}

ProtocolTips::~ProtocolTips() {
    if (ui::Node* root = _root.Get()) root->Destroy();
}

void ProtocolTips::Awake() {
    usr = &GetScene().Add<KeltoProject::AutoHideBar>(_serviceText->Bar());
    privacy = &GetScene().Add<KeltoProject::AutoHideBar>(_privacyText->Bar());
    _serviceText->OnScrolled = [this] { usr->StartHideBar(); };
    _privacyText->OnScrolled = [this] { privacy->StartHideBar(); };
}

void ProtocolTips::Init() {
    _root.Get()->SetActive(true);
    // Quit and accept share the row equally.
    auto& grid = BtnGroup->Ensure<ui::GridLayout>();
    // The cells share what the gap leaves: a row 936 wide with spacing 36 gives (936 - 36) / 2 =
    // 450 each.
    grid.cellSize.x = (BtnGroup->RectSize().x - grid.spacing.x) * 0.5f;
    grid.Apply();
    HandleNotch();
    UiCommonUtils::DisplayCanvasRightNow(*ProtocolPage, false);
    UiCommonUtils::DisplayCanvasRightNow(*Self, false);
    DisplayFrame(false, 0);
}

void ProtocolTips::Display(bool isShow) {
    UiCommonUtils::DisplayCanvas(*Self, isShow, kFadeSeconds);
    UiCommonUtils::DisplayCanvasRightNow(*ProtocolPage, false);
    DisplayFrame(isShow, kFadeSeconds);
}

void ProtocolTips::DisplayFrame(bool isShow, float duration) {
    // Frame hangs by its top edge from the bottom of the screen, so y = 0 puts it just below the
    // screen and y = its own height, 1060, shows it whole.
    const float y = isShow ? Frame->RectSize().y : 0;
    // A slide still running would go on moving the panel, even after the direct placing below.
    engine::tween::Kill(Frame);
    if (duration <= 0) {
        Frame->SetAnchoredPosition({Frame->AnchoredPosition().x, y});
        return;
    }
    engine::tween::MoveY(*Frame, y, duration)->SetEase(engine::tween::Ease::OutCubic);
}

void ProtocolTips::HandleNotch() {
    PageTrans->SetOffsetMax({0, -KeltoProject::Main::StatusBarInset()});
}

void ProtocolTips::BtnQuit() {
    KeltoProject::Commons::NativeWrapper::ExitApp();
}

void ProtocolTips::BtnConfirm() {
    Display(false);
    if (OnFinish) OnFinish();
}

void ProtocolTips::BtnOpenServiceProtocol() {
    OpenReader(true);
}

void ProtocolTips::BtnOpenPrivacyProtocol() {
    OpenReader(false);
}

void ProtocolTips::OpenReader(bool service) {
    _readerTitle->SetText(service ? "用户服务协议" : "隐私政策");
    UiCommonUtils::DisplayCanvas(*ProtocolPage, true, kFadeSeconds);
    UiCommonUtils::DisplayCanvas(service ? *UserServicePage : *PrivacyPage, true, kFadeSeconds);
    // The other text goes at once, so that the two never overlap while this one fades in.
    UiCommonUtils::DisplayCanvasRightNow(service ? *PrivacyPage : *UserServicePage, false);
    (service ? _serviceText : _privacyText)->ScrollToTop();
    (service ? usr : privacy)->Inithis();
}

void ProtocolTips::BtnBackToMain() {
    UiCommonUtils::DisplayCanvasRightNow(*ProtocolPage, false);
}
