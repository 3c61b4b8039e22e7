#pragma once

#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/SingleInstance.h"
#include "engine/base/DateTime.h"
#include "src/character/InteractiveItem.h"
#include "src/net/WeatherData.h"

namespace KeltoProject::Models {
class ActivityData;
}

namespace KeltoProject::Controllers {

struct InteractiveTables;

// 青岚's brain: files the interaction rows by condition and runs them one at a time (a motion, a
// voice line and its subtitle), keeps one pending reminder for later, breaks silences, speaks
// the deadline reminders and, on opening, looks at the weather and the calendar. The router
// switches it on for the bare home page and off everywhere else.
class InteractiveManager : public engine::Component,
                           public engine::SingleInstance<InteractiveManager> {
  public:
    using WeatherSuccess = std::function<void(const Models::Net::WeatherData&)>;
    using WeatherError = std::function<void(const std::string&)>;
    using WeatherRequestFn = std::function<engine::Routine(WeatherSuccess, WeatherError)>;

    // Reads the tables from the resources.
    InteractiveManager();
    ~InteractiveManager() override;

    // Before the router, whose start may ask for the opening line at once.
    int StartOrder() const override { return 50; }
    void Start() override;
    // The debug key: F1 runs the festival check.
    void Update() override;
    // Back from the background: the reminder loop starts over.
    void OnApplicationPause(bool paused) override;

    void EnableInter(bool enable);
    void Run(const InteractiveItemPtr& inter);
    void HandleSilence();
    void StartRemind();
    void TriggerAddSchedule();
    engine::Routine RegistSilenceLoop();
    engine::Routine RemindTimer();

    // Runs a row now, or queues it (`must`) while another runs. True when it started.
    bool HandleInter(const InteractiveItemPtr& inter, bool must);

    // Weather and festival.
    void EnterRequestWeather();
    engine::Routine RequestWeather();
    bool TreatWeather(const std::string& weather);
    void HandleWeather(int32_t id);
    void EnterRequestFestival();
    void RequestFestival();
    void HandleFestival(int32_t id);
    void TreatWeatherInter();
    void TreatFestivalInter();
    // The opening chain: a short pause, then the weather check.
    engine::Routine OpenInterChain();

    // The name as the reminder line quotes it: 12 characters or more become 11 and "...".
    static std::string ReminderName(const std::string& name);
    // The pop-up's message: 9 characters or more become "\"" + 8 + "..\"时间到啦".
    static std::string ReminderPopup(const std::string& name);

    // Replaces the tables (tests and tools; the constructor reads the resources).
    void LoadTables(InteractiveTables tables);

    // Each deadline she announces, with the reminder pop-up's text (the desktop companion
    // shows it in a note of its own).
    std::function<void(const std::string& popupText)> OnDeadline;

    // Seams. Every random pick goes through RandomIndex (0 .. count-1).
    std::function<int(int count)> RandomIndex;
    void Seed(unsigned seed) { _random.seed(seed); }
    WeatherRequestFn WeatherRequest;
    // Today's festival name (the lunar calendar's).
    std::function<std::string(const engine::DateTime&)> FestivalOf;

    // State, read by tests and the debug overlay.
    bool IsLocked() const { return _lockInter; }
    bool IsEnabled() const { return _enable; }
    bool Entered() const { return _enter; }
    const InteractiveItemPtr& MustInter() const { return _mustInter; }
    const std::vector<InteractiveItemPtr>& InteractiveList() const { return _interactiveList; }
    const InteractiveItem::MotionDict& MotionDict() const { return _motionDict; }
    const InteractiveItem::SentenceDict& SentenceDict() const { return _sentenceDict; }
    const InteractiveItem::TouchDict& TouchDict() const { return _touchDict; }

  private:
    void LoadConfig();
    void RegistInteractive();
    void RegistTouch();
    void RegisteInvaildTouch(const InteractiveItemPtr& interactive);
    void RegistOpen(const InteractiveItemPtr& interactive);
    void RegistOpenFirst(const InteractiveItemPtr& interactive);
    void OnTouch(const std::vector<std::string>& names);
    engine::Routine TalkByTemplate(InteractiveItemPtr inter);
    engine::Routine Delay(std::function<void()> action, float duration);
    void OnLockEnd();
    // The reminder loop's steps: the earliest item not done and not yet announced that falls
    // due from `handled` to `until`; its line, banner and vibration; the pause before the next.
    std::shared_ptr<Models::ActivityData> NextReminder(const engine::DateTime& handled,
                                                       const std::set<std::string>& handledKeys,
                                                       const engine::DateTime& until) const;
    void Announce(const Models::ActivityData& item);
    void SpeakReminder(const std::string& name);
    engine::Routine AfterAnnouncement();
    // A row the weather or festival check picked.
    void RunChainRow(const InteractiveItemPtr& inter);
    void RunById(const std::map<int32_t, InteractiveItemPtr>& dict, int32_t id, const char* kind);
    int Draw(int count);

    InteractiveItem::MotionDict _motionDict;
    InteractiveItem::SentenceDict _sentenceDict;
    InteractiveItem::TouchDict _touchDict;
    std::vector<InteractiveItemPtr> _interactiveList;
    std::vector<InteractiveItemPtr> _touchInterList;
    std::vector<InteractiveItemPtr> _weatherInterList;
    std::vector<InteractiveItemPtr> _festivalInterList;
    std::map<int32_t, InteractiveItemPtr> _weatherInterDict;
    std::map<int32_t, InteractiveItemPtr> _festivalInterDict;
    InteractiveItemPtr _silenceInter;
    InteractiveItemPtr _remindInter;
    InteractiveItemPtr _mustInter;
    InteractiveItemPtr _addScheduleInter;
    InteractiveItemPtr _openInter;
    engine::RoutineHandle _talkByTemplateFunc;
    engine::RoutineHandle _lockDurationFunc;
    engine::RoutineHandle _remindTimeFunc;
    bool _lockInter = false;
    bool _enable = false;
    bool _enter = true;
    std::mt19937 _random{std::random_device{}()};
};

}  // namespace KeltoProject::Controllers
