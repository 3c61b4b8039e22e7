/*
 * Builds a modal card with an icon, a title, a fixed text and one button, and fades it in and out.
 * Init only activates the root, and Display does the showing. Pressing the button hides the card,
 * announces it on the event bus and clears the router's flag.
 */
#include "src/views/schedule/PlanWindowCtrl.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"
#include "src/core/EventBus.h"
#include "src/core/router/ViewRouter.h"
#include "src/views/pages/global/Look.h"
#include "src/views/pages/global/PageFrame.h"

namespace KeltoProject::UiViews::Schedule {

namespace ui = engine::ui;

PlanWindowCtrl::PlanWindowCtrl(ui::Node& parent) {
    Build(parent);
}

void PlanWindowCtrl::Build(ui::Node& canvas) {
    // The root itself is the dimmed backdrop. It has no click handler, so a tap beside the card
    // does not close it.
    root = &canvas.Add("PlanWindowCtrl").Stretch().Image(Look::Mask.WithAlpha(0.5f));
    root->Group();
    // Measured down from the card's top, the disc takes 56 to 184, the title 210 to 290, the text
    // 310 to 520 and the button 580 to 700. A longer text needs a taller card.
    auto& frame = root->Add("Frame").Size({880, 760}).Image(Look::Card).Radius(Look::CardRadius);
    frame.Get<ui::Image>()->SetShadow(Look::CardShadow);
    frame.Add("IconDisc")
        .Anchor({0.5f, 1})
        .Pivot({0.5f, 1})
        .Pos({0, -56})
        .Size({128, 128})
        .Image(Look::AccentSoft)
        .Radius(64)
        .Raycast(false)
        .Add("Icon")
        .Stretch()
        .Icon("calendar_month", 64, Look::Chosen.ink);
    frame.Add("Title").Anchor({0.5f, 1}).Pivot({0.5f, 1}).Pos({0, -210}).Size({760, 80}).Text(
        "计划", Look::PageTitle().Align(ui::HAlign::Center));
    frame.Add("Content")
        .Anchor({0, 1}, {1, 1})
        .Pivot({0.5f, 1})
        .Offsets({72, -520}, {-72, -310})
        .Text("把要做的事记进日程，青岚会准时提醒你。\n长按下方的麦克风说出安排，也能马上记下。",
              Look::Secondary().Size(36).Align(ui::HAlign::Center, ui::VAlign::Top));
    frame.Add("BtnClose")
        .Anchor({0.5f, 0})
        .Pivot({0.5f, 0})
        .Pos({0, 60})
        .Size({480, 120})
        .Image(Look::PrimaryButton.ground)
        .Radius(Look::Pill(120))
        .OnClick([this] { BtnClose(); })
        .Add("Label")
        .Stretch()
        .Raycast(false)
        .Text("知道了",
              Look::Body().Size(44).Colour(Look::PrimaryButton.ink).Align(ui::HAlign::Center));
}

void PlanWindowCtrl::Init() {
    root->SetActive(true);
}

void PlanWindowCtrl::Display(bool isShow, float duration) {
    FadePage(*root, isShow, duration);
}

// Display does not touch is_plan itself, so code that closes the window through Display(false)
// alone has to reset the flag too.
void PlanWindowCtrl::BtnClose() {
    Display(false, 0.2f);
    Commons::EventBus::Emit(Commons::EventSet::RecycleLayer);
    ViewRouter::GetInstance()->is_plan = false;
}

}  // namespace KeltoProject::UiViews::Schedule
