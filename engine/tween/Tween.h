#pragma once

#include <functional>
#include <memory>

#include "engine/tween/Ease.h"

namespace engine::tween {

class Sequence;
class TweenRunner;

enum class LoopType { Restart, Yoyo, Incremental };

// Something that changes over engine time: a tweener (one value from its start to an end) or a
// sequence of them. Made by the functions of Tweens.h / Sequence::Create(), which hand it to the
// TweenRunner; the caller keeps the shared pointer to control it. Set-up calls return the tween.
//
// Timing: a tween starts on the engine frame after the one it was made in, so a 0.2 s tween made
// at time T reaches its end value in the first frame at or after T + 0.2. Its start value is read
// when it starts (after its delay). Duration 0 completes on that first frame.
class Tween : public std::enable_shared_from_this<Tween> {
  public:
    Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;
    virtual ~Tween() = default;

    Tween& SetEase(Ease ease, float overshoot = kDefaultOvershoot, float period = 0);
    // A curve of the layout's own: fraction of time (0..1) -> fraction of the way.
    Tween& SetEase(std::function<float(float)> curve);
    Tween& SetDelay(float seconds);
    // loops: total runs, -1 = forever.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetTarget(const void* target);
    Tween& OnStart(std::function<void()> fn);
    Tween& OnUpdate(std::function<void()> fn);
    Tween& OnStepComplete(std::function<void()> fn);
    Tween& OnComplete(std::function<void()> fn);
    // Called once when the tween stops for any reason (after OnComplete when it completes).
    Tween& OnKill(std::function<void()> fn);

    // Stops it where it is (complete = true: jumps to the end first and calls OnComplete).
    // Safe on a finished or killed tween.
    void Kill(bool complete = false);
    // Jumps to the end (of the last loop; infinite loops end their current run) and completes.
    void Complete();
    void Pause() { _paused = true; }
    void Play() { _paused = false; }

    bool IsActive() const { return !_killed && !_completed; }
    bool IsPlaying() const { return IsActive() && !_paused; }
    bool IsComplete() const { return _completed; }
    const void* Target() const { return _target; }
    // One run, without delay or loops.
    virtual float Duration() const = 0;
    float Delay() const { return _delay; }
    int Loops() const { return _loops; }
    Ease GetEase() const { return _ease; }
    // Seconds advanced so far, including the delay.
    double Elapsed() const { return _elapsed; }

    // Advances by dt (the runner, or the sequence holding it, calls this).
    void Advance(double dt);
    // Puts the tween at `time` seconds into its loops (after the delay), forwards or back.
    void Goto(double time);

  protected:
    // Called once when the tween starts, to read start values.
    virtual void Startup() {}
    // Shows run `loop` at `time` seconds into the run (0..Duration()); `reversed` for the back
    // leg of a yoyo.
    virtual void ApplyAt(double time, int loop, bool reversed) = 0;
    float EasedFraction(double time) const;
    bool IncrementalLoops() const { return _loopType == LoopType::Incremental; }
    LoopType GetLoopType() const { return _loopType; }

  private:
    friend class Sequence;
    friend class TweenRunner;
    void Finish();
    void StartIfNeeded();
    void Reopen();  // a sequence plays a finished child again

    Ease _ease = Ease::OutQuad;
    float _overshoot = kDefaultOvershoot;
    float _period = 0;
    float _delay = 0;
    int _loops = 1;
    LoopType _loopType = LoopType::Restart;
    std::function<float(float)> _curve;
    const void* _target = nullptr;
    std::function<void()> _onStart, _onUpdate, _onStepComplete, _onComplete, _onKill;

    double _elapsed = 0;
    int _loopsDone = 0;
    bool _started = false;
    bool _completed = false;
    bool _killed = false;
    bool _paused = false;
    bool _inSequence = false;
    long long _birthFrame = 0;
};

using TweenPtr = std::shared_ptr<Tween>;

}  // namespace engine::tween
