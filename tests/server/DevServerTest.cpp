#include <gtest/gtest.h>
#include <httplib.h>
#include <sqlite3.h>
#include <unistd.h>

#include <ctime>
#include <functional>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/base/Files.h"
#include "server/DevServer.h"
#include "server/ServerCodes.h"
#include "src/net/FormEncoding.h"
#include "src/net/Signature.h"
#include "tests/src/net/NetTestSupport.h"
#include "tests/support/RawConnection.h"
#include "tests/support/SocketNoDelay.h"

namespace {

using namespace KeltoProject;
using DevServer::ServerCodes;
using Models::Net::FormEscape;
using Models::Net::Signature;
using Models::Net::TextDict;
using nlohmann::json;

// Sends the bytes as they are (no client tidies the headers) and reads until the server closes.
std::string RawExchange(int port, const std::string& request) {
    NetTesting::RawConnection connection(port);
    // A failed send comes back as an empty string, which cannot begin with the status line the
    // caller expects, so the failure shows there.
    if (!connection.Send(request)) return {};
    return connection.Read(10000, {});
}

// The server in this process, on an ephemeral port, with a raw HTTP client to poke it.
class DevServerTest : public ::testing::Test {
  protected:
    // Bind runs here before Run starts on the other thread, so the port is known when the client
    // is built and no request can arrive ahead of the socket. The body limit is 65536 bytes, which
    // the 102400-byte body in BadBodiesGetAnEnvelopeNotACrash exceeds.
    void SetUp() override {
        auto config = DevServer::ServerConfig::Defaults();
        config.maxBodyBytes = 64 * 1024;
        // There is a single scripted reply: the first good recording uses it up, and the next one
        // is answered with VoiceUnavailable.
        config.voiceReplies = {json{{"state", 0}, {"eventContent", "开会"}, {"time", 1700000000}}};
        server = std::make_unique<DevServer::DevServer>(settings, config, dir.Path() / "fb.db");
        server->LogLine = {};
        // Port 0 lets the system pick a free port, so test processes running side by side do not
        // collide.
        port = server->Bind(0);
        thread = std::thread([this] { server->Run(); });
        client = std::make_unique<httplib::Client>("127.0.0.1", port);
    }
    void TearDown() override {
        // Stop has to come first: join waits for Run to return, and destroying a std::thread that
        // is still joinable would end the whole process.
        server->Stop();
        thread.join();
    }

