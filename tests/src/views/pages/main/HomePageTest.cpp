/*
 * Runs the home page inside a test scene and checks what it shows and how it answers taps: the
 * upcoming items it collects, its turning background button, its text colours, its touch areas,
 * the notification panel and the clock. HomePageTest wires the page to a store, the panel and the
 * toast; items go into the store, Start() makes the page collect them, and the tests read the
 * list, the nodes or the flags back. The two parameterised suites build a scene and a page of
 * their own, because the start time or the API level has to be known when the scene is
 * constructed.
 */
#include "src/views/pages/main/HomePage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>

#include "engine/tween/TweenRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "src/character/TalkView.h"
#include "src/core/GameInfo.h"
#include "src/core/Main.h"
#include "src/core/router/ViewRouter.h"
#include "src/schedule/KeltoFileSystem.h"
#include "src/views/pages/global/MessageView.h"
#include "src/views/schedule/Notification.h"
#include "tests/src/schedule/StoreFixture.h"
#include "tests/src/views/ViewsScene.h"

namespace KeltoProject::UiViews::Home {
namespace {

using engine::DateTime;
using engine::DateTimeKind;

// A local time in March 2025. The fixture's default now is On(5, 10, 30), so day 5 is today in its
// tests.
DateTime On(int day, int hour = 9, int minute = 0) {
    return DateTime(2025, 3, day, hour, minute, 0, DateTimeKind::Local);
}

// The home page over a store of its own, with its notification panel and the toast; the router
// is there for its flags only.
class HomePageTest : public ::testing::Test {
  protected:
    // app is constructed first and points the data folder and the preferences at a temporary
    // folder, so the store is created over that one. The panel is attached here, ahead of Init(),
    // because the page passes its list on to it during the start.
    explicit HomePageTest(DateTime now = On(5, 10, 30), std::string sdk = "33")
        : app(now, std::move(sdk)) {
        Controllers::ConfigureTestKeys();
        store = &app.Scene().Add<Controllers::KeltoFileSystem>();
        home = &app.Scene().Add<HomePage>(app.Root());
        panel = &app.Scene().Add<Schedule::Notification>(app.Root());
        toast = &app.Scene().Add<MessageView>(app.Root());
        home->NotificationCenter = panel;
        home->OnChangeBG = [this] { ++changes; };
    }
    ~HomePageTest() override {
        // Members are destroyed in reverse order, so router would go before app and its scene.
        // Dropping the scene here lets the page, the panel and the toast go while the router and
        // the counter behind OnChangeBG still exist.
        app.scene.reset();
        GameInfo::Reset();
    }
    // Items meant for the first collection have to be in the store before this call; Refresh()
    // picks up later ones.
    void Start() {
        app.Scene().Start();
        home->Init();
    }
    void Add(const std::string& name, DateTime due,
             Models::RepeatStatus repeat = Models::RepeatStatus::NoRepeat) {
        store->AddActiviy(Controllers::NewItem(name, due, repeat));
    }
    // Writes each collected item as date and name, such as "03-05 早会", so one comparison covers
    // the days, the names and the order.
    std::vector<std::string> Collected() const {
        std::vector<std::string> out;
        for (const auto& act : home->ActivityList()) {
            out.push_back(act->Deadline.ToString("MM-dd ") + act->Name.value_or(""));
        }
        return out;
    }
    std::string Clock() const { return home->Time->Get<engine::ui::Text>()->Value(); }

