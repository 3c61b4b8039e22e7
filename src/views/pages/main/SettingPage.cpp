/*
 * Runs the settings page: its sub-pages, the reminder switches, the feedback form and the update
 * checks. _subPage is the one record of where the user is; the Enter and Back methods test it and
 * then leave the move to Go, which picks a slide or a plain swap. Switches write their setting and
 * then redraw from the stored value, so the labels follow the store. Network calls run as routines
 * whose handles are kept, so that a new one can stop the old or be refused. Init puts all of this
 * back to its starting state.
 */
#include "src/views/pages/main/SettingPage.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/base/Scene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"
#include "src/core/EventBus.h"
#include "src/core/GameInfo.h"
#include "src/core/Main.h"
#include "src/core/NativeWrapper.h"
#include "src/core/ReminderSettings.h"
#include "src/core/router/ViewRouter.h"
#include "src/net/CommonApi.h"
#include "src/net/HttpApi.h"
#include "src/net/UpdateInfo.h"
#include "src/views/components/SliderCtrl1.h"
#include "src/views/pages/global/AutoHideBar.h"
#include "src/views/pages/global/Loading.h"
#include "src/views/pages/global/Look.h"
#include "src/views/pages/global/MessageView.h"
#include "src/views/pages/main/FeedBackSel.h"
#include "src/views/pages/main/QuietHoursChooser.h"
#include "src/views/pages/global/PageFrame.h"
#include "src/views/pages/global/ProtocolReader.h"

