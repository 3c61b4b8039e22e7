#pragma once

#include "engine/base/Component.h"

namespace engine {
class DesktopHost;
}

namespace KeltoProject::App {

// On the desktop the host ends the app on a back press while the home page's quit window is
// open, as the phone's activity does; the gate asks it before the router sees the key.
class BackKeyGate : public engine::Component {
public:
    explicit BackKeyGate(engine::DesktopHost& host) : _host(&host) {}

    void Update() override;

private:
    engine::DesktopHost* _host = nullptr;
};

}  // namespace KeltoProject::App
