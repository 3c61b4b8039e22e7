/*
 * Implements the node tree: ownership, rectangles and their transforms, the elements a node
 * carries, and the reporting of changes to the canvas. A parent owns its children through
 * unique_ptr, and the root is tied to the canvas, which the other nodes reach by walking up. Sizes
 * and transforms are computed from the ancestors on request and not cached, so a setter just
 * stores its value and calls MarkChanged(). That call climbs the same chain to decide whether to
 * repaint nothing, a damaged box or the whole canvas. Local coordinates have y up with the origin
 * at the pivot; canvas coordinates have y down.
 */
#include "engine/ui/Node.h"

#include <algorithm>
#include <stdexcept>

#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Gradient.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Icon.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/SnapScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace engine::ui {

Node::Node(std::string name) : _name(std::move(name)) {}

Node::~Node() {
    // Weak references see the node as gone from here on; children go before our own elements so
    // that nothing below can reach a half-destroyed element.
    *_self = nullptr;
    _children.clear();
}

// --- tree ---------------------------------------------------------------------------------------

Node& Node::Add(std::string name) {
    return Adopt(std::make_unique<Node>(std::move(name)));
}

// Takes ownership and appends the child as the last sibling, so it comes after the others. A node
// cannot be put under itself or under one of its own descendants: the walks up the parents would
// never end.
Node& Node::Adopt(std::unique_ptr<Node> child) {
    if (!child) throw std::invalid_argument("Node::Adopt: null child");
    if (IsDescendantOf(*child) || child.get() == this)
        throw std::invalid_argument("Node::Adopt: cycle");
    // Taken before the move, which leaves `child` null. It stays valid when the vector grows, as
    // only the pointers move.
    Node& ref = *child;
    ref._parent = this;
    _children.push_back(std::move(child));
    OnTreeChanged();
    return ref;
}

// Hands the ownership to the caller; dropping the result deletes the node with its subtree. Null
// for a node without a parent.
std::unique_ptr<Node> Node::Detach() {
    if (!_parent) return nullptr;
    Node* parent = _parent;
    auto& siblings = parent->_children;
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [this](const auto& c) { return c.get() == this; });
    // Moved out first, so that the erase removes an empty pointer and not the node.
    std::unique_ptr<Node> self = std::move(*it);
    siblings.erase(it);
    _parent = nullptr;
    // Reported through the old parent, as this node no longer has a way up to the canvas.
    parent->OnTreeChanged();
    return self;
}

void Node::Destroy() {
    // For a loose node Detach() returns null and nothing is deleted.
    if (_canvas) throw std::logic_error("Node::Destroy: the canvas root cannot be destroyed");
    auto self = Detach();  // deleted on return
}

// The node becomes the last child of the new parent. Its anchors, offsets and scale are kept and
// now count against the new parent's rect, so its place on the canvas may change. With the same
// parent nothing happens, not even a change of order.
void Node::SetParent(Node& parent) {
    if (_parent == &parent) return;
    auto self = Detach();
    if (!self) throw std::logic_error("Node::SetParent: only a node with a parent can move");
    parent.Adopt(std::move(self));
}

int Node::SiblingIndex() const {
    if (!_parent) return 0;
    const auto& s = _parent->_children;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i].get() == this) return static_cast<int>(i);
    }
    return 0;
}

void Node::SetSiblingIndex(int index) {
    if (!_parent) return;
    auto& s = _parent->_children;
    const int from = SiblingIndex();
    // Out-of-range indices go to the nearest end.
    index = std::clamp(index, 0, static_cast<int>(s.size()) - 1);
    if (index == from) return;
    // `index` is the place after the move: in A B C D, moving A to 2 leaves B C D, then inserts
    // before D, giving B C A D.
    auto self = std::move(s[from]);
    s.erase(s.begin() + from);
    s.insert(s.begin() + index, std::move(self));
    _parent->OnTreeChanged();
}

void Node::SetAsLastSibling() {
    if (_parent) SetSiblingIndex(static_cast<int>(_parent->_children.size()) - 1);
}

void Node::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

