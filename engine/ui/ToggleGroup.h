#pragma once

#include <vector>

#include "engine/ui/Element.h"

namespace engine::ui {

class Toggle;

// At most one toggle of the group is on; with allowSwitchOff false, taps cannot switch the last
// one off.
class ToggleGroup : public Element {
  public:
    using Element::Element;
    ~ToggleGroup() override;

    bool allowSwitchOff = false;

    const std::vector<Toggle*>& Toggles() const { return _toggles; }
    bool AnyTogglesOn() const;
    void SetAllTogglesOff();

  private:
    friend class Toggle;
    void Register(Toggle& toggle);
    void Unregister(Toggle& toggle);
    void NotifyOn(Toggle& toggle);

    std::vector<Toggle*> _toggles;
};

}  // namespace engine::ui
