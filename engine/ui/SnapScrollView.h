#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/ui/Element.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/ScrollMotion.h"
#include "engine/ui/SnapCell.h"

namespace engine::ui {

// A wheel of items with one selected item snapped to a fixed point of the viewport. The position
// counts items: position 2 means item 2 sits exactly at scrollOffset. Item i sits at
//   (i - position) * cellInterval + scrollOffset        (0 = viewport start, 1 = its end)
// Cells are made from one template for the items in view, placed centred on that point (unless
// placeCells is off) and told their position. Drags move it; released, it glides with inertia
// and snaps to the nearest item. Moves happen in Canvas::Update.
class SnapScrollView : public Element {
  public:
    using CellFactory = std::function<std::unique_ptr<SnapCell>(Node& content)>;

    explicit SnapScrollView(Node& owner);
    ~SnapScrollView() override;

    ScrollAxis axis = ScrollAxis::Vertical;
    float cellInterval = 0.2f;
    float scrollOffset = 0.5f;
    bool placeCells = true;
    bool inertia = true;
    float decelerationRate = 0.03f;      // velocity kept after one second
    float snapVelocityThreshold = 0.5f;  // items per second
    float snapDuration = 0.3f;
    bool elastic = true;

    std::function<void(float position)> OnValueChanged;
    std::function<void(int index)> OnSelectionChanged;

    void SetCellTemplate(CellFactory factory);
    void SetTotalCount(int count);
    int TotalCount() const { return _count; }

    float Position() const { return _motion.Position(); }
    // The item the view is at or moving to.
    int SelectedIndex() const { return _selected; }
    void JumpTo(int index);
    // Moves to the item over duration seconds (out-cubic), then onComplete.
    void ScrollTo(int index, float duration, std::function<void()> onComplete = {});
    // Re-fills the visible cells (UpdateContent) and re-places them.
    void Refresh();
    const std::vector<SnapCell*>& VisibleCells() const { return _visible; }
    Node& Content() const { return *_content; }

    void BeginDrag(PointerEvent& ev);
    void Drag(PointerEvent& ev);
    void EndDrag(PointerEvent& ev);
    // Mouse wheel: moves by the amount, snapping once the wheel rests: one item a notch, or the
    // nearest after a touchpad's fine steps.
    void Scroll(PointerEvent& ev);

    void Update(float deltaSeconds);

  private:
    int StepTarget(ScrollStep step) const;
    float ViewportSize() const;
    void SetPosition(float position);
    void Place();
    void Select(int index);
    void SnapToNearest();
    void SnapTo(int index);
    void EndWheel();
    float Clamp(float position) const;
    float ItemLength() const;  // how far along the axis one item spans

    Node* _content = nullptr;
    CellFactory _factory;
    std::vector<std::unique_ptr<SnapCell>> _cells;  // every cell made, visible or pooled
    std::vector<SnapCell*> _visible;
    std::vector<SnapCell*> _pool;
    int _count = 0;
    int _selected = 0;
    ScrollMotion _motion;
    std::optional<int> _wheelTarget;  // the item the notches of this turn lead to
    bool _wheelFine = false;          // this turn had a touchpad's fine steps
};

}  // namespace engine::ui
