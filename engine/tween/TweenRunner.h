#pragma once

#include <memory>
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/SingleInstance.h"
#include "engine/tween/Tween.h"

namespace engine::tween {

// Plays the tweens: a scene component (one instance) that advances every playing tween by the
// engine's frame time in LateUpdate, after the components' Update and routines. Tweens made
// while no runner exists throw std::logic_error.
class TweenRunner : public Component, public SingleInstance<TweenRunner> {
  public:
    void LateUpdate() override;
    // Advances every tween made before the current engine frame by dt seconds.
    void Tick(double dt);
    // Hands a tween to the runner (the tween functions do this).
    void Add(TweenPtr tween);
    // Kills every tween of that target (Tweens.h functions use the node, group or element).
    int Kill(const void* target, bool complete = false);
    void KillAll();
    size_t ActiveCount() const { return _tweens.size(); }

  private:
    friend class Sequence;
    void Release(const Tween& tween);

    std::vector<TweenPtr> _tweens;
};

// The runner, or a logic_error.
TweenRunner& Runner();

}  // namespace engine::tween
