/*
 * Shows a card about the microphone over a dimmed screen and, once it is closed, asks for the
 * recording permission if it is missing. The page is built hidden; Init only activates its root,
 * and Display makes it visible. The button and the back key both end in BtnExit, so closing has
 * the same effects either way.
 */
#include "src/views/pages/onboarding/SafeTipsPage.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "src/core/DeviceWords.h"
#include "src/core/EventBus.h"
#include "src/core/NativeWrapper.h"
#include "src/views/pages/global/Look.h"
#include "src/views/pages/global/UiCommonUtils.h"
#include "src/views/pages/onboarding/OnboardingParts.h"

namespace KeltoProject::UiViews::Global::SafeTips {

namespace ui = engine::ui;
using namespace Onboarding;
using Commons::NativeWrapper;
using Commons::UiCommonUtils;

SafeTipsPage::SafeTipsPage(ui::Node& parent) {
    Build(parent);
}

SafeTipsPage::~SafeTipsPage() {
    if (ui::Node* root = _root.Get()) root->Destroy();
}

void SafeTipsPage::Build(ui::Node& parent) {
    ui::Node& root = parent.Add("SafeTipsPage").Stretch();
    _root = root.Ref();
    _canvas = &root.Group();
    root.Add("Dim").Stretch().Image(Look::Mask.WithAlpha(0.45f));

    ui::Node& card =
        root.Add("Card").Pos({0, 40}).Size({880, 1060}).Image(Look::Card).Radius(Look::CardRadius);
    card.Get<ui::Image>()->SetShadow({Look::ShadowInk.WithAlpha(0.10f), {0, 8}, 24});
    Icon = &IconDisc(card, "Icon", "mic", 260).Anchor({0.5f, 1}).Pos({0, -210});
    card.Add("Title").Anchor({0.5f, 1}).Pos({0, -400}).Size({800, 80}).Text(
        Commons::DeviceWords::MicTipsTitle(), Look::PageTitle().Size(52).Align(ui::HAlign::Center));
    // Hangs from 460 to 840 below the card's top; the button's top is at 1060 - 70 - 120 = 870,
    // which leaves 30 between them.
    card.Add("Body")
        .Anchor({0.5f, 1})
        .Pivot({0.5f, 1})
        .Pos({0, -460})
        .Size({740, 380})
        .Text(Commons::DeviceWords::MicTipsBody(), Look::Paragraph().Size(36).Colour(Look::TextSecondary));
    PillButton(card, "BtnExit", "我知道了", true)
        .Anchor({0.5f, 0})
        .Pivot({0.5f, 0})
        .Pos({0, 70})
        .Size({600, 120})
        .OnClick([this] { BtnExit(); });
    UiCommonUtils::DisplayCanvasRightNow(*_canvas, false);
}

void SafeTipsPage::Init() {
    _root.Get()->SetActive(true);
}

void SafeTipsPage::Display(bool isShow, float duration) {
    // The icon appears and goes at once, while the rest of the page takes the duration.
    Icon->SetActive(isShow);
    UiCommonUtils::DisplayCanvas(*_canvas, isShow, duration);
}

bool SafeTipsPage::TakeBackKey() {
    // An inactive or non-interactable page does not take the key, so BtnExit's event and
    // permission request are not set off from here.
    if (!_root.Get()->ActiveInHierarchy() || !_canvas->Interactable()) return false;
    BtnExit();
    return true;
}

void SafeTipsPage::BtnExit() {
    Display(false, kFadeSeconds);
    Commons::EventBus::Emit(Commons::EventSet::RecycleLayer);
    // With the permission already granted, the tips just close.
    if (!NativeWrapper::HasRecordPermission()) NativeWrapper::RequestRecordPermission();
}

}  // namespace KeltoProject::UiViews::Global::SafeTips
