#include "src/net/NetStartup.h"

#include "src/core/GameInfo.h"
#include "src/net/FileCache.h"
#include "src/net/HttpApi.h"
#include "src/net/TextureCache.h"

namespace KeltoProject::Models::Net {

Main::NetworkSetup NetStartup::Hooks() {
    Main::NetworkSetup setup;
    setup.StartFileCache = [] { FileCache::Init(GameInfo::CACHE_PATH()); };
    setup.CreateTextureCache = [] { TextureCache::Init(50); };
    setup.SetRequestTimeout = [] { HttpApi::ReqTimeout = 10; };
    setup.StopFileCache = [] { FileCache::Stop(); };
    return setup;
}

}  // namespace KeltoProject::Models::Net
