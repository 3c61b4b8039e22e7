/*
 * Tests TrayIcon over a real D-Bus session bus, with TrayWatcher playing the desktop's side.
 * StartIcon connects an icon's callbacks to counters and flags in the fixture, the watcher takes
 * the registration, and MenuText and ClickOn read the menu and click its lines through the bus.
 * Icon and watcher share one thread and progress only while GLib's main context runs, so results
 * are awaited with RunUntil or one of the watcher's waiting calls. The bus serves the whole suite,
 * while the fixture's counters start afresh for each case.
 */
#include "engine/host/TrayIcon.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <optional>

#include "tests/engine/host/TrayWatcher.h"

namespace engine {
namespace {

using test::TrayWatcher;

// A session bus of the test's own (GLib starts a dbus-daemon for it).
class TrayIconTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        _bus = g_test_dbus_new(G_TEST_DBUS_NONE);
        // This starts the daemon and points the session bus address in the environment at it, so
        // it has to come before any icon or watcher connects.
        g_test_dbus_up(_bus);
    }
    static void TearDownTestSuite() {
        g_test_dbus_down(_bus);
        g_object_unref(_bus);
    }

    // A menu shaped like the app's: a plain line, a toggle, a submenu, a separator, a line
    // that cannot be chosen.
    std::vector<TrayMenuItem> Menu() {
        using Kind = TrayMenuItem::Kind;
        std::vector<TrayMenuItem> day;
        // The action copies the name, so it does not depend on an entry of `items`, which a case
        // may replace while the icon still holds the old lines.
        for (const auto& name : items) day.push_back({.label = name, .action = [this, name] { opened = name; }});
        return {
            {.label = "打开", .action = [this] { ++opens; }},
            {.label = "陪伴", .kind = Kind::Toggle, .on = companion, .action = [this] { companion = !companion; }},
            {.label = "今天", .enabled = !day.empty(), .children = day},
            {.kind = Kind::Separator},
            {.label = "退出", .enabled = false, .action = [this] { ++quits; }},
        };
    }

    // An icon with that menu, started, and what it said about being shown.
    std::unique_ptr<TrayIcon> StartIcon() {
        auto icon = std::make_unique<TrayIcon>("kelto-test", "Test", "org.kelto.Kelto");
        // Menu is a function, not a fixed list: the icon gets lines built from the fixture's
        // present state, which is how a changed `companion` or `items` reaches the menu.
        icon->Menu = [this] { return Menu(); };
        icon->OnActivate = [this] { ++activations; };
        icon->OnShownChanged = [this](bool on) { said.push_back(on); };
        icon->Start();
        return icon;
    }

    std::string MenuText(TrayWatcher& watcher, const TrayIcon& icon) {
        const auto menu = watcher.ReadMenu(icon.BusName());
        return menu ? TrayWatcher::Render(*menu) : "(no menu)";
    }

    int ClickOn(TrayWatcher& watcher, const TrayIcon& icon, const std::vector<std::string>& labels) {
        // The layout is read anew for every click, so the id belongs to the menu as it stands now.
        // `line` points into `menu`, which therefore has to live until the id has been used.
        const auto menu = watcher.ReadMenu(icon.BusName());
        if (!menu) return -1;
        const auto* line = TrayWatcher::Find(*menu, labels);
        // A failure gives -1 and the root has id 0, so callers test for a result above 0.
        if (!line || !watcher.Click(icon.BusName(), line->id)) return -1;
        return line->id;
    }

    static inline GTestDBus* _bus = nullptr;
    std::vector<std::string> items{"09:00 开会", "18:30 跑步"};
    bool companion = false;
    int opens = 0, quits = 0, activations = 0;
    std::string opened;
    std::vector<bool> said;
};

TEST_F(TrayIconTest, AWatcherWithAHostTakesTheIconAndReadsItsWholeMenu) {
    TrayWatcher watcher;
    ASSERT_TRUE(watcher.WaitOwned());
    auto icon = StartIcon();
    // The watcher records one entry per registration call, so this also fails if the icon
    // registers twice.
    EXPECT_EQ(watcher.WaitRegistered(), std::vector<std::string>{icon->BusName()});
    ASSERT_TRUE(TrayWatcher::RunUntil([&] { return icon->Shown(); }, 5));
    EXPECT_EQ(said, std::vector<bool>{true});
    EXPECT_EQ(MenuText(watcher, *icon),
              "打开\n"
              "[ ] 陪伴\n"
              "今天\n"
              "  09:00 开会\n"
              "  18:30 跑步\n"
              "---\n"
              "退出 (off)\n");
}

