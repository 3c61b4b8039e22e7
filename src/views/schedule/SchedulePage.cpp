/*
 * Keeps the schedule tab in step with three pieces of state: the chosen date, the year and month
 * on show, and whether the calendar is folded. Arrows, keys, swipes, the today button and a
 * finished add all lead to ShowDay, which sets date and month, reloads the grid, snaps the layout
 * into place and requests the cards. A day tapped in the grid stays in its month and goes straight
 * to RequestSchedule. The card list exists only from Awake on, so the other methods test it for
 * null first.
 */
#include "src/views/schedule/SchedulePage.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "engine/base/Scene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"
#include "src/core/CommonUtils.h"
#include "src/core/DateText.h"
#include "src/core/EventBus.h"
#include "src/core/Main.h"
#include "src/core/router/ViewRouter.h"
#include "src/schedule/KeltoFileSystem.h"
#include "src/schedule/LunDay.h"
#include "src/views/pages/global/Look.h"
#include "src/views/pages/global/MessageView.h"
#include "src/views/pages/global/PageFrame.h"
#include "src/views/pages/global/UiCommonUtils.h"
#include "src/views/schedule/Calendar.h"
#include "src/views/schedule/CardScroller.h"
#include "src/views/schedule/EmptyShow.h"
#include "src/views/schedule/scheduleEditPageManager.h"

