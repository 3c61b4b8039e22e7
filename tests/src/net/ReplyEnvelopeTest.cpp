/*
 * Checks how a reply body becomes either data or a failure text with a code. Unwrap yields data
 * when the code is 0, and Unreadable builds the same kind of failure for a caller that could not
 * use the data it got. A non-zero code from the reply passes through, while trouble with the JSON
 * itself gives -1.
 */
#include "src/net/ReplyEnvelope.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace {

using KeltoProject::Models::Net::ReplyEnvelope;
using nlohmann::json;

TEST(ReplyEnvelope, DataOnlyOnCodeZeroElseTheFailureAndItsCode) {
    struct Case {
        const char* body;
        std::optional<json> data;
        const char* failureStart;
        int32_t code;
    };
    // A missing code counts as 0, and a null data is present data, unlike a missing one. The value
    // 4294967296 is 2^32, which would wrap to 0 and pass as success if it were cut to 32 bits.
    const Case cases[] = {
        {R"({"code":0,"data":5})", json(5), "", 0},
        {R"({"data":"x"})", json("x"), "", 0},
        {R"({"code":0,"data":null})", json(), "", 0},
        {R"({"code":5,"data":1})", std::nullopt, "code异常:5", 5},
        {R"({"code":-3})", std::nullopt, "code异常:-3", -3},
        {R"({"code":0})", std::nullopt, "json异常:data is missing", -1},
        {R"([0,1])", std::nullopt, "json异常:the reply is not a JSON object", -1},
        {R"({"code":"0","data":1})", std::nullopt, "json异常:code is not an integer", -1},
        {R"({"code":1.0,"data":1})", std::nullopt, "json异常:code is not an integer", -1},
        {R"({"code":4294967296,"data":1})", std::nullopt, "json异常:data is out of range", -1},
        {"oops", std::nullopt, "json异常:", -1},
        {"", std::nullopt, "json异常:", -1},
    };
    for (const auto& c : cases) {
        const auto reply = ReplyEnvelope::Unwrap(c.body);
        EXPECT_EQ(reply.data, c.data) << c.body;
        EXPECT_TRUE(reply.failure.starts_with(c.failureStart)) << c.body << ": " << reply.failure;
        // Every string starts with "", so the check above cannot catch a stray failure text on the
        // success rows; this one does.
        EXPECT_EQ(reply.failure.empty(), c.failureStart[0] == '\0') << c.body;
        EXPECT_EQ(reply.code, c.code) << c.body;
    }
}

TEST(ReplyEnvelope, UnreadableDataIsAJsonFailure) {
    const auto reply = ReplyEnvelope::Unreadable(std::runtime_error("data is null"));
    EXPECT_EQ(reply.data, std::nullopt);
    EXPECT_EQ(reply.failure, "json异常:data is null");
    EXPECT_EQ(reply.code, -1);
}

}  // namespace
