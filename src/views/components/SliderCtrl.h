#pragma once

#include <functional>
#include <string>

#include "engine/base/Component.h"
#include "engine/ui/Color.h"
#include "engine/ui/NodeRef.h"
#include "src/views/pages/global/Look.h"

namespace engine::ui {
class Image;
class Node;
}  // namespace engine::ui

namespace KeltoProject::UiComponent {

// An on/off switch: a pill whose knob slides right and turns the background to the active colour
// when on. The knob's laid-out x is its on position; off is the mirror image.
class SliderCtrl : public engine::Component {
  public:
    explicit SliderCtrl(engine::ui::Node& parent, bool defaultStatus = false,
                        std::string name = "SliderCtrl");
    ~SliderCtrl() override;

    void Start() override;
    void Switch(bool Active, float duration);
    bool Status() const { return _status; }

    engine::ui::Node& Root() const;

    // The pill's size, and its knob at the on position with the tap area over the whole switch;
    // the voice switch is built of the same parts.
    static constexpr float kWidth = 144;
    static constexpr float kHeight = 80;
    static void AddKnobAndClickArea(engine::ui::Node& root, engine::ui::Node*& block,
                                    engine::ui::Node*& clickArea);

    engine::ui::Color ActiveColor = Look::AccentOnCard.ink;
    engine::ui::Color UnActiveColor = Look::ControlOff;
    engine::ui::Node* ClickArea = nullptr;
    engine::ui::Node* Block = nullptr;
    bool DefaultStatus = false;
    float Duration = 0.15f;
    std::function<void(bool)> OnClick;

  private:
    engine::ui::Image& Background() const;

    float _defaultActivePosX = 0;
    bool _status = false;
    engine::ui::NodeRef _root;
};

}  // namespace KeltoProject::UiComponent
