#pragma once

#include <functional>

#include "engine/ui/Geometry.h"
#include "engine/ui/Node.h"
#include "engine/ui/PointerEvent.h"

namespace engine::ui {

enum class ScrollAxis { Vertical, Horizontal };

// Where the wheel pause stands after a frame: none, still waiting, or just ended.
enum class WheelPause { None, Waiting, Ended };

float AlongAxis(ScrollAxis axis, Vec2 v);

// Where a scroll key takes a position that runs from 0 to `end` under a view `viewport` long: a
// tenth of the view a line, nine tenths a page, the ends for Home and End; not clamped.
float KeyStepTarget(ScrollStep step, float position, float viewport, float end);

// The moving part shared by the scrolling elements: position, velocity, drag bookkeeping,
// inertia, the wheel pause and the out-cubic move to a target. It knows nothing of cells or
// bounds; the element asks it for the next position and applies that itself.
class ScrollMotion {
  public:
    // Only stores it: the element lays its cells out for a new position itself.
    float Position() const { return _position; }
    void SetPosition(float position) { _position = position; }
    float Velocity() const { return _velocity; }
    void SetVelocity(float velocity) { _velocity = velocity; }

    // Stops any move to a target and any glide.
    void Halt();

    bool IsDragging() const { return _dragging; }
    void BeginDrag(Vec2 pointer);
    // Where the finger puts the position: how far it moved along axis, in units of span.
    float DragTarget(Vec2 pointer, ScrollAxis axis, float span = 1) const;
    // Ends the drag; false when there was none.
    bool StopDrag();
    // While dragging: follows the finger's speed, smoothed over about a tenth of a second.
    void TrackDragVelocity(float dt);

    // Slows the glide (rate = velocity kept after one second), dropping it to 0 under
    // stopBelow, and returns where it carries the position this frame.
    float Glide(float rate, float dt, float stopBelow = 0);

    // A wheel move: the element waits for the wheel to rest before it settles.
    void PauseForWheel() { _wheelRest = kWheelRest; }
    WheelPause CountWheelPause(float dt);

    bool IsAnimating() const { return _animation.running; }
    void StopAnimation() { _animation.running = false; }
    // Moves from the current position to `to` over duration seconds; velocity drops to 0.
    void StartAnimation(float to, float duration, std::function<void()> onComplete);
    struct Step {
        float position = 0;
        bool finished = false;
    };
    // Advances the running move; the element applies the position, then on `finished`
    // calls FinishAnimation.
    Step StepAnimation(float dt);
    // Clears the move and hands back its completion (may be empty).
    std::function<void()> FinishAnimation();

    // Past an end by `over`: how far the content follows, less the further it is pulled.
    static float RubberBand(float over, float range);
    // The target pulled back elastically where it lies outside [0, max].
    static float Elastic(float target, float max, float range);

  private:
    static constexpr float kWheelRest = 0.15f;  // seconds the wheel must rest

    struct Animation {
        bool running = false;
        float from = 0, to = 0, duration = 0, elapsed = 0;
        std::function<void()> onComplete;
    };

    float _position = 0;
    float _velocity = 0;
    bool _dragging = false;
    float _dragStartPosition = 0;
    Vec2 _dragStartPointer;
    float _lastPosition = 0;
    float _wheelRest = 0;
    Animation _animation;
};

// Adds the stretched "Content" child, clips the owner and sends its drags and wheel to view.
template <class View>
Node& SetUpScrollNode(Node& owner, View& view) {
    Node& content = owner.Add("Content").Stretch();
    owner.Clip(true);
    owner.Handlers().beginDrag = [&view](PointerEvent& ev) { view.BeginDrag(ev); };
    owner.Handlers().drag = [&view](PointerEvent& ev) { view.Drag(ev); };
    owner.Handlers().endDrag = [&view](PointerEvent& ev) { view.EndDrag(ev); };
    owner.Handlers().scroll = [&view](PointerEvent& ev) { view.Scroll(ev); };
    return content;
}

}  // namespace engine::ui
