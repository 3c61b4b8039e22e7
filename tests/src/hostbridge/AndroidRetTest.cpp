/*
 * Checks how a host's JSON reply, an object with an integer code and optional data, is parsed into
 * a typed AndroidRet. Parse gives an empty result when the envelope or its payload cannot be read,
 * so a caller tests the result before using code and data. The payload type decides what data may
 * hold: text, an integer of a given width, or a device record.
 */
#include "src/core/AndroidRet.h"

#include <gtest/gtest.h>

#include "src/core/PlatformInfo.h"

namespace KeltoProject::Commons {
namespace {

// A code other than 0 is still a readable reply; Parse judges the form and leaves the meaning of
// the code to the caller.
TEST(AndroidRetTest, ReadsCodeAndData) {
    const auto ret = AndroidRet<std::string>::Parse(R"({"code":3,"data":"没有权限"})");
    ASSERT_TRUE(ret);
    EXPECT_EQ(ret->code, 3);
    EXPECT_EQ(ret->data, "没有权限");
}

TEST(AndroidRetTest, MissingOrNullDataIsTheDefault) {
    for (const char* text : {R"({"code":0})", R"({"code":0,"data":null})"}) {
        const auto ret = AndroidRet<std::string>::Parse(text);
        ASSERT_TRUE(ret) << text;
        EXPECT_EQ(ret->data, "") << text;
    }
}

TEST(AndroidRetTest, AnythingButAnEnvelopeIsUnreadable) {
    // The large codes matter because narrowing would disguise them: 4294967296 is 2 to the power
    // 32 and would become 0, the code for success, while 18446744073709551615 would become -1.
    const char* cases[] = {
        "",                                  // empty reply
        "ok",                                // not JSON
        R"(["code",0])",                     // not an object
        R"({"data":"x"})",                   // no code
        R"({"code":"0","data":"x"})",        // code as text
        R"({"code":1.5})",                   // not an integer
        R"({"code":4294967296})",            // beyond 32 bits
        R"({"code":18446744073709551615})",  // beyond 64 bits signed
        R"({"code":1e300})",                 // a float far out of range
        R"({"code":0,"data":12})",           // payload of the wrong type
        R"({"code":0,"data":"x")",           // cut short
    };
    for (const char* text : cases) {
        EXPECT_FALSE(AndroidRet<std::string>::Parse(text)) << text;
    }
}

// An integer payload takes whole numbers in its range only: casting a float such as 1e300 to it
// would be undefined.
TEST(AndroidRetTest, IntegerDataMustBeAWholeNumberInRange) {
    struct Case {
        const char* data;
        // nullopt means that the whole reply is unreadable, not that data falls back to its
        // default.
        std::optional<int32_t> read;
    };
    // The smallest value is written as a subtraction because 2147483648 does not fit an int before
    // the minus is applied. 3.0 is refused although it is whole, since JSON parsing yields a float
    // for it.
    const Case cases[] = {
        {"7", 7},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", std::nullopt},
        {"1e300", std::nullopt},
        {"-1e300", std::nullopt},
        {"3.5", std::nullopt},
        {"3.0", std::nullopt},
        {"true", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto ret =
            AndroidRet<int32_t>::Parse(std::string(R"({"code":0,"data":)") + c.data + "}");
        if (c.read) {
            ASSERT_TRUE(ret) << c.data;
            EXPECT_EQ(ret->data, *c.read) << c.data;
        } else {
            EXPECT_FALSE(ret) << c.data;
        }
    }
    // The range follows the payload type: 255 is the top of uint8_t, and -1 would wrap to that
    // same 255 if it were simply cast.
    const auto unsignedRet = AndroidRet<uint8_t>::Parse(R"({"code":0,"data":255})");
    ASSERT_TRUE(unsignedRet);
    EXPECT_EQ(unsignedRet->data, 255);
    EXPECT_FALSE(AndroidRet<uint8_t>::Parse(R"({"code":0,"data":-1})"));
}

// The record may arrive as an object or as a string that itself contains JSON, and sdk may be text
// or a number; both forms end as the text "33".
TEST(AndroidRetTest, DeviceRecordFromAnObjectOrFromAJsonText) {
    const char* cases[] = {
        R"({"code":0,"data":{"model":"Pixel 7","release":"13","sdk":"33"}})",
        R"({"code":0,"data":"{\"model\":\"Pixel 7\",\"release\":\"13\",\"sdk\":33}"})",
    };
    for (const char* text : cases) {
        const auto ret = AndroidRet<PlatformInfo>::Parse(text);
        ASSERT_TRUE(ret) << text;
        EXPECT_EQ(ret->data.model, "Pixel 7");
        EXPECT_EQ(ret->data.release, "13");
        EXPECT_EQ(ret->data.sdk, "33");
    }
    // A missing field stays empty and does not spoil the record, whereas data of the wrong shape
    // makes the whole reply unreadable.
    const auto partial = AndroidRet<PlatformInfo>::Parse(R"({"code":0,"data":{"model":"X"}})");
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->data.sdk, "");
    EXPECT_FALSE(AndroidRet<PlatformInfo>::Parse(R"({"code":0,"data":[1]})"));
    EXPECT_FALSE(AndroidRet<PlatformInfo>::Parse(R"({"code":0,"data":"not json"})"));
}

}  // namespace
}  // namespace KeltoProject::Commons
