/*
 * Builds the parameters of the shared requests and passes them to HttpApi::QuickReqAndParse, which
 * first fetches the server time, signs the parameters and then sends the real request. The
 * caller's callbacks are wrapped on the way, since HttpApi expects an error callback that also
 * takes a code. The returned routine does nothing for the caller until it is run or awaited, as
 * with those of HttpApi.
 */
#include "src/net/CommonApi.h"

#include "src/core/GameInfo.h"
#include "src/net/HttpApi.h"

namespace KeltoProject::Models::Net {
namespace {

// Appends to what the caller has already put in, so the device fields come after the form's own
// fields.
void AddDevice(ParamDict& params) {
    const Commons::PlatformInfo& device = GameInfo::SysInfo();
    params.Add("phoneInfo", device.model);
    params.Add("systemInfo", device.release);
    params.Add("extraInfo", "SDK:" + device.sdk);
}

// Adapts a message-only callback to ErrorCallback. The result is non-empty even when OnError is
// absent, so HttpApi's own check passes and the test inside is what prevents calling an empty
// std::function, which would throw.
ErrorCallback DropCode(CommonApi::ErrorMessage OnError) {
    return [OnError = std::move(OnError)](const std::string& message, int32_t) {
        if (OnError) OnError(message);
    };
}

engine::Routine SendFeedback(ParamDict params, CommonApi::FeedbackSuccess OnSuccess,
                             CommonApi::ErrorMessage OnError) {
    // The trailing arguments mean no extra headers, signed, no token, and -1 for the default
    // time-out, HttpApi::ReqTimeout.
    return HttpApi::QuickReqAndParse<nlohmann::json>(
        RequestMethod::POST, RequestUrlInfo::FeedBack(), std::move(params), std::nullopt, true,
        false, -1,
        [OnSuccess = std::move(OnSuccess)](nlohmann::json data) {
            if (OnSuccess) OnSuccess(data);
        },
        DropCode(std::move(OnError)));
}

}  // namespace

ParamDict CommonApi::TitledFeedBackParams(std::string title, std::string content) {
    ParamDict params{{"version", GameInfo::VERSION()},
                     {"title", std::move(title)},
                     {"content", std::move(content)}};
    AddDevice(params);
    return params;
}

// Differs from the titled form in sending feedbackType as a number in place of a title.
ParamDict CommonApi::TypedFeedBackParams(int32_t type, std::string content) {
    ParamDict params{
        {"version", GameInfo::VERSION()}, {"feedbackType", type}, {"content", std::move(content)}};
    AddDevice(params);
    return params;
}

engine::Routine CommonApi::RequestSendFeedBack(std::string title, std::string content,
                                               FeedbackSuccess OnSuccess, ErrorMessage OnError) {
    return SendFeedback(TitledFeedBackParams(std::move(title), std::move(content)),
                        std::move(OnSuccess), std::move(OnError));
}

engine::Routine CommonApi::RequestSendFeedBack(int32_t type, std::string content,
                                               FeedbackSuccess OnSuccess, ErrorMessage OnError) {
    return SendFeedback(TypedFeedBackParams(type, std::move(content)), std::move(OnSuccess),
                        std::move(OnError));
}

engine::Routine CommonApi::RequestWeatherData(std::function<void(const WeatherData&)> OnSuccess,
                                              ErrorMessage OnError) {
    // No parameters of its own: QuickReqAndParse starts from an empty ParamDict, so the query
    // holds just ts and sign.
    return HttpApi::QuickReqAndParse<WeatherData>(
        RequestMethod::GET, RequestUrlInfo::GetWeather(), std::nullopt, std::nullopt, true, false,
        -1,
        [OnSuccess = std::move(OnSuccess)](WeatherData data) {
            if (OnSuccess) OnSuccess(data);
        },
        DropCode(std::move(OnError)));
}

engine::Routine CommonApi::RequestVersionInfo(std::function<void(const UpdateInfo&)> OnSuccess,
                                              ErrorMessage OnError) {
    ParamDict params;
    // Added before the call, so the version is part of the text that gets signed.
    params.Add("version", GameInfo::VERSION());
    return HttpApi::QuickReqAndParse<UpdateInfo>(
        RequestMethod::GET, RequestUrlInfo::GetVersionIfno(), std::move(params), std::nullopt, true,
        false, -1,
        [OnSuccess = std::move(OnSuccess)](UpdateInfo info) {
            if (OnSuccess) OnSuccess(info);
        },
        DropCode(std::move(OnError)));
}

}  // namespace KeltoProject::Models::Net
