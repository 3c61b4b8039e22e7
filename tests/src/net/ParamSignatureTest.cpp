/*
 * Follows request parameters on their way to a signature: ParamDict holds typed values in
 * insertion order, ParamText turns one value into text, Signature::Text joins the sorted pairs,
 * and Signature::Sign makes a keyed hash of a text. Equal then compares two signatures.
 */
#include <gtest/gtest.h>

#include "src/core/CommonUtils.h"
#include "src/net/ParamDict.h"
#include "src/net/Signature.h"

namespace {

using namespace KeltoProject::Models::Net;
using KeltoProject::Commons::Bytes;

TEST(ParamDict, KeepsInsertionOrderAndRefusesASecondAdd) {
    ParamDict d;
    d.Add("b", std::string("1"));
    d.Add("a", int32_t(-2));
    // Above the int32_t maximum of 2147483647, so the text comes out right only if the value stays
    // unsigned.
    d.Add("c", uint32_t(4000000000u));
    // The refused add leaves the first value in place, as "a=-2" below shows.
    EXPECT_THROW(d.Add("a", std::string("again")), std::invalid_argument);
    std::vector<std::string> keys;
    for (const auto& [k, v] : d) keys.push_back(k + "=" + ParamText(v));
    EXPECT_EQ(keys, (std::vector<std::string>{"b=1", "a=-2", "c=4000000000"}));
}

TEST(ParamDict, SetReplacesInPlaceOrAppends) {
    ParamDict d{{"ts", uint32_t(1)}, {"x", std::string("y")}};
    d.Set("ts", uint32_t(2));
    // A replaced key keeps its position, so "ts" stays first, while an unknown key goes to the
    // end.
    d.Set("new", std::string("n"));
    std::vector<std::string> keys;
    for (const auto& [k, v] : d) keys.push_back(k + "=" + ParamText(v));
    EXPECT_EQ(keys, (std::vector<std::string>{"ts=2", "x=y", "new=n"}));
}

TEST(ParamDict, BytesHaveNoTextForm) {
    EXPECT_THROW(ParamText(Bytes{1, 2}), std::invalid_argument);
}

TEST(Signature, TextSortsByKeyWithCaseAndLowersOnlyInTheText) {
    const struct {
        ParamDict params;
        std::string text;
    } cases[] = {
        {ParamDict{{"ts", uint32_t(1700000000)}}, "ts=1700000000"},
        {ParamDict{}, ""},
        // Upper case sorts before lower case (ordinal), then every key is written lower-cased.
        {ParamDict{
             {"b", std::string("3")}, {"Zeta", std::string("1")}, {"alpha", std::string("2")}},
         "zeta=1&alpha=2&b=3"},
        {ParamDict{{"version", std::string("1.0")},
                   {"feedbackType", int32_t(2)},
                   {"content", std::string("a b&c=d")}},
         "content=a b&c=d&feedbacktype=2&version=1.0"},
        // Byte arrays travel but are not signed.
        {ParamDict{
             {"audio_rate", std::string("8k")}, {"file", Bytes{1, 2, 3}}, {"ts", uint32_t(5)}},
         "audio_rate=8k&ts=5"},
    };
    // Values are signed unescaped: "a b&c=d" goes in with its space, "&" and "=" as they are. An
    // empty dictionary gives an empty text, not an error.
    for (const auto& c : cases) EXPECT_EQ(Signature::Text(c.params), c.text);
}

TEST(Signature, SignIsBase64HmacSha1OfTheText) {
    // RFC 2202 test case 2.
    EXPECT_EQ(Signature::Sign("what do ya want for nothing?", "Jefe"),
              "7/zfauXrL6LSdBbV8YTfnCWafHk=");
}

TEST(Signature, EqualComparesWholeTexts) {
    EXPECT_TRUE(Signature::Equal("abc=", "abc="));
    EXPECT_FALSE(Signature::Equal("abc=", "abd="));
    // A shared prefix is not enough: the shorter text is unequal even though its three characters
    // match.
    EXPECT_FALSE(Signature::Equal("abc=", "abc"));
    EXPECT_FALSE(Signature::Equal("", "x"));
}

}  // namespace
