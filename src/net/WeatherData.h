#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace KeltoProject::Models::Net {

// Today's weather; temperatures are whole degrees Celsius as decimal text.
struct WeatherData {
    std::string City;
    std::string Weather;
    std::string Wind;
    std::string WindPower;
    std::string HighTemp;
    std::string LowTemp;
};

void to_json(nlohmann::json& j, const WeatherData& data);
void from_json(const nlohmann::json& j, WeatherData& data);

}  // namespace KeltoProject::Models::Net
