#pragma once

#include "src/core/Main.h"

namespace KeltoProject::Models::Net {

// The network room's start-up steps for Main: start the file cache on CACHE_PATH, create the
// texture cache of 50, set the request time-out to 10 s and give Main's scene the HTTP pump
// (engine::HttpPump, once) that advances requests every frame; on shutdown, stop the writer.
// Use: scene.Add<Main>(NetStartup::Hooks()).
class NetStartup {
  public:
    static Main::NetworkSetup Hooks();
};

}  // namespace KeltoProject::Models::Net
