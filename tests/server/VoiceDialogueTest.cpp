#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/DateTime.h"
#include "server/VoiceDialogue.h"
#include "src/models/LocalTimeStamps.h"

namespace KeltoProject::DevServer {
namespace {

using engine::DateTime;

const DateTime kNow(2025, 3, 5, 10, 30, 0);

int64_t StampOf(const DateTime& t) { return Models::LocalTimeStamps::ToTimeStamp(t); }

// What a reply of state 1 or 2 hands the app to send back with the next turn.
VoiceDialogue::Context ContextOf(const nlohmann::json& reply) {
    return {reply["eventContent"], reply["cur_pending_utter"], reply["cur_pending_words"],
            reply["cur_state"]};
}

// A first turn that lacks the time (state 1) or the title (state 2) holds what it heard; the
// second says only the missing part.
TEST(VoiceDialogue, ASecondTurnSaysWhatTheFirstLacked) {
    struct Case {
        const char* First;
        int FirstState;
        const char* FirstTitle;
        const char* Second;
        const char* Title;
    };
    const std::vector<Case> cases{
        {"明天开会", 1, "开会", "下午三点", "开会"},
        {"明天下午三点", 2, "", "提醒我去开会", "去开会"},
    };
    for (const auto& c : cases) {
        const auto first = VoiceDialogue::Answer(c.First, {}, kNow);
        EXPECT_EQ(first["state"], c.FirstState) << c.First;
        EXPECT_EQ(first["eventContent"], c.FirstTitle) << c.First;
        EXPECT_EQ(first["cur_state"], std::to_string(c.FirstState)) << c.First;
        EXPECT_EQ(first["cur_pending_utter"], c.First);
        const auto second = VoiceDialogue::Answer(c.Second, ContextOf(first), kNow);
        EXPECT_EQ(second["state"], 0) << c.Second;
        EXPECT_EQ(second["eventContent"], c.Title) << c.Second;
        EXPECT_EQ(second["time"], StampOf(DateTime(2025, 3, 6, 15, 0, 0))) << c.Second;
    }
}

// Only a turn that was waiting for more carries on; a finished one, or a context whose texts
// are missing, leaves the new words alone.
TEST(VoiceDialogue, OnlyAWaitingTurnIsCarriedOn) {
    const VoiceDialogue::Context done{"开会", "明天开会", "", "0"};
    EXPECT_EQ(VoiceDialogue::Sentence("后天下午两点看牙", done), "后天下午两点看牙");
    const VoiceDialogue::Context empty{"", "", "", "1"};
    EXPECT_EQ(VoiceDialogue::Sentence("后天下午两点看牙", empty), "后天下午两点看牙");
    const VoiceDialogue::Context waiting{"开会", "明天开会", "请问是什么时间？", "1"};
    EXPECT_EQ(VoiceDialogue::Sentence("下午三点", waiting), "明天开会，下午三点");
}

TEST(VoiceDialogue, NothingHeardIsNothingUnderstood) {
    const auto reply = VoiceDialogue::Answer("", {}, kNow);
    EXPECT_NE(reply["state"], 0);
    EXPECT_NE(reply["state"], 1);
    EXPECT_NE(reply["state"], 2);
}

}  // namespace
}  // namespace KeltoProject::DevServer