namespace KeltoProject::UiViews::Schedule {

namespace ui = engine::ui;
namespace tw = engine::tween;
using Commons::CommonUtils;
using Commons::DateText;
using Commons::EventBus;
using Commons::EventSet;
using Commons::UiCommonUtils;
using engine::DateTime;

namespace {

bool SameMonth(const DateTime& date, int year, int month) {
    return date.Year() == year && date.Month() == month;
}

// "腊月十六", or nothing outside the lunar tables.
std::string LunarText(const DateTime& date) {
    try {
        // The lookup throws for a date beyond its tables; the empty text returned then lets the
        // titles drop their lunar part. A leap month gets 闰 in front of its name.
        const auto lun = Commons::LunDay::GetLunarCalendar(date);
        return (lun.isLeap ? "闰" : "") + lun.MonthName + lun.DayName;
    } catch (const std::out_of_range&) {
        return "";
    }
}

// "乙巳蛇年" for the lunar year most of the month lies in.
std::string LunarYearText(int year, int month) {
    try {
        // The lunar year begins between late January and about 20 February, so the 15th speaks for
        // the month. January 2025 is named for 甲辰, the year that ran until the New Year of 29
        // January.
        const auto lun = Commons::LunDay::GetLunarCalendar(
            DateTime(year, month, 15, engine::DateTimeKind::Local));
        return lun.TianGan + lun.Dizhi + lun.ShengXiao + "年";
    } catch (const std::out_of_range&) {
        return "";
    }
}

ui::Node& ChevronButton(ui::Node& parent, const char* name, const char* icon, ui::Vec2 anchor,
                        float x) {
    ui::Node& button = parent.Add(name).Anchor(anchor).Pos({x, 0}).Size({128, 128});
    // A radius of half the side makes a circle. The icon takes no taps, so they reach the button,
    // whose click handler the caller adds to the returned node.
    button.Image(Look::RoundButton).Radius(64);
    button.Add("Icon").Stretch().Icon(icon, 64, Look::TextMain).Raycast(false);
    return button;
}

}  // namespace

SchedulePage::SchedulePage(ui::Node& parent) {
    // The page is looked up when the callback runs and nothing is captured, so an editor that
    // finishes after the page is gone does nothing instead of using a dead object.
    OnAddSchFinishInSchedulePage = [](Models::ActivityPtr activity) {
        if (SchedulePage* page = GetInstance()) page->OnAddSchFinish(activity);
    };
    Build(parent);
}

SchedulePage::~SchedulePage() {
    // The callback is shared by all instances, so a page that is no longer the current one must
    // leave it for its successor.
    if (GetInstance() == this) OnAddSchFinishInSchedulePage = nullptr;
}

// The order of creation is the order of layers: the title bar comes after the calendar, and the
// status strip after the whole Container, so the folded calendar slides behind them.
void SchedulePage::Build(ui::Node& canvas) {
    root = &canvas.Add("SchedulePage").Stretch();
    root->Image(Look::PageBackground);
    root->Group();
    Container = &root->Add("Container").Stretch();

    // The cards keep the folded height; unfolded, their lower part hangs below the screen.
    CardArea = &Container->Add("CardArea").Anchor({0, 0}, {1, 1}).Pivot({0.5f, 1});
    // The height is Container's less 256 + 90 + 24 = 370. Folded, the top also sits at -370, so
    // the area then ends exactly at Container's foot.
    CardArea->Size({0, -(TopTitleHeight + CalendarBottomHeight + Gap)});
    EmptyShowView = std::make_unique<EmptyShow>(*CardArea);

    calendar = std::make_unique<Calendar>(*Container);
    BuildTitleBar();

    FillStatusBar = &root->Add("FillStatusBar").Anchor({0, 1}, {1, 1}).Pivot({0.5f, 1});
    // It also keeps taps off the folded grid that lies behind it.
    FillStatusBar->Size({0, 0}).Image(Look::Card);

    AddButton = &root->Add("BtnAddSchedule").Anchor({1, 0}).Size({152, 152}).Pos({-112, 330});
    AddButton->Image(Look::PrimaryButton.ground).Radius(76).OnClick([this] { BtnAddSchedule(); });
    AddButton->Get<ui::Image>()->SetShadow({Look::AccentDark.WithAlpha(0.30f), {0, 10}, 24});
    AddButton->Add("Icon").Stretch().Icon("add", 72, Look::PrimaryButton.ink).Raycast(false);
}

void SchedulePage::BuildTitleBar() {
    TitleBar = &Container->Add("TitleBar").Anchor({0, 1}, {1, 1}).Pivot({0.5f, 1});
    TitleBar->Size({0, TopTitleHeight}).Image(Look::Card);

    // A tap on the title folds an open month. CalendarCollapse turns this area off while the page
    // is folded.
    TopPullArea = &TitleBar->Add("TopPullArea").Size({640, TopTitleHeight});
    TopPullArea->Image(ui::Color::Clear()).OnClick([this] { BtnTopPullArea(); });

    ChevronButton(*TitleBar, "BtnBack", "chevron_left", {0, 0.5f}, 112).OnClick([this] {
        BtnBack();
    });
    ChevronButton(*TitleBar, "BtnForward", "chevron_right", {1, 0.5f}, -112).OnClick([this] {
        BtnForward();
    });

    ui::Node& text = TitleBar->Add("TextTile").Stretch();
    TextTile = &text.Group();
    DateTitle = &text.Add("DateTitle").Pos({0, 24}).Size({640, 80});
    DateTitle->Text("", Look::PageTitle().Align(ui::HAlign::Center).Wrap(ui::TextWrap::None));
    TitleSub = &text.Add("TitleSub").Pos({0, -44}).Size({640, 48});
    TitleSub->Text("", Look::Secondary().Size(30).Align(ui::HAlign::Center));

    // Away from today, the way back to it, beside the title.
    TodayButton = &TitleBar->Add("BtnToday").Pos({300, 24}).Size({88, 88});
    TodayButton->Image(Look::Chosen.ground).Radius(44).OnClick([this] { BtnToday(); });
    TodayButton->Add("Label").Stretch().Raycast(false).Text(
        "今", Look::SectionTitle().Colour(Look::Chosen.ink).Align(ui::HAlign::Center));

    // Today, folded: a warmer title than the date.
    ui::Node& picture = TitleBar->Add("ImageTitle").Stretch();
    ImageTitle = &picture.Group();
    picture.Add("Glow").Pos({0, 30}).Size({260, 96}).Image(Look::AccentSoft).Radius(Look::Pill(96));
    picture.Find("Glow")->Raycast(false);
    picture.Add("Today").Pos({0, 30}).Size({400, 96}).Text(
        "今天", Look::PageTitle().Size(64).Colour(Look::Chosen.ink).Align(ui::HAlign::Center));
    TodaySub = &picture.Add("TodaySub").Pos({0, -52}).Size({700, 48});
    TodaySub->Text("", Look::Secondary().Size(30).Align(ui::HAlign::Center));
    // ShowTitle tells from the alpha which title has to leave, so the page starts with just the
    // dated one visible.
    UiCommonUtils::DisplayCanvasRightNow(*ImageTitle, false);
}

void SchedulePage::Awake() {
    cardScroller = &GetScene().Add<CardScroller>(*CardArea);
    cardScroller->schedulePage = this;
}

float SchedulePage::CalendarCollapsePosY() const {
    // Larger values lie higher. With a grid of 700 and week titles of 60, the calendar rises from
    // -256 to 504, which is 760 up, and only its bottom strip still shows below the title bar.
    return calendar->GetCalendarMainHeight() - TopTitleHeight + calendar->GetWeekTitleHeight();
}

float SchedulePage::CardScrollerOriginPosY() const {
    // With the same 700 and 60 this is -1130, which is 760 below the folded -370. Calendar and
    // cards thus travel the same distance and keep their gap while they slide.
    return -(TopTitleHeight + calendar->GetCalendarMainHeight() + calendar->GetWeekTitleHeight() +
             CalendarBottomHeight + Gap);
}

// The last card stops above the add button; unfolded, the list runs on below the screen by the
// grid's height.
float SchedulePage::ListEndInset(bool isCollapse) const {
    // With the button at 330 and 152 high, this is 330 + 76 + 24 = 430. Unfolded, the 760 of the
    // example above is added, giving 1190.
    const float button = AddButton->AnchoredPosition().y + AddButton->SizeDelta().y / 2 + Gap;
    return button + (isCollapse ? 0 : CardScrollerCollapsePosY() - CardScrollerOriginPosY());
}

float SchedulePage::CardScrollerCollapsePosY() const {
    return -(TopTitleHeight + CalendarBottomHeight + Gap);
}

void SchedulePage::Init() {
    root->SetActive(true);
    HandleNotch();
    _selectDate = DateTime::Now();
    _year = _selectDate.Year();
    _month = _selectDate.Month();

    calendar->OnCollapseClick = [this] {
        _isCollapse = !_isCollapse;
        CalendarCollapse(_isCollapse, 0.2f);
    };
    calendar->OnCollapseDrag = [this](bool fold) {
        _isCollapse = fold;
        CalendarCollapse(fold, 0.2f);
    };
    calendar->OnLastSlide = [this] { BtnBack(); };
    calendar->OnNextSlide = [this] { BtnForward(); };
    calendar->OnDaySelect = [this](int day) {
        // The calendar reports a bare day number, so the year and month on show complete the date.
        _selectDate = DateTime(_year, _month, day, 0, 0, 0, engine::DateTimeKind::Local);
        RequestSchedule();
    };

    // The flag must be set before SwitchCalendar, which reads it to place the cards and choose the
    // title. The collapse with duration 0 then puts everything in its folded place without a
    // slide.
    _isCollapse = true;
    SwitchCalendar(_year, _month, _selectDate.Day());
    CalendarCollapse(true, 0);
    RequestSchedule();
}

void SchedulePage::Update() {
    if (!root->Visible() || !root->Group().Interactable()) return;
    const ViewRouter* router = ViewRouter::GetInstance();
    // A layer above the page or another current page takes the keys away. Without a router, the
    // visibility and interaction tests alone decide.
    if (router && (router->layer > 0 || router->CurrentPageName != ViewPageEnum::Schedule)) return;
    ui::Canvas* canvas = root->GetCanvas();
    if (!canvas) return;
    const auto& events = canvas->Events();
    if (events.GetKeyDown(ui::Key::Left)) BtnBack();
    if (events.GetKeyDown(ui::Key::Right)) BtnForward();
    if (events.GetKeyDown(ui::Key::Delete) && cardScroller) cardScroller->AskDeleteSelected();
}

void SchedulePage::Display(bool isShow) {
    ShowPageNow(*root, isShow);
}

void SchedulePage::HandleNotch() {
    const float h = Main::StatusBarInset();
    // An inset of 90 makes the strip 100 high and starts Container 100 lower. The clamp keeps the
    // strip's height from going negative.
    FillStatusBar->SetSizeDelta({FillStatusBar->SizeDelta().x, std::max(h + 10, 0.0f)});
    Container->SetOffsetMax({Container->OffsetMax().x, -(h + 10)});
}

void SchedulePage::SwitchCalendar(int year, int month, int day) {
    const auto dict = GetHasPlanDayDict(year, month);
    // Reload is given only the day, so the year and month must be in place before it runs.
    calendar->year = year;
    calendar->month = month;
    calendar->Reload(day, &dict);
    // Folded the list ends at the page's foot; unfolded it hangs below by the grid's height.
    CardArea->SetSizeDelta({0, -(TopTitleHeight + CalendarBottomHeight + Gap)});
    if (!_isCollapse) {
        // A slide still running would move the area away again from the position set here.
        tw::Kill(CardArea);
        CardArea->SetAnchoredPosition({0, CardScrollerOriginPosY()});
    }
    UpdateDateTitle(_isCollapse);
}

void SchedulePage::CalendarCollapse(bool isCollapse, float duration) {
    const float calendarY = isCollapse ? CalendarCollapsePosY() : CalendarOriginPosY();
    const float cardY = isCollapse ? CardScrollerCollapsePosY() : CardScrollerOriginPosY();
    // Both slides stop first. An older one would pull towards its own target, and the completion
    // step of an unfinished fold could cover the grid after unfolding has begun.
    tw::Kill(calendar->root);
    tw::Kill(CardArea);
    // Unfolding shows the grid from the first frame; folding hides it once it is under the
    // title bar, so the one-day page does not paint a month nobody sees.
    if (!isCollapse) calendar->SetGridCovered(false, TopTitleHeight);
    if (duration <= 0) {
        calendar->root->SetAnchoredPosition({0, calendarY});
        CardArea->SetAnchoredPosition({0, cardY});
        if (isCollapse) calendar->SetGridCovered(true, TopTitleHeight);
    } else {
        auto& slide = tw::MoveY(*calendar->root, calendarY, duration)->SetEase(tw::Ease::OutCubic);
        if (isCollapse)
            slide.OnComplete([this] { calendar->SetGridCovered(true, TopTitleHeight); });
        tw::MoveY(*CardArea, cardY, duration)->SetEase(tw::Ease::OutCubic);
    }
    TopPullArea->SetActive(!isCollapse);
    if (cardScroller) cardScroller->SetEndInset(ListEndInset(isCollapse));
    UpdateDateTitle(isCollapse);
    // SetSelect takes a bare day number, so without this test a chosen 10 March would be marked as
    // the 10th of whichever month is on show.
    if (SameMonth(_selectDate, _year, _month)) calendar->SetSelect(_selectDate.Day());
    if (!isCollapse && cardScroller) cardScroller->HideAllBlock();
    calendar->SetCollapseBtnUp(!isCollapse);
    // After a change of day this list is still the previous day's; RequestScheduleRoutine sets the
    // picture's status again once the new one is read.
    if (_activityDataList.empty()) EmptyShowView->ChangeStatus(isCollapse, duration);
}

void SchedulePage::UpdateDateTitle(bool isCollapse) {
    auto& title = *DateTitle->Get<ui::Text>();
    auto& sub = *TitleSub->Get<ui::Text>();
    const std::string weekday = DateText::ShortWeekday(_selectDate);
    const std::string lunar = LunarText(_selectDate);
    if (isCollapse) {
        title.SetText(DateText::YearMonthDay(_selectDate));
        // Where no lunar date is known, the weekday stands alone, without a separator after it.
        sub.SetText(lunar.empty() ? weekday : weekday + " · 农历" + lunar);
    } else {
        title.SetText(fmt::format("{0}年{1}月", _year, _month));
        sub.SetText(LunarYearText(_year, _month));
    }
    TodaySub->Get<ui::Text>()->SetText(DateText::YearMonthDay(_selectDate) + " " + weekday +
                                       (lunar.empty() ? "" : " · " + lunar));
    // The picture title needs both a folded page and today; the button back to today depends on
    // the date alone and shows in either state.
    ShowTitle(isCollapse && CommonUtils::IsToday(_selectDate));
    TodayButton->SetActive(!CommonUtils::IsToday(_selectDate));
}

// The picture title and the dated one stand in one place: the one leaving fades out before the
// other fades in, so the two never show through each other.
void SchedulePage::ShowTitle(bool picture) {
    constexpr float kHalf = 0.1f;
    ui::CanvasGroup& leaving = picture ? *TextTile : *ImageTitle;
    ui::CanvasGroup& coming = picture ? *ImageTitle : *TextTile;
    // A visible title gets 0.1 s to fade before the other takes 0.1 s to appear, together as long
    // as the fold's slide. If the leaving title is already at 0, the coming one is not reset, so a
    // later repeat call does not make it blink.
    const float wait = leaving.Alpha() > 0 ? kHalf : 0;
    UiCommonUtils::DisplayCanvas(leaving, false, kHalf);
    if (wait > 0) coming.SetAlpha(0);
    UiCommonUtils::DisplayCanvasWithTween(coming, true, kHalf)->SetDelay(wait);
}

std::map<int, bool> SchedulePage::GetHasPlanDayDict(int year, int month) const {
    std::map<int, bool> dict;
    const auto* store = Controllers::KeltoFileSystem::GetInstance();
    // Without a store the map is empty and no day is marked.
    if (!store) return dict;
    const DateTime first(year, month, 1, 0, 0, 0, engine::DateTimeKind::Local);
    // The month's own days come first and are at most this many: the rest of a big store
    // after them would only be copied and sorted to be dropped.
    const int monthDays = DateTime::DaysInMonth(year, month);
    for (const auto& act : store->GetAllActivity(first, monthDays, true)) {
        // The list is in order of deadline, so the first item of another month ends the search.
        if (!SameMonth(act->Deadline, year, month)) break;
        dict[act->Deadline.Day()] = true;
    }
    const std::vector<bool> repeating = store->GetRRMonthData(first);
    for (size_t i = 0; i < repeating.size(); ++i) {
        // Index 0 is the 1st, so index 9 marks the 10th. Days without a plan get no key, rather
        // than a false one.
        if (repeating[i]) dict[static_cast<int>(i) + 1] = true;
    }
    return dict;
}

void SchedulePage::RequestSchedule() {
    // Stopping the earlier routine means that, after quick steps through several days, just the
    // last request reaches the cards.
    StopRoutine(_requestFunc);
    _requestFunc = StartRoutine(RequestScheduleRoutine());
}

engine::Routine SchedulePage::RequestScheduleRoutine() {
    const auto* store = Controllers::KeltoFileSystem::GetInstance();
    _activityDataList =
        store ? store->GetOneDayActivity(_selectDate) : std::vector<Models::ActivityPtr>{};
    // The month's marks are read together with the cards, so both show the same state of the
    // store.
    const auto dict = GetHasPlanDayDict(_year, _month);
    calendar->SetHasPlan(&dict);
    co_await engine::NextFrame();
    if (cardScroller) cardScroller->NotifyUpdate(_activityDataList, _selectDate);
    // The fold state is read after the wait, so a fold made in between still counts.
    EmptyShowView->SetStatus(_isCollapse);
    auto& group = *EmptyShowView->Canvas;
    UiCommonUtils::DisplayCanvas(group, _activityDataList.empty(), 0.2f);
}

void SchedulePage::Step(int direction) {
    if (_isCollapse) {
        ShowDay(_selectDate.AddDays(direction));
        return;
    }
    int year = _year;
    // The direction is -1 or 1, so one wrap is enough: back from January 2025 gives month 0, which
    // becomes December 2024.
    int month = _month + direction;
    if (month < 1) {
        month = 12;
        --year;
    } else if (month > 12) {
        month = 1;
        ++year;
    }
    // Another month opens on its 1st, today's month on today; the cards follow the choice.
    ShowDay(SameMonth(DateTime::Today(), year, month)
                ? DateTime::Now()
                : DateTime(year, month, 1, 0, 0, 0, engine::DateTimeKind::Local));
}

void SchedulePage::ShowDay(const DateTime& day) {
    _selectDate = day;
    // The month on show comes from the day itself, so a folded step from 31 January to 1 February
    // also turns the month.
    _year = day.Year();
    _month = day.Month();
    SwitchCalendar(_year, _month, day.Day());
    // This runs after the reload so that it marks the day in the new grid; it also ends any slide
    // in progress at its final place.
    CalendarCollapse(_isCollapse, 0);
    RequestSchedule();
}

void SchedulePage::BtnBack() {
    Step(-1);
}

void SchedulePage::BtnForward() {
    Step(1);
}

void SchedulePage::BtnToday() {
    ShowDay(DateTime::Now());
}

void SchedulePage::BtnTopPullArea() {
    _isCollapse = !_isCollapse;
    CalendarCollapse(_isCollapse, 0.2f);
}

DateTime SchedulePage::setDefaultTime() {
    return scheduleEditPageManager::DefaultDeadline();
}

void SchedulePage::BtnAddSchedule() {
    // This is 23:59:59 of the chosen day, so a day is refused only once it is over. The IsToday
    // test keeps today open during its last second, when the current time may already be past that
    // value.
    const DateTime end = _selectDate.Date().AddSeconds(24 * 3600 - 1);
    if (end < DateTime::Now() && !CommonUtils::IsToday(end)) {
        if (auto* toast = MessageView::GetInstance()) toast->ShowMsg("请添加未来的日程", 3);
        return;
    }
    auto item = std::make_shared<Models::ActivityData>();
    // Today takes the editor's proposed time. Another day keeps the clock already in the chosen
    // date, which is midnight after a tap in the grid.
    item->Deadline = CommonUtils::IsToday(_selectDate) ? setDefaultTime() : _selectDate;
    // The event gets a copy to move from, so the shared callback stays set for the next add.
    std::function<void(Models::ActivityPtr)> finish = OnAddSchFinishInSchedulePage;
    EventBus::EmitWithData(EventSet::OpenAddSchedule, {std::move(finish), item});
}

void SchedulePage::OnAddSchFinish(const Models::ActivityPtr& activity) {
    // A null activity leaves the page as it is.
    if (activity) ShowDay(activity->Deadline);
}

}  // namespace KeltoProject::UiViews::Schedule
