/*
 * Maps SpeechReqItem to and from JSON under keys equal to the member names. nlohmann finds both
 * functions by argument-dependent lookup, so they must stay in the type's namespace, and a key
 * changed in one must change in the other.
 */
#include "src/net/SpeechReqItem.h"

#include "src/net/JsonRead.h"

namespace KeltoProject::Models::Net {

void to_json(nlohmann::json& j, const SpeechReqItem& s) {
    // A list of pairs that each start with a string becomes a JSON object, not an array.
    j = {{"state", s.state},
         {"eventContent", s.eventContent},
         {"time", s.time},
         {"cur_pending_utter", s.cur_pending_utter},
         {"cur_pending_words", s.cur_pending_words},
         {"cur_state", s.cur_state},
         {"cur_utter_time", s.cur_utter_time}};
}

void from_json(const nlohmann::json& j, SpeechReqItem& s) {
    RequireObject(j, "SpeechReqItem");
    ReadMember(j, "state", s.state);
    ReadMember(j, "eventContent", s.eventContent);
    ReadMember(j, "time", s.time);
    ReadMember(j, "cur_pending_utter", s.cur_pending_utter);
    ReadMember(j, "cur_pending_words", s.cur_pending_words);
    ReadMember(j, "cur_state", s.cur_state);
    ReadMember(j, "cur_utter_time", s.cur_utter_time);
}

}  // namespace KeltoProject::Models::Net
