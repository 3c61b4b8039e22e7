#pragma once

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/DateTime.h"
#include "engine/base/Preferences.h"
#include "engine/base/Scene.h"
#include "engine/host/HostActivity.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Node.h"
#include "engine/ui/UiSystem.h"
#include "src/core/AndroidNativeCall.h"
#include "src/core/EventBus.h"
#include "tests/support/SceneInput.h"
#include "tests/support/TestSupport.h"

namespace KeltoProject::Testing {

// A host that remembers the names of the calls it got; the microphone is there or not.
class RecordingHost : public engine::HostActivity {
  public:
    std::optional<std::string> Call(std::string_view method, const Args&) override {
        calls.emplace_back(method);
        return Reply(0);
    }
    bool HasMicrophone() override { return microphone; }
    int Count(std::string_view method) const {
        int n = 0;
        for (const auto& c : calls) n += c == method;
        return n;
    }

    std::vector<std::string> calls;
    bool microphone = false;
};

// A fresh UI scene on a virtual clock, with a preferences file in a temporary folder and the
// recording host, stepped at 60 frames a second.
struct OnboardingScene : kelto::testing::SceneInput<OnboardingScene> {
    kelto::testing::TempDir folder;
    std::filesystem::path dir = folder.Path();
    engine::VirtualClock clock{
        engine::DateTime(2025, 3, 5, 10, 30, 0, engine::DateTimeKind::Local)};
    engine::ScopedClock useClock{clock};
    RecordingHost host;
    engine::Scene scene;
    engine::ui::UiSystem& ui = scene.Add<engine::ui::UiSystem>(2340.0f);
    engine::tween::TweenRunner& tweens = scene.Add<engine::tween::TweenRunner>();

    OnboardingScene() {
        Commons::EventBus::Reset();
        OpenPreferences();
        engine::Preferences::DeleteAll();
        Commons::AndroidNativeCall::SetTarActivity(&host);
    }
    ~OnboardingScene() {
        Commons::AndroidNativeCall::SetTarActivity(nullptr);
        Commons::EventBus::Reset();
    }

    // As a new start of the app reads them: from the file.
    void OpenPreferences() { engine::Preferences::Open(dir / "prefs.json"); }

    engine::ui::Canvas& Canvas() { return ui.GetCanvas(); }
    engine::ui::Node& Root() { return ui.GetCanvas().Root(); }

    // One frame as the shell runs it: keys pressed before it are seen in it, then forgotten.
    void Frame() {
        scene.Frame(kFrame);
        Canvas().Events().BeginInputFrame();
    }
};

}  // namespace KeltoProject::Testing