// Walks down one name per segment, taking the first child of that name without trying later ones
// of the same name. An empty path gives this node, and empty segments are skipped, so "/a//b"
// equals "a/b".
Node* Node::Find(std::string_view path) const {
    const Node* at = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view seg = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (seg.empty()) continue;
        const Node* next = nullptr;
        for (const auto& c : at->_children) {
            if (c->_name == seg) {
                next = c.get();
                break;
            }
        }
        if (!next) return nullptr;
        at = next;
    }
    return const_cast<Node*>(at);
}

// Depth first: a match deep under the first child wins over a second child of that name. The node
// itself is not considered.
Node* Node::FindDeep(std::string_view name) const {
    for (const auto& c : _children) {
        if (c->_name == name) return c.get();
        if (Node* found = c->FindDeep(name)) return found;
    }
    return nullptr;
}

std::string Node::Path() const {
    if (!_parent) return _name;
    return _parent->Path() + "/" + _name;
}

Canvas* Node::GetCanvas() const {
    const Node* n = this;
    while (n->_parent) n = n->_parent;
    // Null for a tree that hangs on no canvas.
    return n->_canvas;
}

bool Node::IsDescendantOf(const Node& ancestor) const {
    for (const Node* p = _parent; p; p = p->_parent) {
        if (p == &ancestor) return true;
    }
    return false;
}

// --- name and visibility
// --------------------------------------------------------------------------

Node& Node::SetName(std::string name) {
    _name = std::move(name);
    return *this;
}

// Sets this node's own flag; the children keep theirs and are hidden through ActiveInHierarchy().
Node& Node::SetActive(bool active) {
    if (_active != active) {
        _active = active;
        MarkChanged();
    }
    return *this;
}

bool Node::ActiveInHierarchy() const {
    for (const Node* n = this; n; n = n->_parent) {
        if (!n->_active) return false;
    }
    return true;
}

float Node::EffectiveAlpha() const {
    float alpha = 1;
    for (const Node* n = this; n; n = n->_parent) {
        // Group alphas multiply: 0.5 inside 0.5 gives 0.25.
        if (auto* g = n->Get<CanvasGroup>()) alpha *= g->Alpha();
    }
    return alpha;
}

bool Node::Visible() const {
    return ActiveInHierarchy() && EffectiveAlpha() > 0;
}

// --- rect transform
// -------------------------------------------------------------------------------

Vec2 Node::OffsetMin() const {
    // The offsets are the distances of the rect's corners from the anchors. Position 50, size
    // delta 100 and pivot 0.5 give a minimum of 0 and a maximum of 100 on that axis.
    return _anchoredPosition - _sizeDelta * _pivot;
}

Vec2 Node::OffsetMax() const {
    return _anchoredPosition + _sizeDelta * (Vec2{1, 1} - _pivot);
}

// Shared by the plain vector setters; an equal value causes no repaint.
Node& Node::SetVec(Vec2& member, Vec2 v) {
    if (!(member == v)) {
        member = v;
        MarkChanged();
    }
    return *this;
}

Node& Node::SetAnchorMin(Vec2 v) {
    return SetVec(_anchorMin, v);
}
Node& Node::SetAnchorMax(Vec2 v) {
    return SetVec(_anchorMax, v);
}
Node& Node::SetPivot(Vec2 v) {
    return SetVec(_pivot, v);
}
Node& Node::SetAnchoredPosition(Vec2 v) {
    return SetVec(_anchoredPosition, v);
}
Node& Node::SetSizeDelta(Vec2 v) {
    return SetVec(_sizeDelta, v);
}
Node& Node::SetLocalScale(Vec2 v) {
    return SetVec(_scale, v);
}

// Moves the minimum edges and leaves the maximum ones in place. From position 50, size delta 100,
// pivot 0.5, setting 10 gives d = 10, size delta 90 and position 55: the edges are then 10 and
// 100.
Node& Node::SetOffsetMin(Vec2 v) {
    const Vec2 d = v - OffsetMin();
    _sizeDelta -= d;
    _anchoredPosition += d * (Vec2{1, 1} - _pivot);
    MarkChanged();
    return *this;
}

Node& Node::SetOffsetMax(Vec2 v) {
    const Vec2 d = v - OffsetMax();
    // The mirror case: the size grows by d, and the pivot's share of it moves the position so that
    // the minimum edges stay.
    _sizeDelta += d;
    _anchoredPosition += d * _pivot;
    MarkChanged();
    return *this;
}

