/*
 * Checks the guard on its own, without a server, by handing it field lists signed as a client
 * would sign them. The fixture gives the guard a clock it can control, so ages are exact to the
 * second. A request passes when its fields are well formed, its time is near enough and its
 * signature matches; a further check refuses a second use at the same endpoint unless repeats are
 * allowed.
 */
#include <gtest/gtest.h>

#include "server/RequestGuard.h"
#include "server/ServerCodes.h"
#include "src/net/Signature.h"

namespace {

using namespace KeltoProject::DevServer;
using KeltoProject::Models::Net::Signature;
using KeltoProject::Models::Net::TextDict;

constexpr const char* Secret = "guard-secret";
constexpr const char* Feedback = "/AppManage/Feedback";

RequestField Text(std::string name, std::string value) {
    RequestField f;
    f.name = std::move(name);
    f.value = std::move(value);
    return f;
}

// Signs the text fields as the app does and appends "sign".
RequestFields Signed(RequestFields fields, const std::string& secret = Secret) {
    // File parts are left out of the signing text but stay in the list, so the guard has to skip
    // them in the same way for the signatures to agree.
    TextDict text;
    for (const auto& f : fields) {
        if (!f.isFile) text.emplace_back(f.name, f.value);
    }
    fields.push_back(Text("sign", Signature::Sign(Signature::Text(text), secret)));
    return fields;
}

class RequestGuardTest : public ::testing::Test {
  protected:
    int64_t now = 1700000000;
    // The guard asks this function for the time, so tests compare against a fixed value and not
    // the real clock.
    RequestGuard guard{Secret, [this] { return now; }};
};

TEST_F(RequestGuardTest, AcceptsOnceAndRefusesTheReplay) {
    const auto fields = Signed({Text("version", "1.0"), Text("ts", std::to_string(now))});
    EXPECT_EQ(guard.Check(Feedback, fields).code, 0);
    EXPECT_EQ(guard.Check(Feedback, fields).code, ServerCodes::Replayed);
    // Elsewhere first does not use it up; the other endpoint refuses its own replay too.
    const auto other = Signed({Text("version", "1.0"), Text("ts", std::to_string(now - 1))});
    EXPECT_EQ(guard.Check("/AI/VoiceSchedule", other).code, 0);
    EXPECT_EQ(guard.Check(Feedback, other).code, 0);
    EXPECT_EQ(guard.Check("/AI/VoiceSchedule", other).code, ServerCodes::Replayed);
}

TEST_F(RequestGuardTest, ARepeatAllowedIsStillSignedAndTimed) {
    using enum RequestGuard::Repeat;
    const auto fields = Signed({Text("version", "1.0"), Text("ts", std::to_string(now))});
    EXPECT_EQ(guard.Check(Feedback, fields, Allowed).code, 0);
    EXPECT_EQ(guard.Check(Feedback, fields, Allowed).code, 0);
    // Reads leave no mark that would refuse the first write of the same fields.
    EXPECT_EQ(guard.Check(Feedback, fields, Refused).code, 0);
    EXPECT_EQ(guard.Check(Feedback, fields, Refused).code, ServerCodes::Replayed);
    EXPECT_EQ(guard.Check(Feedback, fields, Allowed).code, 0);

    EXPECT_EQ(
        guard.Check(Feedback, Signed({Text("ts", std::to_string(now))}, "other"), Allowed).code,
        ServerCodes::BadSignature);
    // 301 s is the first refused age; 300 s is still accepted, as the edge check in
    // RefusesWhatAProductionServerWould shows.
    EXPECT_EQ(guard.Check(Feedback, Signed({Text("ts", std::to_string(now - 301))}), Allowed).code,
              ServerCodes::StaleTime);
}

TEST_F(RequestGuardTest, RefusesWhatAProductionServerWould) {
    const std::string ts = std::to_string(now);
    RequestFields tampered = Signed({Text("content", "a"), Text("ts", ts)});
    // The value changes after signing, so the old signature no longer fits.
    tampered[0].value = "b";
    RequestFields duplicated = Signed({Text("a", "1"), Text("ts", ts)});
    // The second "a" is also added after signing, yet BadField is expected and not BadSignature:
    // duplicates are refused before the signature is compared.
    duplicated.insert(duplicated.begin(), Text("a", "2"));
    const struct {
        const char* what;
        RequestFields fields;
        int code;
    } cases[] = {
        {"wrong secret", Signed({Text("ts", ts)}, "other"), ServerCodes::BadSignature},
        {"altered field", tampered, ServerCodes::BadSignature},
        {"ts 301 s old", Signed({Text("ts", std::to_string(now - 301))}), ServerCodes::StaleTime},
        {"ts 301 s ahead", Signed({Text("ts", std::to_string(now + 301))}), ServerCodes::StaleTime},
        {"no sign", {Text("ts", ts)}, ServerCodes::BadField},
        {"no ts", Signed({Text("x", "1")}), ServerCodes::BadField},
        {"ts not a number", Signed({Text("ts", "12a")}), ServerCodes::BadField},
        {"repeated field", duplicated, ServerCodes::BadField},
    };
    for (const auto& c : cases) EXPECT_EQ(guard.Check(Feedback, c.fields).code, c.code) << c.what;
    EXPECT_EQ(guard.Check(Feedback, Signed({Text("ts", std::to_string(now - 300))})).code, 0)
        << "edge";
}

TEST_F(RequestGuardTest, FilePartsAreNotSigned) {
    RequestField file = Text("file", "RIFF....");
    file.isFile = true;
    file.fileName = "file.dat";
    EXPECT_EQ(guard
                  .Check(Feedback,
                         Signed({Text("audio_rate", "8k"), file, Text("ts", std::to_string(now))}))
                  .code,
              0);
}

}  // namespace
