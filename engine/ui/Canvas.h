#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/ui/EventSystem.h"
#include "engine/ui/Node.h"

namespace engine::ui {

// The root of the UI: 1080 units wide, as tall as the screen's aspect asks. Owns the node tree
// (its root is named "Canvas") and the event system. Version() grows whenever something visible
// changes, so the renderer draws only frames where it moved.
class Canvas {
  public:
    static constexpr float kWidth = 1080;

    explicit Canvas(float height = 2340);
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    ~Canvas();

    Node& Root() { return *_root; }
    const Node& Root() const { return *_root; }
    EventSystem& Events() { return _events; }
    const EventSystem& Events() const { return _events; }

    float Width() const { return kWidth; }
    float Height() const { return _height; }
    void SetHeight(float height);
    // Height from a screen's pixel size (width : height kept); returns the pixels per unit.
    float FitScreen(int pixelWidth, int pixelHeight);

    uint64_t Version() const { return _version; }
    void MarkChanged() { ++_version; }

    // Only this rect (canvas units) changed: while the version stays, the renderer repaints
    // just the damaged region. Rects gather until the renderer takes them.
    void MarkDamaged(const Rect& rect);
    bool HasDamage() const { return _damaged; }
    // The union of the damage since the last take, and forget it (the renderer's call).
    Rect TakeDamage() const;

    // Per frame: scroll lists move (inertia, snapping, smooth scrolls), then the layout pass.
    void Update(float deltaSeconds);
    // Grid layouts and aspect fitters, top down over active nodes.
    void UpdateLayout();

    // Visible nodes matching a script path: the last segment names the node, earlier segments
    // name ancestors in that order at any depth ("Tutorial/BtnNext").
    std::vector<Node*> Match(std::string_view path) const;

  private:
    float _height = 2340;
    uint64_t _version = 1;
    // Damage is bookkeeping between the tree and its renderer, not part of what is drawn.
    mutable Rect _damage;
    mutable bool _damaged = false;
    std::unique_ptr<Node> _root;
    EventSystem _events{*this};
};

}  // namespace engine::ui
