/*
 * Connects the app to a live wallpaper run by the host. Host messages arrive by name in
 * OnHostMessage, which passes them to the wallpaper button, the home controls, the voice or the
 * text receivers. Requests go the other way through NativeWrapper, and the button changes its look
 * when the host reports back, not when it is tapped. Start looks up the views it works on, and the
 * handlers skip those that were not found. A debug panel, shown when is_log_msg is set, collects
 * messages.
 */
#include "src/views/pages/wallpaper/LiveWallpaperManager.h"

#include <fmt/format.h>

#include "engine/base/Screen.h"
#include "engine/host/HostMessages.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Icon.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"
#include "src/character/TalkView.h"
#include "src/character/VoicePlayer.h"
#include "src/core/NativeWrapper.h"
#include "src/core/ViewPageEnum.h"
#include "src/core/router/MenuBar.h"
#include "src/views/components/SliderCtrl1.h"
#include "src/views/pages/global/Look.h"
#include "src/views/pages/global/MessageView.h"
#include "src/views/pages/main/HomePage.h"
#include "src/views/pages/main/SettingPage.h"
#include "src/views/pages/wallpaper/BackGroundFilter.h"

namespace ui = engine::ui;
namespace Look = KeltoProject::Look;
using KeltoProject::Commons::NativeWrapper;

namespace {
constexpr const char* kDebugHeading = "调试信息：\n";
}

LiveWallpaperManager::LiveWallpaperManager(ui::Node& parent) {
    Build(parent);
    // Registered in the constructor, so messages can arrive before Start has filled the fields;
    // that is why the handlers check their pointers.
    engine::HostMessages::Register(ReceiverName,
                                   [this](const std::string& method, const std::string& text) {
                                       OnHostMessage(method, text);
                                   });
}

LiveWallpaperManager::~LiveWallpaperManager() {
    // The receiver name is the same for every instance, so destroying one that is not the current
    // instance must not remove the current one's registration.
    if (GetInstance() == this) engine::HostMessages::Unregister(ReceiverName);
}

void LiveWallpaperManager::Build(ui::Node& parent) {
    // The debug panel: a small card at the bottom left, out of the way of the companion.
    root = &parent.Add("LiveWallpaperManager").Anchor({0, 0}).Pivot({0, 0}).Pos({24, 330});
    root->Size({640, 420}).Image(Look::Card).Radius(24);
    root->Group();
    // The bottom inset of 110 keeps the text above the buttons, which end at 24 + 72 = 96.
    message = &root->Add("message").Stretch({24, 110}, {-24, -24});
    message->Text(
        "", Look::SmallLabel().Colour(Look::TextMain).Align(ui::HAlign::Left, ui::VAlign::Top));
    const ui::TextStyle label =
        Look::SmallLabel().Colour(Look::PrimaryButton.ink).Align(ui::HAlign::Center);
    clearBu = &root->Add("clearBu").Anchor({0, 0}).Pivot({0, 0}).Pos({24, 24}).Size({280, 72});
    // Clearing goes back to the heading, not to an empty panel.
    clearBu->Image(Look::PrimaryButton.ground).Radius(Look::Pill(72)).OnClick([this] {
        SetMessage(kDebugHeading);
    });
    clearBu->Add("Label").Stretch().Raycast(false).Text("清除", label);
    showSizeBu =
        &root->Add("showSizeBu").Anchor({1, 0}).Pivot({1, 0}).Pos({-24, 24}).Size({280, 72});
    showSizeBu->Image(Look::PrimaryButton.ground).Radius(Look::Pill(72)).OnClick([this] {
        SetMessage(MessageText() + fmt::format("屏幕宽高比 {}:{}\n", engine::Screen::Width(),
                                               engine::Screen::Height()));
    });
    showSizeBu->Add("Label").Stretch().Raycast(false).Text("屏幕尺寸", label);
}

void LiveWallpaperManager::Start() {
    // Each lookup runs only while its field is still null, so a value assigned before Start wins.
    auto* home = KeltoProject::UiViews::Home::HomePage::GetInstance();
    if (home) {
        if (!homeCanvas && home->Controls) homeCanvas = &home->Controls->Group();
        if (!LWP_bu) LWP_bu = home->LivepaperBtn;
    }
    if (!talkCanvas) {
        if (auto* talk = KeltoProject::UiViews::Home::TalkView::GetInstance()) {
            talkCanvas = talk->SelfCanvas;
        }
    }
    // The menu bar has to be found first, since GlobalCanvas is taken from its root.
    if (!menu1) menu1 = KeltoProject::MenuBar::GetInstance();
    if (!GlobalCanvas && menu1 && menu1->root) GlobalCanvas = &menu1->root->Group();
    if (!BGFilter) BGFilter = BackGroundFilter::GetInstance();
    if (!PutFeedBackWords) {
        // The settings page is looked up when text arrives, not now, so it may be built later;
        // until then the text is dropped.
        PutFeedBackWords = [](const std::string& text) {
            if (auto* page = KeltoProject::UiViews::Setting::SettingPage::GetInstance())
                page->PutWords(text);
        };
    }
    // Reads is_log_msg once, so the flag has to be set before Start, or InitdebugMsg called again
    // after changing it.
    InitdebugMsg();
    // Until the host reports otherwise, the button offers to set the wallpaper.
    if (LWP_bu) LWP_bu->OnClick([] { SsettingLWP(); });
}

