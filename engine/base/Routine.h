#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

class Routine;

namespace detail {

enum class WaitKind { None, NextFrame, EndOfFrame, Seconds, Until, Child };

struct RoutinePromise;
using RoutineFrame = std::coroutine_handle<RoutinePromise>;

struct RoutinePromise {
    WaitKind wait = WaitKind::None;
    int64_t suspendedFrame = 0;
    double resumeAt = 0;
    std::function<bool()> until;
    RoutineFrame child;               // the nested routine being awaited
    RoutineFrame parent;              // resumed when this one finishes, if nested
    std::exception_ptr error;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(RoutineFrame self) noexcept;
        void await_resume() noexcept {}
    };

    Routine get_return_object();
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    void SuspendOn(WaitKind kind);
};

// Base of the awaiters below: records what the routine waits for in its promise.
struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0;
    std::function<bool()> until;

    bool await_ready() const { return kind == WaitKind::Until && until(); }
    void await_suspend(RoutineFrame frame);
    void await_resume() const noexcept {}
};

}  // namespace detail

// A resumable routine: a coroutine returning Routine. It does nothing until a component starts
// it; then it runs to its first wait at once and is resumed by the scene each frame it is due.
// Awaiting another Routine runs it as a nested step and continues when it has finished.
class Routine {
public:
    using promise_type = detail::RoutinePromise;

    Routine() = default;
    explicit Routine(detail::RoutineFrame frame) : _frame(frame) {}
    Routine(Routine&& o) noexcept : _frame(std::exchange(o._frame, {})) {}
    Routine& operator=(Routine&& o) noexcept;
    ~Routine();

    bool Done() const { return !_frame || _frame.done(); }
    explicit operator bool() const { return static_cast<bool>(_frame); }

    // Awaiting a nested routine. An empty or finished one (moved from, already run) has nothing
    // left to run: the awaiting routine goes on at once.
    bool await_ready() const noexcept { return Done(); }
    std::coroutine_handle<> await_suspend(detail::RoutineFrame parent);
    void await_resume();

    // For the scheduler: the innermost routine currently awaited and whether it is due now.
    detail::RoutineFrame Leaf() const;
    void Resume();
    void RethrowIfFailed() const;

private:
    detail::RoutineFrame _frame;
};

// What a routine can wait for.
inline detail::WaitAwaiter Wait(double seconds) {
    return {detail::WaitKind::Seconds, seconds, {}};
}
inline detail::WaitAwaiter NextFrame() { return {detail::WaitKind::NextFrame, 0, {}}; }
inline detail::WaitAwaiter EndOfFrame() { return {detail::WaitKind::EndOfFrame, 0, {}}; }
inline detail::WaitAwaiter Until(std::function<bool()> predicate) {
    return {detail::WaitKind::Until, 0, std::move(predicate)};
}

// A handle to a started routine; empty, running or finished. Copyable; stopping through any copy
// stops the routine.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

}  // namespace engine
