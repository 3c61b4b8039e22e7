/*
 * Runs the command line tool as a child process against the fixture's server and checks its exit
 * status and printed text: 0 for a successful call, 1 for a failed one, 2 for arguments it can't
 * use.
 */
#include "tests/integration/DevServerFixture.h"

namespace {

using namespace KeltoProject;

// kelto-data call against the dev server, as a person would run it.
class DataCallTest : public NetTesting::DevServerFixture {
  protected:
    ToolResult Call(const std::string& server, const std::string& words) {
        // RunDataTool splits at the first space and puts the settings option right after "call".
        // The words go through the shell, so values may need quotes.
        return RunDataTool("call --server " + server, words);
    }
};

TEST_F(DataCallTest, PrintsDataOnSuccessAndTheCodeOnFailure) {
    const auto weather = Call(server->Url(), "weather");
    EXPECT_EQ(weather.status, 0) << weather.out;
    // The value comes from the weather block in the fixture's default config.
    EXPECT_EQ(nlohmann::json::parse(weather.out)["Weather"], "大雨");

    const auto feedback = Call(server->Url(), "feedback-typed type=2 'content=打不开'");
    EXPECT_EQ(feedback.status, 0) << feedback.out;
    EXPECT_EQ(feedback.out, "\"ok\"\n");

    engine::WriteFileAtomically(dir.Path() / "bad.wav", "RIFF");
    const auto voice =
        Call(server->Url(), "voice file='" + (dir.Path() / "bad.wav").string() + "'");
    EXPECT_EQ(voice.status, 1);
    EXPECT_TRUE(voice.out.starts_with("error 1005: ")) << voice.out;

    const auto offline = Call("http://127.0.0.1:1", "server-time");
    EXPECT_EQ(offline.status, 1);
    EXPECT_TRUE(offline.out.starts_with("error 0: HTTPErr:")) << offline.out;

    // "two" is not a number, so this ends with 2 rather than the 1 of a failed call.
    const auto wrong = Call(server->Url(), "feedback-typed type=two content=x");
    EXPECT_EQ(wrong.status, 2) << wrong.out;
}

TEST_F(DataCallTest, ServerStopsCleanlyOnTerm) {
    EXPECT_EQ(Call(server->Url(), "server-time").status, 0);
    engine::HttpClient::Shared().CloseIdleConnections();
    EXPECT_EQ(server->Stop(), 0);
}

}  // namespace
