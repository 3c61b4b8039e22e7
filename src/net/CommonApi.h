#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/base/Routine.h"
#include "src/net/ParamDict.h"
#include "src/net/UpdateInfo.h"
#include "src/net/WeatherData.h"

namespace KeltoProject::Models::Net {

// Ready-made requests several pages share. Callbacks may be absent; OnError gets the message only.
class CommonApi {
  public:
    using FeedbackSuccess = std::function<void(const nlohmann::json& data)>;
    using ErrorMessage = std::function<void(const std::string& message)>;

    // The titled feedback (the updater's failure report).
    static engine::Routine RequestSendFeedBack(std::string title, std::string content,
                                               FeedbackSuccess OnSuccess = {},
                                               ErrorMessage OnError = {});
    // The typed feedback of the settings page.
    static engine::Routine RequestSendFeedBack(int32_t type, std::string content,
                                               FeedbackSuccess OnSuccess = {},
                                               ErrorMessage OnError = {});
    static engine::Routine RequestWeatherData(std::function<void(const WeatherData&)> OnSuccess,
                                              ErrorMessage OnError = {});
    // What the server says of this version: a newer one, optional or forced, or none.
    static engine::Routine RequestVersionInfo(std::function<void(const UpdateInfo&)> OnSuccess,
                                              ErrorMessage OnError = {});

    // The fields of the two feedback forms in their wire order, device fields included.
    static ParamDict TitledFeedBackParams(std::string title, std::string content);
    static ParamDict TypedFeedBackParams(int32_t type, std::string content);
};

}  // namespace KeltoProject::Models::Net