    // Fields with "ts" (now, unless given) and a correct "sign", as the app sends them.
    TextDict Signed(TextDict fields, std::optional<int64_t> ts = std::nullopt,
                    const std::string& secret = "") {
        // The time goes in after the given fields and before signing, so the signature covers it.
        // With one given field the result is that field at [0], "ts" at [1] and "sign" at [2], an
        // order the voice test relies on.
        fields.emplace_back("ts", std::to_string(ts.value_or(std::time(nullptr))));
        // The signature is computed from the list as it stands before "sign" is appended, so it
        // never covers itself. An empty secret means the one the server was set up with; passing
        // another makes a forged request.
        fields.emplace_back(
            "sign", Signature::Sign(Signature::Text(fields),
                                    secret.empty() ? settings.SERVER_ACCESS_SECRET : secret));
        return fields;
    }
    // Each name and value is escaped on its own before the raw "&" and "=" are put between them,
    // so a value holding those characters still travels as one field. A version and a time become
    // "version=1.0&ts=1700000000".
    static std::string Form(const TextDict& fields) {
        std::string body;
        for (const auto& [k, v] : fields)
            body += (body.empty() ? "" : "&") + FormEscape(k, false) + "=" + FormEscape(v, false);
        return body;
    }
    // Refusals by code still arrive with HTTP status 200 by default, so callers judge the envelope
    // and not the status. Without any reply the test is marked failed and a null JSON value is
    // returned.
    json PostForm(const std::string& path, const TextDict& fields, int expectStatus = 200) {
        auto res = client->Post(path.c_str(), Form(fields), "application/x-www-form-urlencoded");
        EXPECT_TRUE(res);
        if (!res) return {};
        EXPECT_EQ(res->status, expectStatus);
        return json::parse(res->body);
    }
    // The envelope codes of a version check and of a feedback.
    int VersionCheckCode(const TextDict& fields) {
        // The same signed fields travel in the query string here, not in a body. A result of -1
        // means that no reply came at all.
        auto res = client->Get(("/AppManage/GetVersionInfo?" + Form(fields)).c_str());
        return res ? json::parse(res->body)["code"].get<int>() : -1;
    }
    int FeedbackCode(const TextDict& fields) {
        return PostForm("/AppManage/Feedback", fields)["code"].get<int>();
    }
    // The items go out as multipart form data, in the order of the list. A missing reply marks the
    // test failed and gives null JSON.
    json PostMultipart(const httplib::MultipartFormDataItems& items) {
        auto res = client->Post("/AI/VoiceSchedule", items);
        EXPECT_TRUE(res);
        return res ? json::parse(res->body) : json();
    }
    static httplib::MultipartFormDataItems Items(const TextDict& fields, const std::string& wav) {
        httplib::MultipartFormDataItems items;
        items.push_back({"audio_rate", "8k", "", ""});
        items.push_back({"file", wav, "file.dat", "application/octet-stream"});
        for (const auto& [k, v] : fields) items.push_back({k, v, "", ""});
        return items;
    }
    // Reads the database through a connection of its own while the server is still running.
    // Ordering by id makes the result comparable with an expected list, row by row.
    std::vector<std::string> StoredContents() {
        sqlite3* db = nullptr;
        sqlite3_open((dir.Path() / "fb.db").c_str(), &db);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT content FROM feedback ORDER BY id", -1, &stmt, nullptr);
        std::vector<std::string> rows;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            // SQLite's text pointer holds only until the next step or finalize, so the text is
            // copied into a string at once.
            rows.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        }
        // The statement is finalized before the close, because sqlite3_close refuses a connection
        // that still has statements open.
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return rows;
    }

    // Members are destroyed in reverse order, so the directory object, declared first, outlives
    // the server whose database lies inside it.
    NetTesting::TempDir dir;
    Settings settings = NetTesting::TestSettings();
    std::unique_ptr<DevServer::DevServer> server;
    int port = 0;
    std::thread thread;
    std::unique_ptr<httplib::Client> client;
};

