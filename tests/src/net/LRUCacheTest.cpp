/*
 * Tests the eviction order of LRUCache and the shared ownership of textures in TextureCache.
 * RecordingCache exposes evictions through the OnRemove hook, while the texture tests watch
 * lifetimes through weak and shared pointers. TextureCache is process-wide state, so the fixture
 * resets it after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/net/LRUCache.h"
#include "src/net/TextureCache.h"

namespace {

using namespace KeltoProject::Models::Net;

class RecordingCache : public LRUCache<int, std::string> {
  public:
    using LRUCache::LRUCache;
    // Keys are appended as entries go, so a test can check both which entry was evicted and in
    // what order.
    void OnRemove(LRUEntity<int, std::string>& e) override { removed.push_back(e.Key); }
    std::vector<int> removed;
};

TEST(LRUCache, EvictsTheLeastRecentlyUsed) {
    RecordingCache cache(3);
    cache.Add(1, "a");
    cache.Add(2, "b");
    cache.Add(3, "c");
    cache.Add(4, "d");
    EXPECT_EQ(cache.removed, std::vector<int>{1});
    EXPECT_EQ(cache.Get(1), nullptr);

    ASSERT_NE(cache.Get(2), nullptr);  // 2 is now the most recent, 3 the least
    // The Get above moved 2 to the front, so from oldest to newest the order is 3, 4, 2 and adding
    // 5 drops 3.
    cache.Add(5, "e");
    EXPECT_EQ(cache.removed, (std::vector<int>{1, 3}));
    EXPECT_EQ(*cache.Get(2), "b");
    EXPECT_EQ(cache.Count(), 3);
}

TEST(LRUCache, AddingAPresentKeyReplacesWithoutEvicting) {
    RecordingCache cache(2);
    cache.Add(1, "a");
    cache.Add(2, "b");
    cache.Add(1, "A");  // 1 becomes the most recent
    EXPECT_TRUE(cache.removed.empty());
    EXPECT_EQ(*cache.Get(1), "A");
    cache.Add(3, "c");
    EXPECT_EQ(cache.removed, std::vector<int>{2});
}

class TextureCacheTest : public ::testing::Test {
  protected:
    void TearDown() override { TextureCache::Reset(); }
};

TEST_F(TextureCacheTest, DoesNothingBeforeInit) {
    TextureCache::Reset();
    TextureCache::AddTexture("u", std::make_shared<engine::Texture>(1, 1));
    EXPECT_EQ(TextureCache::GetTexture("u"), nullptr);
}

TEST_F(TextureCacheTest, FiftyFirstTextureReleasesTheOldestUnused) {
    TextureCache::Init(50);
    std::vector<std::weak_ptr<engine::Texture>> held;
    for (int i = 0; i < 50; ++i) {
        auto t = std::make_shared<engine::Texture>(1, 1);
        // A weak pointer does not keep its texture alive, so expired() later tells whether the
        // cache has let go of it.
        held.push_back(t);
        TextureCache::AddTexture("img" + std::to_string(i), std::move(t));
    }
    EXPECT_NE(TextureCache::GetTexture("img0"), nullptr);  // img0 used: img1 is now the oldest
    TextureCache::AddTexture("img50", std::make_shared<engine::Texture>(1, 1));
    EXPECT_FALSE(held[0].expired());
    EXPECT_TRUE(held[1].expired()) << "the evicted texture's memory is released";
    EXPECT_EQ(TextureCache::GetTexture("img1"), nullptr);
    EXPECT_NE(TextureCache::GetTexture("img50"), nullptr);
}

TEST_F(TextureCacheTest, AHolderKeepsAnEvictedTextureValid) {
    TextureCache::Init(1);
    TextureCache::AddTexture("a", std::make_shared<engine::Texture>(2, 2));
    auto kept = TextureCache::GetTexture("a");
    // With room for one entry, adding "b" evicts "a"; kept still owns that texture, so its width
    // can be read below.
    TextureCache::AddTexture("b", std::make_shared<engine::Texture>(1, 1));
    EXPECT_EQ(TextureCache::GetTexture("a"), nullptr);
    EXPECT_EQ(kept->Width(), 2);
}

}  // namespace
