/*
 * Turns pointer, wheel, key and text input into handler calls on the canvas's nodes. A raycast
 * finds the topmost node under the point, and the event goes to the nearest node at or above it
 * that has the wanted handler. PointerDown fixes the press, click and drag targets, PointerMove
 * decides whether the press becomes a drag, and PointerUp ends the drag or clicks. Targets are
 * held as NodeRefs between calls because handlers may remove nodes. Keys go to the field being
 * edited first, then to scrolling and OnKey.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <utility>

#include "engine/base/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Node.h"

namespace engine::ui {

namespace {

bool InsideNonInteractable(const Node& node) {
    for (const Node* n = &node; n; n = n->Parent()) {
        if (auto* g = n->Get<CanvasGroup>(); g && !g->Interactable()) return true;
    }
    return false;
}

// Children are tried last to first and before the node itself, so later siblings and deeper nodes
// win. A child outside its parent's rect can still be hit unless the parent clips. Groups with
// interactable off are not checked here, so their nodes still stop the touch.
Node* HitTest(Node& n, Vec2 p) {
    if (!n.ActiveSelf()) return nullptr;
    if (auto* g = n.Get<CanvasGroup>(); g && !g->BlocksRaycasts()) return nullptr;
    const bool inside = n.ContainsCanvasPoint(p);
    if (inside || !n.ClipsChildren()) {
        const auto& kids = n.Children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
            if (Node* hit = HitTest(**it, p)) return hit;
        }
    }
    return n.RaycastTarget() && inside ? &n : nullptr;
}

// Same walk as HitTest but without stopping at the first hit, so the first entry in `out` is the
// node HitTest would return.
void HitAll(Node& n, Vec2 p, std::vector<Node*>& out) {
    if (!n.ActiveSelf()) return;
    if (auto* g = n.Get<CanvasGroup>(); g && !g->BlocksRaycasts()) return;
    const bool inside = n.ContainsCanvasPoint(p);
    if (inside || !n.ClipsChildren()) {
        const auto& kids = n.Children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) HitAll(**it, p, out);
    }
    if (n.RaycastTarget() && inside) out.push_back(&n);
}

bool IsClickable(const Node& n) {
    const PointerHandlers* h = n.GetHandlers();
    return (h && h->click) || n.Has<Button>();
}

}  // namespace

Node* EventSystem::Raycast(Vec2 position) const {
    return HitTest(_canvas->Root(), position);
}

std::vector<Node*> EventSystem::RaycastAll(Vec2 position) const {
    std::vector<Node*> out;
    HitAll(_canvas->Root(), position, out);
    return out;
}

bool EventSystem::IsPointerOverUI() const {
    return _seen && IsPointerOverUI(_last);
}

// A node inside a non-interactable group is passed over and the climb goes on, so an ancestor
// above that group can still take the event.
Node* EventSystem::NearestWith(Node* from, HandlerSlot slot) {
    for (Node* n = from; n; n = n->Parent()) {
        const PointerHandlers* h = n->GetHandlers();
        if (h && h->*slot && !InsideNonInteractable(*n)) return n;
    }
    return nullptr;
}

Node* EventSystem::NearestClickable(Node* from) {
    for (Node* n = from; n; n = n->Parent()) {
        if (IsClickable(*n) && !InsideNonInteractable(*n)) return n;
    }
    return nullptr;
}

Node* EventSystem::NearestDraggable(Node* from) {
    for (Node* n = from; n; n = n->Parent()) {
        const PointerHandlers* h = n->GetHandlers();
        if (h && h->HandlesDrag() && !InsideNonInteractable(*n)) return n;
    }
    return nullptr;
}

// The target is returned even if it was inactive and its handler was not called; null means that
// no node in the chain qualified.
Node* EventSystem::Deliver(Node* from, HandlerSlot slot, PointerEvent& ev) {
    Node* target = NearestWith(from, slot);
    // A node switched off since the press hears nothing more.
    if (target && target->ActiveInHierarchy()) {
        auto handler = target->Handlers().*slot;  // a copy: the handler may replace itself
        handler(ev);
    }
    return target;
}

PointerEvent EventSystem::MakeEvent(Vec2 position) {
    PointerEvent ev;
    ev.position = position;
    ev.pressPosition = _press;
    // Measured from _last, so PointerMove must build its event before it updates _last. Going from
    // (100, 200) to (110, 195) gives (10, -5). PointerDown sets _last first and so gets a zero
    // delta.
    ev.delta = position - _last;
    ev.pressTime = _pressTime;
    ev.hit = Raycast(position);
    ev.pressed = _pressed.Get();
    ev.dragged = _dragTarget.Get();
    ev.dragging = _dragging;
    return ev;
}

// Compares the chain from the hit node up to the root with the previous chain, and calls only the
// nodes that differ. Moving between siblings A and B under P calls exit on A and enter on B, while
// P hears nothing. Exits run before enters, and enters run from the outermost node inwards.
void EventSystem::UpdateHover(Node* hit, PointerEvent& ev) {
    std::vector<Node*> chain;
    for (Node* n = hit; n; n = n->Parent()) chain.push_back(n);
    std::vector<Node*> old;
    for (const auto& ref : _hovered) {
        if (Node* n = ref.Get()) old.push_back(n);
    }
    // The new chain is stored before any handler runs, so input raised from inside a handler is
    // compared with it and not with the old one.
    _hovered.clear();
    for (Node* n : chain) _hovered.push_back(n->Ref());
    for (Node* n : old) {
        if (std::find(chain.begin(), chain.end(), n) != chain.end()) continue;
        const PointerHandlers* h = n->GetHandlers();
        if (h && h->exit && !InsideNonInteractable(*n)) {
            auto fn = h->exit;
            fn(ev);
        }
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        Node* n = *it;
        if (std::find(old.begin(), old.end(), n) != old.end()) continue;
        const PointerHandlers* h = n->GetHandlers();
        if (h && h->enter && !InsideNonInteractable(*n)) {
            auto fn = h->enter;
            fn(ev);
        }
    }
}

void EventSystem::PointerDown(Vec2 position) {
    // A press that arrives while another is down ends the old one at its last position, so its
    // release handlers run before the targets are replaced.
    if (_down) PointerUp(_last);
    _seen = true;
    _down = true;
    _dragging = false;
    _press = position;
    _last = position;
    _pressTime = Time::Seconds();
    SetHoverTarget(nullptr);  // the press shows instead
    PointerEvent ev = MakeEvent(position);
    Node* hit = ev.hit;

    // Click and drag targets are looked up separately from the same hit, so a button inside a
    // draggable list arms both. PointerMove and PointerUp settle which one gets the gesture.
    Node* clickable = NearestClickable(hit);
    _clickTarget = clickable ? clickable->Ref() : NodeRef{};
    Node* draggable = NearestDraggable(hit);
    _dragTarget = draggable ? draggable->Ref() : NodeRef{};
    // A press anywhere but on the field being edited ends the edit.
    if (InputField* field = Focused(); field && &field->Owner() != clickable) SetFocus(nullptr);

    UpdateHover(hit, ev);
    if (Node* list = NearestWith(hit, &PointerHandlers::scroll)) _scrollFocus = list->Ref();
    Node* pressed = NearestWith(hit, &PointerHandlers::down);
    // Without a down handler in reach, the clickable node stands in as the pressed one, and
    // PointerUp can still deliver an up to it.
    _pressed = pressed ? pressed->Ref() : (clickable ? clickable->Ref() : NodeRef{});
    ev.pressed = _pressed.Get();
    ev.dragged = draggable;
    if (pressed) Deliver(pressed, &PointerHandlers::down, ev);
    // Fetched again through the ref, since the focus, hover and down callbacks above may have
    // removed the node.
    if (Node* c = _clickTarget.Get()) {
        if (auto* b = c->Get<Button>(); b && b->IsInteractable()) b->SetPressed(true);
    }
}

void EventSystem::SetHoverTarget(Node* target) {
    Node* old = _hoverTarget.Get();
    if (old == target) return;
    if (auto* b = old ? old->Get<Button>() : nullptr) b->SetHovered(false, hoverTint);
    _hoverTarget = target ? target->Ref() : NodeRef{};
    if (auto* b = target ? target->Get<Button>() : nullptr) b->SetHovered(true, hoverTint);
}

void EventSystem::PointerMove(Vec2 position) {
    if (!_down) {
        _seen = true;
        PointerEvent ev = MakeEvent(position);
        _last = position;
        UpdateHover(ev.hit, ev);
        // Only buttons show it: a bare click handler is a blank area that closes something.
        Node* clickable = NearestClickable(ev.hit);
        const auto* button = clickable ? clickable->Get<Button>() : nullptr;
        SetHoverTarget(button && button->IsInteractable() ? clickable : nullptr);
        return;
    }
    PointerEvent ev = MakeEvent(position);
    _last = position;
    UpdateHover(ev.hit, ev);
    Node* dragTarget = _dragTarget.Get();
    // The distance is taken from the press point and not from the last move, so slow small steps
    // add up. With a press at (100, 100) and the pointer at (103, 104) it is 5, which starts a
    // drag only if dragThreshold is below 5.
    if (!_dragging && dragTarget && (position - _press).Length() > dragThreshold) {
        _dragging = true;
        ev.dragging = true;
        if (Node* c = _clickTarget.Get()) {
            if (auto* b = c->Get<Button>()) b->SetPressed(false);
        }
        Deliver(dragTarget, &PointerHandlers::beginDrag, ev);
    }
    dragTarget = _dragTarget.Get();  // the handler may have removed it
    // The move that starts a drag delivers beginDrag and then drag with the same event.
    if (_dragging && dragTarget) Deliver(dragTarget, &PointerHandlers::drag, ev);
    // Until a drag starts, the button looks pressed only while the pointer is over it: sliding off
    // releases the look and sliding back restores it.
    if (!_dragging) {
        if (Node* c = _clickTarget.Get()) {
            if (auto* b = c->Get<Button>(); b && b->IsInteractable())
                b->SetPressed(NearestClickable(ev.hit) == c);
        }
    }
}

void EventSystem::PointerUp(Vec2 position) {
    if (!_down) return;
    // A release away from the last position is first played as a move, so it can still start a
    // drag and then count as a drag instead of a click.
    if (!(position == _last)) PointerMove(position);
    PointerEvent ev = MakeEvent(position);
    if (Node* pressed = _pressed.Get()) {
        // Only the pressed node itself may get the up; if it has no usable handler, no ancestor
        // receives it instead.
        if (NearestWith(pressed, &PointerHandlers::up) == pressed)
            Deliver(pressed, &PointerHandlers::up, ev);
    }
    Node* click = _clickTarget.Get();
    if (click) {
        if (auto* b = click->Get<Button>()) b->SetPressed(false);
    }
    if (_dragging) {
        if (Node* d = _dragTarget.Get()) Deliver(d, &PointerHandlers::endDrag, ev);
    } else if (click && NearestClickable(ev.hit) == click) {
        // The node's click handler runs before the button's OnClick. The node and button are
        // looked up again in between, because the first handler may have removed them or made the
        // button inert.
        if (const PointerHandlers* h = click->GetHandlers(); h && h->click) {
            auto fn = h->click;
            fn(ev);
        }
        click = _clickTarget.Get();
        if (auto* b = click ? click->Get<Button>() : nullptr;
            b && b->IsInteractable() && b->OnClick) {
            // Called through a copy, so the function stays alive if it replaces OnClick or
            // destroys the button.
            auto fn = b->OnClick;
            fn();
        }
    }
    _down = false;
    _dragging = false;
    _pressed = {};
    _clickTarget = {};
    _dragTarget = {};
    UpdateHover(nullptr, ev);  // the finger has left the screen
}

void EventSystem::Scroll(Vec2 position, Vec2 amount) {
    _seen = true;
    PointerEvent ev = MakeEvent(position);
    ev.scroll = amount;
    if (Node* list = Deliver(ev.hit, &PointerHandlers::scroll, ev)) _scrollFocus = list->Ref();
}

void EventSystem::SecondaryClick(Vec2 position) {
    if (_down) PointerUp(_last);
    _seen = true;
    _last = position;
    PointerEvent ev = MakeEvent(position);
    // Goes by the field's own rect, so a secondary click inside the field keeps the edit going
    // even if another node is hit there.
    if (InputField* field = Focused(); field && !field->Owner().ContainsCanvasPoint(position))
        SetFocus(nullptr);
    Deliver(ev.hit, &PointerHandlers::secondaryClick, ev);
}

namespace {

ScrollStep StepOf(Key key) {
    switch (key) {
        case Key::Up: return ScrollStep::Up;
        case Key::Down: return ScrollStep::Down;
        case Key::PageUp: return ScrollStep::PageUp;
        case Key::PageDown: return ScrollStep::PageDown;
        case Key::Home: return ScrollStep::Start;
        case Key::End: return ScrollStep::End;
        default: return ScrollStep::None;
    }
}

}  // namespace

void EventSystem::ScrollByKey(Key key) {
    const ScrollStep step = StepOf(key);
    if (step == ScrollStep::None) return;
    PointerEvent ev = MakeEvent(_last);
    ev.step = step;
    // The list under the pointer comes first and the last used one is the fallback. Until some
    // pointer input has set _seen, _last is no real position and is not used to choose a list.
    Node* list = _seen ? NearestWith(ev.hit, &PointerHandlers::scroll) : nullptr;
    if (!list) list = FocusedList();
    if (list) Deliver(list, &PointerHandlers::scroll, ev);
}

// The list last pressed or scrolled, unless it has since been hidden, made inert or covered by
// a page: its middle must still reach it, or it would scroll unseen.
Node* EventSystem::FocusedList() const {
    Node* list = _scrollFocus.Get();
    if (!list || !list->ActiveInHierarchy() || !NearestWith(list, &PointerHandlers::scroll))
        return nullptr;
    Node* seen = Raycast(list->WorldRect().Center());
    return seen && (seen == list || seen->IsDescendantOf(*list)) ? list : nullptr;
}

InputField* EventSystem::Focused() const {
    Node* n = _focused.Get();
    return n ? n->Get<InputField>() : nullptr;
}

void EventSystem::SetFocus(InputField* field) {
    InputField* old = Focused();
    if (old == field) return;
    // The new focus is stored before the callbacks, so code in OnEndEdit that asks for the focused
    // field already sees the new one.
    _focused = field ? field->Owner().Ref() : NodeRef{};
    if (old) {
        old->Owner().MarkChanged();
        if (old->OnEndEdit) old->OnEndEdit(old->Value());
    }
    if (field) field->Owner().MarkChanged();
    if (OnFocusChanged) OnFocusChanged(field);
}

// True when the key went to the field being edited.
bool EventSystem::EditFocused(Key key, KeyModifiers modifiers) {
    InputField* field = Focused();
    if (!field) return false;
    if (key == Key::Backspace) {
        field->Backspace();
    } else if (IsTypingKey(key)) {
        // Its character arrives as text input; with Ctrl it is nobody's.
    } else if (key == Key::Enter && field->multiLine && (modifiers.shift || !field->OnSubmit)) {
        field->Insert("\n");
    } else if (key == Key::Enter || key == Key::Back) {
        // The callbacks may close what holds the field: take copies first.
        auto then = key == Key::Enter ? field->OnSubmit : field->OnCancel;
        // Dropping the focus first means OnEndEdit runs before OnSubmit or OnCancel.
        SetFocus(nullptr);
        if (then) then();
    } else {
        // The field has no use for this key, so KeyDown goes on to record it and may scroll with
        // it.
        return false;
    }
    return true;
}

bool EventSystem::GetKeyDown(Key key) const {
    return GetKeyDown(key, {}) || GetKeyDown(key, {.shift = true});
}

bool EventSystem::TakeKeyDown(Key key) {
    // Adding the two counts makes both erases run; a short-circuiting || would leave the shifted
    // press behind when the plain one was found.
    return (_keysDown.erase({key, {}}) + _keysDown.erase({key, {.shift = true}})) > 0;
}

void EventSystem::KeyDown(Key key, KeyModifiers modifiers) {
    // Noted before EditFocused, which may drop the focus: an Enter that submits must still have
    // its release swallowed by KeyUp.
    _editingKey = Focused() != nullptr;
    if (EditFocused(key, modifiers)) return;
    // Outside a field Backspace acts as Back; KeyUp maps it the same way so that press and release
    // name the same key.
    if (key == Key::Backspace) key = Key::Back;
    _keysDown.insert({key, modifiers});
    // Ctrl combinations can be queried in _keysDown but neither scroll nor reach OnKey.
    if (modifiers.ctrl) return;
    ScrollByKey(key);
    if (OnKey) OnKey(key);
}

void EventSystem::KeyUp(Key key) {
    // The release of a key that edited a field is not the app's.
    if (std::exchange(_editingKey, false)) return;
    if (key == Key::Backspace) key = Key::Back;
    _keysUp.insert(key);
}

void EventSystem::TextInput(const std::string& utf8) {
    if (InputField* field = Focused()) field->Insert(utf8);
}

}  // namespace engine::ui
