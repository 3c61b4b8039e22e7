// The dev server's reading of a request: the url-encoded query or body into fields, then the
// signature, time stamp and replay check. Every input gets a verdict, never an exception; the
// same fields signed as the app signs them are accepted once and refused as a replay after
// (unless they hold the signing text's separators where those are refused).
#include <set>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "server/RequestField.h"
#include "server/RequestGuard.h"
#include "server/ServerCodes.h"
#include "src/net/Signature.h"

namespace {

using namespace KeltoProject::DevServer;
using KeltoProject::Fuzz::Expect;
using KeltoProject::Models::Net::Signature;
using KeltoProject::Models::Net::TextDict;

constexpr const char* Secret = "fuzz-server-secret";
constexpr int64_t Now = 1741141800;  // 2025-03-05 10:30 +08:00

bool HasRepeatedName(const RequestFields& fields) {
    std::set<std::string> names;
    for (const auto& f : fields) {
        if (!names.insert(f.name).second) return true;
    }
    return false;
}

// Where the signing text's separators are: a name with one is refused; a value with one is
// refused only in the fields that are plain text by nature.
enum class Separators { None, InValue, InName };

Separators FindSeparators(const RequestFields& fields) {
    Separators found = Separators::None;
    for (const auto& f : fields) {
        if (f.name == "sign") continue;  // Base64 padding; not part of the signing text
        if (f.name.find_first_of("&=") != std::string::npos) return Separators::InName;
        if (f.value.find_first_of("&=") != std::string::npos) found = Separators::InValue;
    }
    return found;
}

RequestField Field(std::string name, std::string value) {
    RequestField f;
    f.name = std::move(name);
    f.value = std::move(value);
    return f;
}

RequestFields SignedAsTheApp(const RequestFields& fields) {
    RequestFields out;
    for (const auto& f : fields) {
        if (f.name != "ts" && f.name != "sign") out.push_back(f);
    }
    out.push_back(Field("ts", std::to_string(Now)));
    TextDict text;
    for (const auto& f : out) text.emplace_back(f.name, f.value);
    out.push_back(Field("sign", Signature::Sign(Signature::Text(text), Secret)));
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto fields = ParseUrlEncoded(KeltoProject::Fuzz::TextOf(data, size));
    if (!fields) return 0;
    const auto clock = [] { return Now; };
    RequestGuard(Secret, clock).Check("/AppManage/Feedback", *fields);

    const RequestFields request = SignedAsTheApp(*fields);
    RequestGuard guard(Secret, clock);
    const auto first = guard.Check("/AppManage/Feedback", request);
    if (HasRepeatedName(request)) {
        Expect(first.code == ServerCodes::BadField, "repeated names are refused");
        return 0;
    }
    const Separators separators = FindSeparators(request);
    if (separators == Separators::InName) {
        Expect(first.code == ServerCodes::BadField, "a name holding & or = is refused");
        return 0;
    }
    if (separators == Separators::InValue && first.code == ServerCodes::BadField) return 0;
    Expect(first.code == 0, "a request signed as the app signs it is accepted");
    Expect(guard.Check("/AppManage/Feedback", request).code == ServerCodes::Replayed,
           "a second time is a replay");
    return 0;
}
