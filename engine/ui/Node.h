#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/ui/Color.h"
#include "engine/ui/Geometry.h"
#include "engine/ui/NodeRef.h"
#include "engine/ui/PointerEvent.h"

namespace engine {
class Texture;
}

namespace engine::ui {

// Coordinates, once for the whole UI:
//
// * Layout values (anchors, pivot, anchored position, size delta, offsets) are written y-up, as
//   the app's layouts are: anchor (0, 0) is the parent's bottom-left corner, (1, 1) its top-right;
//   a positive y moves up. A node anchored at the parent's top centre with Pos({0, -300}) sits
//   300 units below the top.
//     rect size      = parent size * (anchorMax - anchorMin) + sizeDelta
//     pivot point    = anchorMin corner + (anchor box size) * pivot + anchoredPosition
//     offsetMin      = rect's bottom-left - anchorMin corner   (= pos - sizeDelta * pivot)
//     offsetMax      = rect's top-right  - anchorMax corner   (= pos + sizeDelta * (1 - pivot))
// * The local frame of a node has its origin at the pivot, y-up, in canvas units before the node's
//   own scale and rotation (z rotation: degrees, counter-clockwise). LocalRect() is given in it.
// * Canvas coordinates are what the outside world sees: x right, y DOWN, origin at the canvas's
//   top-left corner, canvas units (the canvas is 1080 wide). Pointer events, WorldRect(), taps of
//   the headless script and dump-tree use them.
// * RectToCanvas() maps the node's own rectangle with its origin at the top-left corner, y down
//   (0..width, 0..height), to canvas coordinates; the renderer draws each node in that frame.

class Canvas;
class CanvasGroup;
class Text;
class Image;
class Icon;
class Button;
class Toggle;
class ToggleGroup;
class InputField;
class GridLayout;
class AspectRatioFitter;
class Gradient;
class RecyclingList;
class SnapScrollView;
struct TextStyle;

// The pointer callbacks of a node. The event system delivers each kind of event to the nearest
// node up the tree (starting at the node hit) that has a callback of that kind.
struct PointerHandlers {
    std::function<void(PointerEvent&)> down;
    std::function<void(PointerEvent&)> up;
    std::function<void(PointerEvent&)> click;
    std::function<void(PointerEvent&)> enter;
    std::function<void(PointerEvent&)> exit;
    std::function<void(PointerEvent&)> beginDrag;
    std::function<void(PointerEvent&)> drag;
    std::function<void(PointerEvent&)> endDrag;
    std::function<void(PointerEvent&)>
        scroll;  // mouse wheel; the amount is in PointerEvent::scroll
    std::function<void(PointerEvent&)> secondaryClick;  // the right button, a context menu

    bool HandlesDrag() const { return beginDrag || drag || endDrag; }
};

// A node of the UI tree: a name, an active flag, a rect transform, owned children and optional
// elements (text, image, canvas group, ...). Setters return the node so layouts read as one line:
//   root.Add("Time").Anchor({0.5f, 1}).Pos({0, -300}).Size({600, 200}).Text("10:30", style);
class Node {
  public:
    explicit Node(std::string name);
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    ~Node();

    // --- tree ---------------------------------------------------------------------------------
    // A new child at the end (drawn last, hit first). Anchors default to the parent's centre.
    Node& Add(std::string name);
    Node& Adopt(std::unique_ptr<Node> child);
    // Takes this node out of its parent; the caller owns it.
    std::unique_ptr<Node> Detach();
    // Removes and deletes this node (and its subtree) now. Do not use the node afterwards.
    void Destroy();
    void SetParent(Node& parent);
    Node* Parent() const { return _parent; }
    const std::vector<std::unique_ptr<Node>>& Children() const { return _children; }
    size_t ChildCount() const { return _children.size(); }
    Node& Child(size_t index) const { return *_children.at(index); }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // Direct path below this node: Find("Frame/Title"). nullptr when missing.
    Node* Find(std::string_view path) const;
    // First node of that name anywhere below (depth first), nullptr when missing.
    Node* FindDeep(std::string_view name) const;
    // "Canvas/HomePage/Time": names from the root down to this node.
    std::string Path() const;
    Canvas* GetCanvas() const;
    bool IsDescendantOf(const Node& ancestor) const;
    NodeRef Ref() const { return NodeRef(_self); }

