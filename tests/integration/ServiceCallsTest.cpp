/*
 * Drives the app's request layer against a live dev server process: feedback, weather, version
 * records, voice schedules and image downloads. RunRoutine runs a request to its end and the
 * callbacks leave their results in locals or in an Outcome, which the test then checks; one test
 * runs a scene's frames instead. Where the reply can't show what happened, the server's database
 * or log is read. A test that needs other server settings edits the default config and calls Start
 * again, which replaces the process that SetUp began.
 */
#include <sqlite3.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "engine/base/DateTime.h"
#include "engine/base/Files.h"
#include "engine/base/Scene.h"
#include "engine/render/ImageCodec.h"
#include "src/core/CommonUtils.h"
#include "src/core/Main.h"
#include "src/models/LocalTimeStamps.h"
#include "src/net/AsyncDownload.h"
#include "src/net/CommonApi.h"
#include "src/net/FileCache.h"
#include "src/net/HttpApi.h"
#include "src/net/NetStartup.h"
#include "src/net/SpeechReqItem.h"
#include "src/net/TextureCache.h"
#include "src/net/UpdateInfo.h"
#include "tests/integration/DevServerFixture.h"
#include "tests/integration/Outcome.h"

namespace {

using namespace KeltoProject;
using namespace KeltoProject::Models::Net;
using NetTesting::Outcome;
using NetTesting::RunRoutine;
using nlohmann::json;

class ServiceCallsTest : public NetTesting::DevServerFixture {
  protected:
    // (feedback_type or -1, title or "", content, extra_info) of every stored row.
    std::vector<std::string> Rows() {
        // Opens the server's own database file from the test process while the server still runs,
        // so only committed rows are seen.
        sqlite3* db = nullptr;
        sqlite3_open((dir.Path() / "fb.db").c_str(), &db);
        sqlite3_stmt* stmt = nullptr;
        // IFNULL gives a printable value to the type or title that one form of feedback leaves
        // out; sqlite3_column_text returns a null pointer for NULL, which can't be appended to a
        // string.
        sqlite3_prepare_v2(db,
                           "SELECT IFNULL(feedback_type, -1), IFNULL(title, ''), content, version,"
                           " extra_info FROM feedback ORDER BY id",
                           -1, &stmt, nullptr);
        std::vector<std::string> rows;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            std::string row;
            for (int i = 0; i < 5; ++i) {
                // A bar goes before each column but the first, so a row without a title shows two
                // bars in a row, as in "3||text|version|SDK:".
                row += std::string(i ? "|" : "") +
                       reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
            }
            rows.push_back(row);
        }
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return rows;
    }
};

// The first argument picks the form: a number is stored as the type with no title, a string as the
// title with no type.
TEST_F(ServiceCallsTest, FeedbackOfBothFormsIsStored) {
    int successes = 0;
    std::string failure;
    auto ok = [&](const json&) { ++successes; };
    auto fail = [&](const std::string& m) { failure = m; };
    ASSERT_TRUE(RunRoutine(CommonApi::RequestSendFeedBack(3, "卡顿 & 闪退", ok, fail)));
    ASSERT_TRUE(
        RunRoutine(CommonApi::RequestSendFeedBack(std::string("更新失败"), "md5 不符", ok, fail)));
    // With no callbacks to report to, this request shows only as the third stored row, and
    // successes stays at 2.
    ASSERT_TRUE(RunRoutine(CommonApi::RequestSendFeedBack(1, "no callbacks")));
    EXPECT_EQ(failure, "");
    EXPECT_EQ(successes, 2);
    const std::string v = GameInfo::VERSION();
    EXPECT_EQ(Rows(), (std::vector<std::string>{
                          "3||卡顿 & 闪退|" + v + "|SDK:", "-1|更新失败|md5 不符|" + v + "|SDK:",
                          "1||no callbacks|" + v + "|SDK:"}));
}

