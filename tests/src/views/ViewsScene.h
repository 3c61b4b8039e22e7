#pragma once

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/DataDirectory.h"
#include "engine/base/DateTime.h"
#include "engine/base/Preferences.h"
#include "engine/base/Scene.h"
#include "engine/base/TimeSpan.h"
#include "engine/host/FakeHost.h"
#include "engine/host/HostMessages.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "src/core/AndroidNativeCall.h"
#include "src/core/EventBus.h"
#include "tests/support/SceneInput.h"
#include "tests/support/TestSupport.h"

namespace KeltoProject::Testing {

// A UI scene for the home screen's views: a virtual clock that moves with the frames (60 a
// second), a data folder and preferences of its own, and the fake host answering as a phone of
// the given API level.
class ViewsScene : public kelto::testing::SceneInput<ViewsScene> {
  public:
    explicit ViewsScene(engine::DateTime now = {2025, 3, 5, 10, 30, 0, engine::DateTimeKind::Local},
                        std::string sdk = "33")
        : clock(now) {
        Commons::EventBus::Reset();
        engine::HostMessages::Reset();
        engine::DataDirectory::SetPath(dir);
        OpenPreferences();
        engine::Preferences::DeleteAll();
        host = std::make_unique<engine::FakeHost>(
            dir / "host-log.jsonl", [] { return 0.0; }, std::move(sdk));
        Commons::AndroidNativeCall::SetTarActivity(host.get());
    }
    ~ViewsScene() {
        scene.reset();
        Commons::AndroidNativeCall::SetTarActivity(nullptr);
        Commons::EventBus::Reset();
        engine::HostMessages::Reset();
        engine::DataDirectory::SetPath(previousData);
    }
    ViewsScene(const ViewsScene&) = delete;
    ViewsScene& operator=(const ViewsScene&) = delete;

    // As a new start of the app reads them: from the file.
    void OpenPreferences() { engine::Preferences::Open(dir / "prefs.json"); }

    engine::Scene& Scene() { return *scene; }
    engine::ui::Canvas& Canvas() { return ui.GetCanvas(); }
    engine::ui::Node& Root() { return ui.GetCanvas().Root(); }

    // One frame as the shell runs it; the wall clock moves with it.
    void Frame() {
        clock.Advance(engine::TimeSpan::FromSeconds(kFrame));
        scene->Frame(kFrame);
        engine::HostMessages::Pump();
        Canvas().Events().BeginInputFrame();
    }

    // The texts of the visible text nodes under `node`, in tree order.
    static std::vector<std::string> VisibleTexts(const engine::ui::Node& node) {
        std::vector<std::string> out;
        Collect(node, out);
        return out;
    }
    bool ShowsText(const std::string& text) const {
        const auto texts = VisibleTexts(const_cast<ViewsScene*>(this)->Root());
        return std::any_of(texts.begin(), texts.end(),
                           [&](const std::string& t) { return t.find(text) != std::string::npos; });
    }
    // The host calls of a method so far.
    int HostCalls(const std::string& method) const {
        std::ifstream log(dir / "host-log.jsonl");
        int n = 0;
        for (std::string line; std::getline(log, line);) {
            n += line.find("\"method\":\"" + method + "\"") != std::string::npos;
        }
        return n;
    }

    kelto::testing::TempDir folder;
    std::filesystem::path dir = folder.Path();
    const std::filesystem::path previousData = engine::DataDirectory::Path();
    engine::VirtualClock clock;
    engine::ScopedClock useClock{clock};
    std::unique_ptr<engine::FakeHost> host;
    std::unique_ptr<engine::Scene> scene = std::make_unique<engine::Scene>();
    engine::ui::UiSystem& ui = scene->Add<engine::ui::UiSystem>(2340.0f);
    engine::tween::TweenRunner& tweens = scene->Add<engine::tween::TweenRunner>();

  private:
    static void Collect(const engine::ui::Node& node, std::vector<std::string>& out) {
        if (!node.Visible()) return;
        if (auto* text = node.Get<engine::ui::Text>(); text && !text->Value().empty()) {
            out.push_back(text->Value());
        }
        for (const auto& child : node.Children()) Collect(*child, out);
    }
};

}  // namespace KeltoProject::Testing