Node& Node::SetRotation(float degrees) {
    if (_rotation != degrees) {
        _rotation = degrees;
        MarkChanged();
    }
    return *this;
}

Node& Node::Anchor(Vec2 min, Vec2 max) {
    SetAnchorMin(min);
    return SetAnchorMax(max);
}

// Anchored to all of the parent, the node is inset by a positive minimum and a negative maximum: 8
// and -8 in a parent 100 wide give a size delta of -16 and a width of 84.
Node& Node::Stretch(Vec2 offsetMin, Vec2 offsetMax) {
    Anchor({0, 0}, {1, 1});
    return Offsets(offsetMin, offsetMax);
}

Node& Node::Offsets(Vec2 min, Vec2 max) {
    SetOffsetMin(min);
    return SetOffsetMax(max);
}

Vec2 Node::ParentSize() const {
    if (_parent) return _parent->RectSize();
    return {0, 0};
}

Vec2 Node::RectSize() const {
    // The root's size comes from the canvas, whatever its anchors say.
    if (_canvas) return {_canvas->Width(), _canvas->Height()};
    // The anchors' share of the parent plus the size delta. A parentless node has a parent size of
    // 0, so its size is the delta alone.
    return ParentSize() * (_anchorMax - _anchorMin) + _sizeDelta;
}

Rect Node::LocalRect() const {
    const Vec2 size = RectSize();
    // The pivot is the origin: a 100 by 40 rect with a centred pivot starts at -50, -20.
    const Vec2 min = -(size * _pivot);
    return {min.x, min.y, size.x, size.y};
}

// Maps a point of this node's local frame to the parent's local frame. The pivot is first placed
// from the parent's minimum corner, then shifted by the parent's own pivot, which is the origin
// there.
Affine Node::ParentRectToLocal() const {
    const Vec2 parentSize = ParentSize();
    const Vec2 parentPivot = _parent ? _parent->_pivot : Vec2{0, 0};
    const Vec2 box = parentSize * (_anchorMax - _anchorMin);
    const Vec2 pivotPoint = parentSize * _anchorMin + box * _pivot + _anchoredPosition;
    // The rightmost map applies first: scale, then rotation, both about this node's pivot, then
    // the move into place.
    return Affine::Translate(pivotPoint - parentSize * parentPivot) * Affine::Rotate(_rotation) *
           Affine::Scale(_scale);
}

Affine Node::LocalToCanvas() const {
    if (!_parent) {
        // The root (or a loose node): its rect's bottom-left at the canvas's bottom-left, y
        // flipped.
        const Vec2 size = RectSize();
        const float height = _canvas ? _canvas->Height() : size.y;
        // With height 800 and pivot 0, local y 100 becomes canvas y 700.
        return {1, 0, 0, -1, size.x * _pivot.x, height - size.y * _pivot.y};
    }
    return _parent->LocalToCanvas() * ParentRectToLocal();
}

// Maps points measured from the rect's top-left corner with y down: (0, 0) goes to the top-left in
// local terms, and the -1 flips y.
Affine Node::RectToCanvas() const {
    const Rect r = LocalRect();
    return LocalToCanvas() * Affine{1, 0, 0, -1, r.x, r.y + r.height};
}

