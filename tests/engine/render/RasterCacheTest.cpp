/*
 * Exercises a cache that keeps drawn pictures as files in a folder. Keep stores a Texture under
 * the string that Key builds from source, size and variant, and Find gives it back or returns
 * null. The tests send pictures through both, then damage, age or block the files directly on
 * disk, where each failure has to end as a plain miss.
 */
#include "engine/render/RasterCache.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>

#include "engine/base/Files.h"
#include "tests/support/TestSupport.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Each pixel is the seed plus its index, so shifted or swapped pixels fail a byte compare: 3 x 2
// with seed 7 holds 7 to 12.
Texture Picture(int width, int height, uint32_t seed) {
    Texture t(width, height);
    for (size_t i = 0; i < size_t(width) * size_t(height); ++i) t.Pixels()[i] = seed + uint32_t(i);
    return t;
}

class RasterCacheTest : public ::testing::Test {
  protected:
    kelto::testing::TempDir dir;
    // Built from dir, so it must stay declared after it.
    RasterCache cache{dir.Path() / "raster"};
    const std::string key = RasterCache::Key("<svg/>", 3, 2, "plain");

    // Takes the first file listed, so the folder must hold exactly one; an empty folder leaves
    // nothing to dereference.
    fs::path OnlyEntry() const { return fs::directory_iterator(dir.Path() / "raster")->path(); }
};

TEST_F(RasterCacheTest, AKeptPictureComesBackWithItsPixels) {
    const Texture kept = Picture(3, 2, 7);
    cache.Keep(key, kept);
    const auto found = cache.Find(key);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Width(), 3);
    EXPECT_EQ(found->Height(), 2);
    EXPECT_EQ(std::memcmp(found->Pixels(), kept.Pixels(), kept.ByteSize()), 0);
    EXPECT_EQ(fs::status(OnlyEntry()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(RasterCacheTest, TheKeyTellsSourceSizeAndVariantApart) {
    const std::string keys[] = {key, RasterCache::Key("<svg />", 3, 2, "plain"),
                                RasterCache::Key("<svg/>", 2, 3, "plain"),
                                RasterCache::Key("<svg/>", 32, 2, "plain"),
                                RasterCache::Key("<svg/>", 3, 2, "cover")};
    EXPECT_EQ(std::set<std::string>(std::begin(keys), std::end(keys)).size(), std::size(keys));
    EXPECT_EQ(key, RasterCache::Key("<svg/>", 3, 2, "plain"));
    cache.Keep(key, Picture(3, 2, 1));
    EXPECT_EQ(cache.Find(keys[1]), nullptr);
}

// Whatever happened to an entry, it is a miss and never a wrong or half picture, and a FIFO in
// its place does not wait for a writer.
TEST_F(RasterCacheTest, ADamagedEntryIsAMiss) {
    struct Case {
        const char* what;
        void (*damage)(const fs::path&);
    } cases[] = {
        {"cut short", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) - 1); }},
        {"grown", [](const fs::path& f) { std::ofstream(f, std::ios::app) << 'x'; }},
        {"another format",
         [](const fs::path& f) { std::fstream(f, std::ios::in | std::ios::out) << "KRC0"; }},
        {"a size of nothing",
         [](const fs::path& f) {
             // Opening for both reading and writing keeps the old content, so only bytes 4 to 7
             // change and the file's length gives nothing away.
             std::fstream s(f, std::ios::in | std::ios::out);
             s.seekp(4);
             s.write("\0\0\0\0", 4);
         }},
        {"a FIFO",
         [](const fs::path& f) {
             // mkfifo fails on a name that exists, so the entry has to go first.
             fs::remove(f);
             ASSERT_EQ(mkfifo(f.c_str(), 0600), 0);
         }},
    };
    for (const Case& c : cases) {
        cache.Keep(key, Picture(3, 2, 5));
        ASSERT_NE(cache.Find(key), nullptr) << c.what;
        c.damage(OnlyEntry());
        EXPECT_EQ(cache.Find(key), nullptr) << c.what;
        // Clears the way for the next case. It counts on Find having left the damaged entry in
        // place, since OnlyEntry needs a file to name.
        fs::remove(OnlyEntry());
    }
}

TEST_F(RasterCacheTest, TheEntriesNotUsedLatelyGoFirst) {
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    std::vector<std::string> keys;
    for (int i = 0; i < int(RasterCache::kMaxEntries); ++i) {
        keys.push_back(RasterCache::Key("<svg/>", 1, i + 1, "plain"));
        cache.Keep(keys.back(), Picture(1, i + 1, 0));
        // Times set by hand, one second apart, make the order of age certain; files written in a
        // quick loop could share a timestamp.
        fs::last_write_time(dir.Path() / "raster" / (keys.back() + ".argb"),
                            old + std::chrono::seconds(i));
    }
    ASSERT_NE(cache.Find(keys[0]), nullptr);  // the oldest, now used again
    // One entry over the limit, so one must go: entry 1, the oldest now that Find has renewed
    // entry 0.
    cache.Keep(key, Picture(3, 2, 0));
    EXPECT_NE(cache.Find(keys[0]), nullptr);
    EXPECT_EQ(cache.Find(keys[1]), nullptr);
    EXPECT_NE(cache.Find(key), nullptr);
    size_t entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.Path() / "raster")) ++entries;
    EXPECT_EQ(entries, RasterCache::kMaxEntries);
}

TEST_F(RasterCacheTest, AFolderThatCannotBeMadeCostsOnlyTheShortcut) {
    // A regular file stands where the cache needs a parent folder, so creating the folder fails.
    std::ofstream(dir.Path() / "file") << "in the way";
    const RasterCache blocked(dir.Path() / "file" / "raster");
    blocked.Keep(key, Picture(3, 2, 0));
    EXPECT_EQ(blocked.Find(key), nullptr);
}

}  // namespace
}  // namespace engine