    // --- name and visibility ------------------------------------------------------------------
    const std::string& Name() const { return _name; }
    Node& SetName(std::string name);
    bool ActiveSelf() const { return _active; }
    Node& SetActive(bool active);
    bool ActiveInHierarchy() const;
    // Product of the alphas of the canvas groups on this node and its ancestors.
    float EffectiveAlpha() const;
    // Active in the hierarchy and effective alpha above 0.
    bool Visible() const;

    // --- rect transform -----------------------------------------------------------------------
    Vec2 AnchorMin() const { return _anchorMin; }
    Vec2 AnchorMax() const { return _anchorMax; }
    Vec2 Pivot() const { return _pivot; }
    Vec2 AnchoredPosition() const { return _anchoredPosition; }
    Vec2 SizeDelta() const { return _sizeDelta; }
    Vec2 OffsetMin() const;
    Vec2 OffsetMax() const;
    Vec2 LocalScale() const { return _scale; }
    float Rotation() const { return _rotation; }

    Node& SetAnchorMin(Vec2 v);
    Node& SetAnchorMax(Vec2 v);
    Node& SetPivot(Vec2 v);
    Node& SetAnchoredPosition(Vec2 v);
    Node& SetSizeDelta(Vec2 v);
    // Offsets move the edges and keep the other edge where it is (size delta and position change).
    Node& SetOffsetMin(Vec2 v);
    Node& SetOffsetMax(Vec2 v);
    Node& SetLocalScale(Vec2 v);
    Node& SetRotation(float degrees);

    // Fluent short forms.
    Node& Anchor(Vec2 both) { return Anchor(both, both); }
    Node& Anchor(Vec2 min, Vec2 max);
    Node& Pivot(Vec2 v) { return SetPivot(v); }
    Node& Pos(Vec2 v) { return SetAnchoredPosition(v); }
    Node& Size(Vec2 v) { return SetSizeDelta(v); }
    // Anchors (0,0)-(1,1) with the given offsets: fills the parent, inset by the offsets.
    Node& Stretch(Vec2 offsetMin = {0, 0}, Vec2 offsetMax = {0, 0});
    Node& Offsets(Vec2 min, Vec2 max);
    Node& Scale(float s) { return SetLocalScale({s, s}); }
    Node& Scale(Vec2 s) { return SetLocalScale(s); }
    Node& Rotate(float degrees) { return SetRotation(degrees); }
    Node& Active(bool active) { return SetActive(active); }

    // Width and height of the rect (from the parent's size; the root's is the canvas).
    Vec2 RectSize() const;
    // The rect in the local frame: x, y is the bottom-left corner relative to the pivot.
    Rect LocalRect() const;
    // Local frame -> canvas coordinates (y down, top-left origin).
    Affine LocalToCanvas() const;
    // The rect's own top-left, y-down frame -> canvas coordinates (for drawing).
    Affine RectToCanvas() const;
    // Bounding box of the rect in canvas coordinates.
    Rect WorldRect() const;
    Vec2 CanvasToLocal(Vec2 canvasPoint) const;
    // Whether a canvas point lies inside the (possibly rotated) rect.
    bool ContainsCanvasPoint(Vec2 canvasPoint) const;

    // --- elements -----------------------------------------------------------------------------
    template <class T>
    T* Get() const {
        return std::get<std::unique_ptr<T>>(_elements).get();
    }
    template <class T>
    bool Has() const {
        return Get<T>() != nullptr;
    }
    // The element, created on first use.
    template <class T>
    T& Ensure();
    template <class T>
    void Remove();

    // Fluent element set-up.
    Node& Text(std::string text);
    Node& Text(std::string text, const TextStyle& style);
    Node& Image(ui::Color color);
    Node& Image(std::shared_ptr<const engine::Texture> texture,
                ui::Color tint = ui::Color::White());
    Node& Radius(float cornerRadius, Corners corners = Corners::All);  // on the image
    Node& Icon(std::string name, float size = 64, ui::Color color = ui::Color::Black());
    Node& Alpha(float alpha);                      // on the canvas group
    Node& OnClick(std::function<void()> onClick);  // makes the node a button
    CanvasGroup& Group() { return Ensure<CanvasGroup>(); }

