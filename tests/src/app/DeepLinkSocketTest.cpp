/*
 * Exercises handing a link from a second launch to an app that is already running, through a
 * socket file in a temporary directory. SendToRunning plays the launcher and a DeepLinkSocket
 * object plays the app. Links wait in the socket until Update passes them to the DeepLinks
 * subscriber, which here fills a vector.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "src/app/DeepLinkSocket.h"
#include "src/core/router/DeepLinks.h"
#include "tests/src/core/router/TempDir.h"

namespace KeltoProject::App {
namespace {

class DeepLinkSocketTest : public ::testing::Test {
protected:
    void SetUp() override {
        // DeepLinks is shared by the whole process. The reset in TearDown also drops the lambda,
        // which would otherwise keep a pointer to a destroyed fixture.
        DeepLinks::Reset();
        DeepLinks::Subscribe([this](const std::string& url) { received.push_back(url); });
    }
    void TearDown() override { DeepLinks::Reset(); }

    Testing::TempDir dir;
    // Built from dir, so dir has to stay declared above it.
    std::filesystem::path path = DeepLinkSocket::DefaultPath(dir.Path());
    std::vector<std::string> received;
};

TEST_F(DeepLinkSocketTest, NobodyListeningMeansTheLauncherRunsTheAppItself) {
    EXPECT_FALSE(DeepLinkSocket::SendToRunning(path, "KeltoProject://Schedule"));
    // A file left by a crashed run answers nobody either, and the next app replaces it.
    std::ofstream(path) << "stale";
    EXPECT_FALSE(DeepLinkSocket::SendToRunning(path, "KeltoProject://Schedule"));
    DeepLinkSocket socket(path);
    EXPECT_TRUE(socket.Listening());
    EXPECT_TRUE(DeepLinkSocket::SendToRunning(path, "KeltoProject://Schedule"));
}

TEST_F(DeepLinkSocketTest, LinksArriveInOrderOnTheMainThreadsNextUpdate) {
    DeepLinkSocket socket(path);
    ASSERT_TRUE(DeepLinkSocket::SendToRunning(path, "KeltoProject://Schedule"));
    ASSERT_TRUE(DeepLinkSocket::SendToRunning(path, "KeltoProject://Other"));
    // A true result from SendToRunning means the link was accepted, not that a subscriber has seen
    // it.
    EXPECT_TRUE(received.empty());
    socket.Update();
    EXPECT_EQ(received, (std::vector<std::string>{"KeltoProject://Schedule", "KeltoProject://Other"}));
}

TEST_F(DeepLinkSocketTest, OverlongLinksAreRefused) {
    DeepLinkSocket socket(path);
    // One character past the limit is the shortest link that must be refused.
    EXPECT_FALSE(DeepLinkSocket::SendToRunning(path, std::string(DeepLinkSocket::kMaxUrl + 1, 'x')));
    socket.Update();
    EXPECT_TRUE(received.empty());
}

TEST_F(DeepLinkSocketTest, TheSocketGoesWithTheApp) {
    {
        DeepLinkSocket socket(path);
        EXPECT_TRUE(std::filesystem::exists(path));
    }
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(DeepLinkSocket::SendToRunning(path, "KeltoProject://Schedule"));
}

}  // namespace
}  // namespace KeltoProject::App
