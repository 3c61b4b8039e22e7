#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/ui/Key.h"
#include "src/character/InteractiveManager.h"
#include "src/net/HttpApi.h"
#include "tests/src/character/BrainScene.h"

namespace KeltoProject::Controllers {
namespace {

using engine::DateTime;
using engine::DateTimeKind;
using Models::Net::WeatherData;
using Testing::BrainScene;

// The weather service's answer, handed over as the request routine would.
engine::Routine Answer(std::optional<WeatherData> data, std::string error,
                       InteractiveManager::WeatherSuccess onSuccess,
                       InteractiveManager::WeatherError onError) {
    if (data) {
        onSuccess(*data);
    } else {
        onError(error);
    }
    co_return;
}

WeatherData Weather(std::string weather, std::string high, std::string wind = "1-2级") {
    WeatherData data;
    data.City = "杭州";
    data.Weather = std::move(weather);
    data.HighTemp = std::move(high);
    data.LowTemp = "0";
    data.WindPower = std::move(wind);
    return data;
}

// The companion on the home page of a plain day (5 March 2025 is no festival of any kind), with
// the weather service answering what the test says.
class Chain {
  public:
    explicit Chain(DateTime now = {2025, 3, 5, 10, 30, 0, DateTimeKind::Local})
        : brain(BrainScene::Setup::On(now)) {
        brain.StartOnHome();
        Answers(Weather("晴", "20"));
    }
    void Answers(std::optional<WeatherData> data, std::string error = "") {
        brain.manager->WeatherRequest = [this, data, error](auto onSuccess, auto onError) {
            ++requests;
            return Answer(data, error, std::move(onSuccess), std::move(onError));
        };
    }
    // The bubble once the check is over; the lock is let go for what comes next.
    std::string AfterWeather() {
        brain.manager->EnterRequestWeather();
        return Settle();
    }
    // The opening chain: 2.5 s, then the weather check with the greeting still owed.
    std::string AfterOpening() {
        brain.router.OnNonFirstOpenInter();
        brain.Run(2.5);
        return Settle();
    }
    std::string AfterFestival() {
        brain.manager->RequestFestival();
        return Settle();
    }
    std::string Settle() {
        brain.Run(0.05);
        const std::string said = brain.Bubble();
        brain.Run(3.0);
        return said;
    }

