#include "src/views/pages/main/UpdatePage.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"
#include "src/core/EventBus.h"
#include "src/core/NativeWrapper.h"
#include "src/views/pages/main/PageFrame.h"

namespace KeltoProject::UiViews::Update {

namespace ui = engine::ui;

UpdatePage::UpdatePage(ui::Node& parent) {
    _instance = this;
    Build(parent);
}

UpdatePage::~UpdatePage() {
    if (_instance == this) _instance = nullptr;
}

void UpdatePage::Build(ui::Node& canvas) {
    root = &canvas.Add("UpdatePage").Stretch();
    root->Group();
    CloseArea = &root->Add("CloseArea").Stretch().Image(ui::Color::Black().WithAlpha(0.5f));
    CloseArea->OnClick([this] { BtnClose(); });
    auto& frame = root->Add("Description").Anchor({0.5f, 0.5f}).Size({880, 760});
    frame.Image(ui::Color::White()).Radius(32);
    frame.Add("Title").Anchor({0.5f, 1}).Pivot({0.5f, 1}).Pos({0, -60}).Size({760, 80}).Text(
        "发现新版本",
        ui::TextStyle{}.Size(56).Weight(ui::FontWeight::Medium).Align(ui::HAlign::Center));
    Version =
        &frame.Add("Version").Anchor({0.5f, 1}).Pivot({0.5f, 1}).Pos({0, -160}).Size({760, 60});
    Version->Text(
        "", ui::TextStyle{}.Size(36).Colour(ui::Color::Hex("#888888")).Align(ui::HAlign::Center));
    DescContent = &frame.Add("DescContent")
                       .Anchor({0.5f, 1})
                       .Pivot({0.5f, 1})
                       .Pos({0, -250})
                       .Size({760, 300});
    DescContent->Text("", ui::TextStyle{}.Size(40).Align(ui::HAlign::Left, ui::VAlign::Top));
    QuitBtn =
        &frame.Add("QuitBtn").Anchor({0.5f, 0}).Pivot({0.5f, 0}).Pos({0, 60}).Size({560, 120});
    QuitBtn->Image(ui::Color::Hex("#3FB8AF")).Radius(60).OnClick([this] { Quit(); });
    QuitBtn->Add("Label").Stretch().Raycast(false).Text(
        "退出应用", ui::TextStyle{}.Size(44).Colour(ui::Color::White()).Align(ui::HAlign::Center));
}

void UpdatePage::Init() {
    root->SetActive(true);
}

void UpdatePage::Init(const Models::Net::UpdateInfo& updateInfo) {
    _info = updateInfo;
    Version->Get<ui::Text>()->SetText("版本: " + _info.version);
    DescContent->Get<ui::Text>()->SetText(_info.description);
    // A forced update can only be left by quitting; an optional one closes.
    const bool forced = _info.state == 2;
    CloseArea->Get<ui::Button>()->SetInteractable(!forced);
    QuitBtn->SetActive(forced);
}

void UpdatePage::Display(bool isShow, float duration) {
    FadePage(*root, isShow, duration);
}

void UpdatePage::BtnClose() {
    Display(false, 0.2f);
    Commons::EventBus::Emit(Commons::EventSet::RecycleLayer);
}

void UpdatePage::Quit() {
    Commons::NativeWrapper::ExitApp();
}

}  // namespace KeltoProject::UiViews::Update
