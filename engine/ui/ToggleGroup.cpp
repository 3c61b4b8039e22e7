/*
 * Tracks member toggles without owning them and, when one comes on, switches the others off
 * through Toggle::Apply.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace engine::ui {

ToggleGroup::~ToggleGroup() {
    for (Toggle* t : _toggles) t->_group = nullptr;
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(_toggles.begin(), _toggles.end(), [](Toggle* t) { return t->IsOn(); });
}

void ToggleGroup::SetAllTogglesOff() {
    // Apply runs user callbacks that may register or unregister toggles, so the loop walks a copy.
    for (Toggle* t : std::vector<Toggle*>(_toggles)) t->Apply(false, true);
}

void ToggleGroup::Register(Toggle& toggle) {
    if (std::find(_toggles.begin(), _toggles.end(), &toggle) == _toggles.end())
        _toggles.push_back(&toggle);
}

void ToggleGroup::Unregister(Toggle& toggle) {
    std::erase(_toggles, &toggle);
}

void ToggleGroup::NotifyOn(Toggle& toggle) {
    for (Toggle* t : std::vector<Toggle*>(_toggles)) {
        // The others notify even if this toggle came on through SetIsOnWithoutNotify.
        if (t != &toggle && t->IsOn()) t->Apply(false, true);
    }
}

}  // namespace engine::ui