TEST_F(TrayIconTest, ClicksRunTheirLinesAndTheMenuShowsWhatTheyChanged) {
    TrayWatcher watcher;
    ASSERT_TRUE(watcher.WaitOwned());
    auto icon = StartIcon();
    ASSERT_FALSE(watcher.WaitRegistered().empty());

    ASSERT_GT(ClickOn(watcher, *icon, {"打开"}), 0);
    ASSERT_GT(ClickOn(watcher, *icon, {"今天", "18:30 跑步"}), 0);
    // The click itself is delivered and answered, hence the positive id; it is the icon that must
    // not run the action.
    ASSERT_GT(ClickOn(watcher, *icon, {"退出"}), 0);  // not to be chosen: nothing runs
    ASSERT_TRUE(TrayWatcher::RunUntil([&] { return opens == 1 && opened == "18:30 跑步"; }, 5));
    EXPECT_EQ(quits, 0);

    // A toggle: the tick follows, and hosts hear that the menu changed.
    const int updates = watcher.LayoutUpdates();
    ASSERT_GT(ClickOn(watcher, *icon, {"陪伴"}), 0);
    ASSERT_TRUE(TrayWatcher::RunUntil([&] { return watcher.LayoutUpdates() > updates; }, 5));
    EXPECT_TRUE(companion);
    EXPECT_NE(MenuText(watcher, *icon).find("[x] 陪伴\n"), std::string::npos);
}

TEST_F(TrayIconTest, OnlyARealChangeOfTheMenuIsAnnounced) {
    TrayWatcher watcher;
    ASSERT_TRUE(watcher.WaitOwned());
    auto icon = StartIcon();
    ASSERT_FALSE(watcher.WaitRegistered().empty());
    ASSERT_FALSE(MenuText(watcher, *icon).empty());

    const int before = watcher.LayoutUpdates();
    icon->MenuChanged();  // the same lines
    // The condition is never met, so this just runs the loop for 0.3 s and gives an unwanted
    // signal time to arrive.
    TrayWatcher::RunUntil([] { return false; }, 0.3);
    EXPECT_EQ(watcher.LayoutUpdates(), before);

    items = {};  // nothing left today: the submenu empties and cannot be opened
    icon->MenuChanged();
    ASSERT_TRUE(TrayWatcher::RunUntil([&] { return watcher.LayoutUpdates() > before; }, 5));
    // The separator follows directly after the disabled line, which shows that the old submenu
    // entries are gone too.
    EXPECT_NE(MenuText(watcher, *icon).find("今天 (off)\n---\n"), std::string::npos);
}

TEST_F(TrayIconTest, AClickOnTheIconItselfActivates) {
    TrayWatcher watcher;
    ASSERT_TRUE(watcher.WaitOwned());
    auto icon = StartIcon();
    ASSERT_FALSE(watcher.WaitRegistered().empty());
    ASSERT_TRUE(watcher.Activate(icon->BusName()));
    ASSERT_TRUE(TrayWatcher::RunUntil([&] { return activations == 1; }, 5));
}

TEST_F(TrayIconTest, WithoutAWatcherItSaysSoOnceAndRegistersWhenOneComes) {
    auto icon = StartIcon();
    ASSERT_TRUE(TrayWatcher::RunUntil([&] { return !said.empty(); }, 5));
    // The icon must report false by itself; otherwise the application could not tell a missing
    // tray from one that is slow to answer.
    EXPECT_EQ(said, std::vector<bool>{false});
    EXPECT_FALSE(icon->Shown());

    TrayWatcher watcher;
    ASSERT_TRUE(watcher.WaitOwned());
    EXPECT_EQ(watcher.WaitRegistered(), std::vector<std::string>{icon->BusName()});
    ASSERT_TRUE(TrayWatcher::RunUntil([&] { return icon->Shown(); }, 5));
    // The extra parentheses keep the macro from splitting its argument at the comma inside the
    // braces.
    EXPECT_EQ(said, (std::vector<bool>{false, true}));
}

TEST_F(TrayIconTest, AWatcherWithNoTrayHostLeavesTheIconUnshown) {
    TrayWatcher watcher(TrayWatcher::Mode::ServeWithoutHost);
    ASSERT_TRUE(watcher.WaitOwned());
    auto icon = StartIcon();
    // Registration still succeeds in this mode. Only the property that says whether a host is
    // present differs, and the icon has to report false because of it.
    ASSERT_FALSE(watcher.WaitRegistered().empty());
    ASSERT_TRUE(TrayWatcher::RunUntil([&] { return !said.empty(); }, 5));
    EXPECT_EQ(said, std::vector<bool>{false});
}

}  // namespace
}  // namespace engine