    Testing::ViewsScene app;
    ViewRouter router;
    Controllers::KeltoFileSystem* store = nullptr;
    HomePage* home = nullptr;
    Schedule::Notification* panel = nullptr;
    MessageView* toast = nullptr;
    int changes = 0;
};

// The 7th has no items and uses up none of the five days: 5, 6, 8, 9 and 10 are taken and the 11th
// is dropped. It is added first, and lunch before the morning meeting, so the order added cannot
// pass for the sorted one.
TEST_F(HomePageTest, CollectsAtMostFiveDaysWithItemsInOrder) {
    // Six days with items: the sixth is left out. Items of a day come sorted by time.
    Add("第六天", On(11));
    Add("午饭", On(5, 12));
    Add("早会", On(5, 9));
    for (int day : {6, 8, 9, 10}) Add("事" + std::to_string(day), On(day));
    Start();
    EXPECT_EQ(Collected(), (std::vector<std::string>{"03-05 早会", "03-05 午饭", "03-06 事6",
                                                     "03-08 事8", "03-09 事9", "03-10 事10"}));
    // The panel got the same list.
    EXPECT_EQ(panel->Rows().size(), 12u)
        << "title, 50, 2 today + 1 filler, 200, title, 70, 4 later";
}

// Today counts as the first day, so the window runs from 5 March to 4 April, 30 days ahead. Whole
// days count, not hours: 23:30 on 4 April is still in, though it is more than 30 times 24 hours
// after 10:30 today.
TEST_F(HomePageTest, CollectsOverThirtyOneCalendarDays) {
    Add("月底", On(31, 23, 0));  // 26 days ahead
    Add("第三十天", DateTime(2025, 4, 4, 23, 30, 0, DateTimeKind::Local));
    Add("第三十一天", DateTime(2025, 4, 5, 8, 0, 0, DateTimeKind::Local));
    Start();
    EXPECT_EQ(Collected(), (std::vector<std::string>{"03-31 月底", "04-04 第三十天"}));
}

// The item began on 1 March, yet the list starts today. Today's 8:00 is included although it is
// already 10:30.
TEST_F(HomePageTest, ARepeatingItemFillsItsFiveDays) {
    Add("吃药", On(1, 8, 0), Models::RepeatStatus::EveryDay);
    Start();
    EXPECT_EQ(Collected(), (std::vector<std::string>{"03-05 吃药", "03-06 吃药", "03-07 吃药",
                                                     "03-08 吃药", "03-09 吃药"}));
}

TEST_F(HomePageTest, RefreshCollectsAgain) {
    Start();
    EXPECT_TRUE(Collected().empty());
    Add("新事", On(7));
    home->Refresh();
    EXPECT_EQ(Collected(), (std::vector<std::string>{"03-07 新事"}));
}

TEST_F(HomePageTest, TheBackgroundButtonTakesNoTapWhileItsIconTurns) {
    Start();
    app.TapCentre(*home->BGBtn);
    EXPECT_EQ(changes, 1);
    app.Run(0.4);
    // Half of the 180 degrees after 0.4 s means the whole turn takes about 0.8 s, so the 0.45 s
    // run further down carries it past its end.
    EXPECT_NEAR(home->BGAni->Rotation(), -90, 3) << "turning at constant speed";
    app.TapCentre(*home->BGBtn);
    // Calling the handler directly shows that it ignores calls during a turn by itself, whatever
    // the button does with the tap.
    home->BtnChangeBG();
    EXPECT_EQ(changes, 1);
    app.Run(0.45);
    EXPECT_FLOAT_EQ(home->BGAni->Rotation(), -180);
    app.TapCentre(*home->BGBtn);
    EXPECT_EQ(changes, 2);
    app.Run(0.85);
    // The second turn goes on from -180 instead of starting again at 0.
    EXPECT_FLOAT_EQ(home->BGAni->Rotation(), -360);
}

TEST_F(HomePageTest, TheClockTurnsToTheBackgroundsTextColour) {
    Start();
    const auto colour = [](const engine::ui::Node* n) {
        return n->Get<engine::ui::Text>()->Style().color;
    };
    // With a duration of 0 the colour is there at once; no frame runs before it is read.
    home->SetTextColor(engine::ui::Color::White(), 0);
    EXPECT_EQ(colour(home->Time), engine::ui::Color::White());
    EXPECT_EQ(colour(home->Dt).r, 1);
    EXPECT_LT(colour(home->Dt).a, 1) << "the date stays the quieter line";
    const engine::ui::Color dark = engine::ui::Color::Hex("#333333");
    home->SetTextColor(dark, 0.75f);
    // 0.3 s into a 0.75 s fade the red channel must lie between white's 1 and the dark colour's
    // 0.2. The next 0.5 s takes it past the end.
    app.Run(0.3);
    EXPECT_GT(colour(home->Time).r, dark.r);
    EXPECT_LT(colour(home->Time).r, 1);
    app.Run(0.5);
    EXPECT_NEAR(colour(home->Time).r, dark.r, 1e-4f);
}

// The panel and the toast share this canvas, so while hidden they must let touches through as
// well.
TEST_F(HomePageTest, OnlyTheButtonsCatchTouches) {
    Start();
    const auto& events = app.Canvas().Events();
    // Over her: head, body, feet, and beside her.
    for (const engine::ui::Vec2 at :
         {engine::ui::Vec2{540, 700}, {540, 1300}, {540, 1900}, {200, 1100}, {880, 1500}}) {
        const engine::ui::Node* hit = events.Raycast(at);
        EXPECT_EQ(hit, nullptr) << at.x << "," << at.y << ": " << (hit ? hit->Path() : "");
    }
    for (const engine::ui::Node* button : {home->NotificationBtn, home->SettingBtn, home->SignBtn,
                                           home->BGBtn, home->LivepaperBtn, home->AddBtn}) {
        // The hit must be the button node itself; an icon or label inside it that caught the ray
        // would fail here.
        EXPECT_EQ(events.Raycast(button->WorldRect().Center()), button) << button->Name();
    }
}

TEST_F(HomePageTest, TheNotificationButtonOpensThePanelAndItsExitClosesIt) {
    Start();
    app.TapCentre(*home->NotificationBtn);
    // The flag is read right after the tap, the panel only after 0.3 s. On closing, both must have
    // changed with no frame in between.
    EXPECT_TRUE(router.is_popupMSG);
    app.Run(0.3);
    EXPECT_TRUE(panel->IsShown());
    panel->BtnExit();
    EXPECT_FALSE(router.is_popupMSG);
    EXPECT_FALSE(panel->IsShown());
}

// The night sky keeps a calm patch behind the clock and the date: no star or sparkle under
// their text, nor close around it. The picture is drawn over the whole 1080 x 2340 canvas.
TEST_F(HomePageTest, TheNightSkyHasNoStarsBehindTheClockAndDate) {
    Start();
    app.Run(0.1);
    std::ifstream file(std::filesystem::path(std::getenv("KELTO_RESOURCES")) /
                       "backgrounds/night.svg");
    ASSERT_TRUE(file);
    const std::string svg{std::istreambuf_iterator<char>(file), {}};
    // Stars are small circles; sparkles are paths that start at their top point.
    std::vector<engine::ui::Vec2> stars;
    // Both patterns capture x and y as their first two groups, so one loop can read them. They
    // depend on the attribute order in the picture file.
    const std::regex circle(R"re(<circle cx="([\d.]+)" cy="([\d.]+)")re");
    const std::regex sparkle(
        R"re(<path d="M ([\d.]+),([\d.]+) C[^"]*" fill="#FFFFFF" fill-opacity)re");
    for (const std::regex* pattern : {&circle, &sparkle}) {
        for (auto it = std::sregex_iterator(svg.begin(), svg.end(), *pattern);
             it != std::sregex_iterator(); ++it) {
            stars.push_back({std::stof((*it)[1]), std::stof((*it)[2])});
        }
    }
    // If the patterns stopped matching the file, the loops below would pass without having
    // compared anything.
    ASSERT_FALSE(stars.empty()) << "no star read from the picture";
    constexpr float kMargin = 40;
    for (engine::ui::Node* node : {home->Time, home->Dt}) {
        const auto* text = node->Get<engine::ui::Text>();
        ASSERT_FALSE(text->Value().empty());
        const engine::ui::Rect box = node->WorldRect();
        // The right edge comes from the measured text, not from the node, whose box may be wider
        // than its words. With box.x at 80 and a text 300 wide, a star between 40 and 420 fails if
        // its height matches too.
        const float right = box.x + text->PreferredWidth() + kMargin;
        for (const engine::ui::Vec2 star : stars) {
            EXPECT_FALSE(star.x > box.x - kMargin && star.x < right && star.y > box.y - kMargin &&
                         star.y < box.y + box.height + kMargin)
                << "a star at " << star.x << "," << star.y << " behind " << text->Value();
        }
    }
}

// As a sibling of the controls and not a child, the bubble is not affected by what is done to
// Controls as a whole.
TEST_F(HomePageTest, TheSpeechBubbleLivesInThePageBesideItsControls) {
    Start();
    ASSERT_NE(home->talkView, nullptr);
    const engine::ui::Node& bubble = home->talkView->Root();
    EXPECT_EQ(bubble.Parent(), home->root);
    EXPECT_FALSE(bubble.IsDescendantOf(*home->Controls));
}

// The clock turns over at the full minute: it sleeps until then in engine time, so moving the
// wall clock on by itself shows only when the routine wakes.
struct ClockCase {
    const char* name;
    DateTime start;
    // Seconds of engine time from Init() to the expected change.
    double wakesAfter;
    const char* before;
};

class HomeClockTest : public ::testing::TestWithParam<ClockCase> {};

TEST_P(HomeClockTest, WakesAtTheNextFullMinute) {
    const ClockCase& c = GetParam();
    Testing::ViewsScene app(c.start);
    // The page stands alone here, so Init() has to work without a store, a panel or a toast.
    auto& home = app.Scene().Add<HomePage>(app.Root());
    app.Scene().Start();
    home.Init();
    const auto clock = [&] { return home.Time->Get<engine::ui::Text>()->Value(); };
    EXPECT_EQ(clock(), c.before);
    EXPECT_EQ(home.Dt->Get<engine::ui::Text>()->Value(), "3月5日 星期三");
    // The wall clock is now in another minute, so a page that compared it on each frame would
    // change too early. The text must hold until 0.1 s before the wake time and differ 0.1 s after
    // it.
    app.clock.Advance(engine::TimeSpan::FromMinutes(10));
    app.Run(c.wakesAfter - 0.1);
    EXPECT_EQ(clock(), c.before) << "woke too early";
    app.Run(0.2);
    EXPECT_NE(clock(), c.before) << "did not wake";
}

// At 12:34:59 one second is left. At exactly 12:35:00 the wait is a full 60 seconds, not 0.
INSTANTIATE_TEST_SUITE_P(Minutes, HomeClockTest,
                         ::testing::Values(ClockCase{"OneSecondLeft",
                                                     On(5, 12, 34) + engine::TimeSpan(0, 0, 59), 1,
                                                     "12:34"},
                                           ClockCase{"FullMinute", On(5, 12, 35), 60, "12:35"}),
                         [](const auto& info) { return std::string(info.param.name); });


struct ApiCase {
    const char* name;
    // The level as the host reports it, as text; one that is not a number, such as "N", must count
    // as too low.
    const char* sdk;
    bool wallpaper;
};

class HomeApiLevelTest : public ::testing::TestWithParam<ApiCase> {};

TEST_P(HomeApiLevelTest, TheWallpaperButtonNeedsApi24) {
    const ApiCase& c = GetParam();
    Testing::ViewsScene app(On(5, 10, 30), c.sdk);
    auto& home = app.Scene().Add<HomePage>(app.Root());
    app.Scene().Start();
    home.Init();
    EXPECT_EQ(home.LivepaperBtn->ActiveSelf(), c.wallpaper);
    // The background button stays at every level, so only the wallpaper button is tied to it here.
    EXPECT_TRUE(home.BGBtn->ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Levels, HomeApiLevelTest,
                         ::testing::Values(ApiCase{"Api23", "23", false},
                                           ApiCase{"Api24", "24", true},
                                           ApiCase{"Api33", "33", true},
                                           ApiCase{"NotANumber", "N", false},
                                           ApiCase{"Empty", "", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace KeltoProject::UiViews::Home
