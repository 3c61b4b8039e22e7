/*
 * Keeps an on/off state whose changes all pass through Apply, whether from a tap, a setter or the
 * group. Toggle and group hold raw pointers to each other, so each destructor unlinks itself from
 * the other.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Node.h"
#include "engine/ui/ToggleGroup.h"

namespace engine::ui {

Toggle::Toggle(Node& owner) : Element(owner) {
    owner.Handlers().click = [this](PointerEvent&) { Tap(); };
}

Toggle::~Toggle() {
    if (_group) _group->Unregister(*this);
}

void Toggle::SetIsOn(bool on) {
    Apply(on, true);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    Apply(on, false);
}

void Toggle::SetGraphic(Node& graphic) {
    _graphic = graphic.Ref();
    graphic.SetActive(_isOn);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (_group) _group->Unregister(*this);
    _group = group;
    if (!_group) return;
    _group->Register(*this);
    // A toggle that joins while on switches the group's other toggles off.
    if (_isOn) _group->NotifyOn(*this);
}

void Toggle::Apply(bool on, bool notify) {
    if (on == _isOn) return;
    _isOn = on;
    if (Node* g = _graphic.Get()) g->SetActive(on);
    Changed();
    // _isOn is already set here, and the others' OnValueChanged(false) runs before this toggle's
    // own OnValueChanged(true).
    if (on && _group) _group->NotifyOn(*this);
    if (notify && OnValueChanged) OnValueChanged(on);
}

void Toggle::Tap() {
    if (!_interactable) return;
    if (_isOn && _group && !_group->allowSwitchOff) return;
    SetIsOn(!_isOn);
}

}  // namespace engine::ui
