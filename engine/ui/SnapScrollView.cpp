#include "engine/ui/SnapScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Node.h"

namespace engine::ui {

namespace {
float OutCubic(float t) {
    return 1 - (1 - t) * (1 - t) * (1 - t);
}
}  // namespace

SnapScrollView::SnapScrollView(Node& owner) : Element(owner) {
    _content = &owner.Add("Content").Stretch();
    owner.Clip(true);
    owner.Handlers().beginDrag = [this](PointerEvent& ev) { BeginDrag(ev); };
    owner.Handlers().drag = [this](PointerEvent& ev) { Drag(ev); };
    owner.Handlers().endDrag = [this](PointerEvent& ev) { EndDrag(ev); };
    owner.Handlers().scroll = [this](PointerEvent& ev) { Scroll(ev); };
}

SnapScrollView::~SnapScrollView() = default;

void SnapScrollView::SetCellTemplate(CellFactory factory) {
    _factory = std::move(factory);
}

float SnapScrollView::ViewportSize() const {
    const Vec2 size = Owner().RectSize();
    return axis == ScrollAxis::Vertical ? size.y : size.x;
}

float SnapScrollView::Clamp(float position) const {
    return std::clamp(position, 0.0f, static_cast<float>(std::max(0, _count - 1)));
}

float SnapScrollView::Rubber(float over) const {
    // In items: the further past the end, the less it follows.
    const float range = 1 / std::max(cellInterval, 1e-3f);
    return (1 - 1 / (over * 0.55f / range + 1)) * range;
}

void SnapScrollView::SetTotalCount(int count) {
    _count = std::max(0, count);
    for (SnapCell* c : _visible) {
        c->GetNode().SetActive(false);
        _pool.push_back(c);
    }
    _visible.clear();
    _animation.running = false;
    _velocity = 0;
    _selected = std::clamp(_selected, 0, std::max(0, _count - 1));
    SetPosition(Clamp(_position));
}

void SnapScrollView::Place() {
    std::vector<int> wanted;
    if (_count > 0 && cellInterval > 0 && _factory) {
        const int first = static_cast<int>(std::floor(_position - scrollOffset / cellInterval)) - 1;
        const int last =
            static_cast<int>(std::ceil(_position + (1 - scrollOffset) / cellInterval)) + 1;
        for (int i = std::max(0, first); i <= std::min(_count - 1, last); ++i) {
            const float at = (static_cast<float>(i) - _position) * cellInterval + scrollOffset;
            if (at > -cellInterval && at < 1 + cellInterval) wanted.push_back(i);
        }
    }
    std::vector<SnapCell*> keep;
    for (SnapCell* c : _visible) {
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
            _cells.push_back(_factory(*_content));
            cell = _cells.back().get();
        }
        cell->_index = i;
        cell->GetNode().SetActive(true);
        cell->UpdateContent(i);
        _visible.push_back(cell);
    }
    std::sort(_visible.begin(), _visible.end(),
              [](SnapCell* a, SnapCell* b) { return a->_index < b->_index; });
    const float view = ViewportSize();
    for (SnapCell* c : _visible) {
        const float at = (static_cast<float>(c->_index) - _position) * cellInterval + scrollOffset;
        if (placeCells) {
            Node& n = c->GetNode();
            if (axis == ScrollAxis::Vertical) {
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
    _position = position;
    Place();
    Owner().MarkChanged();
    if (OnValueChanged) OnValueChanged(position);
}

void SnapScrollView::Select(int index) {
    if (index == _selected) return;
    _selected = index;
    if (OnSelectionChanged) OnSelectionChanged(index);
}

void SnapScrollView::JumpTo(int index) {
    if (_count == 0) return;
    _animation.running = false;
    _velocity = 0;
    _dragging = false;
    const int i = std::clamp(index, 0, _count - 1);
    Select(i);
    SetPosition(static_cast<float>(i));
}

void SnapScrollView::StartAnimation(float to, float duration, std::function<void()> onComplete) {
    _animation = Animation{true, _position, to, duration, 0, std::move(onComplete)};
    _velocity = 0;
}

void SnapScrollView::ScrollTo(int index, float duration, std::function<void()> onComplete) {
    if (_count == 0) return;
    const int i = std::clamp(index, 0, _count - 1);
    if (duration <= 0) {
        JumpTo(i);
        if (onComplete) onComplete();
        return;
    }
    _dragging = false;
    Select(i);
    StartAnimation(static_cast<float>(i), duration, std::move(onComplete));
}

void SnapScrollView::Refresh() {
    for (SnapCell* c : _visible) c->UpdateContent(c->_index);
    Place();
}

void SnapScrollView::SnapToNearest() {
    _velocity = 0;
    if (_count == 0) return;
    const int i = static_cast<int>(std::lround(Clamp(_position)));
    Select(i);
    if (std::abs(_position - static_cast<float>(i)) < 1e-4f || snapDuration <= 0) {
        _animation.running = false;
        SetPosition(static_cast<float>(i));
        return;
    }
    StartAnimation(static_cast<float>(i), snapDuration, {});
}

void SnapScrollView::BeginDrag(PointerEvent& ev) {
    _animation.running = false;
    _dragging = true;
    _velocity = 0;
    _dragStartPointer = ev.position;
    _dragStartPosition = _position;
    _lastPosition = _position;
}

void SnapScrollView::Drag(PointerEvent& ev) {
    if (!_dragging) BeginDrag(ev);
    const float span = std::max(cellInterval * ViewportSize(), 1e-3f);
    const Vec2 moved = _dragStartPointer - ev.position;
    float target = _dragStartPosition + (axis == ScrollAxis::Vertical ? moved.y : moved.x) / span;
    const float max = Clamp(1e9f);
    if (elastic) {
        if (target < 0) target = -Rubber(-target);
        if (target > max) target = max + Rubber(target - max);
    } else {
        target = Clamp(target);
    }
    SetPosition(target);
}

void SnapScrollView::EndDrag(PointerEvent&) {
    if (!_dragging) return;
    _dragging = false;
    if (!inertia || std::abs(_velocity) < snapVelocityThreshold || Clamp(_position) != _position)
        SnapToNearest();
}

void SnapScrollView::Scroll(PointerEvent& ev) {
    if (_dragging || _count == 0) return;
    _animation.running = false;
    _velocity = 0;
    const float span = std::max(cellInterval * ViewportSize(), 1e-3f);
    SetPosition(
        Clamp(_position + (axis == ScrollAxis::Vertical ? ev.scroll.y : ev.scroll.x) / span));
    _wheelRest = 0.15f;
}

void SnapScrollView::Update(float dt) {
    if (dt <= 0) return;
    if (_wheelRest > 0) {
        _wheelRest -= dt;
        if (_wheelRest <= 0) SnapToNearest();
        return;
    }
    if (_animation.running) {
        _animation.elapsed += dt;
        const float f = std::min(1.0f, _animation.elapsed / _animation.duration);
        SetPosition(_animation.from + (_animation.to - _animation.from) * OutCubic(f));
        if (f >= 1) {
            auto done = std::move(_animation.onComplete);
            _animation = Animation{};
            if (done) done();
        }
        return;
    }
    if (_dragging) {
        const float now = (_position - _lastPosition) / dt;
        _velocity += (now - _velocity) * std::min(1.0f, dt * 10);
        _lastPosition = _position;
        return;
    }
    if (_velocity == 0) return;
    _velocity *= std::pow(decelerationRate, dt);
    float next = _position + _velocity * dt;
    if (Clamp(next) != next) {
        next = Clamp(next);
        _velocity = 0;
    }
    SetPosition(next);
    if (std::abs(_velocity) < snapVelocityThreshold) SnapToNearest();
}

}  // namespace engine::ui
