#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace KeltoProject::Models::Net {

// The voice-schedule answer. state 0: a complete item (eventContent, time); 1 or 2: the server
// needs another utterance and the cur_* members are the context to send back.
struct SpeechReqItem {
    int32_t state = 0;
    std::string eventContent;
    int32_t time = 0;
    std::string cur_pending_utter;
    std::string cur_pending_words;
    std::string cur_state;
    std::string cur_utter_time;
};

void to_json(nlohmann::json& j, const SpeechReqItem& item);
void from_json(const nlohmann::json& j, SpeechReqItem& item);

}  // namespace KeltoProject::Models::Net
