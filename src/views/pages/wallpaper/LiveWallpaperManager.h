#pragma once

#include <functional>
#include <string>

#include "engine/base/Component.h"
#include "engine/base/SingleInstance.h"
#include "engine/ui/Color.h"
#include "src/views/pages/global/Look.h"

namespace engine::ui {
class CanvasGroup;
class Node;
}  // namespace engine::ui

namespace KeltoProject {
class MenuBar;
}
class BackGroundFilter;

// The app's side of the live wallpaper the host offers: the home page's wallpaper button, the
// host's messages (wallpaper on or off, hide or show the home controls, mute the voice, text typed
// in the host's input pop-up) and a small debug message panel. Receives the host messages under
// its own name.
class LiveWallpaperManager : public engine::Component,
                             public engine::SingleInstance<LiveWallpaperManager> {
  public:
    // How the wallpaper button looks: its disc and its icon.
    struct ButtonLook {
        engine::ui::Color disc;
        engine::ui::Color icon;
    };
    static constexpr const char* ReceiverName = "LiveWallpaperManager";

    // Builds the debug panel ("LiveWallpaperManager") under `parent`, which should be on top.
    explicit LiveWallpaperManager(engine::ui::Node& parent);
    ~LiveWallpaperManager() override;

    // Fields left unset are found from the home page, the menu bar and the background.
    void Start() override;

    void OnHostMessage(const std::string& method, const std::string& text);
    void OnLWPopened();
    void OnLWPclosed();
    void hideLWP();
    void hideHomeUI();
    void showHomeUI();
    void setQinglanAudio(const std::string& text);
    void showMessage(const std::string& text);

    static void hideSplash();
    static void set_to_quit(bool toquit);
    static void SsettingLWP();
    static void closeLWP1();
    void InitdebugMsg();

    engine::ui::CanvasGroup* homeCanvas = nullptr;
    engine::ui::CanvasGroup* talkCanvas = nullptr;
    engine::ui::CanvasGroup* GlobalCanvas = nullptr;
    engine::ui::Node* LWP_bu = nullptr;
    ButtonLook LWP_on{KeltoProject::Look::PrimaryButton.ground,
                      KeltoProject::Look::PrimaryButton.ink};
    ButtonLook LWP_off{KeltoProject::Look::Frosted.WithAlpha(0.92f), KeltoProject::Look::TextMain};
    KeltoProject::MenuBar* menu1 = nullptr;
    BackGroundFilter* BGFilter = nullptr;
    bool is_log_msg = false;
    engine::ui::Node* root = nullptr;
    engine::ui::Node* message = nullptr;
    engine::ui::Node* clearBu = nullptr;
    engine::ui::Node* showSizeBu = nullptr;

    // Where typed text goes: the editor's title and the feedback form (the settings page's,
    // when left unset at start).
    std::function<void(const std::string&)> SetEditTitle;
    std::function<void(const std::string&)> PutFeedBackWords;

  private:
    void Build(engine::ui::Node& parent);
    void SetButton(const ButtonLook& look, std::function<void()> action);
    void SetMessage(const std::string& text);
    std::string MessageText() const;
};
