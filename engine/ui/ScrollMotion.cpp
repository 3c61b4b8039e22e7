/*
 * Works out how a scroll position changes through drags, glides, wheel rests and timed moves. The
 * moving methods mostly return the next position, and the caller stores it through SetPosition
 * before the next step builds on it. A timed move runs from StartAnimation through repeated
 * StepAnimation calls to FinishAnimation, and starting either a drag or a timed move zeroes the
 * glide velocity.
 */
#include "engine/ui/ScrollMotion.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {
float OutCubic(float t) {
    return 1 - (1 - t) * (1 - t) * (1 - t);
}
}  // namespace

float AlongAxis(ScrollAxis axis, Vec2 v) {
    return axis == ScrollAxis::Vertical ? v.y : v.x;
}

float KeyStepTarget(ScrollStep step, float position, float viewport, float end) {
    switch (step) {
        case ScrollStep::Up: return position - viewport / 10;
        case ScrollStep::Down: return position + viewport / 10;
        case ScrollStep::PageUp: return position - viewport * 0.9f;
        case ScrollStep::PageDown: return position + viewport * 0.9f;
        case ScrollStep::Start: return 0;
        case ScrollStep::End: return end;
        case ScrollStep::None: break;
    }
    return position;
}

void ScrollMotion::Halt() {
    _animation.running = false;
    _velocity = 0;
}

void ScrollMotion::BeginDrag(Vec2 pointer) {
    _animation.running = false;
    _dragging = true;
    _velocity = 0;
    _dragStartPointer = pointer;
    _dragStartPosition = _position;
    _lastPosition = _position;
}

float ScrollMotion::DragTarget(Vec2 pointer, ScrollAxis axis, float span) const {
    return _dragStartPosition + AlongAxis(axis, _dragStartPointer - pointer) / span;
}

bool ScrollMotion::StopDrag() {
    if (!_dragging) return false;
    _dragging = false;
    return true;
}

void ScrollMotion::TrackDragVelocity(float dt) {
    const float now = (_position - _lastPosition) / dt;
    // The weight grows with the frame time: a 0.02 s frame takes over 20% of the new speed, and
    // one of 0.1 s or more replaces the old value outright.
    _velocity += (now - _velocity) * std::min(1.0f, dt * 10);
    _lastPosition = _position;
}

float ScrollMotion::Glide(float rate, float dt, float stopBelow) {
    // The power makes the slowdown independent of frame rate, since two half frames multiply to
    // the same factor as one whole frame.
    _velocity *= std::pow(rate, dt);
    if (std::abs(_velocity) < stopBelow) _velocity = 0;
    return _position + _velocity * dt;
}

WheelPause ScrollMotion::CountWheelPause(float dt) {
    // Once the rest has run out, later calls return None, so Ended is reported for a single frame
    // per pause.
    if (_wheelRest <= 0) return WheelPause::None;
    _wheelRest -= dt;
    return _wheelRest > 0 ? WheelPause::Waiting : WheelPause::Ended;
}

void ScrollMotion::StartAnimation(float to, float duration, std::function<void()> onComplete) {
    // Replaces a move still under way, whose completion is then dropped without being called.
    _animation = Animation{true, _position, to, duration, 0, std::move(onComplete)};
    _velocity = 0;
}

ScrollMotion::Step ScrollMotion::StepAnimation(float dt) {
    _animation.elapsed += dt;
    // Divides by the duration, so a move must be started with one above 0.
    const float f = std::min(1.0f, _animation.elapsed / _animation.duration);
    return {_animation.from + (_animation.to - _animation.from) * OutCubic(f), f >= 1};
}

std::function<void()> ScrollMotion::FinishAnimation() {
    // Taken out before the reset, so the caller can run it afterwards and it may start another
    // move without that being wiped.
    auto done = std::move(_animation.onComplete);
    _animation = Animation{};
    return done;
}

float ScrollMotion::RubberBand(float over, float range) {
    // Zero at the edge and always short of range: with over and range both 100 the content follows
    // about 35.
    return (1 - 1 / (over * 0.55f / range + 1)) * range;
}

float ScrollMotion::Elastic(float target, float max, float range) {
    if (target < 0) target = -RubberBand(-target, range);
    if (target > max) target = max + RubberBand(target - max, range);
    return target;
}

}  // namespace engine::ui
