/*
 * Shows two introductory sheets that the user swipes between, with a mark for each. Build creates
 * everything hidden, Init connects the buttons and returns to the first sheet, and Display fades
 * the whole page. A drag's start and end are compared to choose a sheet, and Switch cross-fades
 * the sheets and recolours the marks. Leaving the page is up to whoever sets OnStart.
 */
#include "src/views/pages/onboarding/GuidePage.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/PointerEvent.h"
#include "src/core/DeviceWords.h"
#include "src/views/pages/global/Look.h"
#include "src/views/pages/global/UiCommonUtils.h"
#include "src/views/pages/onboarding/OnboardingParts.h"

namespace KeltoProject::UiViews::Guide {

namespace ui = engine::ui;
using namespace Onboarding;
using Commons::UiCommonUtils;

namespace {

// Returns the sheet's own canvas group, so that Switch can fade one sheet without the other; the
// node itself is still reachable through Owner().
ui::CanvasGroup& GuideSheet(ui::Node& root, const char* name, const char* icon, const char* title,
                            const char* body) {
    ui::Node& page = root.Add(name).Stretch();
    IconDisc(page, "Picture", icon, 420).Pos({0, 330});
    page.Add("Title").Pos({0, -40}).Size({900, 90}).Text(
        title, Look::PageTitle().Size(60).Align(ui::HAlign::Center));
    page.Add("Body")
        .Pivot({0.5f, 1})
        .Pos({0, -110})
        .Size({800, 200})
        .Text(body, Centred(Look::Body().Colour(Look::TextSecondary)));
    return page.Group();
}

}  // namespace

GuidePage::GuidePage(ui::Node& parent) {
    Build(parent);
}

GuidePage::~GuidePage() {
    // The reference gives null when the node is already gone, for instance destroyed along with
    // its parent, so it is not destroyed twice.
    if (ui::Node* root = _root.Get()) root->Destroy();
}

void GuidePage::Build(ui::Node& parent) {
    ui::Node& root = parent.Add("GuidePage").Stretch().Image(Look::PageBackground);
    _root = root.Ref();
    _canvas = &root.Group();
    root.OnBeginDrag([this](ui::PointerEvent& ev) { OnBeginDrag(ev); });
    root.OnEndDrag([this](ui::PointerEvent& ev) { OnEndDrag(ev); });

    P1 = &GuideSheet(root, "P1", "calendar_month", "青岚陪你记日程",
                     Commons::DeviceWords::GuideCalendar().c_str());
    P2 = &GuideSheet(root, "P2", "mic", "说一句就能记下",
                     "按住麦克风说出安排，\n青岚帮你整理成日程");

    ui::Node& marks = root.Add("Process").Anchor({0.5f, 0}).Pos({0, 420}).Size({120, 20});
    Process1 = &marks.Add("Process1")
                    .Anchor({0, 0.5f})
                    .Pivot({0, 0.5f})
                    .Size({48, 16})
                    .Image(ProcessActiveColor)
                    .Radius(8);
    Process2 = &marks.Add("Process2")
                    .Anchor({1, 0.5f})
                    .Pivot({1, 0.5f})
                    .Size({48, 16})
                    .Image(ProcessDeactiveColor)
                    .Radius(8);

    SkipBtn = &root.Add("SkipBtn")
                   .Anchor({1, 1})
                   .Pos({-110, -170})
                   .Size({160, 90})
                   .Image(ui::Color::Clear());
    SkipBtn->Add("Label").Stretch().Text(
        "跳过", Centred(Look::Body().Size(36).Colour(Look::TextSecondary)));
    // A child of the second sheet, so it fades in and out with that sheet, while SkipBtn belongs
    // to the root and stays on both.
    StartBtn = &PillButton(P2->Owner(), "StartBtn", "开始使用", true)
                    .Anchor({0.5f, 0})
                    .Pos({0, 220})
                    .Size({560, 128});
    UiCommonUtils::DisplayCanvasRightNow(*_canvas, false);
}

void GuidePage::Init() {
    _root.Get()->SetActive(true);
    SkipBtn->OnClick([this] {
        // Tested at the moment of the click, so OnStart may be set after Init; calling an empty
        // std::function would throw.
        if (OnStart) OnStart();
    });
    StartBtn->OnClick([this] {
        if (OnStart) OnStart();
    });
    // Sets the first sheet's state at once, without the fades of Switch, so a guide opened again
    // starts clean on page 1.
    UiCommonUtils::DisplayCanvasRightNow(*P1, true);
    UiCommonUtils::DisplayCanvasRightNow(*P2, false);
    Process1->Get<ui::Image>()->SetColor(ProcessActiveColor);
    Process2->Get<ui::Image>()->SetColor(ProcessDeactiveColor);
    _page = 1;
}

void GuidePage::Display(bool isShow, float duration) {
    // The root must be active before a fade-in can be seen. Hiding leaves its active flag alone
    // here and goes through the canvas group.
    if (isShow) _root.Get()->SetActive(true);
    UiCommonUtils::DisplayCanvas(*_canvas, isShow, duration);
}

void GuidePage::Switch(int page) {
    if (page != 1 && page != 2) return;
    _page = page;
    UiCommonUtils::DisplayCanvas(*P1, page == 1, kFadeSeconds);
    UiCommonUtils::DisplayCanvas(*P2, page == 2, kFadeSeconds);
    engine::tween::ColorTo(*Process1->Get<ui::Image>(),
                           page == 1 ? ProcessActiveColor : ProcessDeactiveColor, kFadeSeconds);
    engine::tween::ColorTo(*Process2->Get<ui::Image>(),
                           page == 2 ? ProcessActiveColor : ProcessDeactiveColor, kFadeSeconds);
}

void GuidePage::OnBeginDrag(const ui::PointerEvent& ev) {
    _lastDragPosX = ev.position.x;
}

// Only the horizontal distance between start and end counts. From 600 to 540 gives -60 and turns
// to page 2, from 540 to 600 turns back to page 1, and exactly 50 either way does nothing.
void GuidePage::OnEndDrag(const ui::PointerEvent& ev) {
    const float dx = ev.position.x - _lastDragPosX;
    if (dx < -kSwipeDistance) {
        Switch(2);
    } else if (dx > kSwipeDistance) {
        Switch(1);
    }
}

}  // namespace KeltoProject::UiViews::Guide
