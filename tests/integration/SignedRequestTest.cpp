/*
 * Checks the form in which requests reach the server and the errors that come back, using test
 * paths of the dev server that echo, stall or fail on purpose. Quick sends through the signing
 * layer, which first asks the server for its time and then appends ts and sign; Plain sends the
 * fields as they are. Both return an Outcome and insist on exactly one callback, so the tests only
 * compare data, error and code. Expected signatures are recomputed from the echoed ts, since its
 * value is not known beforehand. Some tests also read the server's log or the app's own.
 */
#include <chrono>

#include "src/core/Main.h"
#include "src/net/FormEncoding.h"
#include "src/net/HttpApi.h"
#include "tests/integration/DevServerFixture.h"
#include "tests/integration/Outcome.h"

namespace {

using namespace KeltoProject;
using namespace KeltoProject::Models::Net;
using NetTesting::Outcome;
using NetTesting::RunRoutine;
using nlohmann::json;

class SignedRequestTest : public NetTesting::DevServerFixture {
  protected:
    // A signed call through the app's own layer; returns the server's echo of what arrived.
    Outcome<json> Quick(RequestMethod method, const std::string& path,
                        std::optional<ParamDict> params, bool token = false) {
        Outcome<json> out;
        EXPECT_TRUE(RunRoutine(HttpApi::QuickReqAndParse<json>(
            method, RequestUrlInfo::Root() + path, std::move(params), std::nullopt, true, token, -1,
            out.OnSuccess(), out.OnError())));
        // Success and error share this counter, so a call that reported both, or neither, fails
        // here whatever the test goes on to check.
        EXPECT_EQ(out.calls, 1);
        return out;
    }
    // No ts or sign is added on this route, so a path that checks signatures refuses the call. The
    // timeout is in seconds, and -1 is passed when a test doesn't set one.
    Outcome<json> Plain(RequestMethod method, const std::string& path, ParamDict params,
                        int32_t timeout = -1) {
        Outcome<json> out;
        EXPECT_TRUE(RunRoutine(HttpApi::ReqAndParse<json>(method, RequestUrlInfo::Root() + path,
                                                          std::move(params), std::nullopt, timeout,
                                                          out.OnSuccess(), out.OnError())));
        EXPECT_EQ(out.calls, 1);
        return out;
    }
    // Keeps the order in which the fields arrived, because the tests compare order as well as
    // names.
    static std::vector<std::string> Names(const json& echo) {
        std::vector<std::string> names;
        for (const auto& f : echo["fields"]) names.push_back(f["name"]);
        return names;
    }
};

TEST_F(SignedRequestTest, SignedGetWithoutFieldsSendsExactlyTsAndSign) {
    const auto out = Quick(RequestMethod::GET, "/Test/Echo", std::nullopt);
    ASSERT_TRUE(out.data) << out.error.value_or("");
    const json& echo = *out.data;
    ASSERT_EQ(Names(echo), (std::vector<std::string>{"ts", "sign"}));
    const std::string ts = echo["fields"][0]["value"];
    const std::string sign = echo["fields"][1]["value"];
    // With no other fields the signed text is just "ts=" and the value, which the test signs again
    // with the app's secret.
    EXPECT_EQ(sign, Signature::Sign("ts=" + ts, GameInfo::SERVER_ACCESS_SECRET()));
    // Base64's + / = travel escaped in lower-case hex.
    EXPECT_EQ(echo["query"], "ts=" + ts + "&sign=" + FormEscape(sign, true));
}

TEST_F(SignedRequestTest, MultipartPostSignsEverythingButTheBytes) {
    const Commons::Bytes audio = Commons::ToBytes(NetTesting::MakeWav(8000, 1, 16, 0.1));
    // This content is expected to be recognised as an image and sent as pic.png with type
    // image/png, while the audio above goes out as file.dat with the generic binary type.
    const Commons::Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0};
    const auto out = Quick(RequestMethod::POST, "/Test/Echo",
                           ParamDict{{"audio_rate", std::string("8k")},
                                     {"file", audio},
                                     {"pic", png},
                                     {"event", std::string("开会 明天")}});
    ASSERT_TRUE(out.data) << out.error.value_or("");  // the server's check agreed
    const json& echo = *out.data;
    // Byte fields make the request multipart; the next test has none and gets a form-urlencoded
    // body.
    EXPECT_TRUE(echo["contentType"].get<std::string>().starts_with("multipart/form-data"));
    // The caller's fields keep their order, with ts and sign behind them.
    EXPECT_EQ(Names(echo),
              (std::vector<std::string>{"audio_rate", "file", "pic", "event", "ts", "sign"}));
    EXPECT_EQ(echo["fields"][1]["fileName"], "file.dat");
    EXPECT_EQ(echo["fields"][1]["contentType"], "application/octet-stream");
    EXPECT_EQ(echo["fields"][1]["bytes"], audio.size());
    EXPECT_EQ(echo["fields"][2]["fileName"], "pic.png");
    EXPECT_EQ(echo["fields"][2]["contentType"], "image/png");
    EXPECT_EQ(echo["fields"][3]["value"], "开会 明天");
}

