// A reply body of the app's server: the {"code", "data"} envelope and the payload types the
// request layer converts "data" into. The request routine itself needs a live transfer, so this
// takes the body the same steps it does (parse, object, integer code, "data" only on code 0,
// PayloadOf), with the real conversions. std::exception is what the routine catches and reports
// as a json failure; anything else escaping is a finding.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "src/net/PayloadOf.h"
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
    json doc;
    try {
        doc = json::parse(body);
    } catch (const std::exception&) {
        return;
    }
    if (!doc.is_object()) return;
    int32_t code = 0;
    if (const auto it = doc.find("code"); it != doc.end()) {
        if (!it->is_number_integer()) return;
        try {
            code = PayloadOf<int32_t>::From(*it);
        } catch (const std::exception&) {
            return;
        }
    }
    if (code != 0) return;
    const auto data = doc.find("data");
    if (data == doc.end()) return;
    Convert<uint32_t>(*data);
    Convert<int32_t>(*data);
    Convert<std::string>(*data);
    Convert<json>(*data);
    Convert<UpdateInfo>(*data);
    Convert<std::optional<UpdateInfo>>(*data);
    Convert<WeatherData>(*data);
    Convert<SpeechReqItem>(*data);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Body(KeltoProject::Fuzz::TextOf(data, size));
    return 0;
}
