#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Element.h"
#include "engine/ui/Geometry.h"
#include "engine/ui/ListCell.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/ScrollMotion.h"

namespace engine::ui {

enum class LoopJumpDirection { Closest, Up, Down };

// A scroll list that keeps views only for the items on screen and reuses them from per-template
// pools. The scroll position is the distance from the content's start (top, or left) to the
// viewport's start; it grows as the finger pushes the content up (left). Cells are placed in the
// child node "Content" (stretched over the list; the list clips its children).
// Looping lists repeat the items without end (positions are not clamped).
// Scrolling moves in Canvas::Update: drag, then inertia (decelerationRate per second), an
// elastic pull back at the ends of a non-looping list, and snapping once slow enough.
class RecyclingList : public Element {
  public:
    using CellFactory = std::function<std::unique_ptr<ListCell>(Node& content)>;

    explicit RecyclingList(Node& owner);
    ~RecyclingList() override;

    // Settings; set them before ReloadData.
    ScrollAxis axis = ScrollAxis::Vertical;
    float spacing = 0;
    float paddingBefore = 0;  // top (left) padding, non-looping only
    float paddingAfter = 0;
    bool loop = false;
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second
    bool snapping = false;
    float snapVelocityThreshold = 200;  // units per second under which a free list snaps
    float snapWatchOffset = 0.5f;       // which point of the viewport picks the cell (0 = start)
    float snapJumpToOffset = 0.5f;      // where in the viewport that cell lands
    float snapCellCenterOffset = 0.5f;  // which point of the cell lands there
    bool snapUseCellSpacing = false;
    float snapDuration = 0.2f;

    // Events.
    std::function<void(RecyclingList&, Vec2 normalized, float scrollPosition)> OnScrollerScrolled;
    std::function<void(RecyclingList&, int cellIndex, int dataIndex, ListCell* cell)>
        OnScrollerSnapped;
    std::function<void(RecyclingList&, bool scrolling)> OnScrollingChanged;

    void SetDataSource(ListDataSource* source) { _source = source; }
    ListDataSource* DataSource() const { return _source; }
    void RegisterTemplate(std::string identifier, CellFactory factory);
    // A pooled cell of that template, or a new one. Call from the data source's GetCellView.
    ListCell& GetCellView(const std::string& identifier);
    template <class T>
    T& GetCellView(const std::string& identifier) {
        return dynamic_cast<T&>(GetCellView(identifier));
    }

    // Asks the source again for count and sizes, recycles every view and shows the items at
    // scrollPositionFactor (0 = top, 1 = end) of the scrollable range.
    void ReloadData(float scrollPositionFactor = 0);
    // Rebuilds the views on screen without moving.
    void RefreshActiveCellViews();
    // Puts item dataIndex at the viewport: scrollerOffset (0..1 of the viewport) is where the
    // cell's point at cellOffset (0..1 of the cell) goes; useSpacing counts the spacing before
    // the cell as part of it. Over duration seconds (0 = at once), then onComplete.
    void JumpToDataIndex(int dataIndex, float scrollerOffset = 0, float cellOffset = 0,
                         bool useSpacing = true, float duration = 0,
                         std::function<void()> onComplete = {},
                         LoopJumpDirection direction = LoopJumpDirection::Closest);
    // Brings the cell under snapWatchOffset to snapJumpToOffset, then OnScrollerSnapped.
    void Snap();

    float ScrollPosition() const { return _motion.Position(); }
    void SetScrollPosition(float position);
    // Largest scroll position of a non-looping list (0 when the items fit).
    float ScrollSize() const;
    float ViewportSize() const;
    float Velocity() const { return _motion.Velocity(); }
    void SetVelocity(float velocity) { _motion.SetVelocity(velocity); }
    bool IsScrolling() const { return _scrolling; }
    bool IsDragging() const { return _motion.IsDragging(); }
    int NumberOfCells() const { return static_cast<int>(_sizes.size()); }
    // Start of item dataIndex along the content (first copy in a looping list).
    float CellStart(int dataIndex) const;
    float CellSize(int dataIndex) const;

    // Views on screen, in order along the list.
    const std::vector<ListCell*>& ActiveCells() const { return _activeCells; }
    ListCell* GetCellViewAtDataIndex(int dataIndex) const;
    Node& Content() const { return *_content; }

    // Drag handling; the list's node calls them, and a child that takes drags for itself
    // (a swipeable card) forwards them here so vertical drags still scroll the list.
    void BeginDrag(PointerEvent& ev);
    void Drag(PointerEvent& ev);
    void EndDrag(PointerEvent& ev);
    // Mouse wheel: moves by the event's scroll amount; a snapping list snaps once the wheel rests.
    void Scroll(PointerEvent& ev);

    void Update(float deltaSeconds);

  private:
    float StepTarget(ScrollStep step) const;
    float Period() const;  // looping: length of one round of items
    float ContentLength() const;
    void Layout();  // recycles and places the views for the current position
    void Recycle(ListCell& cell);
    int CellAt(float contentPosition) const;  // slot index containing a content position
    float SlotStart(int cellIndex) const;
    int DataIndexOf(int cellIndex) const;
    void SetScrolling(bool on);
    void StartAnimation(float to, float duration, std::function<void()> onComplete);
    void ReportSnapped(int cellIndex);
    void ApplyPosition(float position, bool force = false);
    float Clamp(float position) const;

    ListDataSource* _source = nullptr;
    Node* _content = nullptr;
    std::map<std::string, CellFactory> _templates;
    std::map<std::string, std::vector<std::unique_ptr<ListCell>>> _pool;
    std::vector<std::unique_ptr<ListCell>> _owned;  // active cells
    std::vector<ListCell*> _activeCells;
    std::vector<float> _sizes;
    std::vector<float> _starts;
    ScrollMotion _motion;
    bool _scrolling = false;
    bool _snapPending = false;
    float _lastViewport = -1;
    int _fillData = -1;  // the slot being filled while the source makes a view
    int _fillCell = 0;
};

}  // namespace engine::ui
