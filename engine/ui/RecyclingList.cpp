/*
 * Shows a long or endlessly looping list with just enough cells to cover the viewport, handing the
 * cells that scroll out to the items that scroll in. ReloadData() asks the source for sizes and
 * builds the start table that the geometry methods read. Drags, wheel and key steps, jumps, snaps
 * and the per-frame Update() change the position through ApplyPosition(), which runs Layout() and
 * then tells the listener. Layout() picks the visible slots, recycles the rest and asks the source
 * for the missing ones, and the source in turn calls GetCellView(). In a loop, cell indices run on
 * without limit in both directions, while data indices stay within 0..n-1.
 */
#include "engine/ui/RecyclingList.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/ui/Node.h"

namespace engine::ui {

namespace {

// Rounds towards minus infinity, where plain division would round towards zero; b must be
// positive. With b = 5, a = -1 gives -(5 / 5) = -1 and a = -6 gives -(10 / 5) = -2.
int FloorDiv(int a, int b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}
// The result lies in 0..b-1 for negative a too: Mod(-1, 5) = -1 + 5 = 4, so the slot before the
// first one wraps to the last item.
int Mod(int a, int b) {
    return a - FloorDiv(a, b) * b;
}

}  // namespace

RecyclingList::RecyclingList(Node& owner) : Element(owner) {
    _content = &SetUpScrollNode(owner, *this);
}

RecyclingList::~RecyclingList() = default;

// Registering an identifier again replaces its factory, but cells already pooled under it are
// still handed out first.
void RecyclingList::RegisterTemplate(std::string identifier, CellFactory factory) {
    _templates[std::move(identifier)] = std::move(factory);
}

// Called by the source while Layout() is asking it for a cell. A pooled cell of this identifier is
// preferred, and the factory runs only when that pool is empty. The list keeps ownership, so the
// reference is the source's to fill, not to keep as its own.
ListCell& RecyclingList::GetCellView(const std::string& identifier) {
    std::unique_ptr<ListCell> cell;
    auto& pool = _pool[identifier];
    if (!pool.empty()) {
        cell = std::move(pool.back());
        pool.pop_back();
    } else {
        auto it = _templates.find(identifier);
        if (it == _templates.end())
            throw std::logic_error("RecyclingList: no template \"" + identifier + "\"");
        cell = it->second(*_content);
        if (!cell)
            throw std::logic_error("RecyclingList: template \"" + identifier + "\" made no cell");
    }
    cell->_identifier = identifier;
    // Layout() sets these two indices before it calls the source, so the cell already knows its
    // place while the source fills it.
    cell->_dataIndex = _fillData;
    cell->_cellIndex = _fillCell;
    cell->_active = true;
    cell->GetNode().SetActive(true);
    ListCell& ref = *cell;
    _owned.push_back(std::move(cell));
    return ref;
}

// --- geometry -----------------------------------------------------------------------------------

float RecyclingList::ViewportSize() const {
    return AlongAxis(axis, Owner().RectSize());
}

// Length of one round of a loop. The spacing after the last cell is counted, as it separates that
// cell from the first one of the next round.
float RecyclingList::Period() const {
    float total = 0;
    for (float s : _sizes) total += s + spacing;
    return total;
}

// Unlike Period(), this has no spacing after the last cell: two cells of 100 with spacing 10 and
// no padding give 210 here and 220 there.
float RecyclingList::ContentLength() const {
    if (_sizes.empty()) return paddingBefore + paddingAfter;
    return _starts.back() + _sizes.back() + paddingAfter;
}

// The furthest scroll position of a plain list, 0 when the content fits the viewport; for a loop,
// the length of one round.
float RecyclingList::ScrollSize() const {
    if (loop) return Period();
    return std::max(0.0f, ContentLength() - ViewportSize());
}

float RecyclingList::CellStart(int dataIndex) const {
    return _starts.at(static_cast<size_t>(dataIndex));
}

float RecyclingList::CellSize(int dataIndex) const {
    return _sizes.at(static_cast<size_t>(dataIndex));
}

// A loop needs at least one cell here, since Mod() divides by the count; callers check for an
// empty list first.
int RecyclingList::DataIndexOf(int cellIndex) const {
    const int n = NumberOfCells();
    return loop ? Mod(cellIndex, n) : cellIndex;
}

// With three cells of 100 and no spacing, slot -1 of a loop is round -1, item 2: -300 + 200 =
// -100.
float RecyclingList::SlotStart(int cellIndex) const {
    const int n = NumberOfCells();
    if (!loop) return _starts[static_cast<size_t>(cellIndex)];
    return static_cast<float>(FloorDiv(cellIndex, n)) * Period() +
           _starts[static_cast<size_t>(Mod(cellIndex, n))];
}

// The last cell that starts at or before the position, so a point in the spacing belongs to the
// cell before it and one in the leading padding to cell 0. In a loop with starts 0, 100, 200 and
// period 300, position -50 is round -1 at 250, hence item 2 and slot -3 + 2 = -1.
int RecyclingList::CellAt(float position) const {
    const int n = NumberOfCells();
    int round = 0;
    if (loop) {
        const float period = Period();
        round = static_cast<int>(std::floor(position / period));
        position -= static_cast<float>(round) * period;
    }
    auto it = std::upper_bound(_starts.begin(), _starts.end(), position);
    const int i = std::max(0, static_cast<int>(it - _starts.begin()) - 1);
    return round * n + i;
}

float RecyclingList::Clamp(float position) const {
    if (loop) return position;
    return std::clamp(position, 0.0f, ScrollSize());
}

// --- views
// ----------------------------------------------------------------------------------------

void RecyclingList::Recycle(ListCell& cell) {
    cell._active = false;
    cell.GetNode().SetActive(false);
    cell.OnRecycled();
    auto it =
        std::find_if(_owned.begin(), _owned.end(), [&](const auto& c) { return c.get() == &cell; });
    if (it == _owned.end()) return;
    _pool[cell._identifier].push_back(std::move(*it));
    _owned.erase(it);
}

void RecyclingList::Layout() {
    _lastViewport = ViewportSize();
    const int n = NumberOfCells();
    std::vector<int> wanted;
    // A loop with a period of 0 must be kept out: its slots would not advance and the search below
    // would not end.
    if (n > 0 && _source && (!loop || Period() > 0)) {
        // A sliver thinner than this is float rounding at a row's edge, not a visible row.
        constexpr float kSliver = 0.01f;
        const float view = _lastViewport;
        const float position = _motion.Position();
        // A loop goes on past the last item until the viewport is full, so a short one shows an
        // item several times. That is why cells are matched by cell index below, not by data
        // index.
        for (int k = CellAt(position); loop || k < n; ++k) {
            const float start = SlotStart(k);
            if (start >= position + view - kSliver) break;
            if (start + _sizes[static_cast<size_t>(DataIndexOf(k))] > position + kSliver)
                wanted.push_back(k);
        }
    }
    // Recycling comes before filling, so that cells just scrolled out can serve the slots
    // scrolling in.
    for (ListCell* cell : std::vector<ListCell*>(_activeCells)) {
        if (std::find(wanted.begin(), wanted.end(), cell->_cellIndex) == wanted.end())
            Recycle(*cell);
    }
    _activeCells.clear();
    for (const auto& c : _owned) _activeCells.push_back(c.get());
    for (int k : wanted) {
        const bool have = std::any_of(_activeCells.begin(), _activeCells.end(),
                                      [k](ListCell* c) { return c->_cellIndex == k; });
        if (have) continue;
        _fillData = DataIndexOf(k);
        _fillCell = k;
        ListCell& cell = _source->GetCellView(*this, _fillData, k);
        cell._dataIndex = _fillData;
        cell._cellIndex = k;
        _activeCells.push_back(&cell);
    }
    _fillData = -1;
    // New cells were appended after the surviving ones; sorting restores the order along the axis.
    std::sort(_activeCells.begin(), _activeCells.end(),
              [](ListCell* a, ListCell* b) { return a->_cellIndex < b->_cellIndex; });
    for (ListCell* cell : _activeCells) {
        const float size = _sizes[static_cast<size_t>(cell->_dataIndex)];
        const float offset = SlotStart(cell->_cellIndex) - _motion.Position();
        Node& node = cell->GetNode();
        // Scrolling moves the cells themselves. A cell starting at 300 with the list at 120 has
        // offset 180 and, as layout y points up, goes to y = -180 from the top edge.
        if (axis == ScrollAxis::Vertical) {
            node.Anchor({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size({0, size}).Pos({0, -offset});
        } else {
            node.Anchor({0, 0}, {0, 1}).Pivot({0, 0.5f}).Size({size, 0}).Pos({offset, 0});
        }
    }
}

// The factor is a share of the scroll range, or of one round in a loop: 0.5 with a range of 800
// starts at 400.
void RecyclingList::ReloadData(float scrollPositionFactor) {
    _motion.Halt();
    const int n = _source ? std::max(0, _source->GetNumberOfCells(*this)) : 0;
    _sizes.assign(static_cast<size_t>(n), 0);
    _starts.assign(static_cast<size_t>(n), 0);
    // A loop leaves out the padding, so that its rounds join without an extra gap.
    float at = loop ? 0 : paddingBefore;
    for (int i = 0; i < n; ++i) {
        _sizes[static_cast<size_t>(i)] = std::max(0.0f, _source->GetCellViewSize(*this, i));
        _starts[static_cast<size_t>(i)] = at;
        at += _sizes[static_cast<size_t>(i)] + spacing;
    }
    // Layout() keeps any cell whose index is still wanted, so the old ones must go or they would
    // show the previous data.
    for (ListCell* cell : std::vector<ListCell*>(_activeCells)) Recycle(*cell);
    _activeCells.clear();
    // Forced, because the data has changed even if the position has not.
    ApplyPosition(loop ? scrollPositionFactor * Period() : scrollPositionFactor * ScrollSize(),
                  true);
}

// Fills the visible cells afresh at the same position. Count and sizes are not asked for again;
// changes to those need ReloadData().
void RecyclingList::RefreshActiveCellViews() {
    for (ListCell* cell : std::vector<ListCell*>(_activeCells)) Recycle(*cell);
    _activeCells.clear();
    Layout();
}

// Finds only cells now in view. If a loop shows the item more than once, the copy with the lowest
// cell index is returned.
ListCell* RecyclingList::GetCellViewAtDataIndex(int dataIndex) const {
    for (ListCell* c : _activeCells) {
        if (c->_dataIndex == dataIndex) return c;
    }
    return nullptr;
}

// --- moving
// -----------------------------------------------------------------------------------------

void RecyclingList::ApplyPosition(float position, bool force) {
    if (position == _motion.Position() && !force) return;
    _motion.SetPosition(position);
    Layout();
    Owner().MarkChanged();
    if (OnScrollerScrolled) {
        const float range = ScrollSize();
        float report = position;
        if (loop && range > 0) report = position - std::floor(position / range) * range;
        const float normalized = range > 0 ? report / range : 0;
        const Vec2 value =
            axis == ScrollAxis::Vertical ? Vec2{0, 1 - normalized} : Vec2{normalized, 0};
        OnScrollerScrolled(*this, value, report);
    }
}

void RecyclingList::SetScrollPosition(float position) {
    _motion.StopAnimation();
    ApplyPosition(Clamp(position));
}

void RecyclingList::SetScrolling(bool on) {
    if (on == _scrolling) return;
    _scrolling = on;
    if (OnScrollingChanged) OnScrollingChanged(*this, on);
}

void RecyclingList::StartAnimation(float to, float duration, std::function<void()> onComplete) {
    _motion.StartAnimation(to, duration, std::move(onComplete));
    SetScrolling(true);
}

// The cell passed on is nullptr when the item is not in view.
void RecyclingList::ReportSnapped(int cellIndex) {
    if (!OnScrollerSnapped) return;
    const int data = DataIndexOf(cellIndex);
    OnScrollerSnapped(*this, cellIndex, data, GetCellViewAtDataIndex(data));
}

// Brings the point at cellOffset within the cell to scrollerOffset within the viewport, both as
// fractions. For a cell of 100 at 400 in a viewport of 600, 0.5 and 0.5 give 400 + 50 - 300 = 150,
// which centres it. An empty list returns without calling onComplete.
void RecyclingList::JumpToDataIndex(int dataIndex, float scrollerOffset, float cellOffset,
                                    bool useSpacing, float duration,
                                    std::function<void()> onComplete, LoopJumpDirection direction) {
    const int n = NumberOfCells();
    if (n == 0) return;
    dataIndex = std::clamp(dataIndex, 0, n - 1);
    const float cellLength = _sizes[static_cast<size_t>(dataIndex)] + (useSpacing ? spacing : 0);
    float target = _starts[static_cast<size_t>(dataIndex)] + cellOffset * cellLength -
                   scrollerOffset * ViewportSize();
    if (loop) {
        // The copy of the item nearest to where we are, or the nearest in the asked direction.
        const float period = Period();
        if (period <= 0) return;
        float copies = (_motion.Position() - target) / period;
        // At position 290 with target 0 and period 300, copies is about 0.97: Closest and the last
        // case go to 300, Up goes back to 0.
        copies = direction == LoopJumpDirection::Closest ? std::round(copies)
                 : direction == LoopJumpDirection::Up    ? std::floor(copies)
                                                         : std::ceil(copies);
        target += copies * period;
    } else {
        target = Clamp(target);
    }
    _motion.StopDrag();
    if (duration <= 0) {
        _motion.Halt();
        ApplyPosition(target);
        if (onComplete) onComplete();
        return;
    }
    StartAnimation(target, duration, std::move(onComplete));
}

// Takes the cell under the watch point and aligns it as a jump would. With cells of 100, a
// viewport of 600, position 130 and all offsets 0.5, the watch point 430 is in cell 4, and the
// target is 400 + 50 - 300 = 150. Near the ends of a plain list the clamp may stop it short of
// that alignment.
void RecyclingList::Snap() {
    const int n = NumberOfCells();
    if (n == 0 || (loop && Period() <= 0)) return;
    _snapPending = false;
    const float view = ViewportSize();
    const float position = _motion.Position();
    const float watch = position + snapWatchOffset * view;
    int k = CellAt(watch);
    if (!loop) k = std::clamp(k, 0, n - 1);
    const int data = DataIndexOf(k);
    const float size = _sizes[static_cast<size_t>(data)] + (snapUseCellSpacing ? spacing : 0);
    const float target =
        Clamp(SlotStart(k) + snapCellCenterOffset * size - snapJumpToOffset * view);
    if (std::abs(target - position) < 0.01f || snapDuration <= 0) {
        _motion.Halt();
        ApplyPosition(target);
        ReportSnapped(k);
        return;
    }
    StartAnimation(target, snapDuration, [this, k] { ReportSnapped(k); });
}

void RecyclingList::BeginDrag(PointerEvent& ev) {
    _motion.BeginDrag(ev.position);
    _snapPending = false;
    SetScrolling(true);
}

void RecyclingList::Drag(PointerEvent& ev) {
    // A jump can stop the drag while the finger is still down; the next move then starts a new
    // one.
    if (!_motion.IsDragging()) BeginDrag(ev);
    float target = _motion.DragTarget(ev.position, axis);
    if (!loop) target = ScrollMotion::Elastic(target, ScrollSize(), std::max(ViewportSize(), 1.0f));
    ApplyPosition(target);
}

// Snapping is only requested here; Update() carries it out once the glide has slowed down. Without
// inertia the velocity is 0 and no glide comes first.
void RecyclingList::EndDrag(PointerEvent&) {
    if (!_motion.StopDrag()) return;
    if (!inertia) _motion.SetVelocity(0);
    _snapPending = snapping;
}

float RecyclingList::StepTarget(ScrollStep step) const {
    const float at = _motion.Position();
    // A loop has no ends.
    if (loop && (step == ScrollStep::Start || step == ScrollStep::End)) return at;
    return KeyStepTarget(step, at, ViewportSize(), ScrollSize());
}

// Moves at once, without animation, and is ignored during a drag. The pause makes Update() hold
// back the snap between wheel steps.
void RecyclingList::Scroll(PointerEvent& ev) {
    if (_motion.IsDragging()) return;
    _motion.Halt();
    const float target = ev.step == ScrollStep::None
                             ? _motion.Position() + AlongAxis(axis, ev.scroll)
                             : StepTarget(ev.step);
    ApplyPosition(Clamp(target));
    _snapPending = snapping;
    _motion.PauseForWheel();
}

void RecyclingList::Update(float dt) {
    // Checked before dt, so a resized viewport is filled even in a frame where no time passes.
    if (ViewportSize() != _lastViewport) Layout();
    if (dt <= 0) return;
    if (_motion.IsAnimating()) {
        const ScrollMotion::Step step = _motion.StepAnimation(dt);
        ApplyPosition(step.position);
        if (step.finished) {
            // The callback is taken out and scrolling reported as ended before it runs, because it
            // may start another animation, which turns scrolling on again.
            auto done = _motion.FinishAnimation();
            SetScrolling(false);
            if (done) done();
        }
        return;
    }
    if (_motion.IsDragging()) {
        _motion.TrackDragVelocity(dt);
        return;
    }
    if (_motion.CountWheelPause(dt) != WheelPause::None) return;
    const float position = _motion.Position();
    const float bounded = Clamp(position);
    if (bounded != position) {
        // Pulled past an end: spring back.
        _motion.SetVelocity(0);
        // The overshoot decays by elapsed time, not by frame: 100 units become about 82 after
        // 0.016 s. Below half a unit it lands exactly on the end, which lets the inside test pass.
        const float over = (position - bounded) * std::exp(-dt / 0.08f);
        ApplyPosition(std::abs(over) < 0.5f ? bounded : bounded + over);
    } else if (_motion.Velocity() != 0) {
        // Slower than one unit a second is at rest.
        ApplyPosition(_motion.Glide(decelerationRate, dt, 1));
    }
    const bool inside = Clamp(_motion.Position()) == _motion.Position();
    // A pending snap waits until the list is back within its ends and slow enough, so it does not
    // cut off the spring or a fast glide.
    if (_snapPending && inside && std::abs(_motion.Velocity()) < snapVelocityThreshold) {
        _motion.SetVelocity(0);
        Snap();
        return;
    }
    SetScrolling(_motion.Velocity() != 0 || !inside);
}

}  // namespace engine::ui
