/*
 * Maps WeatherData to and from JSON; the keys are capitalised like the members and must be the
 * same in both functions for a round trip to keep its values.
 */
#include "src/net/WeatherData.h"

#include "src/net/JsonRead.h"

namespace KeltoProject::Models::Net {

void to_json(nlohmann::json& j, const WeatherData& d) {
    j = {{"City", d.City},           {"Weather", d.Weather},   {"Wind", d.Wind},
         {"WindPower", d.WindPower}, {"HighTemp", d.HighTemp}, {"LowTemp", d.LowTemp}};
}

void from_json(const nlohmann::json& j, WeatherData& d) {
    RequireObject(j, "WeatherData");
    ReadMember(j, "City", d.City);
    ReadMember(j, "Weather", d.Weather);
    ReadMember(j, "Wind", d.Wind);
    ReadMember(j, "WindPower", d.WindPower);
    // The temperatures are strings like the rest, so no numeric range is enforced here.
    ReadMember(j, "HighTemp", d.HighTemp);
    ReadMember(j, "LowTemp", d.LowTemp);
}

}  // namespace KeltoProject::Models::Net
