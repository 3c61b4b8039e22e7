#include "server/RequestGuard.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <set>

#include "server/ServerCodes.h"
#include "src/net/Signature.h"

namespace KeltoProject::DevServer {

using Models::Net::Signature;

namespace {

// The signing text joins "key=value" pairs with "&", unescaped: a name or a value holding either
// could be split into other fields under the same signature. Free text (what the person wrote,
// device names, the voice service's context) may hold anything; these fields are plain by nature.
constexpr std::array PlainFields{"version", "audio_rate", "feedbackType", "ts"};

bool HoldsSeparator(std::string_view text) {
    return text.find_first_of("&=") != std::string_view::npos;
}

std::optional<std::string> Resplittable(const RequestField& f) {
    if (f.isFile) return std::nullopt;
    if (HoldsSeparator(f.name)) return "参数名含 & 或 =: " + f.name;
    const bool plain = std::ranges::find(PlainFields, f.name) != PlainFields.end();
    if (plain && HoldsSeparator(f.value)) return "参数含 & 或 =: " + f.name;
    return std::nullopt;
}

}  // namespace

RequestGuard::RequestGuard(std::string secret, std::function<int64_t()> clock)
    : _secret(std::move(secret)), _clock(std::move(clock)) {}

RequestGuard::Verdict RequestGuard::Check(std::string_view endpoint, const RequestFields& fields,
                                          Repeat repeat) {
    std::set<std::string> names;
    for (const auto& f : fields) {
        if (!names.insert(f.name).second) {
            return {ServerCodes::BadField, "重复的参数: " + f.name};
        }
        if (auto problem = Resplittable(f)) return {ServerCodes::BadField, std::move(*problem)};
    }
    const RequestField* ts = FindField(fields, "ts");
    const RequestField* sign = FindField(fields, "sign");
    if (!ts || !sign || ts->isFile || sign->isFile) {
        return {ServerCodes::BadField, "缺少签名参数"};
    }
    uint32_t stamp = 0;
    const auto* end = ts->value.data() + ts->value.size();
    if (ts->value.empty() || std::from_chars(ts->value.data(), end, stamp).ptr != end) {
        return {ServerCodes::BadField, "ts 格式错误"};
    }

    Models::Net::TextDict signedFields;
    for (const auto& f : fields) {
        if (!f.isFile && f.name != "sign") signedFields.emplace_back(f.name, f.value);
    }
    const std::string expected = Signature::Sign(Signature::Text(signedFields), _secret);
    if (!Signature::Equal(expected, sign->value)) return {ServerCodes::BadSignature, "签名错误"};

    const int64_t now = _clock();
    const int64_t skew = now - static_cast<int64_t>(stamp);
    if (skew > ServerCodes::MaxSkewSeconds || skew < -ServerCodes::MaxSkewSeconds) {
        return {ServerCodes::StaleTime, "请求已过期"};
    }
    if (repeat == Repeat::Allowed) return {};

    std::lock_guard lock(_lock);
    ForgetOld(now);
    // The signature does not cover the path: keyed without it, a copy sent elsewhere first would
    // use up the original's acceptance.
    const std::string key = std::string(endpoint) + " " + ts->value + ":" + sign->value;
    if (_seen.contains(key)) return {ServerCodes::Replayed, "重复的请求"};
    _seen.emplace(key, stamp);
    _seenByTime.emplace(stamp, key);
    return {};
}

// The caller must hold _lock. With now at 1000 a stamp of 699 is dropped and 700 stays, since the
// skew check still accepts 700.
void RequestGuard::ForgetOld(int64_t now) {
    // A pair older than the window is refused as stale anyway.
    while (!_seenByTime.empty() && _seenByTime.begin()->first < now - ServerCodes::MaxSkewSeconds) {
        _seen.erase(_seenByTime.begin()->second);
        _seenByTime.erase(_seenByTime.begin());
    }
}

}  // namespace KeltoProject::DevServer
