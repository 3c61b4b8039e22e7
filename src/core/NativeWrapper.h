#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/DateTime.h"
#include "src/core/PlatformInfo.h"

namespace KeltoProject::Commons {

// The app's one way to the phone's services: each operation calls the host through
// AndroidNativeCall and turns its reply, or the lack of one, into a plain result. No state.
class NativeWrapper {
  public:
    // Where an update package went when the host took it: to the system's installer, or (on a
    // computer with no installer for it) only kept in the data folder, its folder shown or not.
    enum class PackageHandover { Installer, FolderShown, Saved };

    // Empty when the host took the package over (`handover`, when given, says how); otherwise
    // what went wrong.
    static std::string InstallPackage(const std::string& path, PackageHandover* handover = nullptr);
    // What the running copy updates from: "apk", "deb", or "" when it takes no package.
    static std::string UpdatePackageType();
    // The name an update package is saved under in the data folder: the phone's .apk, or on a
    // computer the .deb its package installer takes.
    static std::string PackageFileName();
    // The host calendar's event id for the activity, "-1" when no event was made. Takes an
    // ActivityData (anything with Name, Description, Deadline, RRuleType and advanceTime).
    template <class Activity>
    static std::string AddCalendarEvent(const Activity& activity);
    static std::string AddCalendarEvent(const std::string& title, const std::string& description,
                                        const engine::DateTime& deadline, int repeatStatus,
                                        int32_t advanceTime);
    // Not sent for an empty list. False when the host did not remove them.
    static bool DeleteCalendarEvent(const std::vector<std::string>& eventIds);
    static bool HasCalendarPermission();
    static void RequestCalendarPermission();
    static void RequestRecordPermission();
    static bool HasRecordPermission();
    static PlatformInfo GetSystemInfo();
    static void Vibrate();
    static void RequestLWPSsetting();
    static void RequestLWPclosing(bool is_dp);
    static void set_to_quit(bool toquit);
    // A desktop starts her with the session in the background (only the tray icon), or not.
    static bool StartsInBackground();
    static void SetStartInBackground(bool on);
    // id 1: schedule title, id 2: feedback; Msg is shown pre-filled ("" for none).
    static void OpenInputPopupWindow(int32_t id, const std::string& Msg);
    static void HideSplash();
    static void ExitApp();
    // There is no home-screen widget; kept so callers say when the store changed.
    static void RefreshWidgetData() {}

    // The recurrence rule the host calendar gets for a repeat kind (RepeatStatus as a number).
    static std::string CalendarRule(int repeatStatus, const engine::DateTime& deadline);

    static constexpr const char* NoInstallReply =
        "1.Not Android Platform 2.Call Exception 3.Parse Error";
};

template <class Activity>
std::string NativeWrapper::AddCalendarEvent(const Activity& activity) {
    return AddCalendarEvent(activity.Name, activity.Description, activity.Deadline,
                            static_cast<int>(activity.RRuleType), activity.advanceTime);
}

}  // namespace KeltoProject::Commons