    // --- input ----------------------------------------------------------------------------------
    // Raycast targets are what pointer hits land on. Images, buttons, toggles, input fields and
    // scroll lists turn it on when added; Raycast(false) makes a picture let touches through.
    bool RaycastTarget() const { return _raycastTarget; }
    Node& Raycast(bool on);
    // Children are drawn and hit only inside this node's rect (scroll lists turn it on).
    bool ClipsChildren() const { return _clipChildren; }
    Node& Clip(bool on);
    PointerHandlers& Handlers();
    const PointerHandlers* GetHandlers() const { return _handlers.get(); }
    Node& OnPointerDown(std::function<void(PointerEvent&)> fn);
    Node& OnPointerUp(std::function<void(PointerEvent&)> fn);
    Node& OnPointerClick(std::function<void(PointerEvent&)> fn);
    Node& OnPointerEnter(std::function<void(PointerEvent&)> fn);
    Node& OnPointerExit(std::function<void(PointerEvent&)> fn);
    Node& OnBeginDrag(std::function<void(PointerEvent&)> fn);
    Node& OnDrag(std::function<void(PointerEvent&)> fn);
    Node& OnEndDrag(std::function<void(PointerEvent&)> fn);
    Node& OnScroll(std::function<void(PointerEvent&)> fn);
    Node& OnSecondaryClick(std::function<void(PointerEvent&)> fn);

    // A node that never draws (nor its subtree): hit-area markers, say. Its changes do not
    // repaint the canvas, and the renderer skips it.
    bool DrawsNothing() const { return _drawsNothing; }
    Node& SetDrawsNothing(bool on);

    // A promise that the subtree draws inside this node's rect grown by `margin` (canvas
    // units: room for a shadow). A change below the node then repaints only that box instead
    // of the whole canvas; a change of the node itself (it moves, say) still repaints all.
    // A negative margin takes the promise back.
    Node& SetLocalRepaint(float margin);
    bool RepaintsLocally() const { return _localRepaintMargin >= 0; }

    // Tells the canvas something visible changed (bumps its version, or marks the box of a
    // locally repainted ancestor). Elements call it.
    void MarkChanged() const;

  private:
    friend class Canvas;
    Vec2 ParentSize() const;
    Node& SetVec(Vec2& member, Vec2 v);
    Affine ParentRectToLocal() const;  // this node's local frame -> parent's bottom-left y-up frame
    void OnTreeChanged();

    std::string _name;
    bool _active = true;
    Node* _parent = nullptr;
    Canvas* _canvas = nullptr;  // set on the root only
    std::vector<std::unique_ptr<Node>> _children;
    std::shared_ptr<Node*> _self = std::make_shared<Node*>(this);

    Vec2 _anchorMin{0.5f, 0.5f};
    Vec2 _anchorMax{0.5f, 0.5f};
    Vec2 _pivot{0.5f, 0.5f};
    Vec2 _anchoredPosition{0, 0};
    Vec2 _sizeDelta{100, 100};
    Vec2 _scale{1, 1};
    float _rotation = 0;

    bool _raycastTarget = false;
    bool _clipChildren = false;
    bool _drawsNothing = false;
    float _localRepaintMargin = -1;
    std::unique_ptr<PointerHandlers> _handlers;
    std::tuple<std::unique_ptr<CanvasGroup>, std::unique_ptr<ui::Text>, std::unique_ptr<ui::Image>,
               std::unique_ptr<ui::Icon>, std::unique_ptr<Button>, std::unique_ptr<Toggle>,
               std::unique_ptr<ToggleGroup>, std::unique_ptr<InputField>,
               std::unique_ptr<GridLayout>, std::unique_ptr<AspectRatioFitter>,
               std::unique_ptr<Gradient>, std::unique_ptr<RecyclingList>,
               std::unique_ptr<SnapScrollView>>
        _elements;
};

}  // namespace engine::ui
