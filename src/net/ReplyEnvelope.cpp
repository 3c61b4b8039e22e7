/*
 * Parses a reply body and hands back either its data or a failure; a std::exception from the
 * parser or from the checks ends in Unreadable with code -1.
 */
#include "src/net/ReplyEnvelope.h"

#include <stdexcept>

#include "src/net/PayloadOf.h"

namespace KeltoProject::Models::Net {

ReplyEnvelope::Result ReplyEnvelope::Unwrap(std::string_view body) {
    try {
        auto doc = nlohmann::json::parse(body);
        if (!doc.is_object()) throw std::runtime_error("the reply is not a JSON object");
        int32_t code = 0;
        if (const auto it = doc.find("code"); it != doc.end()) {
            if (!it->is_number_integer()) throw std::runtime_error("code is not an integer");
            // The range check matters: a code of 3000000000 becomes a json failure, not a
            // truncated number.
            code = PayloadOf<int32_t>::From(*it);
        }
        // Decided before data is looked up, so a failing reply needs no data; code 7 gives
        // "code异常:7".
        if (code != 0) return {std::nullopt, "code异常:" + std::to_string(code), code};
        const auto data = doc.find("data");
        if (data == doc.end()) throw std::runtime_error("data is missing");
        return {std::move(*data), "", 0};
    } catch (const std::exception& e) {
        return Unreadable(e);
    }
}

ReplyEnvelope::Result ReplyEnvelope::Unreadable(const std::exception& e) {
    return {std::nullopt, std::string("json异常:") + e.what(), -1};
}

}  // namespace KeltoProject::Models::Net
