#include "src/views/schedule/SchedulePage.h"

#include <fmt/format.h>

#include "engine/base/DateTime.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"
#include "src/views/pages/main/PageFrame.h"

namespace KeltoProject::UiViews::Schedule {

namespace ui = engine::ui;

SchedulePage::SchedulePage(ui::Node& parent) {
    _instance = this;
    Build(parent);
}

SchedulePage::~SchedulePage() {
    if (_instance == this) _instance = nullptr;
}

void SchedulePage::Build(ui::Node& canvas) {
    root = &BuildPageFrame(canvas, "SchedulePage", "日程", Top);
    // The tab has no way back of its own: the menu bar is the way home.
    Top->Find("BackToHome")->SetActive(false);
    DateText =
        &Top->Add("DateText").Anchor({0.5f, 0}).Pivot({0.5f, 1}).Pos({0, -10}).Size({900, 60});
    DateText->Text(
        "", ui::TextStyle{}.Size(36).Colour(ui::Color::Hex("#888888")).Align(ui::HAlign::Center));
}

void SchedulePage::Init() {
    root->SetActive(true);
    HandleNotch();
    const engine::DateTime today = engine::DateTime::Now();
    DateText->Get<ui::Text>()->SetText(
        fmt::format("{}年{}月{}日", today.Year(), today.Month(), today.Day()));
}

void SchedulePage::Display(bool isShow) {
    ShowPageNow(*root, isShow);
}

void SchedulePage::HandleNotch() {
    PlaceTopBar(*Top, 20);
}

}  // namespace KeltoProject::UiViews::Schedule
