/*
 * Runs the whole app without a window so that tests can drive it like a user and look at the
 * result. The constructor clears the global state, prepares the app, builds it into a headless
 * shell, wraps the router's hooks with recorders and starts the scene. Tests then send pointer and
 * key events, step frames, and inspect nodes, text, pixels or the host's call log. Input takes
 * effect over frames, so the input helpers end with one. The destructor tears everything down and
 * clears the global state again.
 */
#include "tests/src/core/router/AppHarness.h"

#include <unistd.h>

#include <fstream>
#include <stdexcept>

#include "engine/base/Preferences.h"
#include "engine/base/Scene.h"
#include "engine/base/Time.h"
#include "engine/host/HostMessages.h"
#include "engine/render/Renderer.h"
#include "engine/shell/Shell.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"
#include "src/app/KeltoApp.h"
#include "src/core/EventBus.h"
#include "src/core/GameInfo.h"
#include "src/core/router/DeepLinks.h"
#include "src/core/router/ViewRouter.h"

namespace KeltoProject::Testing {

namespace fs = std::filesystem;

namespace {

// Each call is recorded, then handed on to the companion's own hook.
std::function<void(bool)> Recorded(std::function<void(bool)> real,
                                   std::function<void(bool)> record) {
    // The record is made before the real hook runs, so calls that the hook itself sets off appear
    // after it in the log. An empty real hook is allowed and is only recorded.
    return [real = std::move(real), record = std::move(record)](bool on) {
        record(on);
        if (real) real(on);
    };
}
std::function<void()> Recorded(std::function<void()> real, std::function<void()> record) {
    return [real = std::move(real), record = std::move(record)] {
        record();
        if (real) real();
    };
}

// The interaction manager sets the router's opening callbacks when it starts; this starts
// after it and before the router, and counts the calls.
class OpeningSpy : public engine::Component {
  public:
    OpeningSpy(ViewRouter& router, CompanionLog& log) : _router(router), _log(log) {}
    int StartOrder() const override { return 75; }
    void Start() override {
        // The callback in place is moved out, wrapped and put back, so the manager's own behavior
        // stays. One set after this point would replace the wrapper, and its calls wouldn't be
        // counted.
        _router.OnFirstOpenInter =
            Recorded(std::move(_router.OnFirstOpenInter), [this] { ++_log.firstOpen; });
        _router.OnNonFirstOpenInter =
            Recorded(std::move(_router.OnNonFirstOpenInter), [this] { ++_log.nonFirstOpen; });
    }

