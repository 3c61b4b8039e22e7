#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>
#include <string>
#include <vector>

#include "src/app/DeepLinkSocket.h"
#include "src/core/AppSocket.h"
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

// The client asks from a thread of its own while the app's loop answers on this one.
std::optional<std::string> AskWhileUpdating(DeepLinkSocket& socket, const std::filesystem::path& path,
                                            const std::string& request) {
    std::optional<std::string> answer;
    std::atomic<bool> done = false;
    std::thread client([&] {
        answer = Commons::AppSocket::Ask(path, request, 5);
        done = true;
    });
    while (!done) {
        socket.Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    client.join();
    return answer;
}

TEST_F(DeepLinkSocketTest, RequestsGetTheirAnswerAndLinksStayLinks) {
    DeepLinkSocket socket(path);
    std::vector<std::string> asked;
    socket.OnRequest = [&asked](const std::string& request) {
        asked.push_back(request);
        return "answer to " + request;
    };
    EXPECT_EQ(AskWhileUpdating(socket, path, "@show"), "answer to @show");
    // A request far longer than a link still arrives whole.
    const std::string big = "@data " + std::string(DeepLinkSocket::kMaxUrl * 4, 'x');
    EXPECT_EQ(AskWhileUpdating(socket, path, big), "answer to " + big);
    // A link gets no answer, only its delivery.
    EXPECT_EQ(AskWhileUpdating(socket, path, "KeltoProject://Schedule"), "");
    EXPECT_EQ(asked, (std::vector<std::string>{"@show", big}));
    EXPECT_EQ(received, std::vector<std::string>{"KeltoProject://Schedule"});
}

// Another user may reach the socket (its file made open to all here); the peer's credentials
// still turn that user away unanswered.
TEST_F(DeepLinkSocketTest, APeerOfAnotherUserIsNotHeard) {
    if (getuid() != 0) GTEST_SKIP() << "needs root, to connect as another user";
    DeepLinkSocket socket(path);
    int asked = 0;
    socket.OnRequest = [&asked](const std::string&) {
        ++asked;
        return std::string("ok");
    };
    std::filesystem::permissions(dir.Path(), std::filesystem::perms::all);
    std::filesystem::permissions(path, std::filesystem::perms::all);
    const pid_t child = fork();
    if (child == 0) {
        // As nobody: 0 when connected and left unanswered, 1 when answered, 2 when it never got in.
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
        const auto answer = Commons::AppSocket::Ask(path, "@show", 5);
        _exit(!answer ? 2 : answer->empty() ? 0 : 1);
    }
    int status = -1;
    while (waitpid(child, &status, WNOHANG) == 0) {
        socket.Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: answered; 2: could not connect at all; 3: could not become nobody";
    EXPECT_EQ(asked, 0);
    // The same request from this user is heard.
    EXPECT_EQ(AskWhileUpdating(socket, path, "@show"), "ok");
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
