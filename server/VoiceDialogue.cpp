/*
 * Nothing is kept here between turns: an unfinished sentence leaves in the reply and comes back in
 * the next turn's Context. Answer joins it to the new words, parses the whole sentence afresh and
 * fills the JSON from the result.
 */
#include "server/VoiceDialogue.h"

#include "src/models/LocalTimeStamps.h"
#include "src/sentence/SentenceParser.h"

namespace KeltoProject::DevServer {
namespace {

using Sentence::SentenceState;

// The state of a reply that understood nothing at all: the app shows its error panel.
constexpr int kNothingUnderstood = 3;

}  // namespace

std::string VoiceDialogue::Sentence(const std::string& transcript, const Context& context) {
    const bool waiting = context.state == "1" || context.state == "2";
    if (!waiting || context.pendingUtter.empty()) return transcript;
    return context.pendingUtter + "，" + transcript;
}

nlohmann::json VoiceDialogue::Answer(const std::string& transcript, const Context& context,
                                     const engine::DateTime& now) {
    // Tested before the joining, so an empty turn in a waiting dialogue gets this answer too,
    // without any of the "cur_" fields.
    if (transcript.empty()) {
        return {{"state", kNothingUnderstood}, {"eventContent", ""}, {"time", 0}};
    }
    const std::string sentence = Sentence(transcript, context);
    const auto parsed = Sentence::SentenceParser::Parse(sentence, now);
    nlohmann::json item{{"state", static_cast<int>(parsed.State)},
                        {"eventContent", parsed.Title},
                        {"time", 0},
                        {"cur_pending_utter", ""},
                        {"cur_pending_words", ""},
                        {"cur_state", std::to_string(static_cast<int>(parsed.State))},
                        {"cur_utter_time", ""}};
    // `When` is dereferenced only in this state; the others keep the time 0.
    if (parsed.State == SentenceState::Ready) {
        item["time"] = Models::LocalTimeStamps::ToTimeStamp(*parsed.When);
        return item;
    }
    // The joined sentence is kept, not just the new words: "A" followed by "B" leaves "A，B"
    // pending, so a third turn still has both.
    item["cur_pending_utter"] = sentence;
    item["cur_pending_words"] =
        parsed.State == SentenceState::NeedsTime ? "请问是什么时间？" : "请问要做什么？";
    return item;
}

}  // namespace KeltoProject::DevServer
