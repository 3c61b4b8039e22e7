// A reply body of the app's server: the {"code", "data"} envelope, unwrapped by the request
// layer's own ReplyEnvelope, and the payload types it converts "data" into. std::exception is
// what the request routine catches and reports as a json failure; anything else escaping is a
// finding.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "src/net/PayloadOf.h"
#include "src/net/ReplyEnvelope.h"
#include "src/net/SpeechReqItem.h"
#include "src/net/UpdateInfo.h"
#include "src/net/WeatherData.h"

namespace {

using nlohmann::json;
using namespace KeltoProject::Models::Net;
using KeltoProject::Fuzz::Expect;

// A record converts back to the JSON it came from, and that JSON to the same record.
template <class T>
void Record(const T& value) {
    const json once = value;
    const json twice = once.get<T>();
    Expect(once == twice, "a reply record converts back to itself");
}

void Check(const UpdateInfo& value) {
    Record(value);
}
void Check(const WeatherData& value) {
    Record(value);
}
void Check(const SpeechReqItem& value) {
    Record(value);
}
template <class T>
void Check(const std::optional<T>& value) {
    if (value) Check(*value);
}
template <class T>
void Check(const T&) {}

template <class T>
void Convert(const json& data) {
    std::optional<T> value;
    try {
        value = PayloadOf<T>::From(data);
    } catch (const std::exception&) {
        return;
    }
    Check(*value);
}

void Body(std::string_view body) {
    const ReplyEnvelope::Result reply = ReplyEnvelope::Unwrap(body);
    if (!reply.data) {
        Expect(!reply.failure.empty() && reply.code != 0, "a reply without data is a failure");
        return;
    }
    Expect(reply.failure.empty() && reply.code == 0, "a reply with data is a success");
    const json& data = *reply.data;
    Convert<uint32_t>(data);
    Convert<int32_t>(data);
    Convert<std::string>(data);
    Convert<json>(data);
    Convert<UpdateInfo>(data);
    Convert<std::optional<UpdateInfo>>(data);
    Convert<WeatherData>(data);
    Convert<SpeechReqItem>(data);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Body(KeltoProject::Fuzz::TextOf(data, size));
    return 0;
}
