/*
 * Exercises FileCache, whose background writer saves queued packages under a root folder, and the
 * Write method of the package types directly. Init sets the root and starts the writer,
 * AddWriteTask hands over ownership of a package, and Stop ends the writer. Since writing happens
 * on another thread, the tests poll for a file queued last before checking the earlier ones.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/base/Files.h"
#include "src/net/BytesPackage.h"
#include "src/net/FileCache.h"
#include "src/net/TextPackage.h"
#include "tests/src/net/NetTestSupport.h"

namespace {

using namespace KeltoProject::Models::Net;
using namespace std::chrono_literals;
using KeltoProject::NetTesting::TempDir;

std::unique_ptr<TextPackage> Text(std::string sub, std::string name, std::string content) {
    auto p = std::make_unique<TextPackage>();
    p->SubDir = std::move(sub);
    p->Filename = std::move(name);
    p->ContentText = std::move(content);
    return p;
}

// Polls every 20 ms on the steady clock, which wall clock changes do not affect. The check after
// the loop catches a file that appeared during the last sleep.
bool WaitForFile(const std::filesystem::path& path, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (std::filesystem::exists(path)) return true;
        std::this_thread::sleep_for(20ms);
    }
    return std::filesystem::exists(path);
}

class FileCacheTest : public ::testing::Test {
  protected:
    // FileCache is static state, so it must be stopped between tests. gtest runs TearDown even
    // after a failed ASSERT and before the fixture is destroyed, so the writer ends before dir
    // does.
    void TearDown() override { FileCache::Stop(); }
    TempDir dir;
};

TEST_F(FileCacheTest, WriterWritesQueuedPackagesUnderTheRoot) {
    FileCache::Init(dir.Path().string());
    FileCache::AddWriteTask(Text("img", "a.txt", "hello"));
    auto bytes = std::make_unique<BytesPackage>();
    bytes->Filename = "b.bin";
    bytes->ContentBytes = KeltoProject::Commons::Bytes{0, 1, 2};
    FileCache::AddWriteTask(std::move(bytes));

    // b.bin was queued second, so its arrival means that a.txt has had its turn. The time is an
    // upper limit, not a fixed wait.
    ASSERT_TRUE(WaitForFile(dir.Path() / "b.bin", 4s));
    EXPECT_EQ(FileCache::GetText("img", "a.txt"), "hello");
    EXPECT_EQ(FileCache::GetBytes("", "b.bin"), (KeltoProject::Commons::Bytes{0, 1, 2}));
    EXPECT_EQ(FileCache::GetText("img", "missing.txt"), std::nullopt);
}

TEST_F(FileCacheTest, PackagesQueuedAtOrAfterStopAreNeverWritten) {
    FileCache::Init(dir.Path().string());
    FileCache::AddWriteTask(Text("", "before.txt", "x"));  // still queued when Stop comes
    const auto start = std::chrono::steady_clock::now();
    FileCache::Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 500ms) << "Stop does not wait out a pass";
    EXPECT_FALSE(FileCache::IsRunning());
    // Queuing without a running writer must be harmless: the package is dropped, not kept for the
    // next Init.
    FileCache::AddWriteTask(Text("", "after.txt", "y"));

    FileCache::Init(dir.Path().string());  // a new writer must not find them either
    // Leftover packages would stand ahead of the marker in the queue, so once it exists their
    // absence shows that they were discarded rather than merely late.
    FileCache::AddWriteTask(Text("", "marker.txt", "z"));
    ASSERT_TRUE(WaitForFile(dir.Path() / "marker.txt", 4s));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "before.txt"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "after.txt"));
}

TEST_F(FileCacheTest, NamesThatLeaveTheRootAreRefused) {
    // The root is a subfolder so that ".." still lands inside the temporary folder, where the test
    // can look for the escaped file. The marker, queued last, shows that the writer carries on
    // after refusing a package.
    FileCache::Init((dir.Path() / "cache").string());
    FileCache::AddWriteTask(Text("..", "escape.txt", "x"));
    FileCache::AddWriteTask(Text("", "/tmp/abs.txt", "x"));
    FileCache::AddWriteTask(Text("", "marker.txt", "z"));
    ASSERT_TRUE(WaitForFile(dir.Path() / "cache" / "marker.txt", 6s));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "escape.txt"));
    EXPECT_EQ(FileCache::GetText("..", "escape.txt"), std::nullopt);
}

TEST(FilePackage, WriteReturnsThePathOrNothing) {
    TempDir dir;
    const std::string path = (dir.Path() / "sub").string();

    TextPackage empty;
    // With no content set, Write returns an empty string and creates no file.
    EXPECT_EQ(empty.Write(path, "none.txt"), "");
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "sub" / "none.txt"));

    TextPackage text;
    text.ContentText = "v1";
    // The result is the folder that was passed in, not the full file path. The test never creates
    // sub itself, so Write has to.
    EXPECT_EQ(text.Write(path, "t.txt"), path);
    text.ContentText = "v2";
    EXPECT_EQ(text.Write(path, "t.txt"), path);  // replaces
    EXPECT_EQ(engine::ReadFileBytes(dir.Path() / "sub" / "t.txt"), "v2");

    BytesPackage bytes;
    EXPECT_EQ(bytes.Write(path, "b"), "");
    bytes.ContentBytes = KeltoProject::Commons::Bytes{'o', 'k'};
    // A folder in the way of the file: the failure is swallowed.
    std::filesystem::create_directories(dir.Path() / "sub" / "blocked");
    // A failed write gives the same empty string as a package without content, so a caller cannot
    // tell the two apart from the result.
    EXPECT_EQ(bytes.Write(path, "blocked"), "");
}

}  // namespace
