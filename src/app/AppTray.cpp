/*
 * Connects the tray icon with the window, the companion, the preferences and the schedule store.
 * Start gives the icon its callbacks, and Menu builds the lines anew on each call, so they show
 * the state of that moment. The pause and the mark for the one-time notice are kept in Preferences
 * rather than in the object. When the icon reports that it is not shown, the window is brought up
 * instead.
 */
#include "src/app/AppTray.h"

#include <cstdio>
#include <string>

#include "engine/base/DateTime.h"
#include "engine/base/Preferences.h"
#include "engine/base/Resources.h"
#include "engine/base/Time.h"
#include "engine/shell/Shell.h"
#include "src/core/NativeWrapper.h"
#include "src/core/router/DeepLinks.h"
#include "src/schedule/KeltoFileSystem.h"

namespace KeltoProject::App {

namespace {

using engine::TrayMenuItem;

// When notifications may come again, in Unix seconds; an hour's pause from the tray sets it.
constexpr const char* kPausedUntilKey = "NotificationsPausedUntil";
constexpr int kPauseSeconds = 3600;
// Today's items and the companion's tick are read again this often (engine seconds).
constexpr double kRefreshSeconds = 5;
// Set once the user has been told that closing the window leaves her in the tray.
constexpr const char* kToldInTrayKey = "ToldStillInTray";
constexpr const char* kScheduleLink = "KeltoProject://Schedule";

int64_t UnixNow() {
    return (engine::DateTime::UtcNow() - engine::DateTime::UnixEpoch()).Ticks() / engine::TimeSpan::TicksPerSecond;
}

// Text that is no number, or one too large, counts as 0, a moment long past, and so as no pause.
int64_t PausedUntil() {
    try {
        return std::stoll(engine::Preferences::GetString(kPausedUntilKey, "0"));
    } catch (const std::exception&) {
        return 0;
    }
}

}  // namespace

AppTray::AppTray(engine::Shell& shell) : _shell(shell) {}

bool AppTray::Paused() { return UnixNow() < PausedUntil(); }

void AppTray::Start() {
    // The callbacks are set before the icon starts, so a report it makes while starting already
    // finds them.
    _icon.Menu = [this] { return Menu(); };
    _icon.OnActivate = [this] { OpenWindow(); };
    _icon.OnShownChanged = [this](bool shown) { ShownChanged(shown); };
    _icon.Start();
}

void AppTray::Update() {
    _sinceRefresh += engine::Time::DeltaTime();
    if (_sinceRefresh < kRefreshSeconds) return;
    _sinceRefresh = 0;
    _icon.MenuChanged();  // told to the tray only when a line changed
}

void AppTray::ShownChanged(bool shown) {
    if (shown) return;
    // The message comes once for each AppTray, but the window is brought up on every report of a
    // missing tray.
    if (!_toldMissing) {
        _toldMissing = true;
        std::fputs("kelto: no tray on this desktop (no StatusNotifierItem host on the session bus); "
                   "closing the window quits\n", stderr);
    }
    // Hidden to a tray (or started for one) that is not there, she would be out of reach.
    _shell.ShowWindow();
}

bool AppTray::HideOnClose(bool keepRunning) {
    // False lets the close go on as usual; in that case the notice is not shown and stays due for
    // a later close.
    if (!Shown() || !keepRunning) return false;
    if (engine::Preferences::GetInt(kToldInTrayKey, 0) == 0) {
        engine::DesktopNotifier::Notice notice{
            .summary = "青岚还在托盘里",
            .body = "点托盘里的图标就能再见到她；要退出，请在托盘菜单里选“退出”。",
            .icon = {},
            .actions = {},
        };
        if (const auto face = engine::Resources::Find("icons/face")) notice.icon = *face;
        // The mark is set only when Show returns an id other than 0, so a notice that could not be
        // shown is tried again at the next close.
        if (_notifier.Show(notice) != 0) engine::Preferences::SetInt(kToldInTrayKey, 1);
    }
    return true;
}

void AppTray::OpenWindow() {
    if (_shell.GetCompanion()) Commons::NativeWrapper::RequestLWPclosing(false);
    _shell.ShowWindow();
}

std::vector<TrayMenuItem> AppTray::Menu() {
    const bool companion = _shell.GetCompanion() != nullptr;
    const bool paused = Paused();
    return {
        {.label = "打开青岚", .action = [this] { OpenWindow(); }},
        {.label = "桌面陪伴",
         .kind = TrayMenuItem::Kind::Toggle,
         .on = companion,
         .action = [companion] {
             // Goes by the state captured when the menu was built, so the click does the opposite
             // of what the toggle showed, even if the companion has come or gone since.
             if (companion) {
                 Commons::NativeWrapper::RequestLWPclosing(false);
             } else {
                 Commons::NativeWrapper::RequestLWPSsetting();
             }
         }},
        {.label = "今天的日程", .children = TodayLines()},
        {.label = "免打扰一小时",
         .kind = TrayMenuItem::Kind::Toggle,
         .on = paused,
         .action = [paused] {
             // The end of the pause is stored, not its start: a click at second 1000 stores
             // "4600", and a click on a line that showed the pause as on stores "0", which ends it
             // at once.
             engine::Preferences::SetString(kPausedUntilKey, std::to_string(paused ? 0 : UnixNow() + kPauseSeconds));
         }},
        {.kind = TrayMenuItem::Kind::Separator},
        {.label = "退出", .action = [this] { _shell.RequestQuit(); }},
    };
}

// Gives at least one line: without a store, before it is initialised, or on an empty day, a single
// disabled one stands in for the items. An item without a name still gets its time.
std::vector<TrayMenuItem> AppTray::TodayLines() {
    std::vector<TrayMenuItem> lines;
    auto* store = Controllers::KeltoFileSystem::GetInstance();
    if (store && store->IsInit()) {
        for (const auto& item : store->GetOneDayActivity(engine::DateTime::Now())) {
            const std::string mark = item->IsFinish() ? " ✓" : "";
            lines.push_back({.label = item->Deadline.ToString("HH:mm") + " " + item->Name.value_or("") + mark,
                             .action = [this] {
                                 OpenWindow();
                                 DeepLinks::Deliver(kScheduleLink);
                             }});
        }
    }
    if (lines.empty()) lines.push_back({.label = "今天没有日程", .enabled = false});
    return lines;
}

}  // namespace KeltoProject::App