Rect Node::WorldRect() const {
    const Affine m = RectToCanvas();
    const Vec2 size = RectSize();
    // All four corners are needed, since rotation can make any of them the extreme one. The result
    // is the enclosing box: 100 by 40 turned by 90 degrees gives about 40 by 100.
    const Vec2 corners[4] = {m.Apply({0, 0}), m.Apply({size.x, 0}), m.Apply({0, size.y}),
                             m.Apply(size)};
    Vec2 lo = corners[0], hi = corners[0];
    for (const Vec2& c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Vec2 Node::CanvasToLocal(Vec2 canvasPoint) const {
    return LocalToCanvas().Inverse().Apply(canvasPoint);
}

bool Node::ContainsCanvasPoint(Vec2 canvasPoint) const {
    const Affine m = RectToCanvas();
    // A node scaled to zero has no inverse. Inverse() would return an all-zero map sending each
    // point to (0, 0), which passes the test below, so the node would seem to contain the whole
    // canvas.
    if (m.a * m.d - m.b * m.c == 0) return false;
    const Vec2 p = m.Inverse().Apply(canvasPoint);
    const Vec2 size = RectSize();
    return p.x >= 0 && p.y >= 0 && p.x <= size.x && p.y <= size.y;
}

// --- elements
// -------------------------------------------------------------------------------------

namespace {
// Element kinds that make their node a raycast target when they are created.
template <class T>
constexpr bool kTakesHits = std::is_same_v<T, ui::Image> || std::is_same_v<T, Button> ||
                            std::is_same_v<T, Toggle> || std::is_same_v<T, InputField> ||
                            std::is_same_v<T, RecyclingList> || std::is_same_v<T, SnapScrollView>;
}

// Returns the node's element of this kind, creating it on first use; a node holds at most one of
// each. The template bodies live here, so a new kind needs its instantiation lines below or its
// callers will not link.
template <class T>
T& Node::Ensure() {
    auto& slot = std::get<std::unique_ptr<T>>(_elements);
    if (!slot) {
        slot = std::make_unique<T>(*this);
        // Done at creation only, so a later Raycast(false) is not undone by the next Ensure().
        if constexpr (kTakesHits<T>) _raycastTarget = true;
        MarkChanged();
    }
    return *slot;
}

template <class T>
void Node::Remove() {
    auto& slot = std::get<std::unique_ptr<T>>(_elements);
    if (slot) {
        // The element is destroyed here, so references got from Ensure() end with it. The raycast
        // flag stays as it is.
        slot.reset();
        MarkChanged();
    }
}

// Every element kind a node can hold.
template CanvasGroup& Node::Ensure<CanvasGroup>();
template void Node::Remove<CanvasGroup>();
template ui::Text& Node::Ensure<ui::Text>();
template void Node::Remove<ui::Text>();
template ui::Image& Node::Ensure<ui::Image>();
template void Node::Remove<ui::Image>();
template ui::Icon& Node::Ensure<ui::Icon>();
template void Node::Remove<ui::Icon>();
template Button& Node::Ensure<Button>();
template void Node::Remove<Button>();
template Toggle& Node::Ensure<Toggle>();
template void Node::Remove<Toggle>();
template ToggleGroup& Node::Ensure<ToggleGroup>();
template void Node::Remove<ToggleGroup>();
template InputField& Node::Ensure<InputField>();
template void Node::Remove<InputField>();
template GridLayout& Node::Ensure<GridLayout>();
template void Node::Remove<GridLayout>();
template AspectRatioFitter& Node::Ensure<AspectRatioFitter>();
template void Node::Remove<AspectRatioFitter>();
template Gradient& Node::Ensure<Gradient>();
template void Node::Remove<Gradient>();
template RecyclingList& Node::Ensure<RecyclingList>();
template void Node::Remove<RecyclingList>();
template SnapScrollView& Node::Ensure<SnapScrollView>();
template void Node::Remove<SnapScrollView>();

// The builder methods from here on create the element if needed, change it and return the node for
// chaining. A second call alters the same element.
Node& Node::Text(std::string text) {
    Ensure<ui::Text>().SetText(std::move(text));
    return *this;
}

Node& Node::Text(std::string text, const TextStyle& style) {
    auto& t = Ensure<ui::Text>();
    t.SetStyle(style);
    t.SetText(std::move(text));
    return *this;
}

Node& Node::Image(ui::Color color) {
    Ensure<ui::Image>().SetColor(color);
    return *this;
}

Node& Node::Image(std::shared_ptr<const engine::Texture> texture, ui::Color tint) {
    auto& image = Ensure<ui::Image>();
    image.SetTexture(std::move(texture));
    image.SetColor(tint);
    return *this;
}

// On a node without an image this creates one, which is a white fill by default.
Node& Node::Radius(float cornerRadius, Corners corners) {
    auto& image = Ensure<ui::Image>();
    image.SetCornerRadius(cornerRadius);
    image.SetRoundCorners(corners);
    return *this;
}

Node& Node::Icon(std::string name, float size, ui::Color color) {
    auto& icon = Ensure<ui::Icon>();
    icon.SetName(std::move(name));
    icon.SetSize(size);
    icon.SetColor(color);
    return *this;
}

Node& Node::Alpha(float alpha) {
    Ensure<CanvasGroup>().SetAlpha(alpha);
    return *this;
}

Node& Node::OnClick(std::function<void()> onClick) {
    // Replaces the earlier callback; there is one per button.
    Ensure<Button>().OnClick = std::move(onClick);
    return *this;
}

// --- input
// ----------------------------------------------------------------------------------------

Node& Node::Raycast(bool on) {
    _raycastTarget = on;
    return *this;
}

Node& Node::Clip(bool on) {
    if (_clipChildren != on) {
        _clipChildren = on;
        MarkChanged();
    }
    return *this;
}

PointerHandlers& Node::Handlers() {
    // Allocated with the first handler set. Each setter below replaces the handler held in its
    // slot.
    if (!_handlers) _handlers = std::make_unique<PointerHandlers>();
    return *_handlers;
}

Node& Node::OnPointerDown(std::function<void(PointerEvent&)> fn) {
    Handlers().down = std::move(fn);
    return *this;
}
Node& Node::OnPointerUp(std::function<void(PointerEvent&)> fn) {
    Handlers().up = std::move(fn);
    return *this;
}
Node& Node::OnPointerClick(std::function<void(PointerEvent&)> fn) {
    Handlers().click = std::move(fn);
    return *this;
}
Node& Node::OnPointerEnter(std::function<void(PointerEvent&)> fn) {
    Handlers().enter = std::move(fn);
    return *this;
}
Node& Node::OnPointerExit(std::function<void(PointerEvent&)> fn) {
    Handlers().exit = std::move(fn);
    return *this;
}
Node& Node::OnBeginDrag(std::function<void(PointerEvent&)> fn) {
    Handlers().beginDrag = std::move(fn);
    return *this;
}
Node& Node::OnDrag(std::function<void(PointerEvent&)> fn) {
    Handlers().drag = std::move(fn);
    return *this;
}
Node& Node::OnEndDrag(std::function<void(PointerEvent&)> fn) {
    Handlers().endDrag = std::move(fn);
    return *this;
}
Node& Node::OnScroll(std::function<void(PointerEvent&)> fn) {
    Handlers().scroll = std::move(fn);
    return *this;
}
Node& Node::OnSecondaryClick(std::function<void(PointerEvent&)> fn) {
    Handlers().secondaryClick = std::move(fn);
    return *this;
}

Node& Node::SetDrawsNothing(bool on) {
    if (_drawsNothing == on) return *this;
    // Repaint once either way: what it drew goes, or what it will draw comes.
    if (on) MarkChanged();
    // The flag must change between the two calls: MarkChanged() returns early while it is set, so
    // the report has to come before setting it and after clearing it.
    _drawsNothing = on;
    if (!on) MarkChanged();
    return *this;
}

Node& Node::SetLocalRepaint(float margin) {
    // Negative margins are all stored as -1, while 0 is kept as given.
    _localRepaintMargin = margin < 0 ? -1 : margin;
    return *this;
}

// Reports a change to the canvas, as a damaged box if an ancestor repaints locally, otherwise as a
// change of the whole. Does nothing for a loose tree.
void Node::MarkChanged() const {
    const Node* local = nullptr;  // the nearest ancestor that keeps its subtree's drawing in
    for (const Node* n = this; n; n = n->_parent) {
        // The climb goes on to the root even after `local` is found, as a node higher up may still
        // draw nothing.
        if (n->_drawsNothing) return;
        // The node itself does not count: its own rect may be what changed, and the box computed
        // below would cover only the new place.
        if (!local && n != this && n->RepaintsLocally()) local = n;
    }
    Canvas* canvas = GetCanvas();
    if (!canvas) return;
    if (!local) {
        canvas->MarkChanged();
        return;
    }
    const Rect box = local->WorldRect();
    const float m = local->_localRepaintMargin;
    // Widened by the margin on each side: a box at 10, 20 of 100 by 40 with margin 4 becomes 6, 16
    // of 108 by 48.
    canvas->MarkDamaged({box.x - m, box.y - m, box.width + 2 * m, box.height + 2 * m});
}

// Called after children are added, removed or reordered, on the parent whose list changed.
void Node::OnTreeChanged() {
    MarkChanged();
}

}  // namespace engine::ui
