#pragma once

#include "src/core/Main.h"

namespace KeltoProject::Models::Net {

// The network room's start-up steps for Main: start the file cache on CACHE_PATH, create the
// texture cache of 50, set the request time-out to 10 s, and stop the writer on shutdown.
// The scene also needs an engine::HttpPump so requests advance each frame.
class NetStartup {
public:
    static Main::NetworkSetup Hooks();
};

}  // namespace KeltoProject::Models::Net