// A reply leaves in more than one write (the headers, then the body). With Nagle's algorithm on,
// the later write waits for the client's delayed acknowledgement: some 40 ms on every request
// of a kept-alive connection.
TEST_F(DevServerTest, AnswersOnConnectionsWithoutNaglesDelay) {
    // A raw connection is used because the test has to know its own local port, which picks out
    // this one connection when the socket option is looked up.
    NetTesting::RawConnection connection(port);
    ASSERT_TRUE(connection.Send("GET /AI/GetTs HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
    // The request does not ask for a close and reading stops at the "}" that ends the envelope, so
    // the connection is still open when its option is examined.
    ASSERT_NE(connection.Read(5000, "}").find("200 OK"), std::string::npos);
    // Comparing with a filled optional makes an empty result fail as well as a false one.
    EXPECT_EQ(NetTesting::NoDelayOf(port, connection.LocalPort()), std::optional<bool>(true));
}

TEST_F(DevServerTest, StoresSignedFeedbackVerbatimThroughBoundParameters) {
    // Pasted into an SQL string, this text would end the literal and drop the table. Getting
    // exactly the same text back shows that it was handled as a value.
    const std::string sneaky = "x'); DROP TABLE feedback; --";
    const TextDict fields = Signed({{"version", "1.0"},
                                    {"feedbackType", "2"},
                                    {"content", sneaky},
                                    {"phoneInfo", "P"},
                                    {"systemInfo", "S"},
                                    {"extraInfo", "SDK:1"}});
    EXPECT_EQ(PostForm("/AppManage/Feedback", fields)["code"], 0);
    EXPECT_EQ(StoredContents(), std::vector<std::string>{sneaky});
}

TEST_F(DevServerTest, RefusedRequestsStoreNothing) {
    // This request is accepted first, so that sending it again in the table below is a true
    // replay.
    const TextDict good = Signed({{"version", "1.0"}, {"title", "t"}, {"content", "first"}});
    ASSERT_EQ(PostForm("/AppManage/Feedback", good)["code"], 0);

    // Each case carries its own content, so a row that slipped through would name the case it came
    // from. The stale time lies 400 s back, beyond the 300 s that RequestGuardTest shows to be the
    // last accepted age. The last case has neither "ts" nor "sign".
    const struct {
        const char* what;
        TextDict fields;
        int code;
    } cases[] = {
        {"replayed", good, ServerCodes::Replayed},
        {"stale ts",
         Signed({{"version", "1.0"}, {"title", "t"}, {"content", "old"}}, std::time(nullptr) - 400),
         ServerCodes::StaleTime},
        {"wrong signature",
         Signed({{"version", "1.0"}, {"title", "t"}, {"content", "forged"}}, std::nullopt, "guess"),
         ServerCodes::BadSignature},
        {"no title or type", Signed({{"version", "1.0"}, {"content", "bare"}}),
         ServerCodes::BadField},
        {"unsigned",
         {{"version", "1.0"}, {"title", "t"}, {"content", "plain"}},
         ServerCodes::BadField},
    };
    for (const auto& c : cases) {
        const json reply = PostForm("/AppManage/Feedback", c.fields);
        EXPECT_EQ(reply["code"], c.code) << c.what;
        // A refusal carries a string in "data", so a client can show or log it without checking
        // for another type.
        EXPECT_TRUE(reply["data"].is_string()) << c.what;
    }
    EXPECT_EQ(StoredContents(), std::vector<std::string>{"first"});
}

// The update check may ask twice in one second (the page opens, the person taps 检查更新): a
// repeated read is served, a repeated write is still refused, and every request stays signed.
TEST_F(DevServerTest, ARepeatedSignedReadIsServedARepeatedWriteIsNot) {
    // Both lists are signed once, outside the lambdas, so the second send repeats the same time
    // and signature. Signing inside the lambda could fall into a new second and would then be no
    // repeat.
    const TextDict version = Signed({{"version", "1.0"}});
    const TextDict feedback = Signed({{"version", "1.0"}, {"title", "t"}, {"content", "once"}});
    const auto get = [this](const TextDict& fields) { return VersionCheckCode(fields); };
    const auto post = [this](const TextDict& fields) { return FeedbackCode(fields); };
    // "first" and "again" are the codes of two sends in a row. Only the accepted write changes its
    // answer, from 0 to Replayed; the stale and forged reads give the same refusal twice, so being
    // repeatable does not excuse a read from the time and signature checks.
    const struct {
        const char* what;
        std::function<int()> send;
        int first;
        int again;
    } cases[] = {
        {"version check", [&] { return get(version); }, 0, 0},
        {"feedback", [&] { return post(feedback); }, 0, ServerCodes::Replayed},
        {"stale version check",
         [&] {
             return get(Signed({{"version", "1.0"}}, std::time(nullptr) - 400));
         },
         ServerCodes::StaleTime, ServerCodes::StaleTime},
        {"forged version check",
         [&] {
             return get(Signed({{"version", "1.0"}}, std::nullopt, "guess"));
         },
         ServerCodes::BadSignature, ServerCodes::BadSignature},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.send(), c.first) << c.what;
        EXPECT_EQ(c.send(), c.again) << c.what << ", again";
    }
    EXPECT_EQ(StoredContents(), std::vector<std::string>{"once"});
}

// The signature does not cover the path, so a captured request can be sent to another endpoint
// first; that must not use up the original's one acceptance where it was meant to go.
TEST_F(DevServerTest, ARequestSentToAnotherEndpointFirstIsStillAcceptedWhereItBelongs) {
    // One signed list is used for all three posts. The voice endpoint refuses it for its fields,
    // the feedback endpoint then accepts it once, and only the third post counts as a replay.
    const TextDict feedback = Signed({{"version", "1.0"}, {"title", "t"}, {"content", "mine"}});
    EXPECT_EQ(PostForm("/AI/VoiceSchedule", feedback)["code"], ServerCodes::BadField);
    EXPECT_EQ(PostForm("/AppManage/Feedback", feedback)["code"], 0);
    EXPECT_EQ(PostForm("/AppManage/Feedback", feedback)["code"], ServerCodes::Replayed);

    const TextDict version = Signed({{"version", "1.0"}});
    // The same signed read is served by two paths in turn, so acceptance on the first does not
    // block the second.
    for (const char* path : {"/Support/WeatherForecast", "/AppManage/GetVersionInfo"}) {
        auto res = client->Get((std::string(path) + "?" + Form(version)).c_str());
        ASSERT_TRUE(res) << path;
        EXPECT_EQ(json::parse(res->body)["code"], 0) << path;
    }
    EXPECT_EQ(StoredContents(), std::vector<std::string>{"mine"});
}

// The bounds are those of a 32-bit signed integer: 2147483647 is the last value accepted,
// 2147483648 and -2147483649 are each one step outside. The type doubles as the content, so the
// stored row shows which case got in.
TEST_F(DevServerTest, AFeedbackTypeOutsideTheIntegersIsRefusedNotStoredAsZero) {
    const struct {
        const char* type;
        int code;
    } cases[] = {
        {"99999999999", ServerCodes::BadField},
        {"2147483648", ServerCodes::BadField},
        {"-2147483649", ServerCodes::BadField},
        {"2147483647", 0},
    };
    for (const auto& c : cases) {
        const TextDict fields =
            Signed({{"version", "1.0"}, {"feedbackType", c.type}, {"content", c.type}});
        EXPECT_EQ(PostForm("/AppManage/Feedback", fields)["code"], c.code) << c.type;
    }
    EXPECT_EQ(StoredContents(), std::vector<std::string>{"2147483647"});
}

// Two lengths leave it open where the body ends; one of them would be another request's start.
TEST_F(DevServerTest, TwoContentLengthHeadersAreRefused) {
    // All cases send this one signed body. The well-formed request comes last and must still be
    // stored, which also shows that the refused ones did not use up the signature.
    const std::string body =
        Form(Signed({{"version", "1.0"}, {"title", "t"}, {"content", "framed"}}));
    const std::string length = std::to_string(body.size());
    // The table covers equal lengths as well as differing ones in both orders, so the server can
    // pass neither by taking the first header, nor the last, nor by accepting duplicates that
    // agree.
    const struct {
        const char* what;
        std::string headers;
        std::string status;
    } cases[] = {
        {"the same twice", "Content-Length: " + length + "\r\nContent-Length: " + length, "400"},
        {"a shorter first", "Content-Length: 5\r\nContent-Length: " + length, "400"},
        {"a longer first", "Content-Length: " + length + "\r\nContent-Length: 5", "400"},
        {"one", "Content-Length: " + length, "200"},
    };
    for (const auto& c : cases) {
        // "Connection: close" is needed because RawExchange reads until the server closes; on a
        // kept-alive connection it would wait for more.
        const std::string answer = RawExchange(
            port,
            "POST /AppManage/Feedback HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
            "Content-Type: application/x-www-form-urlencoded\r\n" +
                c.headers + "\r\n\r\n" + body);
        EXPECT_TRUE(answer.starts_with("HTTP/1.1 " + c.status)) << c.what << ": " << answer;
    }
    EXPECT_EQ(StoredContents(), std::vector<std::string>{"framed"});
}

// The signing text joins "key=value" with "&" unescaped, so a value holding them could be split
// anew into other fields under the same signature. Fields that are plain text by nature refuse
// them; free text (what the person wrote, device names) keeps them.
TEST_F(DevServerTest, PlainTextFieldsRefuseTheSigningTextsSeparators) {
    const auto get = [this](const TextDict& fields) { return VersionCheckCode(fields); };
    const auto post = [this](const TextDict& fields) { return FeedbackCode(fields); };
    // Each list is signed with the right secret, so a refusal comes from the characters and not
    // from a bad signature. For example, a version of "1.0&title=t" gives the signing text
    // "version=1.0&title=t", the same as a version "1.0" followed by a title "t". Names are
    // checked too: "a=b" with value "c" would read as "a" with value "b=c".
    const struct {
        const char* what;
        std::function<int()> send;
        int code;
    } cases[] = {
        {"version holding &",
         [&] {
             return get(Signed({{"version", "1.0&title=t"}}));
         },
         ServerCodes::BadField},
        {"version holding =",
         [&] {
             return get(Signed({{"version", "1.0=x"}}));
         },
         ServerCodes::BadField},
        {"a name holding =",
         [&] {
             return get(Signed({{"version", "1.0"}, {"a=b", "c"}}));
         },
         ServerCodes::BadField},
        {"a name holding &",
         [&] {
             return get(Signed({{"version", "1.0"}, {"a&b", "c"}}));
         },
         ServerCodes::BadField},
        {"feedback version",
         [&] {
             return post(Signed({{"version", "1&x=1"}, {"title", "t"}, {"content", "v"}}));
         },
         ServerCodes::BadField},
        {"feedbackType",
         [&] {
             return post(Signed({{"version", "1"}, {"feedbackType", "2&"}, {"content", "f"}}));
         },
         ServerCodes::BadField},
        {"free text keeps them",
         [&] {
             // The title, the content and the device text all hold separators here, and the
             // request is still accepted.
             return post(Signed({{"version", "1.0"},
                                 {"title", "a=b & c"},
                                 {"content", "x&y=z"},
                                 {"phoneInfo", "Model=A&B"}}));
         },
         0},
        {"a plain version",
         [&] {
             return get(Signed({{"version", "1.0"}}));
         },
         0},
    };
    // The lambdas sign when they are called, so each request carries a fresh time.
    for (const auto& c : cases) EXPECT_EQ(c.send(), c.code) << c.what;
    EXPECT_EQ(StoredContents(), std::vector<std::string>{"x&y=z"});
}

// A recording that is refused must not use up the scripted reply: the bad file goes first, and the
// good one after it still gets the reply from SetUp.
TEST_F(DevServerTest, VoiceScheduleChecksTheWavThenAnswersFromTheScript) {
    // The two recordings differ only in their rate: 16000 does not fit the "8k" that the form
    // declares, 8000 does.
    const std::string bad = NetTesting::MakeWav(16000, 1, 16, 1);
    const std::string good = NetTesting::MakeWav(8000, 1, 16, 1);
    const TextDict signedText = Signed({{"audio_rate", "8k"}});  // the file part is not signed

    // The parts are put together by hand so that single ones can be swapped later: [1] is the
    // file, [2] the time, [3] the signature. Changing the order here breaks the indexes in the
    // loop below.
    httplib::MultipartFormDataItems items;
    items.push_back({"audio_rate", "8k", "", ""});
    items.push_back({"file", bad, "file.dat", "application/octet-stream"});
    items.push_back({"ts", signedText[1].second, "", ""});
    items.push_back({"sign", signedText[2].second, "", ""});
    EXPECT_EQ(PostMultipart(items)["code"], ServerCodes::BadAudio);

    for (int expected : {0, ServerCodes::VoiceUnavailable}) {
        // Equal fields with an equal time would give an equal signature and count as a replay. The
        // offsets of 2 s and 1 s keep the two requests apart from each other, and both stay well
        // inside the accepted window.
        TextDict s = Signed({{"audio_rate", "8k"}}, std::time(nullptr) + (expected ? 1 : 2));
        // The file can be exchanged without signing again, but the time and the signature must be
        // replaced together, since one covers the other.
        items[1].content = good;
        items[2].content = s[1].second;
        items[3].content = s[2].second;
        const json reply = PostMultipart(items);
        EXPECT_EQ(reply["code"], expected);
        if (expected == 0) {
            EXPECT_EQ(reply["data"]["eventContent"], "开会");
        }
    }
    EXPECT_TRUE(StoredContents().empty());
}

TEST_F(DevServerTest, BadBodiesGetAnEnvelopeNotACrash) {
    // 100 * 1024 is 102400 bytes, over the 65536 set in SetUp. Parsing the body as JSON is itself
    // a check: a plain error page would throw and fail the test.
    auto big = client->Post("/AppManage/Feedback", std::string(100 * 1024, 'a'),
                            "application/x-www-form-urlencoded");
    ASSERT_TRUE(big);
    EXPECT_EQ(big->status, 413);
    EXPECT_EQ(json::parse(big->body)["code"], ServerCodes::BodyTooLarge);

    // This part has no name and its closing boundary is missing. Only a nonzero code is demanded,
    // since more than one reason for refusal would fit.
    auto broken =
        client->Post("/AI/VoiceSchedule", "--b\r\nContent-Disposition: form-data\r\n\r\nx",
                     "multipart/form-data; boundary=b");
    ASSERT_TRUE(broken);
    EXPECT_NE(json::parse(broken->body)["code"], 0);

    // "zz" is not a pair of hexadecimal digits, so the escape cannot be decoded and the whole body
    // is refused.
    auto escape = client->Post("/AppManage/Feedback", "a=%zz", "application/x-www-form-urlencoded");
    ASSERT_TRUE(escape);
    EXPECT_EQ(json::parse(escape->body)["code"], ServerCodes::MalformedBody);

    // An unknown path gives 404 both as the HTTP status and as the envelope's code, unlike
    // refusals by field or signature, which keep status 200.
    auto missing = client->Get("/no/such/path");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
    EXPECT_EQ(json::parse(missing->body)["code"], 404);

    // Still serving afterwards.
    auto ts = client->Get("/AI/GetTs");
    ASSERT_TRUE(ts);
    EXPECT_EQ(json::parse(ts->body)["code"], 0);
    EXPECT_TRUE(StoredContents().empty());
}

TEST(DevServerSlowPackages, ServeTheWholeFileInStepsAndNothingElse) {
    NetTesting::TempDir dir;
    auto config = DevServer::ServerConfig::Defaults();
    config.staticDir = dir.Path();
    // At 20000 bytes per second the 5000-byte package takes about a quarter of a second, long
    // enough to be sent in steps and short enough for a test.
    config.packageBytesPerSecond = 20000;
    const std::string bytes(5000, 'p');
    engine::WriteFileAtomically(dir.Path() / "packages" / "qinglan.apk", bytes);
    // This file lies beside the packages folder, exactly where "..%2Fsecret.txt" points once it is
    // decoded.
    engine::WriteFileAtomically(dir.Path() / "secret.txt", "not a package");
    DevServer::DevServer server(NetTesting::TestSettings(), config, dir.Path() / "fb.db");
    server.LogLine = {};
    // Bind is called while the client is being built, which puts it before the thread that calls
    // Run.
    httplib::Client client("127.0.0.1", server.Bind(0));
    std::thread thread([&server] { server.Run(); });

    auto whole = client.Get("/packages/qinglan.apk");
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->status, 200);
    EXPECT_EQ(whole->body, bytes);
    // The full length is announced up front although the body is sent slowly, so a client can show
    // progress and notice a broken download.
    EXPECT_EQ(whole->get_header_value("Content-Length"), "5000");
    for (const char* path :
         {"/packages/gone.apk", "/packages/..%2Fsecret.txt", "/packages/.hidden"}) {
        auto refused = client.Get(path);
        ASSERT_TRUE(refused) << path;
        EXPECT_EQ(refused->status, 404) << path;
    }
    server.Stop();
    thread.join();
}

