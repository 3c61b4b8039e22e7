#pragma once

#include <functional>
#include <string>

#include "engine/base/Component.h"
#include "engine/base/SingleInstance.h"
#include "engine/ui/Color.h"
#include "engine/ui/NodeRef.h"
#include "src/views/pages/global/Look.h"

namespace engine::ui {
class Image;
class Node;
}  // namespace engine::ui

namespace KeltoProject::Controllers {
class VoicePlayer;
}

namespace KeltoProject::UiComponent {

// The companion-voice switch: the on/off pill bound to the stored voice setting. It keeps no state
// of its own; the stored setting is its state.
class SliderCtrl1 : public engine::Component, public engine::SingleInstance<SliderCtrl1> {
  public:
    explicit SliderCtrl1(engine::ui::Node& parent, std::string name = "SliderCtrl1");
    ~SliderCtrl1() override;

    void Start() override;
    // Stores the setting, moves the knob, mutes or unmutes, then says so in a toast.
    void Switch(bool Active, float duration);
    void SwitchNoMsg(bool Active, float duration);
    // The wallpaper took over her voice (true) or gave it back (false).
    void OnLWPon(bool is_on);

    engine::ui::Node& Root() const;

    engine::ui::Node* Bg = nullptr;
    engine::ui::Color ActiveColor = Look::AccentOnCard.ink;
    engine::ui::Color UnActiveColor = Look::ControlOff;
    engine::ui::Node* ClickArea = nullptr;
    engine::ui::Node* Block = nullptr;
    float Duration = 0.15f;
    std::function<void(bool)> OnClick;

  private:
    bool StoredStatus() const;

    float _defaultActivePosX = 0;
    Controllers::VoicePlayer* _voicePlayer = nullptr;
    engine::ui::NodeRef _root;
};

}  // namespace KeltoProject::UiComponent
