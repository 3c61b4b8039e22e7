#pragma once

#include <functional>
#include <memory>

#include "engine/tween/Tween.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Color.h"
#include "engine/ui/Geometry.h"

namespace engine::tween {

// Linear blends; t beyond 1 extrapolates (incremental loops use it).
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
inline ui::Vec2 Lerp(ui::Vec2 a, ui::Vec2 b, float t) {
    return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t)};
}
inline ui::Color Lerp(ui::Color a, ui::Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}
inline float Add(float a, float b) {
    return a + b;
}
inline ui::Vec2 Add(ui::Vec2 a, ui::Vec2 b) {
    return a + b;
}
inline ui::Color Add(ui::Color a, ui::Color b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}

// Moves one value of type T (float, Vec2, Color) from its start to `to` through a getter and a
// setter. With an `alive` check the tween kills itself once its target is gone.
template <class T>
class Tweener : public Tween {
  public:
    Tweener(std::function<T()> getter, std::function<void(T)> setter, T to, float duration)
        : _getter(std::move(getter)), _setter(std::move(setter)), _to(to), _duration(duration) {}

    // Start from this value instead of the one found when the tween starts.
    Tweener& From(T from) {
        _from = from;
        _hasFrom = true;
        return *this;
    }
    // `to` is added to the start value.
    Tweener& SetRelative(bool relative = true) {
        _relative = relative;
        return *this;
    }
    Tweener& SetAlive(std::function<bool()> alive) {
        _alive = std::move(alive);
        return *this;
    }
    float Duration() const override { return _duration; }
    T StartValue() const { return _from; }
    T EndValue() const { return _to; }

  protected:
    void Startup() override {
        if (_alive && !_alive()) {
            Kill();
            return;
        }
        if (!_hasFrom) _from = _getter();
        if (_relative) _to = Add(_from, _to);
    }
    void ApplyAt(double time, int loop, bool reversed) override {
        if (_alive && !_alive()) {
            Kill();
            return;
        }
        float f = EasedFraction(reversed ? _duration - time : time);
        if (IncrementalLoops()) f += float(loop);
        _setter(Lerp(_from, _to, f));
    }

  private:
    std::function<T()> _getter;
    std::function<void(T)> _setter;
    std::function<bool()> _alive;
    T _from{};
    T _to{};
    float _duration = 0;
    bool _hasFrom = false;
    bool _relative = false;
};

template <class T>
using TweenerPtr = std::shared_ptr<Tweener<T>>;

// A tween of any value, handed to the runner.
template <class T>
TweenerPtr<T> To(std::function<T()> getter, std::function<void(T)> setter, T to, float duration) {
    auto tween = std::make_shared<Tweener<T>>(std::move(getter), std::move(setter), to, duration);
    Runner().Add(tween);
    return tween;
}

}  // namespace engine::tween
