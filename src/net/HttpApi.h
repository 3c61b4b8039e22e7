#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/base/Routine.h"
#include "src/core/GameInfo.h"
#include "src/core/Main.h"
#include "src/net/ParamDict.h"
#include "src/net/PayloadOf.h"
#include "src/net/RequestMethod.h"
#include "src/net/RequestUrlInfo.h"
#include "src/net/Signature.h"

namespace KeltoProject::Models::Net {

using ErrorCallback = std::function<void(const std::string& message, int32_t code)>;
template <class T>
using SuccessCallback = std::function<void(T)>;

// The one door to the app's server: GET with a query, POST with a form, the reply envelope
// {"code", "data"} and the time-stamped signature. Every operation is a routine; run it on a
// component (StartRoutine) or co_await it from another routine. Callbacks run on the main thread.
class HttpApi {
  public:
    // Default time-out in seconds, for a `timeout` below 0.
    static inline int32_t ReqTimeout = 10;

    static engine::Routine Get(std::string url, std::optional<TextDict> queryDict,
                               std::optional<TextDict> headers, int32_t timeout,
                               std::function<void(const std::string&)> OnSuccess,
                               ErrorCallback OnError);
    static engine::Routine Post(std::string url, ParamDict param, std::optional<TextDict> headers,
                                int32_t timeout, std::function<void(const std::string&)> OnSuccess,
                                ErrorCallback OnError);

    template <class T>
    static engine::Routine ReqAndParse(RequestMethod method, std::string url, ParamDict paramDict,
                                       std::optional<TextDict> headers, int32_t timeout,
                                       SuccessCallback<T> OnSuccess, ErrorCallback OnError) {
        auto convert = [OnSuccess](const nlohmann::json& data) -> std::function<void()> {
            T payload = PayloadOf<T>::From(data);
            return [OnSuccess, payload = std::move(payload)] {
                if (OnSuccess) OnSuccess(payload);
            };
        };
        co_await Envelope(method, std::move(url), std::move(paramDict), std::move(headers), timeout,
                          std::move(convert), std::move(OnError));
    }

    template <class T>
    static engine::Routine QuickReqAndParse(RequestMethod method, std::string url,
                                            std::optional<ParamDict> paramDict,
                                            std::optional<TextDict> headers, bool autoInjectSign,
                                            bool autoInjectToken, int32_t timeout,
                                            SuccessCallback<T> OnSuccess, ErrorCallback OnError) {
        ParamDict params = paramDict ? std::move(*paramDict) : ParamDict();
        if (autoInjectToken) params.Add("token", Main::Token);
        if (autoInjectSign) {
            std::optional<uint32_t> ts;
            std::string failure;
            co_await ReqAndParse<uint32_t>(
                RequestMethod::GET, RequestUrlInfo::GetServerTime(), ParamDict(), std::nullopt, 3,
                [&ts](uint32_t t) { ts = t; },
                [&failure](const std::string& message, int32_t) { failure = message; });
            if (!ts || *ts == 0) {
                if (OnError) OnError(failure + "; Request ServerTime fail.", -2);
                co_return;
            }
            params.Set("ts", *ts);
            params.Add("sign",
                       Signature::Sign(Signature::Text(params), GameInfo::SERVER_ACCESS_SECRET()));
        }
        co_await ReqAndParse<T>(method, std::move(url), std::move(params), std::move(headers),
                                timeout, std::move(OnSuccess), std::move(OnError));
    }

    // key=value pairs, escaped, joined by "&", in the map's order.
    static std::string QueryCombine(const TextDict& queryDict);
    // The text a page shows for a failure message of OnError.
    static std::string RetErrMsg(const std::string& err);

  private:
    // Sends, unwraps the envelope and hands "data" to `convert`, whose result is then run
    // outside the failure handling (a caller's callback is not a server fault).
    static engine::Routine Envelope(
        RequestMethod method, std::string url, ParamDict paramDict, std::optional<TextDict> headers,
        int32_t timeout, std::function<std::function<void()>(const nlohmann::json&)> convert,
        ErrorCallback OnError);
};

}  // namespace KeltoProject::Models::Net
