/*
 * Drives the first-run tutorial through two parts, the button hints and the practice card. Init
 * starts at the first hint, BtnNext fades one hint out and the next in, and changeTutorial swaps
 * the parts, whether reached by the last press or by skipping. BtnExit closes the whole and
 * reports through OnFinish. Awake supplies the card and mask that the second part needs.
 */
#include "src/views/pages/onboarding/Tutorial.h"

#include "engine/base/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"
#include "src/core/Main.h"
#include "src/core/router/MenuBar.h"
#include "src/views/pages/global/UiCommonUtils.h"
#include "src/views/pages/main/HomePage.h"
#include "src/views/pages/onboarding/MaskSetter.h"
#include "src/views/pages/onboarding/cardSetter.h"

namespace KeltoProject::UiViews::Global::Tutorial {

namespace ui = engine::ui;
using Commons::UiCommonUtils;

Tutorial::Tutorial(ui::Node& parent) {
    Build(parent);
}

Tutorial::~Tutorial() {
    if (ui::Node* root = _root.Get()) root->Destroy();
}

void Tutorial::Awake() {
    _card = &GetScene().Add<cardSetter>(*schedueTutorial);
    // Comes after the card, which it takes by reference; both are built under schedueTutorial.
    _mask = &GetScene().Add<MaskSetter>(*schedueTutorial, *_card);
}

void Tutorial::Init() {
    _root.Get()->SetActive(true);
    HandleNotch();
    homeTutorial->SetActive(true);
    schedueTutorial->SetActive(false);
    SkipText->SetActive(true);
    step = 0;
    // The last hint changes this label, so a restart has to put it back.
    SetNextLabel("下一步");
    PlaceSpots();
    UiCommonUtils::DisplayCanvasRightNow(*SettingBtnStep, true);
    for (ui::CanvasGroup* other : {LivepaperBtnStep, SignBtnStep, MicBtnStep}) {
        UiCommonUtils::DisplayCanvasRightNow(*other, false);
    }
}

void Tutorial::HandleNotch() {
    Container->SetOffsetMax({0, -Main::StatusBarInset()});
}

void Tutorial::Display(bool isShow, float duration) {
    if (isShow) {
        _root.Get()->SetActive(true);
        // The home page is laid out by now; point at its buttons where they really are.
        PlaceSpots();
    }
    UiCommonUtils::DisplayCanvas(*Canvas, isShow, duration);
}

void Tutorial::BtnNext() {
    // step is the hint now showing, 0 to 3: three presses lead from settings to wallpaper, sign
    // and mic, and the fourth, at step 3, falls to default and leaves the home part.
    switch (step) {
        case 0:
            UiCommonUtils::DisplayCanvas(*SettingBtnStep, false, kFadeSeconds);
            UiCommonUtils::DisplayCanvas(*LivepaperBtnStep, true, kFadeSeconds);
            break;
        case 1:
            UiCommonUtils::DisplayCanvas(*LivepaperBtnStep, false, kFadeSeconds);
            UiCommonUtils::DisplayCanvas(*SignBtnStep, true, kFadeSeconds);
            break;
        case 2:
            UiCommonUtils::DisplayCanvas(*SignBtnStep, false, kFadeSeconds);
            UiCommonUtils::DisplayCanvas(*MicBtnStep, true, kFadeSeconds);
            SetNextLabel("去日程页看看");
            break;
        default:
            changeTutorial();
            break;
    }
    ++step;
}

void Tutorial::BtnExitThis() {
    changeTutorial();
}

void Tutorial::changeTutorial() {
    homeTutorial->SetActive(false);
    schedueTutorial->SetActive(true);
    // The mask exists only after Awake. By now its parent node is active.
    if (_mask) _mask->setStatus();
}

void Tutorial::BtnExit() {
    UiCommonUtils::DisplayCanvas(*Canvas, false, kFadeSeconds);
    // Called at once, while the fade of 0.2 s is still running.
    if (OnFinish) OnFinish();
}

void Tutorial::SetNextLabel(const char* label) {
    if (ui::Node* text = _next->Find("Label")) text->Get<ui::Text>()->SetText(label);
}

void Tutorial::PlaceSpots() {
    const auto* home = Home::HomePage::GetInstance();
    const auto* menu = MenuBar::GetInstance();
    // The points are canvas positions used when the page or its button is not there. The first
    // three hints have their bubble at the side, the mic has it above.
    PlaceSpot(*SettingBtnStep, home ? home->SettingBtn : nullptr, {976, 367}, false);
    PlaceSpot(*LivepaperBtnStep, home ? home->LivepaperBtn : nullptr, {976, 847}, false);
    PlaceSpot(*SignBtnStep, home ? home->SignBtn : nullptr, {976, 527}, false);
    PlaceSpot(*MicBtnStep, menu ? menu->MicBtn1 : nullptr, {540, 2200}, true);
}

}  // namespace KeltoProject::UiViews::Global::Tutorial