  private:
    ViewRouter& _router;
    CompanionLog& _log;
};

}  // namespace

void CompanionLog::Wire(ViewRouter& router) {
    // The hooks keep a pointer to this log and a reference to one of its fields, so the log must
    // stay at its address for as long as the router can call them. A call leaves the latest state
    // in the field and a line such as "inter on" in calls.
    auto record = [this](const char* name, std::optional<bool>& state) {
        return std::function<void(bool)>([this, name, &state](bool on) {
            state = on;
            calls.push_back(std::string(name) + (on ? " on" : " off"));
        });
    };
    auto& hooks = router.companion;
    hooks.EnableInter = Recorded(std::move(hooks.EnableInter), record("inter", inter));
    hooks.EnableRender = Recorded(std::move(hooks.EnableRender), record("render", render));
    hooks.EnableTouch = Recorded(std::move(hooks.EnableTouch), record("touch", touch));
    hooks.StartRemind =
        Recorded(std::move(hooks.StartRemind), [this] { calls.push_back("remind"); });
    hooks.TriggerAddSchedule =
        Recorded(std::move(hooks.TriggerAddSchedule), [this] { calls.push_back("addSchedule"); });
}

// These are process-wide, so whatever one app leaves behind would reach the next one in the same
// test run. It is called both before building and after teardown.
void ResetGlobals() {
    Commons::EventBus::Reset();
    DeepLinks::Reset();
    GameInfo::Reset();
    engine::HostMessages::Reset();
    engine::Time::Reset();
}

AppHarness::AppHarness(Setup setup) {
    ResetGlobals();
    _dataDir = setup.dataDir;
    // With no folder given, a temporary one is made and removed at the end. A folder passed in is
    // kept, so a second harness can start on the data of the first.
    if (_dataDir.empty()) {
        std::string pattern = (fs::temp_directory_path() / "kelto-router-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, which is why it needs the writable buffer of a
        // named string.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        _dataDir = pattern;
        _ownsDataDir = true;
    }
    App::AppOptions options;
    options.dataDir = _dataDir.string();
    options.settings = (_dataDir / "settings.json").string();
    options.server = setup.server;
    options.host = setup.desktopHost ? App::AppOptions::Host::Desktop : App::AppOptions::Host::Fake;
    options.hostLog = (_dataDir / "host-log.jsonl").string();
    options.deeplink = setup.deeplink;
    _app = std::make_unique<App::KeltoApp>(options);
    _app->Prepare();

    engine::ShellOptions shellOptions;
    shellOptions.headless = true;
    shellOptions.virtualClock = true;
    shellOptions.now = setup.now;
    _shell = std::make_unique<engine::Shell>(shellOptions);
    _app->Build(*_shell);
    // The router is reached through its static instance, so this has to follow Build. The spy must
    // be added before Start, where its start order puts it between the manager and the router.
    companion.Wire(Router());
    _shell->GetScene().Add<OpeningSpy>(Router(), companion);
    _shell->GetScene().Start();
}

AppHarness::~AppHarness() {
    // Teardown runs in the reverse order of construction. The companion log is a member, so it is
    // still alive while the scene with its recording hooks goes away.
    _shell.reset();
    _app.reset();
    ResetGlobals();
    if (_ownsDataDir) {
        // The error code overload reports a failed removal without throwing, which would end the
        // process if it escaped a destructor.
        std::error_code ignored;
        fs::remove_all(_dataDir, ignored);
    }
}

void AppHarness::Wait(double seconds) {
    constexpr double frame = 1.0 / 60;
    // Rounds to the nearest whole frame and runs at least one: Wait(0.1) steps 6 frames, and
    // Wait(0) steps 1.
    int frames = static_cast<int>(seconds / frame + 0.5);
    if (frames < 1) frames = 1;
    for (int i = 0; i < frames; ++i) _shell->Step(frame);
}

std::vector<engine::ui::Node*> AppHarness::Find(const std::string& path) const {
    return _shell->GetCanvas().Match(path);
}

engine::ui::Node& AppHarness::One(const std::string& path) const {
    const auto found = Find(path);
    // No match and several matches both fail, so a test can't act on the wrong node when a path is
    // ambiguous.
    if (found.size() != 1) {
        throw std::runtime_error("expected one visible " + path + ", found " +
                                 std::to_string(found.size()));
    }
    return *found.front();
}

namespace {
bool AnyTextContains(const engine::ui::Node& node, const std::string& text) {
    // A hidden or fully transparent node ends the search for its whole subtree, so text below it
    // doesn't count as shown.
    if (!node.ActiveSelf() || node.EffectiveAlpha() <= 0) return false;
    if (const auto* t = node.Get<engine::ui::Text>();
        t && t->Value().find(text) != std::string::npos)
        return true;
    for (const auto& child : node.Children()) {
        if (AnyTextContains(*child, text)) return true;
    }
    return false;
}
}  // namespace

// Renders the canvas and tells for each corner whether it is cut away, in the order top left, top
// right, bottom right, bottom left. A corner is round if its pixel differs from both the one
// further in along x and the one further in along y. A 100 by 50 node at the origin is sampled at
// x 2 and 97 and y 2 and 47, then 20 or 10 units further in. A node that has the color of its
// background reads as square.
std::array<bool, 4> AppHarness::RoundCorners(const std::string& path) const {
    const engine::ui::Rect r = One(path).WorldRect();
    engine::ui::Canvas& canvas = _shell->GetCanvas();
    engine::Renderer renderer(int(canvas.Width()), int(canvas.Height()));
    renderer.Render(canvas);
    const auto at = [&](float x, float y) {
        // Clamping keeps the index inside the pixel buffer when the node reaches past the edge of
        // the canvas.
        const int px = std::clamp(int(x), 0, renderer.Width() - 1);
        const int py = std::clamp(int(y), 0, renderer.Height() - 1);
        return renderer.Frame().Pixels()[size_t(py) * size_t(renderer.Width()) + size_t(px)];
    };
    // Two units in from each corner, and then a fifth of the side further in.
    const float inX = r.width / 5, inY = r.height / 5;
    const auto round = [&](float x, float y, float dx, float dy) {
        const uint32_t corner = at(x, y);
        return corner != at(x + dx, y) && corner != at(x, y + dy);
    };
    const float left = r.x + 2, right = r.x + r.width - 3;
    const float top = r.y + 2, bottom = r.y + r.height - 3;
    return {round(left, top, inX, inY), round(right, top, -inX, inY),
            round(right, bottom, -inX, -inY), round(left, bottom, inX, -inY)};
}

bool AppHarness::ShowsText(const std::string& text) const {
    return AnyTextContains(_shell->GetCanvas().Root(), text);
}

void AppHarness::MoveTo(float x, float y) {
    _shell->GetCanvas().Events().PointerMove({x, y});
    Frame();
}

void AppHarness::Press(const std::string& path) {
    const auto r = One(path).WorldRect();
    // The frame after the press lets a test look at the held state before it calls Release. Tap
    // sends both events with no frame in between.
    _shell->GetCanvas().Events().PointerDown({r.x + r.width / 2, r.y + r.height / 2});
    Frame();
}

void AppHarness::Release(const std::string& path) {
    const auto r = One(path).WorldRect();
    ReleaseAt(r.x + r.width / 2, r.y + r.height / 2);
}

void AppHarness::ReleaseAt(float x, float y) {
    auto& events = _shell->GetCanvas().Events();
    // The move comes first so that the pointer is already at the release point when it goes up.
    // That point may lie outside the pressed node, which makes a drag off it possible.
    events.PointerMove({x, y});
    events.PointerUp({x, y});
    Frame();
}

void AppHarness::Tap(const std::string& path) {
    const auto r = One(path).WorldRect();
    const engine::ui::Vec2 at{r.x + r.width / 2, r.y + r.height / 2};
    auto& events = _shell->GetCanvas().Events();
    events.PointerDown(at);
    events.PointerUp(at);
    Frame();
}

void AppHarness::Back() {
    _shell->GetCanvas().Events().KeyDown(engine::ui::Key::Back);
    Frame();
}

std::vector<nlohmann::json> AppHarness::HostCalls() const {
    std::vector<nlohmann::json> calls;
    // The log is read from its start on each call, with one JSON document per line. If the file
    // doesn't exist, the stream yields no lines and the result is empty.
    std::ifstream in(_dataDir / "host-log.jsonl");
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) calls.push_back(nlohmann::json::parse(line));
    }
    return calls;
}

std::vector<nlohmann::json> AppHarness::HostCalls(const std::string& method) const {
    std::vector<nlohmann::json> matching;
    for (auto& call : HostCalls()) {
        if (call.at("method") == method) matching.push_back(call);
    }
    return matching;
}

engine::Scene& AppHarness::Scene() const { return _shell->GetScene(); }

ViewRouter& AppHarness::Router() const {
    // The instance is dereferenced unchecked, so this is valid only from Build in the constructor
    // until the destructor takes the shell down.
    return *ViewRouter::GetInstance();
}

}  // namespace KeltoProject::Testing
