/*
 * Plays a scripted voice dialogue against a running dev server and checks what the server
 * remembers of it. Send signs and uploads one recording and returns the JSON reply. The records
 * are then compared in two places: the list from VoiceRequests and the log file, which must agree.
 * The server runs in its own thread, so it is bound before the client is built and stopped before
 * the join.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "server/DevServer.h"
#include "server/ReplyTime.h"
#include "src/net/Signature.h"
#include "tests/src/net/NetTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace KeltoProject;
using nlohmann::json;

// A server scripted for a two-sentence dialogue, recording into a voice log.
class VoiceRecordTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto config = DevServer::ServerConfig::Defaults();
        // One reply for each accepted sentence, in order. The third upload in the test is refused
        // for its audio and needs none.
        config.voiceReplies = {
            json{
                {"state", 1}, {"eventContent", "开会"}, {"cur_state", "need_time"}, {"delay", 0.3}},
            json{{"state", 0}, {"eventContent", "开会"}, {"time", "+1d 15:00"}}};
        config.voiceLog = dir.Path() / "voice.jsonl";
        server = std::make_unique<DevServer::DevServer>(settings, config, dir.Path() / "fb.db");
        server->LogLine = {};
        client = std::make_unique<httplib::Client>("127.0.0.1", server->Bind(0));
        thread = std::thread([this] { server->Run(); });
    }
    void TearDown() override {
        server->Stop();
        thread.join();
    }
    json Send(const Models::Net::TextDict& fields, const std::string& wav) {
        Models::Net::TextDict all = fields;
        // The counter keeps requests sent within one second apart: T, T+1, T+2. Without it the
        // first and third, which have the same fields, would carry the same signature and look
        // like a replay.
        all.emplace_back("ts", std::to_string(std::time(nullptr) + int(sent++)));
        all.emplace_back("sign", Models::Net::Signature::Sign(Models::Net::Signature::Text(all),
                                                              settings.SERVER_ACCESS_SECRET));
        httplib::MultipartFormDataItems items;
        items.push_back({"audio_rate", "8k", "", ""});
        items.push_back({"file", wav, "file.dat", "application/octet-stream"});
        for (const auto& [k, v] : all)
            if (k != "audio_rate") items.push_back({k, v, "", ""});
        auto res = client->Post("/AI/VoiceSchedule", items);
        EXPECT_TRUE(res);
        return res ? json::parse(res->body) : json();
    }

    // The server runs in this process, so its answer and the test's own Resolve call use the same
    // zone. Declared first, it is restored last.
    kelto::testing::ScopedTimeZone tz{"Asia/Shanghai"};
    NetTesting::TempDir dir;
    Settings settings = Settings::Generate();
    std::unique_ptr<DevServer::DevServer> server;
    std::unique_ptr<httplib::Client> client;
    std::thread thread;
    size_t sent = 0;
};

TEST_F(VoiceRecordTest, EachRequestIsRecordedWithItsFieldsAndTheWavsFormat) {
    const std::string wav = NetTesting::MakeWav(8000, 1, 16, 0.5);
    const auto before = std::chrono::steady_clock::now();
    EXPECT_EQ(Send({{"audio_rate", "8k"}}, wav)["data"]["state"], 1);
    // The script asks for 0.3 s; 290 ms leaves a little room for timing.
    EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(290))
        << "the scripted delay";
    const json second =
        Send({{"audio_rate", "8k"}, {"event", "开会"}, {"last_state", "need_time"}}, wav);
    // Taken after the reply, which does no harm: "+1d 15:00" fixes the clock time, so only the day
    // of "now" counts.
    const int64_t now = std::time(nullptr);
    EXPECT_EQ(second["data"]["time"], *DevServer::ReplyTime::Resolve("+1d 15:00", now))
        << "the offset is resolved when answered";
    EXPECT_FALSE(second["data"].contains("delay"));
    // Has the RIFF and WAVE marks but no usable chunks after them.
    EXPECT_EQ(Send({{"audio_rate", "8k"}}, "RIFF....WAVEjunk")["code"], 1005);

    const auto requests = server->VoiceRequests();
    ASSERT_EQ(requests.size(), 3u);
    json names = json::array();
    for (const auto& f : requests[1]["fields"]) names.push_back(f["name"]);
    // Text fields keep the order they were sent in, while the audio is kept apart under "file".
    EXPECT_EQ(names, json({"audio_rate", "event", "last_state", "ts", "sign"}));
    EXPECT_EQ(requests[1]["fields"][1]["value"], "开会");
    const json& file = requests[0]["file"];
    EXPECT_EQ(file["bytes"], wav.size());
    EXPECT_EQ(file["fileName"], "file.dat");
    // riffSize leaves out the first 8 bytes and dataBytes the 44-byte header. Half a second is
    // 8000 bytes of samples, so the file has 8044, riffSize is 8036 and dataBytes 8000.
    EXPECT_EQ(file["format"], json({{"tag", 1},
                                    {"channels", 1},
                                    {"sampleRate", 8000},
                                    {"bitsPerSample", 16},
                                    {"riffSize", wav.size() - 8},
                                    {"dataBytes", wav.size() - 44}}));
    // The record holds the time as answered, not the script's "+1d 15:00".
    EXPECT_EQ(requests[1]["data"]["time"], second["data"]["time"]);
    EXPECT_EQ(requests[2]["code"], 1005) << "refused audio is recorded too";

    std::ifstream log(dir.Path() / "voice.jsonl");
    std::vector<json> lines;
    // One JSON object to a line. The server is still running here, so each record must have
    // reached the file without waiting for shutdown.
    for (std::string line; std::getline(log, line);) lines.push_back(json::parse(line));
    EXPECT_EQ(lines, requests);
}

}  // namespace
