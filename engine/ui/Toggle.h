#pragma once

#include <functional>

#include "engine/ui/Element.h"
#include "engine/ui/NodeRef.h"

namespace engine::ui {

class ToggleGroup;

// An on/off control. A tap flips it (in a group that does not allow switching off, a tap on the
// toggle that is on does nothing). The graphic node, if set, is active exactly while on.
class Toggle : public Element {
  public:
    explicit Toggle(Node& owner);
    ~Toggle() override;

    std::function<void(bool)> OnValueChanged;

    bool IsOn() const { return _isOn; }
    // Notifies OnValueChanged when the value changes; in a group, switching on switches the
    // others off.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    void SetGraphic(Node& graphic);
    ToggleGroup* Group() const { return _group; }
    void SetGroup(ToggleGroup* group);
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool on) { _interactable = on; }

  private:
    friend class ToggleGroup;
    void Apply(bool on, bool notify);
    void Tap();

    bool _isOn = false;
    bool _interactable = true;
    ToggleGroup* _group = nullptr;
    NodeRef _graphic;
};

}  // namespace engine::ui