TEST_F(SignedRequestTest, MixedCaseKeysKeepTheirCaseOnTheWire) {
    const auto out = Quick(
        RequestMethod::POST, "/Test/Echo",
        ParamDict{{"b", std::string("3")}, {"Zeta", int32_t(-1)}, {"alpha", std::string("a b+c")}});
    ASSERT_TRUE(out.data) << out.error.value_or("");
    const json& echo = *out.data;
    EXPECT_EQ(echo["contentType"], "application/x-www-form-urlencoded");
    EXPECT_EQ(Names(echo), (std::vector<std::string>{"b", "Zeta", "alpha", "ts", "sign"}));
    EXPECT_EQ(echo["fields"][2]["value"], "a b+c");
    const std::string ts = echo["fields"][3]["value"];
    // The signed text differs from the wire in order and case. Keys are sorted by their original
    // bytes, where the capital Z comes before a, b and t, and only then put in lower case: zeta,
    // alpha, b, ts. Sorting after lower-casing would put zeta last and give another signature.
    // Values go in unescaped, as "a b+c" shows.
    EXPECT_EQ(echo["fields"][4]["value"], Signature::Sign("zeta=-1&alpha=a b+c&b=3&ts=" + ts,
                                                          GameInfo::SERVER_ACCESS_SECRET()));
}

TEST_F(SignedRequestTest, TokenTravelsBeforeTsAndSign) {
    const auto out =
        Quick(RequestMethod::GET, "/Test/Echo", ParamDict{{"x", std::string("1")}}, true);
    ASSERT_TRUE(out.data) << out.error.value_or("");
    // The token follows the caller's own field and precedes ts and sign.
    EXPECT_EQ(Names(*out.data), (std::vector<std::string>{"x", "token", "ts", "sign"}));
    EXPECT_EQ((*out.data)["fields"][1]["value"], Main::Token);
}

TEST_F(SignedRequestTest, ServerTimeOfZeroAbortsBeforeTheMainRequest) {
    auto config = DefaultConfig();
    // Makes the server report a time of 0, which the signing layer has to treat as a failure.
    config["fixedServerTime"] = 0;
    Start(config);
    const auto out = Quick(RequestMethod::POST, "/AppManage/Feedback",
                           ParamDict{{"version", std::string("1")},
                                     {"title", std::string("t")},
                                     {"content", std::string("c")}});
    // The part before the semicolon is empty because the time request itself got an answer; the
    // unreachable host in the next test puts its transport error there.
    EXPECT_EQ(out.error, "; Request ServerTime fail.");
    EXPECT_EQ(out.code, -2);
    EXPECT_EQ(HttpApi::RetErrMsg(*out.error), "服务异常");
    const std::string log = ServerLog();
    EXPECT_NE(log.find("GET /AI/GetTs"), std::string::npos) << log;
    // The log holds the time request but no trace of the feedback path, so the call ended before
    // anything was posted.
    EXPECT_EQ(log.find("/AppManage/Feedback"), std::string::npos) << log;
}

TEST_F(SignedRequestTest, UnreachableServerTimeCarriesItsMessage) {
    GameInfo::OverrideHost("http://127.0.0.1:1");
    const auto out = Quick(RequestMethod::GET, "/Test/Echo", std::nullopt);
    ASSERT_TRUE(out.error);
    EXPECT_TRUE(out.error->starts_with("HTTPErr:")) << *out.error;
    EXPECT_TRUE(out.error->ends_with("; Request ServerTime fail.")) << *out.error;
    // The code is -2 whenever the time step fails, even if the cause is a transport error, which
    // on a plain request would give 0.
    EXPECT_EQ(out.code, -2);
}

