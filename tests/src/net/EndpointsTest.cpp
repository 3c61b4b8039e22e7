/*
 * Checks the network layer's data rules without sending a request: the URLs built by
 * RequestUrlInfo, the JSON conversion of the record types, and PayloadOf, which turns a response
 * payload into a requested type. Records are lenient about missing members but strict about wrong
 * types and integer ranges. The URL test works on static GameInfo state, so it configures that
 * first and resets it at the end.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "src/net/HttpApi.h"
#include "src/net/RequestUrlInfo.h"
#include "src/net/SpeechReqItem.h"
#include "src/net/UpdateInfo.h"
#include "src/net/WeatherData.h"
#include "tests/src/net/NetTestSupport.h"

namespace {

using namespace KeltoProject::Models::Net;
using KeltoProject::GameInfo;
using nlohmann::json;

TEST(RequestUrlInfo, EveryUrlFollowsTheHost) {
    KeltoProject::NetTesting::TempDir dir;
    KeltoProject::NetTesting::ConfigureApp(dir.Path(), KeltoProject::NetTesting::TestSettings(),
                                           "http://h:1");
    EXPECT_EQ(RequestUrlInfo::GetServerTime(), "http://h:1/AI/GetTs");
    EXPECT_EQ(RequestUrlInfo::VoiceSchedule(), "http://h:1/AI/VoiceSchedule");
    EXPECT_EQ(RequestUrlInfo::GetVersionIfno(), "http://h:1/AppManage/GetVersionInfo");
    EXPECT_EQ(RequestUrlInfo::FeedBack(), "http://h:1/AppManage/Feedback");
    EXPECT_EQ(RequestUrlInfo::GetWeather(), "http://h:1/Support/WeatherForecast");
    EXPECT_EQ(RequestUrlInfo::GetBangumiSchedual(), "http://h:1/Bangumi/GetSchedual");
    EXPECT_EQ(RequestUrlInfo::UpdateNickName(), "http://h:1/User/SetNickname");
    GameInfo::OverrideHost("");
    // The getters are called again after the override because the URL must be built from the
    // current host on each call, not cached from the first one.
    EXPECT_EQ(RequestUrlInfo::GetServerTime(), "/AI/GetTs");
    EXPECT_EQ(RequestUrlInfo::ModifyActivity(), "/Activity/Update");
    GameInfo::Reset();
}

TEST(Records, MissingMembersKeepDefaultsAndWrongTypesThrow) {
    const auto info = json::parse(R"({"version":"2.0","state":-1,"md5":"AB"})").get<UpdateInfo>();
    EXPECT_EQ(info.version, "2.0");
    EXPECT_EQ(info.state, -1);
    EXPECT_EQ(info.downloadUrl, "");

    // A null cur_state is treated like a missing one and leaves the empty default, while the
    // members beside it are still read.
    const auto speech =
        json::parse(R"({"state":0,"eventContent":"开会","time":1700000000,"cur_state":null})")
            .get<SpeechReqItem>();
    EXPECT_EQ(speech.eventContent, "开会");
    EXPECT_EQ(speech.time, 1700000000);
    EXPECT_EQ(speech.cur_state, "");

    const auto weather = json::parse(R"({"City":"上海","HighTemp":"31"})").get<WeatherData>();
    EXPECT_EQ(weather.HighTemp, "31");

    EXPECT_THROW(json::parse(R"({"state":"two"})").get<UpdateInfo>(), json::exception);
    // A document that is not an object is refused outright instead of producing a record full of
    // defaults.
    EXPECT_THROW(json::parse(R"("text")").get<WeatherData>(), std::exception);
}

// A JSON float cast to an integer member was undefined for a huge value and silently cut for a
// fraction; only whole numbers in the member's range are taken (3.0 too is a float to the parser).
TEST(Records, IntegerMembersTakeInRangeWholeNumbersOnly) {
    struct Case {
        // Kept as raw JSON text so that the parser itself chooses between signed, unsigned and
        // floating point, as it does for a real response.
        const char* value;
        std::optional<int32_t> read;
    };
    // Both int32_t limits are tried along with the first value beyond each; nullopt means the read
    // must throw. 18446744073709551615 is the largest 64-bit unsigned value and would turn into -1
    // if simply cut to 32 bits. The minimum is spelled as a subtraction because 2147483648 does
    // not fit an int literal.
    const Case cases[] = {
        {"0", 0},
        {"-1", -1},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"18446744073709551615", std::nullopt},
        {"1e300", std::nullopt},
        {"-1e300", std::nullopt},
        {"3.5", std::nullopt},
        {"3.0", std::nullopt},
        {"true", std::nullopt},
    };
    for (const auto& c : cases) {
        const json doc = json::parse(std::string(R"({"state":)") + c.value + "}");
        if (c.read) {
            EXPECT_EQ(doc.get<UpdateInfo>().state, *c.read) << c.value;
            EXPECT_EQ(doc.get<SpeechReqItem>().state, *c.read) << c.value;
        } else {
            EXPECT_THROW(doc.get<UpdateInfo>(), json::exception) << c.value;
            EXPECT_THROW(doc.get<SpeechReqItem>(), json::exception) << c.value;
        }
    }
}

TEST(PayloadOf, IntegersMustFitTheirType) {
    // 4000000000 exceeds the int32_t maximum but fits uint32_t. Unchecked casts would turn -1 into
    // 4294967295 and, further down, 3000000000 into -1294967296; digits inside a string are not
    // parsed either.
    EXPECT_EQ(PayloadOf<uint32_t>::From(json(4000000000u)), 4000000000u);
    EXPECT_THROW(PayloadOf<uint32_t>::From(json(-1)), std::exception);
    EXPECT_THROW(PayloadOf<uint32_t>::From(json("12")), std::exception);
    EXPECT_THROW(PayloadOf<int32_t>::From(json(3000000000u)), std::exception);
    EXPECT_EQ(PayloadOf<int32_t>::From(json(-5)), -5);
}

TEST(PayloadOf, NullIsAPayloadOnlyWhereItCanBeHeld) {
    // A default-constructed json is null. An optional holds it as nullopt and json as itself, but
    // a plain record has no way to express it, so it throws rather than returning defaults.
    EXPECT_EQ(PayloadOf<std::optional<UpdateInfo>>::From(json()), std::nullopt);
    EXPECT_TRUE(PayloadOf<json>::From(json()).is_null());
    EXPECT_THROW(PayloadOf<UpdateInfo>::From(json()), std::exception);
}

}  // namespace
