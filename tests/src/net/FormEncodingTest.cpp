/*
 * Checks how request parameters and error messages become text: FormEscape percent-encodes one
 * string, QueryCombine joins escaped pairs into a query, and RetErrMsg maps an internal failure
 * message to what the user reads. Each is called directly on fixed inputs, so the tests need no
 * set-up and no order.
 */
#include <gtest/gtest.h>

#include "src/net/FormEncoding.h"
#include "src/net/HttpApi.h"

namespace {

using KeltoProject::Models::Net::FormEscape;
using KeltoProject::Models::Net::HttpApi;

TEST(FormEscape, EscapesTheReservedSetInLowerCaseHex) {
    const struct {
        std::string in;
        std::string query;  // space as "+"
        std::string body;   // space as "%20"
    } cases[] = {
        {"abcXYZ019-_.~*()", "abcXYZ019-_.~*()", "abcXYZ019-_.~*()"},
        {"a b", "a+b", "a%20b"},
        {"@&;:<>=?/\\", "%40%26%3b%3a%3c%3e%3d%3f%2f%5c", "%40%26%3b%3a%3c%3e%3d%3f%2f%5c"},
        {"!#%+$,{}|^[]", "%21%23%25%2b%24%2c%7b%7d%7c%5e%5b%5d",
         "%21%23%25%2b%24%2c%7b%7d%7c%5e%5b%5d"},
        {"\"'`", "%22%27%60", "%22%27%60"},
        {"\n\t\x7f", "%0a%09%7f", "%0a%09%7f"},
        {"中", "%e4%b8%ad", "%e4%b8%ad"},
        {"ab+/c=", "ab%2b%2fc%3d", "ab%2b%2fc%3d"},  // a Base64 signature's tail
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormEscape(c.in, true), c.query) << c.in;
        EXPECT_EQ(FormEscape(c.in, false), c.body) << c.in;
    }
}

TEST(QueryCombine, KeepsOrderAndDropsTheLastAmpersand) {
    // Separators inside a key or value are escaped, "k&" to "k%26" and "=" to "%3d", so a bare "&"
    // or "=" in the result comes from the join itself.
    EXPECT_EQ(HttpApi::QueryCombine({{"z", "1"}, {"a", "x y"}, {"k&", "="}}), "z=1&a=x+y&k%26=%3d");
    EXPECT_EQ(HttpApi::QueryCombine({{"only", ""}}), "only=");
}

TEST(RetErrMsg, TransportFailuresReadAsOffline) {
    const struct {
        std::string message;
        std::string shown;
    } cases[] = {
        {"HTTPErr:Couldn't connect to server", "您的网络已断开"},
        {"HTTPErr:HTTP/1.1 500 Internal Server Error", "您的网络已断开"},
        {"; Request ServerTime fail.", "服务异常"},
        {"<GET http://h/AI/GetTs> code异常:5", "服务异常"},
        {"<POST http://h/x> json异常:parse error", "服务异常"},
        {"", "服务异常"},
    };
    // The rows that begin with "HTTPErr:" read as offline, even a 500 that a server did send; the
    // others, the empty message included, read as a service fault.
    for (const auto& c : cases) EXPECT_EQ(HttpApi::RetErrMsg(c.message), c.shown) << c.message;
}

}  // namespace