// The expected values are those DefaultConfig writes under "weather", so this covers the way from
// the config file through the server to the parsed WeatherData.
TEST_F(ServiceCallsTest, WeatherComesFromTheConfig) {
    std::optional<WeatherData> weather;
    ASSERT_TRUE(
        RunRoutine(CommonApi::RequestWeatherData([&](const WeatherData& w) { weather = w; })));
    ASSERT_TRUE(weather);
    EXPECT_EQ(weather->City, "杭州");
    EXPECT_EQ(weather->Weather, "大雨");
    EXPECT_EQ(weather->HighTemp, "18");
}

// A page-like component asking for the weather in a scene wired as the app wires it.
class WeatherAsker : public engine::Component {
  public:
    // The callback writes into this component, so the component has to outlive the request; in the
    // test below the scene lives until the end.
    void Start() override {
        StartRoutine(
            CommonApi::RequestWeatherData([this](const WeatherData& w) { city = w.City; }));
    }
    std::string city;
};

TEST_F(ServiceCallsTest, MainsNetworkStartupLetsScenesMakeRequests) {
    engine::Scene scene;
    // Main goes in first, so the scene has its network hooks before a component asks for anything.
    scene.Add<Main>(NetStartup::Hooks());
    auto& asker = scene.Add<WeatherAsker>();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Each turn advances the scene by one frame and then gives the shared HTTP client a turn,
    // until the reply has filled in the city. The deadline turns a lost reply into a failed check
    // instead of an endless loop.
    while (asker.city.empty() && std::chrono::steady_clock::now() < deadline) {
        scene.Frame(1.0 / 60);
        engine::HttpClient::Shared().Wait(5);
    }
    EXPECT_EQ(asker.city, "杭州");
    EXPECT_TRUE(FileCache::IsRunning());
    // The file cache's life is tied to Main: it is still running after the request and has stopped
    // once Main is destroyed.
    scene.Destroy(*scene.Find<Main>());
    EXPECT_FALSE(FileCache::IsRunning());
    // The texture cache is static state that the fixture's TearDown doesn't reset, so it would
    // carry over into later tests of the same process.
    TextureCache::Reset();
}

TEST_F(ServiceCallsTest, FailuresReachOnErrorAsAMessageOnly) {
    // Port 1 on loopback normally has no listener, so the connection is refused without the
    // request leaving the machine.
    GameInfo::OverrideHost("http://127.0.0.1:1");
    std::string failure;
    bool succeeded = false;
    ASSERT_TRUE(
        RunRoutine(CommonApi::RequestWeatherData([&](const WeatherData&) { succeeded = true; },
                                                 [&](const std::string& m) { failure = m; })));
    EXPECT_FALSE(succeeded);
    // This callback gets a single string and no code; RetErrMsg takes from it the text meant for
    // the user, here that the network is disconnected.
    EXPECT_EQ(HttpApi::RetErrMsg(failure), "您的网络已断开");
}

TEST_F(ServiceCallsTest, VersionRecordCarriesThePackagesMd5) {
    // The config below names this package but gives no md5, so the sum in the record has to be
    // worked out from these bytes.
    engine::WriteFileAtomically(dir.Path() / "static/packages/kelto-9.apk", "new package bytes");
    auto config = DefaultConfig();
    config["version"] = {
        {"version", "9.0.0"}, {"description", "新功能"}, {"package", "kelto-9.apk"}, {"state", 1}};
    Start(config);

    Outcome<UpdateInfo> out;
    ASSERT_TRUE(RunRoutine(HttpApi::QuickReqAndParse<UpdateInfo>(
        RequestMethod::GET, RequestUrlInfo::GetVersionIfno(),
        ParamDict{{"version", GameInfo::VERSION()}}, std::nullopt, true, false, -1, out.OnSuccess(),
        out.OnError())));
    ASSERT_TRUE(out.data) << out.error.value_or("");
    EXPECT_EQ(out.data->version, "9.0.0");
    EXPECT_EQ(out.data->state, 1);
    EXPECT_EQ(out.data->md5,
              Commons::CommonUtils::Md5Encode(std::string_view("new package bytes")));

    // The address comes from the record itself, so this also checks that it leads to the package
    // in the static folder.
    std::optional<std::string> package;
    ASSERT_TRUE(RunRoutine(HttpApi::Get(out.data->downloadUrl, std::nullopt, std::nullopt, 5,
                                        [&](const std::string& body) { package = body; }, {})));
    EXPECT_EQ(package, "new package bytes");

    // Asking as 9.0.0, the configured version, gives state 0 although the config says 1: the state
    // depends on the version the client sends.
    Outcome<UpdateInfo> current;
    ASSERT_TRUE(RunRoutine(HttpApi::QuickReqAndParse<UpdateInfo>(
        RequestMethod::GET, RequestUrlInfo::GetVersionIfno(),
        ParamDict{{"version", std::string("9.0.0")}}, std::nullopt, true, false, -1,
        current.OnSuccess(), current.OnError())));
    ASSERT_TRUE(current.data);
    EXPECT_EQ(current.data->state, 0);
}

