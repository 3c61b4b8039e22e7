#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/DateTime.h"
#include "engine/base/SingleInstance.h"
#include "src/core/IHandleNotch.h"
#include "src/core/router/IShowsSchedule.h"
#include "src/models/ActivityData.h"

namespace engine::ui {
class CanvasGroup;
class Node;
}  // namespace engine::ui

namespace KeltoProject::UiViews::Schedule {

class Calendar;
class CardScroller;
class EmptyShow;

// The schedule tab: a month calendar that folds into one strip, the chosen day's cards under
// it (or the empty picture), previous / next, and the add button.
class SchedulePage : public engine::Component,
                     public IShowsSchedule,
                     public IHandleNotch,
                     public engine::SingleInstance<SchedulePage> {
  public:
    static constexpr float TopTitleHeight = 256;
    static constexpr float CalendarBottomHeight = 90;

    // Lays the page out under `parent`; its root node is "SchedulePage".
    explicit SchedulePage(engine::ui::Node& parent);
    ~SchedulePage() override;

    // Makes the card list, a component of its own, inside the page.
    void Awake() override;

    // On the desktop the arrow keys work as previous / next while the page is in front.
    void Update() override;

    // Every opening: today, folded.
    void Init() override;
    void Display(bool isShow) override;
    // The router answers the back key here by going home.
    void HandleEscape() override {}
    void HandleNotch() override;
    // Reads the chosen day now and fills the cards a frame later.
    void RequestSchedule() override;
    void NotifyRequest() { RequestSchedule(); }
    void RequestScheduleCOR() { RequestSchedule(); }
    void startCorRequestSchedule() { RequestSchedule(); }

    void SwitchCalendar(int year, int month, int day);
    void CalendarCollapse(bool isCollapse, float duration);
    void UpdateDateTitle(bool isCollapse);
    std::map<int, bool> GetHasPlanDayDict(int year, int month) const;

    void BtnBack();
    void BtnForward();
    // Back to today, folded or not.
    void BtnToday();
    void BtnTopPullArea();
    void BtnAddSchedule() override;
    // The next half hour from now, as the editor proposes it.
    static engine::DateTime setDefaultTime();

    // Derived positions inside Container.
    float CalendarOriginPosY() const { return -TopTitleHeight; }
    float CalendarCollapsePosY() const;
    float CardScrollerOriginPosY() const;
    float CardScrollerCollapsePosY() const;
    float ListEndInset(bool isCollapse) const;

    bool IsCollapse() const { return _isCollapse; }
    const engine::DateTime& SelectDate() const { return _selectDate; }
    // Chooses `day` as a tap on it in the calendar does (for a page opened from outside).
    void OpenOnDay(const engine::DateTime& day) { ShowDay(day); }
    int Year() const { return _year; }
    int Month() const { return _month; }
    const std::vector<Models::ActivityPtr>& ActivityDataList() const { return _activityDataList; }

    // Given to the editor as its finish callback: the page jumps to the new item's day.
    static inline std::function<void(Models::ActivityPtr)> OnAddSchFinishInSchedulePage;

    engine::ui::Node* root = nullptr;
    engine::ui::Node* FillStatusBar = nullptr;
    engine::ui::Node* Container = nullptr;
    std::unique_ptr<Calendar> calendar;
    engine::ui::Node* TopPullArea = nullptr;
    engine::ui::Node* TitleBar = nullptr;
    engine::ui::Node* DateTitle = nullptr;
    engine::ui::Node* TitleSub = nullptr;
    engine::ui::Node* TodaySub = nullptr;
    engine::ui::CanvasGroup* ImageTitle = nullptr;
    engine::ui::CanvasGroup* TextTile = nullptr;
    engine::ui::Node* CardArea = nullptr;
    engine::ui::Node* AddButton = nullptr;
    engine::ui::Node* TodayButton = nullptr;
    CardScroller* cardScroller = nullptr;
    std::unique_ptr<EmptyShow> EmptyShowView;
    float Gap = 24;

  private:
    void Build(engine::ui::Node& canvas);
    void BuildTitleBar();
    void OnAddSchFinish(const Models::ActivityPtr& activity);
    void Step(int direction);
    // Chooses the day, shows its month and reads its cards.
    void ShowDay(const engine::DateTime& day);
    void ShowTitle(bool picture);
    engine::Routine RequestScheduleRoutine();

    bool _isCollapse = true;
    std::vector<Models::ActivityPtr> _activityDataList;
    int32_t _year = 0;
    int32_t _month = 0;
    engine::DateTime _selectDate = engine::DateTime::Now();
    engine::RoutineHandle _requestFunc;
};

}  // namespace KeltoProject::UiViews::Schedule
