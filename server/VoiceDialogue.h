#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "engine/base/DateTime.h"

namespace KeltoProject::DevServer {

// One turn of a spoken schedule dialogue: what was said now, read together with what the app
// sends back of the last turn, answered as the voice endpoint's SpeechReqItem. A turn that
// lacks the time (state 1) or the title (state 2) holds the sentence so far as its pending
// utterance, so the next turn only needs to say the missing part.
class VoiceDialogue {
  public:
    struct Context {
        std::string event;          // "event": the title understood so far
        std::string pendingUtter;   // "last_pending_utter"
        std::string pendingWords;   // "last_pending_words"
        std::string state;          // "last_state"
    };

    static nlohmann::json Answer(const std::string& transcript, const Context& context,
                                 const engine::DateTime& now);
    // The sentence this turn is read as: the pending one and the new words, when the last
    // turn was waiting for more.
    static std::string Sentence(const std::string& transcript, const Context& context);
};

}  // namespace KeltoProject::DevServer