TEST_F(ServiceCallsTest, VoiceScheduleAnswersThenRunsOutAndRefusesBadAudio) {
    // Identical signed fields within one second would be refused as a replay (the bytes are not
    // signed), so each call carries its own conversation context.
    auto voice = [](std::string wav, std::string event) {
        // The callbacks keep a pointer to this object, so it may be returned only after the
        // routine has run to its end.
        Outcome<SpeechReqItem> out;
        // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and don't
        // compile in a lambda that returns one.
        EXPECT_TRUE(RunRoutine(HttpApi::QuickReqAndParse<SpeechReqItem>(
            RequestMethod::POST, RequestUrlInfo::VoiceSchedule(),
            ParamDict{{"audio_rate", std::string("8k")},
                      {"file", Commons::ToBytes(wav)},
                      {"event", std::move(event)}},
            std::nullopt, true, false, 5, out.OnSuccess(), out.OnError())));
        return out;
    };
    // Two channels where mono is wanted: refused with 1005, and without using up the scripted
    // reply, which the next call still gets.
    const auto bad = voice(NetTesting::MakeWav(8000, 2, 16, 1), "a");
    EXPECT_EQ(bad.code, 1005);
    const auto first = voice(NetTesting::MakeWav(8000, 1, 16, 1), "b");
    ASSERT_TRUE(first.data) << first.error.value_or("");
    EXPECT_EQ(first.data->eventContent, "开会");
    EXPECT_EQ(first.data->time, 1700000000);
    // DefaultConfig holds one scripted reply and the call before took it, so even a good recording
    // now gets 3000.
    const auto second = voice(NetTesting::MakeWav(8000, 1, 16, 1), "c");
    EXPECT_EQ(second.code, 3000);
}

TEST_F(ServiceCallsTest, TextureIsDownloadedOnceThenServedFromTheCache) {
    engine::Texture image(3, 2);
    for (int i = 0; i < 6; ++i) image.Pixels()[i] = 0xFF00FF00u;
    engine::WriteFileAtomically(dir.Path() / "static/images/one.png", engine::EncodePng(image));
    TextureCache::Init(50);

    auto first = std::make_shared<WebTextureTask>();
    first->filename = "one.png";
    int callbacks = 0;
    ASSERT_TRUE(RunRoutine(AsyncDownload::GetImage(first, [&] { ++callbacks; })));
    ASSERT_FALSE(first->isError) << first->error;
    ASSERT_TRUE(first->Texture);
    EXPECT_EQ(first->Texture->Width(), 3);
    EXPECT_EQ(first->Texture->Pixels()[0], 0xFF00FF00u);

    // A fresh task with the same filename must end up with the very texture the first one got, not
    // a second decoded copy.
    auto second = std::make_shared<WebTextureTask>();
    second->filename = "one.png";
    ASSERT_TRUE(RunRoutine(AsyncDownload::GetImage(second, [&] { ++callbacks; })));
    EXPECT_EQ(second->Texture, first->Texture);
    EXPECT_EQ(callbacks, 2);

    // Only the server's side shows whether a second request went out: the search from one past the
    // first hit must find nothing.
    const std::string log = ServerLog();
    const auto once = log.find("GET /images/one.png");
    ASSERT_NE(once, std::string::npos) << log;
    EXPECT_EQ(log.find("GET /images/one.png", once + 1), std::string::npos) << log;

    // A failed download is reported in the task itself; the routine still ends normally, but the
    // callback isn't run and the count stays at 2.
    auto missing = std::make_shared<WebTextureTask>();
    missing->filename = "none.png";
    ASSERT_TRUE(RunRoutine(AsyncDownload::GetImage(missing, [&] { ++callbacks; })));
    EXPECT_TRUE(missing->isError);
    EXPECT_FALSE(missing->error.empty());
    EXPECT_EQ(callbacks, 2);
    TextureCache::Reset();
}

