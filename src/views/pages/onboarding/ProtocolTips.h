#pragma once

#include <functional>
#include <memory>

#include "engine/base/Component.h"
#include "engine/ui/NodeRef.h"
#include "src/core/IHandleNotch.h"
#include "src/core/router/IProtocolPage.h"

namespace engine::ui {
class CanvasGroup;
class Node;
class Text;
}  // namespace engine::ui

namespace KeltoProject {
class AutoHideBar;
class ProtocolReader;
}  // namespace KeltoProject

// The agreement prompt of the first run: a panel sliding up from the bottom that must be
// accepted before anything else, with a full-screen reader for the user service agreement and
// the privacy policy. Nothing is stored here: quitting brings the prompt back next time.
class ProtocolTips : public engine::Component,
                     public KeltoProject::IProtocolPage,
                     public KeltoProject::IHandleNotch {
  public:
    static constexpr float kFadeSeconds = 0.2f;

    // Builds the prompt ("ProtocolTips") under parent; the texts come from "Text/user_service"
    // and "Text/privacy".
    explicit ProtocolTips(engine::ui::Node& parent);
    ~ProtocolTips() override;
    // The scroll bars' hiding runs in components of their own.
    void Awake() override;

    void Init() override;
    void Display(bool isShow) override;
    void DisplayFrame(bool isShow, float duration);
    void HandleNotch() override;

    void BtnQuit();
    void BtnConfirm();
    void BtnOpenServiceProtocol();
    void BtnOpenPrivacyProtocol();
    void BtnBackToMain();

    engine::ui::CanvasGroup* Self = nullptr;
    engine::ui::Node* Frame = nullptr;
    engine::ui::Node* BtnGroup = nullptr;
    engine::ui::CanvasGroup* ProtocolPage = nullptr;
    engine::ui::CanvasGroup* UserServicePage = nullptr;
    engine::ui::CanvasGroup* PrivacyPage = nullptr;
    KeltoProject::AutoHideBar* usr = nullptr;
    KeltoProject::AutoHideBar* privacy = nullptr;
    engine::ui::Node* PageTrans = nullptr;

  private:
    void Build(engine::ui::Node& parent);
    void BuildFrame(engine::ui::Node& root);
    void BuildReader(engine::ui::Node& root);
    void OpenReader(bool service);

    engine::ui::NodeRef _root;
    engine::ui::Text* _readerTitle = nullptr;
    std::unique_ptr<KeltoProject::ProtocolReader> _serviceText;
    std::unique_ptr<KeltoProject::ProtocolReader> _privacyText;
};