    BrainScene brain;
    int requests = 0;
};

class ChainTest : public ::testing::Test {
  protected:
    Chain chain;
    BrainScene& brain = chain.brain;
};

TEST(WeatherOrder, WordsThenColdThenHeatThenWind) {
    struct Case {
        WeatherData weather;
        const char* line;  // "你好呀" is the greeting: nothing to remark on, on a plain day
    };
    const Case cases[] = {
        {Weather("大雨", "3"), "下大雨"},  // the word table comes before the cold
        {Weather("暴雨", "38", "7-8级"), "下大雨"},
        {Weather("小雨", "5"), "好冷"},  // light rain has no word of its own
        {Weather("晴", "-3"), "好冷"},
        {Weather("晴", "6"), "你好呀"},
        {Weather("晴", "34"), "你好呀"},
        {Weather("晴", "35"), "好热"},
        {Weather("多云", "20", "5-6级"), "大风"},
        {Weather("多云", "20", "4-5级"), "你好呀"},
        {Weather("多云", "20", "≥6级"), "大风"},
        {Weather("多云", "20", "6"), "大风"},
        {Weather("大雨 ", "20"), "你好呀"},  // words compare whole
        // The strongest force named counts, not its last digit.
        {Weather("多云", "20", "10-12级"), "大风"},
        {Weather("多云", "20", "10级"), "大风"},
        {Weather("多云", "20", "3-4级转5-6级"), "大风"},
        {Weather("多云", "20", "3-4级转4-5级"), "你好呀"},
        // A temperature or a wind with no number says nothing of cold, heat or wind; the chain
        // goes on to the greeting.
        {Weather("多云", "abc", "5-6级"), "大风"},
        {Weather("多云", "N/A", "5-6级"), "大风"},
        {Weather("多云", "N/A"), "你好呀"},
        {Weather("多云", "", "1-2级"), "你好呀"},
        {Weather("多云", "20", "微风"), "你好呀"},
        {Weather("多云", "20", ""), "你好呀"},
        {Weather("多云", "20", "99999999999级"), "你好呀"},
        {Weather("多云", "N/A", "微风"), "你好呀"},
        // A row the table does not have ends the chain without a line.
        {Weather("雷阵雨", "20"), ""},
    };
    for (const auto& c : cases) {
        Chain chain;  // a fresh start each time: the greeting is owed and no silence is due
        chain.Answers(c.weather);
        EXPECT_EQ(chain.AfterOpening(), c.line)
            << c.weather.Weather << " " << c.weather.HighTemp << " " << c.weather.WindPower;
    }
}

TEST_F(ChainTest, AFailedRequestIsAToastAndNoLine) {
    chain.Answers(std::nullopt, "timeout");
    EXPECT_EQ(chain.AfterWeather(), "");
    EXPECT_EQ(brain.toast->Content->Value(), Models::Net::HttpApi::RetErrMsg("timeout"));
}

TEST_F(ChainTest, TheGreetingChainGreetsOnceThenBreaksSilences) {
    ASSERT_TRUE(brain.router.OnNonFirstOpenInter);
    brain.router.OnNonFirstOpenInter();
    brain.Run(2.4);
    EXPECT_EQ(chain.requests, 0);
    brain.Run(0.2);
    EXPECT_EQ(chain.requests, 1);
    EXPECT_EQ(brain.Bubble(), "你好呀");
    EXPECT_FALSE(brain.manager->Entered());
    brain.Run(3.0);
    // Later plain checks (the silence loop's) take the other branches.
    EXPECT_EQ(chain.AfterWeather(), "安静");
    std::vector<int> picks = {0, 1};
    brain.manager->RandomIndex = [&picks](int count) {
        EXPECT_EQ(count, 2);
        const int pick = picks.front();
        picks.erase(picks.begin());
        return pick;
    };
    EXPECT_EQ(chain.AfterFestival(), "安静");
    EXPECT_EQ(chain.AfterFestival(), "安静");  // via the weather check, plain again
    EXPECT_EQ(chain.requests, 3);
}

TEST_F(ChainTest, AGreetingThatCouldNotBeSpokenIsStillOwed) {
    brain.manager->EnableInter(false);  // the daily note is over the home page, say
    brain.router.OnNonFirstOpenInter();
    brain.Run(3.0);
    EXPECT_EQ(chain.requests, 1);
    EXPECT_TRUE(brain.manager->Entered());
    brain.manager->EnableInter(true);
    EXPECT_EQ(chain.AfterWeather(), "你好呀");
    EXPECT_FALSE(brain.manager->Entered());
}

TEST_F(ChainTest, F1RunsTheFestivalCheck) {
    brain.Canvas().Events().KeyDown(engine::ui::Key::F1);
    brain.Frame();
    EXPECT_EQ(brain.Bubble(), "你好呀");
    EXPECT_EQ(chain.requests, 0);
}

struct FestivalCase {
    DateTime day;
    const char* festival;  // what the lunar calendar is made to say; nullptr: the real one
    const char* line;
};

TEST(FestivalTest, FestivalOrderLunarThenNewYearThenNationalDay) {
    const FestivalCase cases[] = {
        {{2025, 1, 29, 9, 0, 0, DateTimeKind::Local}, nullptr, "春节好"},
        {{2025, 1, 1, 9, 0, 0, DateTimeKind::Local}, nullptr, "元旦好"},
        {{2025, 10, 1, 9, 0, 0, DateTimeKind::Local}, nullptr, "国庆好"},
        {{2025, 1, 1, 9, 0, 0, DateTimeKind::Local}, "春节", "春节好"},  // the lunar one wins
        {{2025, 10, 1, 9, 0, 0, DateTimeKind::Local}, "春节", "春节好"},
        // A festival of the calendar that is none of hers (腊八) is a plain day.
        {{2025, 1, 7, 9, 0, 0, DateTimeKind::Local}, nullptr, "你好呀"},
        // Mid-autumn has no row in these tables: nothing is said.
        {{2025, 10, 6, 9, 0, 0, DateTimeKind::Local}, nullptr, ""},
        {{2025, 3, 5, 9, 0, 0, DateTimeKind::Local}, nullptr, "你好呀"},
        // 闰五月初五 is no second 端午节 (which has no row here: it would say nothing).
        {{2009, 6, 27, 9, 0, 0, DateTimeKind::Local}, nullptr, "你好呀"},
    };
    for (const auto& c : cases) {
        BrainScene brain(BrainScene::Setup::On(c.day));
        brain.StartOnHome();
        if (c.festival) {
            const std::string name = c.festival;
            brain.manager->FestivalOf = [name](const DateTime&) { return name; };
        }
        brain.manager->RequestFestival();
        EXPECT_EQ(brain.Bubble(), c.line) << c.day.Month() << "/" << c.day.Day();
    }
}

}  // namespace
}  // namespace KeltoProject::Controllers
