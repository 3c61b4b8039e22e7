#pragma once

#include <functional>
#include <string>

#include "engine/base/Component.h"
#include "engine/base/SingleInstance.h"

namespace KeltoProject {

// The start-up component: its Awake configures the screen, frame rate, caches, request time-out,
// token and status-bar figures, in that order, and switches the engine log off.
class Main : public engine::Component, public engine::SingleInstance<Main> {
  public:
    // The steps that belong to the network room; the app's wiring fills them in.
    struct NetworkSetup {
        std::function<void()> StartFileCache;      // before the texture cache
        std::function<void()> CreateTextureCache;  // capacity 50
        // 10 seconds; the scene is Main's, where the requests' per-frame poll belongs.
        std::function<void(engine::Scene&)> SetRequestTimeout;
        std::function<void()> StopFileCache;       // when Main is destroyed
    };

    explicit Main(NetworkSetup network = {}) : _network(std::move(network)) {}

    static inline std::string Token;
    // Screen height minus the safe area's height, in pixels; negative on odd devices.
    static inline float UnsafeHeight = 0;
    static constexpr float DefaultStatusBarHeight = 96.9f;
    // How far pages move their top controls down: |UnsafeHeight|, or the default when it is 0.
    static float StatusBarInset();

    void Awake() override;
    void OnDestroy() override;

private:
    NetworkSetup _network;
};

}  // namespace KeltoProject