void LiveWallpaperManager::OnHostMessage(const std::string& method, const std::string& text) {
    // Names are compared exactly, odd spellings included, so a change here has to be matched by
    // the sender. A name that fits none of the tests is ignored.
    if (method == "OnLWPopened") return OnLWPopened();
    if (method == "OnLWPclosed") return OnLWPclosed();
    if (method == "hideLWP") return hideLWP();
    if (method == "hideHomeUI") return hideHomeUI();
    if (method == "showHomeUI") return showHomeUI();
    if (method == "swichToHomeT" || method == "swichToHomeF") {
        // The ending T passes true and pauses the switch; F passes false and lets it run again.
        if (menu1) menu1->pauseSwitch(method == "swichToHomeT");
        return;
    }
    if (method == "setQinglanAudio") return setQinglanAudio(text);
    if (method == "updatInputMsg") {
        if (SetEditTitle) SetEditTitle(text);
        return;
    }
    if (method == "FeedBackMsg") {
        if (PutFeedBackWords) PutFeedBackWords(text);
        return;
    }
    if (method == "showMessage") return showMessage(text);
}

void LiveWallpaperManager::SetButton(const ButtonLook& look, std::function<void()> action) {
    // Disc, icon and tap action are set in one place, so what the button shows and what a tap does
    // stay in step. A button without an image or icon still gets its action.
    if (!LWP_bu) return;
    if (auto* image = LWP_bu->Get<ui::Image>()) image->SetColor(look.disc);
    if (ui::Node* icon = LWP_bu->Find("Icon")) {
        if (auto* glyph = icon->Get<ui::Icon>()) glyph->SetColor(look.icon);
    }
    LWP_bu->OnClick(std::move(action));
}

void LiveWallpaperManager::OnLWPopened() {
    // While the wallpaper is on, a tap asks the host to close it; OnLWPclosed puts the opposite
    // action back.
    SetButton(LWP_on, [] { closeLWP1(); });
    if (auto* toast = KeltoProject::MessageView::GetInstance())
        toast->ShowMsg("青岚:壁纸已开启", 1.5f);
}

void LiveWallpaperManager::OnLWPclosed() {
    SetButton(LWP_off, [] { SsettingLWP(); });
    if (auto* toast = KeltoProject::MessageView::GetInstance())
        toast->ShowMsg("青岚:壁纸已关闭", 1.5f);
}

void LiveWallpaperManager::hideLWP() {
    if (LWP_bu) LWP_bu->SetActive(false);
}

// The bubble sits beside the home controls, not inside them, so it stays while they go.
void LiveWallpaperManager::hideHomeUI() {
    // Alpha 0 only makes the controls invisible. Raycast blocking is turned off as well, otherwise
    // the unseen controls would still catch taps.
    if (menu1) menu1->pauseSwitch(true);
    if (homeCanvas) {
        homeCanvas->SetAlpha(0);
        homeCanvas->SetBlocksRaycasts(false);
    }
    if (GlobalCanvas) {
        GlobalCanvas->SetAlpha(0);
        GlobalCanvas->SetBlocksRaycasts(false);
    }
}

void LiveWallpaperManager::showHomeUI() {
    // Undoes each step of hideHomeUI; anything added to one of the two needs its counterpart in
    // the other.
    if (homeCanvas) {
        homeCanvas->SetAlpha(1);
        homeCanvas->SetBlocksRaycasts(true);
    }
    if (menu1) menu1->pauseSwitch(false);
    if (GlobalCanvas) {
        GlobalCanvas->SetAlpha(1);
        GlobalCanvas->SetBlocksRaycasts(true);
    }
}

// An empty text: the wallpaper speaks for her, so the app keeps quiet; the switch stays as stored.
void LiveWallpaperManager::setQinglanAudio(const std::string& text) {
    const bool mute = text.empty();
    if (auto* slider = KeltoProject::UiComponent::SliderCtrl1::GetInstance()) {
        // When the slider exists it handles the rule itself, and the fallback below is skipped.
        return slider->OnLWPon(mute);
    }
    // No settings row built yet: the same rule straight on the voice player.
    if (auto* voice = KeltoProject::Controllers::VoicePlayer::GetInstance()) {
        // A non-empty text does not force the voice on: if the stored setting is off, the voice
        // stays muted.
        voice->MuteVoice(mute || !voice->GetVoiceStatusFromStorage());
    }
}

void LiveWallpaperManager::showMessage(const std::string& text) {
    // With logging off the panel is emptied instead of extended, so text does not pile up in a
    // hidden panel.
    if (!is_log_msg) return SetMessage("");
    SetMessage(MessageText() + text + "\n");
}

void LiveWallpaperManager::hideSplash() {
    NativeWrapper::HideSplash();
}
void LiveWallpaperManager::set_to_quit(bool toquit) {
    NativeWrapper::set_to_quit(toquit);
}
// Static, so the button's callbacks can use it without capturing the manager.
void LiveWallpaperManager::SsettingLWP() {
    NativeWrapper::RequestLWPSsetting();
}
void LiveWallpaperManager::closeLWP1() {
    NativeWrapper::RequestLWPclosing(false);
}

void LiveWallpaperManager::InitdebugMsg() {
    auto& group = root->Group();
    // The panel stays in the tree when logging is off; it is made transparent and lets touches
    // through to what lies under it.
    group.SetAlpha(is_log_msg ? 1 : 0);
    group.SetBlocksRaycasts(is_log_msg);
    SetMessage(is_log_msg ? kDebugHeading : "");
}

void LiveWallpaperManager::SetMessage(const std::string& text) {
    message->Get<ui::Text>()->SetText(text);
}

// The text node is the only store of the log; appending means reading it back and setting the
// longer text.
std::string LiveWallpaperManager::MessageText() const {
    return message->Get<ui::Text>()->Value();
}
