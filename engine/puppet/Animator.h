#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/puppet/Motion.h"

namespace engine::puppet {

// The animation graph: idle underneath, triggered motions blended over it. A trigger plays the
// motion of that name, blending in over its fadeIn and replacing (blending out over
// kBlendSeconds) the one playing. The boolean "forceBack" holds her at rest: the running motion
// eases out and triggers are ignored while it is true. Other booleans are kept for whoever
// reads them.
class Animator {
  public:
    // Long enough that an arm cut off at the top of a wave comes down without a jump.
    static constexpr float kBlendSeconds = 0.5f;
    static constexpr std::string_view kForceBack = "forceBack";

    // Plays that motion; an unknown name writes one log line and is ignored.
    void SetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    // A triggered motion is playing (idle does not count; one easing out does not either).
    bool IsInMotion() const;
    // The playing motion's name, "" when none.
    const std::string& CurrentMotion() const;

    // --- the runtime's side -------------------------------------------------------------------
    void AddMotion(std::string name, Motion motion);
    const Motion* FindMotion(std::string_view name) const;
    std::vector<std::string> MotionNames() const;
    void Update(float deltaSeconds);
    // Lays the motions over `values` (the idle layer): continuous parameters move by the
    // weighted offset from rest, discrete ones take the motion's value while it weighs most.
    void Apply(const std::vector<float>& rest, std::vector<float>& values) const;

  private:
    struct Playing {
        const Motion* motion = nullptr;
        std::string name;
        float time = 0;
        float fadeStart = -1;  // motion time its forced blend-out began, -1 while not fading
        float fadeFrom = 1;    // its weight then
        float Weight() const;
        bool Done() const;
    };

    void FadeCurrent();

    std::map<std::string, Motion, std::less<>> _motions;
    std::map<std::string, bool, std::less<>> _bools;
    std::vector<Playing> _playing;  // oldest first; the last one that is not fading is current
};

}  // namespace engine::puppet
