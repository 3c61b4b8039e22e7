/*
 * Fills a PlatformInfo from the host's JSON: from_json first gets down to an object, then reads
 * each text through Field.
 */
#include "src/core/PlatformInfo.h"

namespace KeltoProject::Commons {
namespace {

// Absent and null both give "", and 33 gives "33". Other kinds, such as true or 3.5, throw instead
// of being turned into text.
std::string Field(const nlohmann::json& json, const char* key) {
    const auto it = json.find(key);
    if (it == json.end() || it->is_null()) return "";
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number_integer()) return std::to_string(it->get<int64_t>());
    throw nlohmann::json::type_error::create(302, std::string(key) + " is not a text", &json);
}

}  // namespace

void from_json(const nlohmann::json& json, PlatformInfo& info) {
    if (json.is_string()) {
        // A record wrapped in text is parsed and goes through the same checks again; text that is
        // not JSON throws the parser's error.
        from_json(nlohmann::json::parse(json.get<std::string>()), info);
        return;
    }
    if (!json.is_object()) {
        throw nlohmann::json::type_error::create(302, "device record is not an object", &json);
    }
    info.model = Field(json, "model");
    info.release = Field(json, "release");
    info.sdk = Field(json, "sdk");
}

}  // namespace KeltoProject::Commons