// What espeak-ng says for `words`, as the app records it: 16-bit mono at 8000 Hz.
std::string SpokenWav(const std::filesystem::path& folder, const std::string& words) {
    const auto file = folder / "spoken.wav";
    // The path and the words stand in single quotes for the shell, so neither may contain one.
    const std::string line = "espeak-ng -v cmn -w '" + file.string() + "' '" + words + "'";
    // A non-zero status, as when espeak-ng isn't installed, gives an empty string, which the
    // caller has to check for.
    if (std::system(line.c_str()) != 0) return "";
    const std::string spoken = engine::ReadFileBytes(file);
    const size_t data = spoken.find("data");
    // A plain WAV header is 44 bytes long, so this also covers the rate field read at byte 24. The
    // samples are found by their tag, as other chunks may come before them.
    if (spoken.size() < 44 || data == std::string::npos) return "";
    uint32_t rate = 0;
    // The rate is stored low byte first. Going through uint8_t keeps a byte above 127 from being
    // sign-extended over the others: 0x22, 0x56, 0, 0 gives 0x5622, which is 22050.
    for (int i = 0; i < 4; ++i) rate |= static_cast<uint32_t>(static_cast<uint8_t>(spoken[24 + i])) << (8 * i);
    // The tag and the length after it take 8 bytes, and each sample 2. The length isn't read: the
    // samples are taken to run to the end of the file.
    const size_t first = data + 8, count = (spoken.size() - first) / 2;
    // The duration stays the same while the rate changes: 22050 samples at 22050 Hz are one second
    // and become 8000.
    const size_t kept = count * 8000 / rate;
    std::string wav = NetTesting::MakeWav(8000, 1, 16, static_cast<double>(kept) / 8000);
    // The first condition amounts to i being below the number of samples MakeWav made, so rounding
    // of the duration there can't cause a write past the end.
    for (size_t i = 0; i + 1 < (wav.size() - 44) / 2 + 1 && i < kept; ++i) {
        // Takes the source sample at or just before the same moment, with no filtering: at 22050
        // Hz, i = 8 gives 22.05 and so reads sample 22. Both of its bytes are copied in order.
        const size_t from = first + 2 * (i * rate / 8000);
        wav[44 + 2 * i] = spoken[from];
        wav[45 + 2 * i] = spoken[from + 1];
    }
    return wav;
}