TEST_F(SignedRequestTest, EnvelopeFailuresCarryTheirCodes) {
    const std::string root = RequestUrlInfo::Root();
    const auto code5 = Plain(RequestMethod::GET, "/Test/Code5", {});
    // The code comes from the JSON envelope, and the message names the method and the full
    // address.
    EXPECT_EQ(code5.code, 5);
    EXPECT_EQ(code5.error, "<GET " + root + "/Test/Code5> code异常:5");

    const auto notJson = Plain(RequestMethod::GET, "/Test/NotJson", {});
    // A body that can't be parsed has no code of its own, so -1 is reported.
    EXPECT_EQ(notJson.code, -1);
    ASSERT_TRUE(notJson.error);
    EXPECT_TRUE(notJson.error->starts_with("<GET " + root + "/Test/NotJson> json异常:"))
        << *notJson.error;

    // A refused signature is the server's own code.
    const auto unsigned_ = Plain(RequestMethod::GET, "/Test/Echo", {});
    EXPECT_EQ(unsigned_.code, 1001);

    const auto missing = Plain(RequestMethod::GET, "/no/such/path", {});
    // For an HTTP error the status becomes the code, and the message takes the HTTPErr form used
    // for transport failures.
    EXPECT_EQ(missing.code, 404);
    ASSERT_TRUE(missing.error);
    EXPECT_EQ(*missing.error, "HTTPErr:HTTP/1.1 404 Not Found");
    // These three were answered by the service, so the user sees a service error. The 404 below is
    // shown as a lost connection, like the failures without any answer.
    for (const auto& o : {code5, notJson, unsigned_})
        EXPECT_EQ(HttpApi::RetErrMsg(*o.error), "服务异常");
    EXPECT_EQ(HttpApi::RetErrMsg(*missing.error), "您的网络已断开");
}

TEST_F(SignedRequestTest, GetWithoutQueryHasNoQuestionMark) {
    // The dictionary is present but empty, and still no question mark may be sent.
    const auto bare = Plain(RequestMethod::GET, "/Test/Plain", {});
    ASSERT_TRUE(bare.data);
    EXPECT_EQ((*bare.data)["hasQuery"], false);
    const auto with = Plain(RequestMethod::GET, "/Test/Plain", ParamDict{{"a", int32_t(1)}});
    ASSERT_TRUE(with.data);
    EXPECT_EQ((*with.data)["query"], "a=1");
}

TEST_F(SignedRequestTest, TimeoutIsATransportFailureWithoutStatus) {
    const auto start = std::chrono::steady_clock::now();
    const auto out =
        Plain(RequestMethod::GET, "/Test/Stall", ParamDict{{"seconds", std::string("3")}}, 1);
    // The server is asked to stall for 3 seconds and the client gives up after 1. The limit of 2.5
    // lies between the two, so the check passes only if the timeout ended the call.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2500));
    ASSERT_TRUE(out.error);
    EXPECT_TRUE(out.error->starts_with("HTTPErr:")) << *out.error;
    // No response arrived, so there is no status to report.
    EXPECT_EQ(out.code, 0);
    EXPECT_EQ(HttpApi::RetErrMsg(*out.error), "您的网络已断开");
}

TEST_F(SignedRequestTest, LogHasALinePerRequestAndFailureButNoSecrets) {
    const auto echo =
        Quick(RequestMethod::GET, "/Test/Echo", ParamDict{{"x", std::string("1")}}, true);
    ASSERT_TRUE(echo.data);
    // The fields are x, token, ts and sign, which puts the signature at index 3.
    const std::string sign = (*echo.data)["fields"][3]["value"];
    // Made only for the log: it supplies the error line looked for below.
    Plain(RequestMethod::GET, "/Test/Code5", {});

    const auto lines = AppLogLines();
    const std::string root = RequestUrlInfo::Root();
    auto has = [&](const std::string& text) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(has("[Info] "));
    // The signed call leaves two lines, one for fetching the server time and one for the request
    // itself.
    EXPECT_TRUE(has("<GET " + root + "/AI/GetTs>"));
    EXPECT_TRUE(has("<GET " + root + "/Test/Echo>"));
    EXPECT_TRUE(has("[Error] "));
    EXPECT_TRUE(has("<GET " + root + "/Test/Code5> code异常:5"));
    // The signature is searched for in both forms, because a logged query would hold it escaped: a
    // "=" would appear as "%3d" and a search for the raw text would miss it.
    for (const auto& line : lines) {
        EXPECT_EQ(line.find(Main::Token), std::string::npos) << line;
        EXPECT_EQ(line.find(sign), std::string::npos) << line;
        EXPECT_EQ(line.find(FormEscape(sign, true)), std::string::npos) << line;
    }
}

}  // namespace
