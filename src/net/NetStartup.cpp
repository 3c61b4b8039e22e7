#include "src/net/NetStartup.h"

#include "engine/base/Scene.h"
#include "engine/http/HttpPump.h"
#include "src/core/GameInfo.h"
#include "src/net/FileCache.h"
#include "src/net/HttpApi.h"
#include "src/net/TextureCache.h"

namespace KeltoProject::Models::Net {

Main::NetworkSetup NetStartup::Hooks() {
    Main::NetworkSetup setup;
    setup.StartFileCache = [] { FileCache::Init(GameInfo::CACHE_PATH()); };
    setup.CreateTextureCache = [] { TextureCache::Init(50); };
    // The request layer's start-up: its default time-out, and the per-frame poll that advances
    // requests (added once, to Main's scene, unless the scene already has one).
    setup.SetRequestTimeout = [](engine::Scene& scene) {
        HttpApi::ReqTimeout = 10;
        if (!scene.Find<engine::HttpPump>()) scene.Add<engine::HttpPump>();
    };
    setup.StopFileCache = [] { FileCache::Stop(); };
    return setup;
}

}  // namespace KeltoProject::Models::Net
