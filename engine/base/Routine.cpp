/*
 * Implements the suspend and resume steps of nested coroutines. An awaited routine is linked to
 * its parent, Resume continues the innermost one, and a finished one hands control straight back
 * to its parent. Routine objects own their frames; the links between promises do not.
 */
#include "engine/base/Routine.h"

#include "engine/base/Time.h"

namespace engine {
namespace detail {

Routine RoutinePromise::get_return_object() { return Routine(RoutineFrame::from_promise(*this)); }

void RoutinePromise::SuspendOn(WaitKind kind) {
    wait = kind;
    suspendedFrame = Time::FrameCount();
}

// Runs when a body ends. The parent is unlinked from this child before it resumes, since it may
// destroy the child's frame next; without a parent, control returns to whoever resumed the
// routine.
std::coroutine_handle<> RoutinePromise::FinalAwaiter::await_suspend(RoutineFrame self) noexcept {
    auto& promise = self.promise();
    promise.wait = WaitKind::None;
    if (auto parent = promise.parent) {
        parent.promise().wait = WaitKind::None;
        parent.promise().child = {};
        return parent;
    }
    return std::noop_coroutine();
}

void WaitAwaiter::await_suspend(RoutineFrame frame) {
    auto& promise = frame.promise();
    promise.SuspendOn(kind);
    promise.resumeAt = Time::Seconds() + seconds;
    promise.until = std::move(until);
}

}  // namespace detail

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (_frame) _frame.destroy();
        _frame = std::exchange(o._frame, {});
    }
    return *this;
}

Routine::~Routine() {
    if (_frame) _frame.destroy();
}

std::coroutine_handle<> Routine::await_suspend(detail::RoutineFrame parent) {
    parent.promise().SuspendOn(detail::WaitKind::Child);
    parent.promise().child = _frame;
    _frame.promise().parent = parent;
    return _frame;  // run the nested routine at once
}

void Routine::await_resume() {
    // An exception from the nested routine surfaces at the parent's co_await, where the parent can
    // catch it.
    RethrowIfFailed();
}

// If A awaits B and B awaits C, this returns C.
detail::RoutineFrame Routine::Leaf() const {
    auto frame = _frame;
    while (frame && frame.promise().wait == detail::WaitKind::Child) frame = frame.promise().child;
    return frame;
}

void Routine::Resume() {
    auto leaf = Leaf();
    if (leaf && !leaf.done()) {
        // Cleared first, because the resumed code may record its next wait before resume returns.
        leaf.promise().wait = detail::WaitKind::None;
        leaf.resume();
    }
}

void Routine::RethrowIfFailed() const {
    if (_frame && _frame.promise().error) std::rethrow_exception(_frame.promise().error);
}

}  // namespace engine
