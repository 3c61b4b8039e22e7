#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/SingleInstance.h"
#include "engine/ui/Geometry.h"
#include "src/core/IHandleNotch.h"
#include "src/core/router/IMainPage.h"
#include "src/views/pages/main/SettingSubPage.h"

namespace engine::ui {
class Node;
}

namespace KeltoProject {
class AutoHideBar;
class ProtocolReader;
namespace UiComponent {
class SliderCtrl1;
}
}  // namespace KeltoProject

namespace KeltoProject::UiViews::Setting {

class FeedBackSel;
class QuietHoursChooser;

// The settings page, reached from the home page: a main list (her voice, the calendar
// permission, feedback, about and update) and the sub-pages it leads to. Sub-pages slide in from
// the right and slide back out; a swipe to the right or the back key goes one step back.
class SettingPage : public engine::Component,
                    public IMainPage,
                    public IHandleNotch,
                    public engine::SingleInstance<SettingPage> {
  public:
    static constexpr const char* Placeholder = "详细说明，我们会尽快解决哦～";
    static constexpr float SlideSeconds = 0.24f;

    // Lays the page out under `parent`; its root node is "SettingPage".
    explicit SettingPage(engine::ui::Node& parent);
    // Out of line: the members own types this header only names.
    ~SettingPage() override;

    // Makes the voice switch and the agreement texts' scroll bars, components of their own.
    void Awake() override;

    // Each entry: the main list in front, the form emptied, the newer-version check run again.
    void Init() override;
    void Display(bool isShow) override;
    void HandleEscape() override;
    void HandleNotch() override;

    void EnterFeedBackPage();
    void EnterUpdatePage();
    void EnterDescriptionPage();
    void EnterUserAgreementPage();
    void EnterPrivacyTermsPage();
    void BackFromFeedBackPage();
    void BackFromUpdatePage();
    void BackFromDescription();
    void BackFromPricacyTerms();
    void BackFromUserAgreement();
    void BackToHome();

    // The feedback text is typed in the host's pop-up; its answer comes back through PutWords.
    void SetPopupInputFiled();
    void PutWords(const std::string& Msg);
    void OnFeedBackContentChanged();
    void SubmitFeedBack();
    void EnterCheckUpdate();
    void RequestPermission();
    // The 提醒 section's switches: each flips its setting and shows the new state.
    void SwitchNotifications();
    void SwitchQuietHours();
    void OpenQuietHours();
    void SwitchKeepRunning();
    // A desktop's own row: she starts with the session in the tray, or not.
    void SwitchBackgroundStart();

    SettingSubPage CurrentSubPage() const { return _subPage; }
    // The user's own feedback text; empty while the placeholder shows.
    const std::string& FeedBackContent() const { return _content; }
    FeedBackSel& Selector() const { return *_sel; }

    engine::ui::Node* root = nullptr;
    engine::ui::Node* Content = nullptr;
    engine::ui::Node* MainPage = nullptr;
    engine::ui::Node* FeedBackPage = nullptr;
    engine::ui::Node* UpdatePage = nullptr;
    engine::ui::Node* DescriptionPage = nullptr;
    engine::ui::Node* PricacyTermsPage = nullptr;
    engine::ui::Node* UserAgreementPage = nullptr;
    engine::ui::Node* InputFiled = nullptr;
    engine::ui::Node* FeedBackText = nullptr;
    engine::ui::Node* Counter = nullptr;
    engine::ui::Node* SendBtn = nullptr;
    engine::ui::Node* DescriptionText = nullptr;
    engine::ui::Node* VoiceRow = nullptr;
    engine::ui::Node* BackgroundStartSwitch = nullptr;  // only on a desktop
    std::vector<engine::ui::Node*> VersionTexts;
    std::vector<engine::ui::Node*> NewMarks;
    // "开" or "关" of the notifications, quiet hours and keep-running rows, in that order.
    std::vector<engine::ui::Node*> ReminderStates;
    engine::ui::Node* QuietLabel = nullptr;
    UiComponent::SliderCtrl1* VoiceSwitch = nullptr;
    AutoHideBar* PricacyBar = nullptr;
    AutoHideBar* AgreementBar = nullptr;

  private:
    void ShowBackgroundStart(bool on);
    void Build(engine::ui::Node& canvas);
    void BuildMain();
    void BuildReminders();
    void ShowReminderSettings();
    void BuildFeedBack();
    void BuildUpdate();
    void BuildTexts();
    engine::ui::Node* PageOf(SettingSubPage page) const;
    // The one move between two sub-pages: a slide for the deeper pages, at once for the texts.
    void Go(SettingSubPage to);
    void SlideIn(engine::ui::Node& from, engine::ui::Node& to);
    void SlideOut(engine::ui::Node& leaving, engine::ui::Node& back);
    void SetSendEnabled(bool enabled);
    void ShowNewMarks(bool show);
    engine::Routine CheckNew();
    engine::Routine ManualCheck();
    void OnEndDrag(engine::ui::Vec2 at);

    SettingSubPage _subPage = SettingSubPage::Main;
    bool _isTextEnabled = false;
    std::string _content;
    std::unique_ptr<FeedBackSel> _sel;
    std::unique_ptr<QuietHoursChooser> _quietChooser;
    std::unique_ptr<ProtocolReader> _privacyText;
    std::unique_ptr<ProtocolReader> _agreementText;
    engine::RoutineHandle _checkNewFunc;
    engine::RoutineHandle _manualCheckFunc;
    engine::RoutineHandle _sendFunc;
    engine::ui::Vec2 _dragStart;
};

}  // namespace KeltoProject::UiViews::Setting
