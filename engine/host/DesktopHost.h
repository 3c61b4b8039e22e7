#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/host/Autostart.h"
#include "engine/host/HostActivity.h"
#include "engine/host/HostLog.h"
#include "engine/host/IcsCalendar.h"

namespace engine {

// The host on a desktop: does for real what a desktop can. Calendar events go to
// <data-dir>/calendar.ics; the calendar permission is the host's own, asked once and then
// granted, remembered in <data-dir>/host.json; the window shell and the app fill the hooks for
// vibration, the text-input pop-up and quitting.
class DesktopHost : public HostActivity {
  public:
    // `sdk` is what GetSystemInfo reports as the API level (a setting; the phone default is 33).
    explicit DesktopHost(std::filesystem::path dataDir, std::string sdk = "33");

    std::optional<std::string> Call(std::string_view method, const Args& args) override;
    // True when SDL lists a capture device; false when SDL audio cannot start (headless).
    bool HasMicrophone() override;
    HostDevice Device() const override { return HostDevice::Computer; }
    // "deb", or "" for a copy that `cmake --install` put into a prefix.
    std::string UpdatePackageType() const override;

    // How the program at `program` came to be there: a .deb ships the marker
    // <prefix>/share/kelto/installed-from (text "deb"); `cmake --install` leaves the resources in
    // <prefix>/share/kelto without it; a build tree has neither (and updates like a package).
    enum class Installed { Package, Prefix, BuildTree };
    static Installed InstalledAs(const std::filesystem::path& program);

    // The shell shakes the window for `ms` milliseconds.
    std::function<void(int ms)> OnVibrate;
    // Show a modal text field for input `id` (1 = schedule title, 2 = feedback) pre-filled with
    // `text`; call `done` with the typed text when the user confirms, or never when they cancel.
    // The host then sends the text to the app as "updatInputMsg" (id 1) or "FeedBackMsg" (id 2).
    std::function<void(int id, const std::string& text,
                       std::function<void(const std::string& typed)> done)>
        OnInputRequest;
    // Quit and Exit close the app through this.
    std::function<void()> OnQuit;

    // The phone's back key with set_to_quit(true) in force leaves the app; the shell asks here
    // before handing the key to the app. True when the host took it (and called OnQuit).
    bool ConsumeBackKey();

    // The wallpaper service of a desktop: the companion window. The shell opens it (false: no
    // X11 here) and closes it; the host tells the app as a phone's host would.
    std::function<bool()> OnOpenCompanion;
    std::function<void()> OnCloseCompanion;
    bool CompanionOpen() const { return _companionOpen; }
    // Ends the companion from her own menu, as RemoveLivePaper does.
    void CloseCompanion();

    struct MenuLine {
        std::string text;
        std::function<void()> action;
    };
    // Her right-click menu: back to the app, mute or unmute, start with the session on the
    // desktop or in the background, quit.
    std::vector<MenuLine> CompanionMenu();
    bool CompanionMuted() const { return _companionMuted; }
    const Autostart& CompanionAutostart() const { return _autostart; }
    // The same entry, starting her with only the tray icon; choosing one drops the other.
    const Autostart& BackgroundAutostart() const { return _backgroundAutostart; }

    // From now on every call and every message to the app is appended to `file` as a JSON
    // line: {"t", "method", "args"} for calls, {"t", "message", "text"} for messages.
    void SetLog(const std::filesystem::path& file);

    bool CalendarPermission() const { return _calendarPermission; }
    const std::filesystem::path& CalendarFile() const { return _calendar.File(); }
    // The calendar itself, for a tool that batches its changes.
    IcsCalendar& Calendar() { return _calendar; }

  private:
    using Method = std::function<std::string(const Args&)>;

    void BuildMethods();
    std::string AddCalendarEvent(const Args& args);
    std::string DeleteCalendarEvents(const Args& args);
    std::string RequestCalendarPermission();
    std::string GetSystemInfo() const;
    std::string InstallApk(const Args& args) const;
    std::string OpenInputPopupWindow(const Args& args);
    std::string Quit();
    std::string OpenCompanion();
    std::string RemoveCompanion();
    // A message to the app, logged.
    void Tell(const std::string& method, const std::string& text = "");
    void LoadState();
    void SaveState() const;

    std::filesystem::path _dataDir;
    std::string _sdk;
    IcsCalendar _calendar;
    bool _calendarPermission = false;
    bool _toQuit = false;
    bool _companionOpen = false;
    bool _companionMuted = false;
    Autostart _autostart{"kelto", Autostart::ProgramPath() + " --desktop-companion"};
    Autostart _backgroundAutostart{"kelto", Autostart::ProgramPath() + " --background"};
    HostLog _log;
    std::map<std::string, Method, std::less<>> _methods;
};

}  // namespace engine
