/*
 * Plays tweens and callbacks from one list sorted by start time. The building calls add items and
 * stretch the duration; in play, the base class's Goto calls ApplyAt, which deals with a change of
 * run and passes a timeline position to MoveTo. MoveTo fires callbacks and sends tweens through
 * Show, which turns the position into the child's own time. A callback may end the sequence, so
 * IsActive is checked after it.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <stdexcept>

#include "engine/tween/TweenRunner.h"

namespace engine::tween {

SequencePtr Sequence::Create() {
    auto seq = std::make_shared<Sequence>();
    Runner().Add(seq);
    return seq;
}

Sequence& Sequence::Add(float start, TweenPtr tween) {
    if (!tween) throw std::invalid_argument("Sequence: null tween");
    if (tween->_started || tween->_inSequence)
        throw std::logic_error("Sequence: the tween has already started");
    // The mark makes a second Add of the same tween throw, and the runner must let go or the child
    // would be advanced twice.
    tween->_inSequence = true;
    if (TweenRunner* runner = TweenRunner::GetInstance()) runner->Release(*tween);
    Item item;
    item.start = start;
    // An endless child plays one run here; the sequence's own loops repeat it.
    const int runs = tween->_loops > 0 ? tween->_loops : 1;
    // Delay 0.5 and two runs of 1 s give a span of 2.5. It is worked out only here, so the child's
    // delay and loops must be set before it is added.
    item.span = tween->_delay + tween->Duration() * runs;
    item.tween = std::move(tween);
    _duration = std::max(_duration, start + item.span);
    _items.push_back(std::move(item));
    // MoveTo stops at the first item that starts later, so the order matters; the stable sort
    // keeps items with equal starts in the order they were added.
    std::stable_sort(_items.begin(), _items.end(),
                     [](const Item& a, const Item& b) { return a.start < b.start; });
    return *this;
}

Sequence& Sequence::Append(TweenPtr tween) {
    _lastStart = _duration;
    return Add(_duration, std::move(tween));
}

Sequence& Sequence::Join(TweenPtr tween) {
    return Add(_lastStart, std::move(tween));
}

Sequence& Sequence::Insert(float atTime, TweenPtr tween) {
    return Add(atTime, std::move(tween));
}

Sequence& Sequence::AppendInterval(float seconds) {
    // A Join after this starts together with the gap, not after it.
    _lastStart = _duration;
    _duration += seconds;
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    return InsertCallback(_duration, std::move(fn));
}

Sequence& Sequence::InsertCallback(float atTime, std::function<void()> fn) {
    Item item;
    item.start = atTime;
    item.callback = std::move(fn);
    _duration = std::max(_duration, atTime);
    _items.push_back(std::move(item));
    std::stable_sort(_items.begin(), _items.end(),
                     [](const Item& a, const Item& b) { return a.start < b.start; });
    return *this;
}

void Sequence::Show(Item& item, double local) {
    if (local == item.applied) return;
    Tween& t = *item.tween;
    if (t._killed) return;
    // Goto does nothing on a completed tween, so a child entered again before its end has to be
    // reopened first.
    if (t._completed && local < item.span) t.Reopen();
    double inner = local - t._delay;
    // Within the delay, a child that never started is left alone, so its start value is not read
    // early; one that did start is held at its beginning.
    if (inner < 0) {
        if (!t._started) return;
        inner = 0;
    }
    item.applied = local;
    t.Goto(inner);
}

void Sequence::MoveTo(double time) {
    if (time >= _time) {
        for (auto& item : _items) {
            if (time < item.start) break;
            if (item.callback) {
                if (!item.fired) {
                    item.fired = true;
                    auto fn = item.callback;
                    fn();
                    if (!IsActive()) return;
                }
            } else {
                Show(item, std::min<double>(time - item.start, item.span));
            }
        }
    } else {
        // Backwards (a restart or the back leg of a yoyo): later items first, so the earliest
        // item that touches a value has the last word.
        for (auto it = _items.rbegin(); it != _items.rend(); ++it) {
            if (it->callback) {
                // Passing back over a callback only arms it again.
                if (time < it->start) it->fired = false;
            } else if (it->applied >= 0) {
                Show(*it, std::clamp<double>(time - it->start, 0, it->span));
            }
        }
    }
    _time = time;
}

void Sequence::ApplyAt(double time, int loop, bool reversed) {
    // A reversed run reads the timeline from its end: with duration 3, time 1 is position 2.
    const double t = reversed ? _duration - time : time;
    if (loop != _loop) {
        // A new forward run first rewinds the children to 0. A yoyo turns round where the last run
        // ended, so it has nothing to rewind.
        const bool restart =
            _loop >= 0 && !reversed &&
            (GetLoopType() == LoopType::Restart || GetLoopType() == LoopType::Incremental);
        _loop = loop;
        for (auto& item : _items) item.fired = false;
        if (restart) MoveTo(0);
        if (!IsActive()) return;
    }
    MoveTo(t);
}

}  // namespace engine::tween
