#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine::tween {

// Tweens and callbacks on one timeline. Append puts a tween after everything so far, Join starts
// it with the last appended one, Insert at a given time. A tween given to a sequence is played by
// it (the runner lets go of it) and must not have started. Loops restart (or yoyo) the timeline.
class Sequence : public Tween {
  public:
    // A new empty sequence handed to the runner.
    static std::shared_ptr<Sequence> Create();

    Sequence& Append(TweenPtr tween);
    Sequence& Join(TweenPtr tween);
    Sequence& Insert(float atTime, TweenPtr tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float atTime, std::function<void()> fn);

    float Duration() const override { return _duration; }

  protected:
    void ApplyAt(double time, int loop, bool reversed) override;

  private:
    struct Item {
        float start = 0;
        float span = 0;  // the tween's delay and runs
        TweenPtr tween;  // or a callback
        std::function<void()> callback;
        double applied = -1;  // last local time given to the tween; -1 = never
        bool fired = false;   // the callback ran in this run
    };
    Sequence& Add(float start, TweenPtr tween);
    void MoveTo(double time);
    static void Show(Item& item, double local);

    std::vector<Item> _items;
    float _duration = 0;
    float _lastStart = 0;
    double _time = 0;  // timeline position last shown
    int _loop = -1;    // run last shown
};

using SequencePtr = std::shared_ptr<Sequence>;

}  // namespace engine::tween
