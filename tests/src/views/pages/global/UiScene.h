#pragma once

#include <cmath>

#include "engine/base/Scene.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Node.h"
#include "engine/ui/UiSystem.h"

namespace KeltoProject::Testing {

// A scene with the UI canvas and the tween runner, driven frame by frame at 60 frames a second.
struct UiScene {
    static constexpr double kFrame = 1.0 / 60;

    engine::Scene scene;
    engine::ui::UiSystem& ui = scene.Add<engine::ui::UiSystem>(2340.0f);
    engine::tween::TweenRunner& tweens = scene.Add<engine::tween::TweenRunner>();

    engine::ui::Canvas& Canvas() { return ui.GetCanvas(); }
    engine::ui::Node& Root() { return ui.GetCanvas().Root(); }

    // Advances the app by about `seconds` of engine time.
    void Run(double seconds) {
        const int frames = static_cast<int>(std::lround(seconds / kFrame));
        for (int i = 0; i < frames; ++i) scene.Frame(kFrame);
    }
    void Tap(engine::ui::Vec2 at) {
        Canvas().Events().PointerDown(at);
        Canvas().Events().PointerUp(at);
    }
    void TapCentre(const engine::ui::Node& node) { Tap(node.WorldRect().Center()); }
};

}  // namespace KeltoProject::Testing