// Both ways of serving the folders: straight from disk, and trickled out for a slow line.
class DevServerStaticFolders : public ::testing::TestWithParam<std::optional<size_t>> {};

TEST_P(DevServerStaticFolders, ServeOnlyRegularFilesInsideTheirFolder) {
    NetTesting::TempDir dir;
    // The static root is one level below the temporary directory, which leaves room for an
    // "outside" folder that the server must not reach.
    const auto root = dir.Path() / "static";
    engine::WriteFileAtomically(root / "images" / "one.png", "png-bytes");
    engine::WriteFileAtomically(root / "images" / "bg" / "two.png", "two-bytes");
    engine::WriteFileAtomically(root / "packages" / "kelto_9.9.deb", "deb-bytes");
    engine::WriteFileAtomically(root / "packages" / ".hidden", "hidden");
    engine::WriteFileAtomically(root / "images" / ".cache" / "x.png", "hidden");
    engine::WriteFileAtomically(dir.Path() / "outside" / "passwd", "root:x:0:0");
    // Both links lead to the same file outside the root, one through a folder and one directly,
    // because a check of the requested path's text alone would notice neither.
    std::filesystem::create_directory_symlink(dir.Path() / "outside", root / "images" / "etc");
    std::filesystem::create_symlink(dir.Path() / "outside" / "passwd", root / "packages" / "p.deb");
    // A link that stays inside the folder is harmless.
    std::filesystem::create_symlink(root / "images" / "one.png", root / "images" / "same.png");
    auto config = DevServer::ServerConfig::Defaults();
    config.staticDir = root;
    // An empty parameter leaves the speed unlimited, a number sets it, and the expectations are
    // the same for both.
    config.packageBytesPerSecond = GetParam();
    DevServer::DevServer server(NetTesting::TestSettings(), config, dir.Path() / "fb.db");
    server.LogLine = {};
    httplib::Client client("127.0.0.1", server.Bind(0));
    std::thread thread([&server] { server.Run(); });

    // A file in a subfolder and a link whose target stays inside are served, so the refusals below
    // do not come from a blanket ban on either.
    const std::pair<const char*, const char*> served[] = {
        {"/images/one.png", "png-bytes"},
        {"/images/bg/two.png", "two-bytes"},
        {"/images/same.png", "png-bytes"},
        {"/packages/kelto_9.9.deb", "deb-bytes"},
    };
    for (const auto& [path, body] : served) {
        auto res = client.Get(path);
        ASSERT_TRUE(res) << path;
        EXPECT_EQ(res->status, 200) << path;
        EXPECT_EQ(res->body, body) << path;
    }
    // "%00" decodes to a zero byte, at which a C string would end and name the existing package.
    // From images, "..%2f..%2f" climbs past the static root to the real passwd file. Each case
    // must look like a missing file.
    for (const char* path : {
             "/images/etc/passwd",    // a link out of the folder
             "/packages/p.deb",       // a file link out of the folder
             "/packages/.hidden",     // dot-files
             "/images/.cache/x.png",  // inside a dot-folder
             "/packages/kelto_9.9.deb%00.png",
             "/packages/kelto_9.9.deb%0a",  // control characters
             "/images/bg",                  // a folder
             "/images/..%2f..%2foutside/passwd",
             "/packages/gone.deb",
         }) {
        auto res = client.Get(path);
        ASSERT_TRUE(res) << path;
        EXPECT_EQ(res->status, 404) << path;
        EXPECT_EQ(res->body.find("root:x"), std::string::npos) << path;
        // Some of these paths contain "hidden" themselves, so the check also fails if the reply
        // repeats the requested path.
        EXPECT_EQ(res->body.find("hidden"), std::string::npos) << path;
    }
    server.Stop();
    thread.join();
}

// The first value runs the test without a speed limit, the second with 100000 bytes per second.
INSTANTIATE_TEST_SUITE_P(AtOnceOrSlowly, DevServerStaticFolders,
                         ::testing::Values(std::nullopt, std::optional<size_t>(100000)));

}  // namespace
