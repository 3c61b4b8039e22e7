#pragma once

#include <algorithm>
#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Node.h"

namespace kelto::testing {

// Frames and finger input for a test scene. `Scene` (the deriving class) gives Canvas() and
// Frame(), one frame of kFrame seconds as the shell runs it.
template <typename Scene>
class SceneInput {
  public:
    static constexpr double kFrame = 1.0 / 60;

    void Run(double seconds) {
        const int frames = std::max(1, static_cast<int>(std::lround(seconds / kFrame)));
        for (int i = 0; i < frames; ++i) Self().Frame();
    }
    void Tap(engine::ui::Vec2 at) {
        Self().Canvas().Events().PointerDown(at);
        Self().Canvas().Events().PointerUp(at);
    }
    void TapCentre(const engine::ui::Node& node) { Tap(node.WorldRect().Center()); }
    // A finger drag in steps, as a person swipes.
    void Swipe(engine::ui::Vec2 from, engine::ui::Vec2 to, int steps = 8) {
        auto& events = Self().Canvas().Events();
        events.PointerDown(from);
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / steps;
            events.PointerMove(from + (to - from) * t);
            Self().Frame();
        }
        events.PointerUp(to);
    }

  private:
    Scene& Self() { return static_cast<Scene&>(*this); }
};

}  // namespace kelto::testing