namespace KeltoProject::UiViews::Setting {

namespace ui = engine::ui;
namespace tw = engine::tween;
using Commons::EventBus;
using Commons::EventSet;
using Commons::NativeWrapper;
using Models::Net::HttpApi;
using Models::Net::UpdateInfo;

namespace {

void Toast(const std::string& text) {
    // With no message view the text is dropped silently.
    if (auto* toast = MessageView::GetInstance()) toast->ShowMsg(text, 3);
}

void ShowLoading(bool show, const std::string& text = "") {
    auto* loading = Global::Loading::GetInstance();
    if (!loading) return;
    if (show) {
        loading->Display(true, 0.05f, text);
    } else {
        loading->Display(false, 0.05f);
    }
}

}  // namespace

SettingPage::SettingPage(ui::Node& parent) {
    Build(parent);
}

SettingPage::~SettingPage() = default;

void SettingPage::Awake() {
    VoiceSwitch = &GetScene().Add<UiComponent::SliderCtrl1>(*VoiceRow);
    VoiceSwitch->Root().Anchor({1, 0.5f}).Pivot({1, 0.5f}).Pos({-56, 0});
    // The bars belong to the two readers, so both readers must exist before Awake runs.
    PricacyBar = &GetScene().Add<AutoHideBar>(_privacyText->Bar());
    AgreementBar = &GetScene().Add<AutoHideBar>(_agreementText->Bar());
    // Connected only after the auto-hiding bars are made, because the handlers use them at every
    // scroll.
    _privacyText->OnScrolled = [this] { PricacyBar->StartHideBar(); };
    _agreementText->OnScrolled = [this] { AgreementBar->StartHideBar(); };
}

void SettingPage::SwitchNotifications() {
    ReminderSettings::SetNotificationsOn(!ReminderSettings::NotificationsOn());
    ShowReminderSettings();
}

// Turned on, they are the usual night ones until the user chooses others.
void SettingPage::SwitchQuietHours() {
    // Switching on always writes the default range, so hours chosen before a switch-off do not
    // come back.
    ReminderSettings::SetQuiet(ReminderSettings::Quiet() ? std::nullopt
                                                         : std::optional<QuietHours>(QuietHours{}));
    ShowReminderSettings();
}

void SettingPage::OpenQuietHours() {
    _quietChooser->Open(ReminderSettings::Quiet().value_or(QuietHours{}));
}

// Asked with a tray there; where none is, closing quits whatever this says.
void SettingPage::SwitchKeepRunning() {
    ReminderSettings::SetKeepRunningOnClose(!ReminderSettings::KeepRunningOnClose(true));
    ShowReminderSettings();
}

void SettingPage::ShowReminderSettings() {
    // The order must match ReminderStates: notifications, quiet hours, keep running. The loop
    // stops at the shorter of the two, so a page with fewer labels is fine.
    const bool on[] = {ReminderSettings::NotificationsOn(), ReminderSettings::Quiet().has_value(),
                       ReminderSettings::KeepRunningOnClose(true)};
    for (size_t i = 0; i < ReminderStates.size() && i < std::size(on); ++i) {
        ReminderStates[i]->Get<ui::Text>()->SetText(on[i] ? "开" : "关");
    }
    if (QuietLabel) {
        // While quiet hours are off, the label shows the default range, the same one the chooser
        // would open with. Stored values of 1350 and 420 read "22:30–07:00".
        const QuietHours hours = ReminderSettings::Quiet().value_or(QuietHours{});
        QuietLabel->Get<ui::Text>()->SetText(fmt::format("免打扰 {:02}:{:02}–{:02}:{:02}",
                                                         hours.from / 60, hours.from % 60,
                                                         hours.to / 60, hours.to % 60));
    }
}

void SettingPage::Init() {
    root->SetActive(true);
    ShowReminderSettings();
    // Drops an unsent draft, puts the placeholder back and turns the send button off.
    PutWords("");
    Counter->SetActive(false);
    HandleNotch();

    // The switch may be absent, and ShowBackgroundStart uses it without a test.
    if (BackgroundStartSwitch) ShowBackgroundStart(NativeWrapper::StartsInBackground());
    _subPage = SettingSubPage::Main;
    for (ui::Node* page : {MainPage, FeedBackPage, UpdatePage, DescriptionPage, PricacyTermsPage,
                           UserAgreementPage}) {
        // A slide may have been cut off by leaving the page. It is stopped and every sub-page is
        // put back at 0, so none stays half way across; only the main one is left active.
        tw::Kill(page);
        page->SetAnchoredPosition({0, 0});
        page->SetActive(page == MainPage);
    }

    const std::string version = "V" + GameInfo::VERSION();
    for (ui::Node* text : VersionTexts) text->Get<ui::Text>()->SetText(version);
    DescriptionText->Get<ui::Text>()->SetText(GameInfo::DESCRIPTION());

    // No mark until the server has said there is something new.
    ShowNewMarks(false);
    // Only one quiet check runs at a time, so an older answer cannot change the marks later.
    StopRoutine(_checkNewFunc);
    _checkNewFunc = StartRoutine(CheckNew());
    OnFeedBackContentChanged();
}

void SettingPage::Display(bool isShow) {
    ShowPageNow(*root, isShow);
}

void SettingPage::HandleNotch() {
    // The gap of 20 is added to the status bar: with an inset of 60 the content starts 80 below
    // the top.
    Content->SetOffsetMax({0, -(20 + Main::StatusBarInset())});
}

ui::Node* SettingPage::PageOf(SettingSubPage page) const {
    switch (page) {
        case SettingSubPage::Main:
            return MainPage;
        case SettingSubPage::FeedBack:
            return FeedBackPage;
        case SettingSubPage::Update:
            return UpdatePage;
        case SettingSubPage::Description:
            return DescriptionPage;
        case SettingSubPage::PricacyTerms:
            return PricacyTermsPage;
        case SettingSubPage::UserAgreement:
            return UserAgreementPage;
    }
    // A value outside the cases gives the main page, so Go always has a node to work on.
    return MainPage;
}

void SettingPage::Go(SettingSubPage to) {
    const SettingSubPage from = _subPage;
    if (from == to) return;
    ui::Node& fromPage = *PageOf(from);
    ui::Node& toPage = *PageOf(to);
    // A slide still running ends where it was going before the next move starts.
    tw::Kill(&fromPage, true);
    tw::Kill(&toPage, true);
    // Set before the slide starts, so the Enter and Back checks already go by the new place and a
    // second tap during the slide does nothing.
    _subPage = to;
    // The two agreement pages are swapped without a slide, both on the way in and on the way out.
    const bool agreement =
        to == SettingSubPage::PricacyTerms || to == SettingSubPage::UserAgreement ||
        from == SettingSubPage::PricacyTerms || from == SettingSubPage::UserAgreement;
    if (agreement) {
        // The position is set as well, since a slide may have left the page elsewhere.
        toPage.SetAnchoredPosition({0, 0}).SetActive(true);
        fromPage.SetActive(false);
        return;
    }
    // The direction follows the page tree: a page whose parent is the current one slides in over
    // it, and any other move slides the current page away.
    if (ParentOf(to) == from) {
        SlideIn(fromPage, toPage);
    } else {
        SlideOut(fromPage, toPage);
    }
}

void SettingPage::SlideIn(ui::Node& from, ui::Node& to) {
    from.SetActive(true);
    to.SetActive(true).SetAsLastSibling();
    // Starts one page width to the right: on a page 1080 wide it travels from 1080 to 0.
    to.SetAnchoredPosition({root->RectSize().x, 0});
    ui::Node* old = &from;
    // The old page stays active underneath until the slide ends, or the uncovered part would be
    // blank meanwhile.
    tw::MoveX(to, 0, SlideSeconds)->SetEase(tw::Ease::OutCubic).OnComplete([old] {
        old->SetActive(false);
    });
}

void SettingPage::SlideOut(ui::Node& leaving, ui::Node& back) {
    back.SetAnchoredPosition({0, 0}).SetActive(true);
    // The leaving page is kept on top and uncovers the one behind it, which is already in place.
    leaving.SetActive(true).SetAsLastSibling();
    ui::Node* gone = &leaving;
    tw::MoveX(leaving, root->RectSize().x, SlideSeconds)
        ->SetEase(tw::Ease::OutCubic)
        .OnComplete([gone] {
            gone->SetActive(false);
            // Put back at 0 once it is hidden, so its next showing does not begin off to the side.
            gone->SetAnchoredPosition({0, 0});
        });
}

void SettingPage::EnterFeedBackPage() {
    if (_subPage == SettingSubPage::Main) Go(SettingSubPage::FeedBack);
}
void SettingPage::EnterUpdatePage() {
    if (_subPage == SettingSubPage::Main) Go(SettingSubPage::Update);
}
void SettingPage::EnterDescriptionPage() {
    if (_subPage == SettingSubPage::Update) Go(SettingSubPage::Description);
}
void SettingPage::EnterUserAgreementPage() {
    // Returns early so that the scroll position and the bar are reset only when the page is really
    // entered. The reader keeps its offset between visits, hence the jump to the top.
    if (_subPage != SettingSubPage::Update) return;
    Go(SettingSubPage::UserAgreement);
    _agreementText->ScrollToTop();
    AgreementBar->Inithis();
}
void SettingPage::EnterPrivacyTermsPage() {
    if (_subPage != SettingSubPage::Update) return;
    Go(SettingSubPage::PricacyTerms);
    _privacyText->ScrollToTop();
    PricacyBar->Inithis();
}

void SettingPage::BackFromFeedBackPage() {
    // Leaves only its own page, so a repeated tap cannot step back two levels.
    if (_subPage == SettingSubPage::FeedBack) Go(SettingSubPage::Main);
}
void SettingPage::BackFromUpdatePage() {
    if (_subPage == SettingSubPage::Update) Go(SettingSubPage::Main);
}
void SettingPage::BackFromDescription() {
    if (_subPage == SettingSubPage::Description) Go(SettingSubPage::Update);
}
void SettingPage::BackFromPricacyTerms() {
    if (_subPage == SettingSubPage::PricacyTerms) Go(SettingSubPage::Update);
}
void SettingPage::BackFromUserAgreement() {
    if (_subPage == SettingSubPage::UserAgreement) Go(SettingSubPage::Update);
}

void SettingPage::BackToHome() {
    ViewRouter::GetInstance()->JumpTo(ViewPageEnum::Home);
}

void SettingPage::HandleEscape() {
    // One call undoes one layer: first the open chooser, then the sub-page, and from the main
    // sub-page it leaves for home.
    if (_quietChooser && _quietChooser->IsOpen()) return _quietChooser->Close();
    if (_subPage == SettingSubPage::Main) return BackToHome();
    Go(ParentOf(_subPage));
}

void SettingPage::OnEndDrag(ui::Vec2 at) {
    const float dx = at.x - _dragStart.x;
    const float dy = at.y - _dragStart.y;
    // A swipe to the right goes back; a scroll that drifts sideways does not.
    if (dx > 5 && std::fabs(dx) > std::fabs(dy)) HandleEscape();
}

void SettingPage::SetPopupInputFiled() {
    // The label also shows the placeholder, so the flag decides: the input window opens with the
    // user's own words or empty.
    NativeWrapper::OpenInputPopupWindow(2, _isTextEnabled ? _content : "");
}

void SettingPage::PutWords(const std::string& Msg) {
    auto& text = *FeedBackText->Get<ui::Text>();
    // An empty message means no words. _content then stays empty while the label shows the
    // placeholder, so the placeholder can never be sent as feedback.
    _isTextEnabled = !Msg.empty();
    _content = Msg;
    text.SetText(_isTextEnabled ? Msg : Placeholder);
    text.SetColor(_isTextEnabled ? Look::TextMain : Look::Placeholder);
    OnFeedBackContentChanged();
}

void SettingPage::OnFeedBackContentChanged() {
    SetSendEnabled(!_content.empty());
}

void SettingPage::SetSendEnabled(bool enabled) {
    SendBtn->Get<ui::Button>()->SetInteractable(enabled);
    SendBtn->Get<ui::Image>()->SetColor(enabled ? Look::PrimaryButton.ground : Look::AccentMuted);
}

void SettingPage::SubmitFeedBack() {
    // Checked here too, so that sending does not rest on the button's state alone.
    if (!_isTextEnabled || _content.empty()) {
        Toast("标题或内容不能为空");
        return;
    }
    ShowLoading(true, "发送中");
    StopRoutine(_sendFunc);
    _sendFunc = StartRoutine(Models::Net::CommonApi::RequestSendFeedBack(
        _sel->GetResult(), _content,
        [this](const nlohmann::json&) {
            ShowLoading(false);
            EventBus::Emit(EventSet::FeedbackSuccess);
            // Only a successful send clears the form. After a failure the type and the words stay,
            // so the user can try again.
            _sel->SetDefault();
            PutWords("");
        },
        [](const std::string& message) {
            ShowLoading(false);
            Toast(HttpApi::RetErrMsg(message));
        }));
}

void SettingPage::ShowNewMarks(bool show) {
    for (ui::Node* mark : NewMarks) mark->SetActive(show);
}

engine::Routine SettingPage::CheckNew() {
    co_await Models::Net::CommonApi::RequestVersionInfo(
        [this](const UpdateInfo& info) { ShowNewMarks(info.state > 0); },
        [this](const std::string&) { ShowNewMarks(false); });
}

void SettingPage::EnterCheckUpdate() {
    // A tap during a running check is ignored, so the request is not started over.
    if (IsRoutineRunning(_manualCheckFunc)) return;
    ShowLoading(true, "检查中");
    _manualCheckFunc = StartRoutine(ManualCheck());
}

engine::Routine SettingPage::ManualCheck() {
    std::optional<UpdateInfo> answer;
    co_await Models::Net::CommonApi::RequestVersionInfo(
        [&answer](const UpdateInfo& info) { answer = info; });
    // Taken down before the result is looked at, so all three outcomes end with the loading view
    // gone.
    ShowLoading(false);
    if (!answer) {
        Toast("检查失败");
    } else if (answer->state != 0) {
        EventBus::EmitWithData(EventSet::OpenUpdatePage, {*answer});
    } else {
        ShowNewMarks(false);
        Toast("已是最新版本");
    }
}

void SettingPage::SwitchBackgroundStart() {
    const bool on = !NativeWrapper::StartsInBackground();
    NativeWrapper::SetStartInBackground(on);
    // Read back from the host, so the label shows the state the host reports and not the one asked
    // for.
    ShowBackgroundStart(NativeWrapper::StartsInBackground());
    Toast(on ? "开机后青岚会在托盘里等你" : "开机时不再启动青岚");
}

void SettingPage::ShowBackgroundStart(bool on) {
    BackgroundStartSwitch->Get<ui::Text>()->SetText(on ? "开" : "关");
}

void SettingPage::RequestPermission() {
    if (NativeWrapper::HasCalendarPermission()) {
        Toast("已授权");
        return;
    }
    // The answer is not waited for here; once permission is given, the next tap reports it.
    NativeWrapper::RequestCalendarPermission();
}

}  // namespace KeltoProject::UiViews::Setting