// A recogniser as a user would install one, played by a script that knows what each of the
// test's recordings says; the two turns go through the app's own request layer.
TEST_F(ServiceCallsTest, ASpokenDialogueTakesTwoTurnsThroughTheRecognizer) {
    const std::string first = SpokenWav(dir.Path(), "明天开会");
    const std::string second = SpokenWav(dir.Path(), "下午三点");
    ASSERT_FALSE(first.empty());
    // The script below tells the recordings apart by their sums, so two equal ones would get the
    // same answer.
    ASSERT_NE(first, second);
    // md5sum's spelling of a recording's sum.
    const auto sum = [](const std::string& wav) {
        std::string hex = Commons::CommonUtils::Md5Encode(std::string_view(wav));
        // md5sum prints lower-case hex, and the patterns in the script's case statement are
        // case-sensitive.
        for (char& c : hex) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return hex;
    };
    const auto stub = dir.Path() / "recognizer.sh";
    // The script takes the recording's path as its argument and prints the words for a sum it
    // knows; otherwise it writes the sum to standard error and exits with 1. A match therefore
    // also shows that the audio arrived byte for byte.
    engine::WriteFileAtomically(
        stub, "#!/bin/sh\ncase \"$(md5sum < \"$1\" | cut -c1-32)\" in\n  " +
                  sum(first) + ") echo 明天开会 ;;\n  " +
                  sum(second) + ") echo 下午三点 ;;\n  *) md5sum < \"$1\" >&2; exit 1 ;;\nesac\n");
    // The server runs this file as a command, so it needs the execute permission.
    std::filesystem::permissions(stub, std::filesystem::perms::owner_all);
    auto config = DefaultConfig();
    // Removed so that the answers come from the recogniser and not from the scripted reply.
    config.erase("voiceReplies");
    config["recognizer"] = {{"command", {stub.string()}}, {"seconds", 10}};
    Start(config);

    auto voice = [](const std::string& wav, const ParamDict& context) {
        Outcome<SpeechReqItem> out;
        ParamDict fields{{"audio_rate", std::string("8k")}, {"file", Commons::ToBytes(wav)}};
        for (const auto& [key, value] : context) fields.Add(key, value);
        EXPECT_TRUE(RunRoutine(HttpApi::QuickReqAndParse<SpeechReqItem>(
            RequestMethod::POST, RequestUrlInfo::VoiceSchedule(), fields, std::nullopt, true,
            false, 5, out.OnSuccess(), out.OnError())));
        return out;
    };
    const auto asked = voice(first, {});
    ASSERT_TRUE(asked.data) << asked.error.value_or("") << ServerLog();
    // The first recording says "a meeting tomorrow", a day without an hour, so state 1 comes back
    // with pending fields for the next turn.
    EXPECT_EQ(asked.data->state, 1);
    EXPECT_EQ(asked.data->eventContent, "开会");
    // The second recording says only "three in the afternoon"; the event and the day come from the
    // first reply's fields, which the caller sends back.
    const auto answered =
        voice(second, {{"event", asked.data->eventContent},
                       {"last_pending_utter", asked.data->cur_pending_utter},
                       {"last_pending_words", asked.data->cur_pending_words},
                       {"last_state", asked.data->cur_state}});
    ASSERT_TRUE(answered.data) << answered.error.value_or("") << ServerLog();
    EXPECT_EQ(answered.data->state, 0);
    EXPECT_EQ(answered.data->eventContent, "开会");
    // Tomorrow from the first turn and 15:00 from the second: today's midnight plus one day and
    // fifteen hours.
    const engine::DateTime due = engine::DateTime::Today().AddDays(1).AddHours(15);
    EXPECT_EQ(answered.data->time, Models::LocalTimeStamps::ToTimeStamp(due));
}

// Without a recogniser (and without scripted replies) the app is told the service is missing.
TEST_F(ServiceCallsTest, VoiceWithoutARecognizerIsUnavailable) {
    auto config = DefaultConfig();
    // DefaultConfig's scripted reply would otherwise answer this call and the missing recogniser
    // would not show.
    config.erase("voiceReplies");
    Start(config);
    Outcome<SpeechReqItem> out;
    ASSERT_TRUE(RunRoutine(HttpApi::QuickReqAndParse<SpeechReqItem>(
        RequestMethod::POST, RequestUrlInfo::VoiceSchedule(),
        ParamDict{{"audio_rate", std::string("8k")},
                  {"file", Commons::ToBytes(NetTesting::MakeWav(8000, 1, 16, 1))}},
        std::nullopt, true, false, 5, out.OnSuccess(), out.OnError())));
    EXPECT_EQ(out.code, 3000);
}

}  // namespace
