/*
 * Starts Main with the hooks from NetStartup and checks what start-up leaves behind: a running
 * file cache, a texture cache, the request timeout and an HTTP pump in the scene. Leaving the
 * inner block destroys the scene, and that is the shutdown whose effect is checked afterwards.
 */
#include <gtest/gtest.h>

#include "engine/base/Scene.h"
#include "engine/http/HttpPump.h"
#include "src/core/Main.h"
#include "src/net/FileCache.h"
#include "src/net/HttpApi.h"
#include "src/net/NetStartup.h"
#include "src/net/TextureCache.h"
#include "tests/src/net/NetTestSupport.h"

namespace {

using namespace KeltoProject;
using namespace KeltoProject::Models::Net;

TEST(NetStartup, MainStartsTheCachesAndStopsTheWriterOnShutdown) {
    NetTesting::TempDir dir;
    NetTesting::ConfigureApp(dir.Path(), NetTesting::TestSettings(), "http://h");
    // Differs from the 10 expected below, so that check proves start-up assigned the timeout.
    HttpApi::ReqTimeout = 3;
    {
        engine::Scene scene;
        scene.Add<Main>(NetStartup::Hooks());
        EXPECT_TRUE(FileCache::IsRunning());
        EXPECT_EQ(FileCache::CachePath(), GameInfo::CACHE_PATH());
        ASSERT_NE(TextureCache::Instance(), nullptr);
        EXPECT_EQ(HttpApi::ReqTimeout, 10);
        EXPECT_NE(scene.Find<engine::HttpPump>(), nullptr);
        // Room for exactly 50.
        for (int i = 0; i <= 50; ++i) {
            // Keys 0 to 50 make 51 adds, so one entry has to go for the count to be 50.
            TextureCache::AddTexture(std::to_string(i), std::make_shared<engine::Texture>(1, 1));
        }
        EXPECT_EQ(TextureCache::Instance()->Count(), 50);
    }
    EXPECT_FALSE(FileCache::IsRunning());
    TextureCache::Reset();
    GameInfo::Reset();
}

}  // namespace
