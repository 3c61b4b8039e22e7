/*
 * Runs the start-up steps once the component awakes, with the network steps supplied as optional
 * callbacks. Settings must be configured beforehand, because reading the token throws otherwise.
 */
#include "src/core/Main.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Screen.h"
#include "src/core/GameInfo.h"

namespace KeltoProject {

float Main::StatusBarInset() {
    return UnsafeHeight != 0 ? std::fabs(UnsafeHeight) : DefaultStatusBarHeight;
}

void Main::Awake() {
    engine::Screen::SetFullScreen(false);
    engine::Screen::SetSleepTimeoutSeconds(120);
    if (_network.StartFileCache) _network.StartFileCache();
    if (_network.CreateTextureCache) _network.CreateTextureCache();
    engine::Application::SetTargetFrameRate(60);
    if (_network.SetRequestTimeout) _network.SetRequestTimeout(GetScene());
    Token = GameInfo::Config().TOKEN;
    // A 2400-pixel screen with a safe area 2310 high gives 90.
    UnsafeHeight = static_cast<float>(engine::Screen::Height()) - engine::Screen::SafeArea().height;
    engine::Log::SetEnabled(false);
}

void Main::OnDestroy() {
    if (_network.StopFileCache) _network.StopFileCache();
}

}  // namespace KeltoProject
