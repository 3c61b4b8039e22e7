/*
 * Scrolls a row of equal cells whose position is counted in items, so position 2 puts item 2 at
 * scrollOffset, and comes to rest on a whole item. Drags, wheel, keys, jumps and the per-frame
 * Update all change the position through SetPosition, which places the cells and then reports the
 * value. Cells that leave the view go to a pool and are bound to new indices from there. The
 * selection is set when a target is chosen, before a timed move towards it has run.
 */
#include "engine/ui/SnapScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Node.h"

namespace engine::ui {

SnapScrollView::SnapScrollView(Node& owner) : Element(owner) {
    _content = &SetUpScrollNode(owner, *this);
}

SnapScrollView::~SnapScrollView() = default;

void SnapScrollView::SetCellTemplate(CellFactory factory) {
    _factory = std::move(factory);
}

float SnapScrollView::ViewportSize() const {
    return AlongAxis(axis, Owner().RectSize());
}

float SnapScrollView::ItemLength() const {
    // The lower limit keeps the divisions by this length valid while the viewport still has no
    // size.
    return std::max(cellInterval * ViewportSize(), 1e-3f);
}

float SnapScrollView::Clamp(float position) const {
    // With no items both limits are 0; with five the range is 0 to 4.
    return std::clamp(position, 0.0f, static_cast<float>(std::max(0, _count - 1)));
}

void SnapScrollView::SetTotalCount(int count) {
    _count = std::max(0, count);
    // Every cell goes back to the pool, even those whose index stays valid, so that Place binds
    // each one again with UpdateContent.
    for (SnapCell* c : _visible) {
        c->GetNode().SetActive(false);
        _pool.push_back(c);
    }
    _visible.clear();
    _motion.Halt();
    // Clamped directly instead of through Select, so OnSelectionChanged is not raised here.
    _selected = std::clamp(_selected, 0, std::max(0, _count - 1));
    SetPosition(Clamp(_motion.Position()));
}

void SnapScrollView::Place() {
    std::vector<int> wanted;
    if (_count > 0 && cellInterval > 0 && _factory) {
        const float position = _motion.Position();
        // A rough range, one item wider on each side, which the test below narrows. With
        // cellInterval 0.25, scrollOffset 0.5 and position 3 it spans items 0 to 6, and items 1 to
        // 5 pass, from 0 to 1 along the viewport.
        const int first = static_cast<int>(std::floor(position - scrollOffset / cellInterval)) - 1;
        const int last =
            static_cast<int>(std::ceil(position + (1 - scrollOffset) / cellInterval)) + 1;
        for (int i = std::max(0, first); i <= std::min(_count - 1, last); ++i) {
            const float at = (static_cast<float>(i) - position) * cellInterval + scrollOffset;
            if (at > -cellInterval && at < 1 + cellInterval) wanted.push_back(i);
        }
    }
    std::vector<SnapCell*> keep;
    for (SnapCell* c : _visible) {
        // Cells still wanted keep their index and content, so scrolling calls UpdateContent only
        // for items that come into view.
        if (std::find(wanted.begin(), wanted.end(), c->_index) != wanted.end()) {
            keep.push_back(c);
        } else {
            c->GetNode().SetActive(false);
            _pool.push_back(c);
        }
    }
    _visible = keep;
    for (int i : wanted) {
        if (std::any_of(_visible.begin(), _visible.end(),
                        [i](SnapCell* c) { return c->_index == i; }))
            continue;
        SnapCell* cell = nullptr;
        if (!_pool.empty()) {
            cell = _pool.back();
            _pool.pop_back();
        } else {
            // _cells keeps ownership for good, while _visible and _pool only point into it.
            _cells.push_back(_factory(*_content));
            cell = _cells.back().get();
        }
        // Set before UpdateContent, so Index() is already right inside the call.
        cell->_index = i;
        cell->GetNode().SetActive(true);
        cell->UpdateContent(i);
        _visible.push_back(cell);
    }
    // New cells were appended after the kept ones; sorting puts them back in item order.
    std::sort(_visible.begin(), _visible.end(),
              [](SnapCell* a, SnapCell* b) { return a->_index < b->_index; });
    const float view = ViewportSize();
    for (SnapCell* c : _visible) {
        const float at =
            (static_cast<float>(c->_index) - _motion.Position()) * cellInterval + scrollOffset;
        if (placeCells) {
            Node& n = c->GetNode();
            if (axis == ScrollAxis::Vertical) {
                // Measured down from the top edge, hence the minus sign: a cell at 0.5 in a 400
                // long view has its centre at -200.
                n.Anchor({0, 1}, {1, 1})
                    .Pivot({0.5f, 0.5f})
                    .Size({0, cellInterval * view})
                    .Pos({0, -at * view});
            } else {
                n.Anchor({0, 0}, {0, 1})
                    .Pivot({0.5f, 0.5f})
                    .Size({cellInterval * view, 0})
                    .Pos({at * view, 0});
            }
        }
        c->UpdatePosition(at);
    }
}

void SnapScrollView::SetPosition(float position) {
    // Stored first because Place reads it. There is no clamping here, which lets an elastic drag
    // go past the ends; other callers pass a position within range.
    _motion.SetPosition(position);
    Place();
    Owner().MarkChanged();
    if (OnValueChanged) OnValueChanged(position);
}

void SnapScrollView::Select(int index) {
    if (index == _selected) return;
    // Assigned before the event, so a handler already finds the new selection.
    _selected = index;
    if (OnSelectionChanged) OnSelectionChanged(index);
}

void SnapScrollView::JumpTo(int index) {
    if (_count == 0) return;
    // A move still running is dropped without its completion being called.
    _motion.Halt();
    _motion.StopDrag();
    const int i = std::clamp(index, 0, _count - 1);
    Select(i);
    SetPosition(static_cast<float>(i));
}

void SnapScrollView::ScrollTo(int index, float duration, std::function<void()> onComplete) {
    if (_count == 0) return;
    const int i = std::clamp(index, 0, _count - 1);
    // A timed move divides by its duration, so zero or less jumps and completes at once.
    if (duration <= 0) {
        JumpTo(i);
        if (onComplete) onComplete();
        return;
    }
    _motion.StopDrag();
    Select(i);
    _motion.StartAnimation(static_cast<float>(i), duration, std::move(onComplete));
}

void SnapScrollView::Refresh() {
    for (SnapCell* c : _visible) c->UpdateContent(c->_index);
    Place();
}

void SnapScrollView::SnapToNearest() {
    _motion.SetVelocity(0);
    if (_count == 0) return;
    SnapTo(static_cast<int>(std::lround(Clamp(_motion.Position()))));
}

void SnapScrollView::SnapTo(int i) {
    Select(i);
    // When already on the item, or with no snap time, the position is set exactly and no move is
    // started.
    if (std::abs(_motion.Position() - static_cast<float>(i)) < 1e-4f || snapDuration <= 0) {
        _motion.StopAnimation();
        SetPosition(static_cast<float>(i));
        return;
    }
    _motion.StartAnimation(static_cast<float>(i), snapDuration, {});
}

void SnapScrollView::BeginDrag(PointerEvent& ev) {
    _motion.BeginDrag(ev.position);
}

void SnapScrollView::Drag(PointerEvent& ev) {
    // JumpTo and ScrollTo end a drag while the finger may still be down; starting again from the
    // current pointer avoids a leap.
    if (!_motion.IsDragging()) BeginDrag(ev);
    float target = _motion.DragTarget(ev.position, axis, ItemLength());
    // Clamping a huge number yields the last index, and the range is one view's length in items.
    // With cellInterval 0.25 that is 4 items, so pulling 1 item past an end moves the content
    // about 0.48.
    if (elastic) {
        // In items: the further past the end, the less it follows.
        target = ScrollMotion::Elastic(target, Clamp(1e9f), 1 / std::max(cellInterval, 1e-3f));
    } else {
        target = Clamp(target);
    }
    SetPosition(target);
}

void SnapScrollView::EndDrag(PointerEvent&) {
    if (!_motion.StopDrag()) return;
    const float position = _motion.Position();
    // A fast release within the ends keeps its velocity and glides on in Update; otherwise the
    // list settles now, which also brings it back from beyond an end.
    if (!inertia || std::abs(_motion.Velocity()) < snapVelocityThreshold ||
        Clamp(position) != position)
        SnapToNearest();
}

// The item a scroll key picks: the next one a line, a view's worth a page.
int SnapScrollView::StepTarget(ScrollStep step) const {
    const int at = static_cast<int>(std::lround(Clamp(_motion.Position())));
    // With cellInterval 0.25 a page is 4 items, and never less than one. The result may lie
    // outside the list, as ScrollTo clamps it.
    const int page = std::max(1, static_cast<int>(std::lround(1 / std::max(cellInterval, 1e-3f))));
    switch (step) {
        case ScrollStep::Up: return at - 1;
        case ScrollStep::Down: return at + 1;
        case ScrollStep::PageUp: return at - page;
        case ScrollStep::PageDown: return at + page;
        case ScrollStep::Start: return 0;
        case ScrollStep::End: return _count - 1;
        case ScrollStep::None: break;
    }
    return at;
}

void SnapScrollView::Scroll(PointerEvent& ev) {
    if (_motion.IsDragging() || _count == 0) return;
    if (ev.step != ScrollStep::None) return ScrollTo(StepTarget(ev.step), snapDuration);
    _motion.Halt();
    const float rows = AlongAxis(axis, ev.scroll) / ItemLength();
    // A wheel's notch is one item, however far it moves the view meanwhile; a touchpad's fine
    // steps (under half an item each) end on the nearest item instead.
    if (std::abs(rows) < 0.5f) {
        _wheelFine = true;
    } else {
        // Further notches count from the last target, not from where the view has got to. Two
        // notches of 0.6 items from item 2 reach position 3.2 but target item 4, where rounding
        // would settle on 3.
        const int from = _wheelTarget.value_or(static_cast<int>(std::lround(Clamp(Position()))));
        const int notches = std::max(1, static_cast<int>(std::lround(std::abs(rows))));
        _wheelTarget = from + (rows > 0 ? notches : -notches);
    }
    SetPosition(Clamp(_motion.Position() + rows));
    _motion.PauseForWheel();
}

void SnapScrollView::EndWheel() {
    // A single fine step during the run is enough to discard the notch target.
    const std::optional<int> target = _wheelFine ? std::nullopt : _wheelTarget;
    _wheelTarget.reset();
    _wheelFine = false;
    if (target) {
        // The target may have been counted past an end, so it is clamped only here.
        SnapTo(static_cast<int>(Clamp(static_cast<float>(*target))));
    } else {
        SnapToNearest();
    }
}

void SnapScrollView::Update(float dt) {
    if (dt <= 0) return;
    const WheelPause pause = _motion.CountWheelPause(dt);
    if (pause == WheelPause::Ended) EndWheel();
    // Nothing else moves the list while the wheel rests. A snap started by EndWheel takes its
    // first step in the next frame.
    if (pause != WheelPause::None) return;
    if (_motion.IsAnimating()) {
        const ScrollMotion::Step step = _motion.StepAnimation(dt);
        SetPosition(step.position);
        if (step.finished) {
            // Called after the final position is applied and the move cleared, so the completion
            // may start a new one.
            auto done = _motion.FinishAnimation();
            if (done) done();
        }
        return;
    }
    if (_motion.IsDragging()) {
        // Only measures speed for the release; Drag itself moves the position.
        _motion.TrackDragVelocity(dt);
        return;
    }
    if (_motion.Velocity() == 0) return;
    float next = _motion.Glide(decelerationRate, dt);
    // Reaching an end stops the glide there instead of stretching past it.
    if (Clamp(next) != next) {
        next = Clamp(next);
        _motion.SetVelocity(0);
    }
    SetPosition(next);
    // The glide leaves the selection alone until it is slow enough to snap.
    if (std::abs(_motion.Velocity()) < snapVelocityThreshold) SnapToNearest();
}

}  // namespace engine::ui
