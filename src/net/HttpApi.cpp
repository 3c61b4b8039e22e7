/*
 * Sends requests and turns their outcome into one of two callbacks. Get and Post build an engine
 * request and let Run await it and report the raw body or an "HTTPErr:" message. Envelope awaits
 * one of them, unwraps the reply and has the typed convert function from the header build the
 * payload. Failures at each stage are logged and passed to OnError with a code.
 */
#include "src/net/HttpApi.h"

#include <memory>

#include "engine/http/HttpAbortGuard.h"
#include "engine/http/HttpClient.h"
#include "src/core/QlLog.h"
#include "src/net/FormEncoding.h"
#include "src/net/ReplyEnvelope.h"

namespace KeltoProject::Models::Net {
namespace {

using Commons::QlLog;

// A full disk must not turn every request into a crash; the request's outcome matters more
// than its log line.
void LogInfo(const std::string& line) {
    try {
        QlLog::Info(line);
    } catch (const std::exception&) {
    }
}

void LogError(const std::string& line) {
    try {
        QlLog::Error(line);
    } catch (const std::exception&) {
    }
}

engine::HttpRequest MakeRequest(engine::HttpMethod method, std::string url,
                                const std::optional<TextDict>& headers, int32_t timeout) {
    engine::HttpRequest req;
    req.method = method;
    req.url = std::move(url);
    if (headers) req.headers = *headers;
    req.timeoutSeconds = timeout;
    return req;
}

// The size test comes first so that std::equal never reads past a short array.
bool StartsWithPng(const Commons::Bytes& bytes) {
    static constexpr uint8_t png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    return bytes.size() >= 8 && std::equal(png, png + 8, bytes.begin());
}

void FillForm(engine::HttpRequest& req, const ParamDict& param) {
    // A single bytes value turns the whole form into multipart, text fields included. Bytes get a
    // file name made from the key: a PNG under "img" is sent as "img.png", other content as
    // "img.dat".
    if (param.HasBytes()) {
        for (const auto& [key, value] : param) {
            if (const auto* bytes = std::get_if<Commons::Bytes>(&value)) {
                const bool png = StartsWithPng(*bytes);
                req.parts.push_back({key, Commons::ToText(*bytes), key + (png ? ".png" : ".dat"),
                                     png ? "image/png" : "application/octet-stream"});
            } else {
                req.parts.push_back({key, ParamText(value), "", "text/plain; charset=utf-8"});
            }
        }
        return;
    }
    for (const auto& [key, value] : param) {
        if (!req.body.empty()) req.body += '&';
        req.body += FormEscape(key, false) + "=" + FormEscape(ParamText(value), false);
    }
    req.contentType = "application/x-www-form-urlencoded";
}

// Parameters are taken by value because the routine outlives the call that created it; references
// to the caller's objects could dangle after the first suspension.
engine::Routine Run(engine::HttpRequest req, std::function<void(const std::string&)> OnSuccess,
                    ErrorCallback OnError) {
    const engine::HttpAbortGuard guard(engine::HttpClient::Shared().Send(std::move(req)));
    co_await engine::UntilDone(guard.Op());
    const engine::HttpOperation& op = *guard.Op();
    if (op.Failed()) {
        // RetErrMsg looks for this "HTTPErr" marker, so the two must change together.
        if (OnError) OnError("HTTPErr:" + op.Error(), static_cast<int32_t>(op.Status()));
    } else if (OnSuccess) {
        OnSuccess(op.Body());
    }
}

}  // namespace

engine::Routine HttpApi::Get(std::string url, std::optional<TextDict> queryDict,
                             std::optional<TextDict> headers, int32_t timeout,
                             std::function<void(const std::string&)> OnSuccess,
                             ErrorCallback OnError) {
    // The "?" is added without looking at url, so url must not carry a query already.
    if (queryDict && !queryDict->empty()) url += "?" + QueryCombine(*queryDict);
    return Run(MakeRequest(engine::HttpMethod::Get, std::move(url), headers, timeout),
               std::move(OnSuccess), std::move(OnError));
}

engine::Routine HttpApi::Post(std::string url, ParamDict param, std::optional<TextDict> headers,
                              int32_t timeout, std::function<void(const std::string&)> OnSuccess,
                              ErrorCallback OnError) {
    auto req = MakeRequest(engine::HttpMethod::Post, std::move(url), headers, timeout);
    FillForm(req, param);
    return Run(std::move(req), std::move(OnSuccess), std::move(OnError));
}

// For example, a = "1 2" and b = "x&y" give "a=1+2&b=x%26y". Each pair ends in "&", and the last
// one is removed; an empty dictionary gives an empty text.
std::string HttpApi::QueryCombine(const TextDict& queryDict) {
    std::string query;
    for (const auto& [key, value] : queryDict) {
        query += FormEscape(key, true) + "=" + FormEscape(value, true) + "&";
    }
    if (!query.empty()) query.pop_back();
    return query;
}

// Searches the whole text, not just its start, because callers may add words around the marker. A
// match reads as a lost connection, anything else as a service error.
std::string HttpApi::RetErrMsg(const std::string& err) {
    return err.find("HTTPErr") != std::string::npos ? "您的网络已断开" : "服务异常";
}

engine::Routine HttpApi::Envelope(
    RequestMethod method, std::string url, ParamDict paramDict, std::optional<TextDict> headers,
    int32_t timeout, std::function<std::function<void()>(const nlohmann::json&)> convert,
    ErrorCallback OnError) {
    const std::string name = ToString(method);
    // The query is joined on later, inside Get, so this line shows the url without parameter
    // values.
    LogInfo("<" + name + " " + url + ">");
    // Only negative values select the default: -1 becomes ReqTimeout, while 0 is passed on as it
    // is.
    const int32_t effective = timeout < 0 ? ReqTimeout : timeout;

    // Optional, so that an empty reply body still counts as an answer and goes on to Unwrap; no
    // value means the transfer failed.
    std::optional<std::string> body;
    std::string failure;
    int32_t failureCode = 0;
    // Capturing locals by reference is sound here because they live in this routine's frame, which
    // stays alive across the co_await below.
    auto onBody = [&body](const std::string& text) { body = text; };
    auto onFail = [&](const std::string& message, int32_t code) {
        failure = message;
        failureCode = code;
    };
    if (method == RequestMethod::POST) {
        co_await Post(url, std::move(paramDict), std::move(headers), effective, onBody, onFail);
    } else {
        TextDict query;
        for (const auto& [key, value] : paramDict) query.emplace_back(key, ParamText(value));
        co_await Get(url, std::move(query), std::move(headers), effective, onBody, onFail);
    }

    if (!body) {
        LogError("<" + name + " " + url + " " + std::to_string(failureCode) + "> " + failure);
        if (OnError) OnError(failure, failureCode);
        co_return;
    }

    ReplyEnvelope::Result reply = ReplyEnvelope::Unwrap(*body);
    std::function<void()> deliver;
    if (reply.data) {
        try {
            // If convert throws, deliver stays empty and control falls through to the failure path
            // at the end.
            deliver = convert(*reply.data);
        } catch (const std::exception& e) {
            // Replaces the unwrapped reply, so the shared code below logs and reports the
            // conversion error's text and code.
            reply = ReplyEnvelope::Unreadable(e);
        }
    }
    // Run outside the try, so an exception from the caller's callback is not reported as an
    // unreadable reply.
    if (deliver) {
        deliver();
        co_return;
    }
    // Unlike a transfer failure, whose bare message goes to OnError, this one also carries the
    // method and url.
    const std::string message = "<" + name + " " + url + "> " + reply.failure;
    LogError(message);
    if (OnError) OnError(message, reply.code);
}

}  // namespace KeltoProject::Models::Net
