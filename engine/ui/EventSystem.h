#pragma once

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/Color.h"
#include "engine/ui/Geometry.h"
#include "engine/ui/Key.h"
#include "engine/ui/NodeRef.h"
#include "engine/ui/PointerEvent.h"

namespace engine::ui {

class Canvas;
class InputField;
class Node;
struct PointerHandlers;

// Pointer and key input of one canvas. The shell (window or headless script) calls the entry
// points with canvas coordinates (y down). One pointer, touch semantics:
//  * down: the topmost raycast target under the finger is hit; the nearest node up from it with a
//    `down` handler gets it; the nearest click handler (button, toggle, input field, `click`) is
//    remembered; the nearest drag handler is the drag candidate; enter goes to the nodes entered.
//  * move: once the finger is more than dragThreshold units from the press, the drag candidate
//    gets beginDrag and then drag on every move; the press no longer counts as a click.
//    Enter/exit follow the finger while it is down. A move with no finger down is a mouse at
//    rest: enter/exit follow it and the button under it is hovered (nothing is pressed).
//  * up: `up` goes to the node that got `down`; endDrag ends a drag; a click fires when the
//    finger comes up over the same click handler and no drag began; then exit for what it left.
// Handlers inside a canvas group that is not interactable are skipped.
class EventSystem {
  public:
    explicit EventSystem(Canvas& canvas) : _canvas(&canvas) {}

    float dragThreshold = 10;
    // What a hovered button's image is multiplied by, unless it has a hoverTint of its own.
    Color hoverTint = Color::White();
    // Keys the app handles (the back key, function keys, letters); called at once on key down,
    // not for a key held with Ctrl. While a field is edited, Backspace and Enter edit it, Back
    // ends editing and letters and digits stay with the field; otherwise Backspace counts as Back.
    std::function<void(Key)> OnKey;
    // The focused input field changed (the window starts and stops IME text input).
    std::function<void(InputField*)> OnFocusChanged;

    void PointerDown(Vec2 position);
    void PointerMove(Vec2 position);
    void PointerUp(Vec2 position);
    // A mouse wheel turn over a point: goes to the nearest `scroll` handler (scroll lists).
    void Scroll(Vec2 position, Vec2 amount);
    // A right-button click at a point (down and up there): goes to the nearest
    // `secondaryClick` handler; it ends the editing of a field as a press does.
    void SecondaryClick(Vec2 position);
    // Up, Down, PageUp, PageDown, Home and End also scroll the focused list: the one under the
    // pointer, else the one last pressed or scrolled.
    void KeyDown(Key key, KeyModifiers modifiers = {});
    void KeyUp(Key key);
    void TextInput(const std::string& utf8);

    // Keys pressed since BeginInputFrame(), for code that polls once per frame. The shell calls
    // BeginInputFrame() before handing over a frame's input.
    // Pressed without Ctrl (Shift or not).
    bool GetKeyDown(Key key) const;
    // Pressed with exactly these modifiers.
    bool GetKeyDown(Key key, KeyModifiers modifiers) const {
        return _keysDown.count({key, modifiers}) > 0;
    }
    // Like GetKeyDown(key), and no one polling after this sees the press.
    bool TakeKeyDown(Key key);
    bool GetKeyUp(Key key) const { return _keysUp.count(key) > 0; }
    void BeginInputFrame() {
        _keysDown.clear();
        _keysUp.clear();
    }

    // Topmost raycast target at a point (canvas groups and clipping respected), or nullptr.
    Node* Raycast(Vec2 position) const;
    // Every raycast target at a point, topmost first, down to the first that blocks.
    std::vector<Node*> RaycastAll(Vec2 position) const;
    bool IsPointerOverUI(Vec2 position) const { return Raycast(position) != nullptr; }
    // At the last pointer position (false when no pointer was ever seen).
    bool IsPointerOverUI() const;
    bool PointerIsDown() const { return _down; }
    // The interactable button under a resting mouse, or nullptr (the window shows a hand).
    Node* HoveredClickable() const { return _hoverTarget.Get(); }
    Vec2 LastPosition() const { return _last; }

    InputField* Focused() const;
    void SetFocus(InputField* field);

  private:
    using HandlerSlot = std::function<void(PointerEvent&)> PointerHandlers::*;
    // Calls the slot on the nearest node from `from` upwards that has it; returns that node.
    Node* Deliver(Node* from, HandlerSlot slot, PointerEvent& ev);
    static Node* NearestWith(Node* from, HandlerSlot slot);
    static Node* NearestClickable(Node* from);
    static Node* NearestDraggable(Node* from);
    void UpdateHover(Node* hit, PointerEvent& ev);
    void SetHoverTarget(Node* target);
    PointerEvent MakeEvent(Vec2 position);
    void ScrollByKey(Key key);
    Node* FocusedList() const;
    bool EditFocused(Key key, KeyModifiers modifiers);

    Canvas* _canvas = nullptr;
    bool _down = false;
    bool _seen = false;
    Vec2 _last;
    Vec2 _press;
    double _pressTime = 0;
    bool _dragging = false;
    NodeRef _pressed;  // got `down`
    NodeRef _clickTarget;
    NodeRef _dragTarget;
    std::vector<NodeRef> _hovered;  // nodes the finger is in, innermost first
    NodeRef _hoverTarget;
    std::set<std::pair<Key, KeyModifiers>> _keysDown;
    std::set<Key> _keysUp;
    bool _editingKey = false;  // the key now down went to a field
    NodeRef _focused;          // the node of the focused input field
    NodeRef _scrollFocus;      // the list last pressed or scrolled
};

}  // namespace engine::ui
