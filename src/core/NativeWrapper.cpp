/*
 * Wraps the host's named calls in typed functions. Questions go through AndroidNativeCall::Call,
 * and a missing reply or a nonzero code is turned into a plain failure value such as false or
 * "-1". Commands go through Send, and nothing here reports whether they worked. The call names and
 * the order of arguments form the contract with the host, so they must change on both sides
 * together.
 */
#include "src/core/NativeWrapper.h"

#include "src/core/AndroidNativeCall.h"
#include "src/core/CommonUtils.h"

namespace KeltoProject::Commons {
namespace {

// Repeat kinds as stored: 0 none, 1 daily, 2 weekly, 3 monthly.
constexpr int EveryDay = 1;
constexpr int EveryWeek = 2;
constexpr int EveryMonth = 3;

std::string Join(const std::vector<std::string>& ids) {
    std::string joined;
    for (const auto& id : ids) {
        if (!joined.empty()) joined += ',';
        joined += id;
    }
    return joined;
}

}  // namespace

// Returns empty text for success and a failure text otherwise. `handover` may be null; it is
// written only on success, so a caller that reads it after a failure sees its own earlier value.
std::string NativeWrapper::InstallPackage(const std::string& path, PackageHandover* handover) {
    const auto ret = AndroidNativeCall::Call<std::string>("InstallApk", {path});
    if (!ret) return NoInstallReply;
    if (ret->code == 0) {
        // Any success text other than "folder" or "saved", including none, counts as Installer.
        if (handover) {
            *handover = ret->data == "folder"  ? PackageHandover::FolderShown
                        : ret->data == "saved" ? PackageHandover::Saved
                                               : PackageHandover::Installer;
        }
        return "";
    }
    // An empty failure text would read as "installed".
    if (ret->data.empty()) return "code " + std::to_string(ret->code);
    return ret->data;
}

std::string NativeWrapper::UpdatePackageType() {
    const engine::HostActivity* host = AndroidNativeCall::TarActivity();
    // Without a host this falls back to the phone's package, as PackageFileName does.
    return host ? host->UpdatePackageType() : "apk";
}

std::string NativeWrapper::PackageFileName() {
    const engine::HostActivity* host = AndroidNativeCall::TarActivity();
    const bool computer = host && host->Device() == engine::HostDevice::Computer;
    return computer ? "kelto_new.deb" : "qll_new.apk";
}

// Builds the iCalendar recurrence rule for a stored repeat kind. Empty text means the event does
// not repeat, and unknown kinds are treated the same way.
std::string NativeWrapper::CalendarRule(int repeatStatus, const engine::DateTime& deadline) {
    switch (repeatStatus) {
        case EveryDay:
            return "FREQ=DAILY";
        case EveryWeek: {
            // The weekday the user sees: a deadline kept in UTC is turned to local time first.
            const auto local =
                deadline.Kind() == engine::DateTimeKind::Utc ? deadline.ToLocalTime() : deadline;
            // In a UTC+8 zone, a deadline of Sunday 20:00 UTC is Monday 04:00 local, so the rule
            // says BYDAY=MO rather than SU.
            return "FREQ=WEEKLY;INTERVAL=1;BYDAY=" + CommonUtils::DayOfWeekRR(local.DayOfWeek());
        }
        case EveryMonth:
            return "FREQ=MONTHLY;INTERVAL=1";
        default:
            return "";
    }
}

std::string NativeWrapper::AddCalendarEvent(const std::string& title,
                                            const std::string& description,
                                            const engine::DateTime& deadline, int repeatStatus,
                                            int32_t advanceTime) {
    // Numbers travel as decimal text here. The time stamp is in whole UTC seconds, while the
    // rule's weekday is local.
    const auto ret = AndroidNativeCall::Call<std::string>(
        "AddCalendarEvent", {title, description, std::to_string(CommonUtils::ToTimeStamp(deadline)),
                             std::to_string(advanceTime), CalendarRule(repeatStatus, deadline)});
    // A success without an id made no event the app could ever delete.
    if (!ret || ret->code != 0 || ret->data.empty()) return "-1";
    return ret->data;
}

bool NativeWrapper::DeleteCalendarEvent(const std::vector<std::string>& eventIds) {
    // Nothing to delete is a success, and the host is not called with an empty list.
    if (eventIds.empty()) return true;
    const auto ret =
        AndroidNativeCall::Call<nlohmann::json>("DeleteCalendarEvents", {Join(eventIds)});
    return ret && ret->code == 0;
}

bool NativeWrapper::HasCalendarPermission() {
    // The payload is taken as raw JSON because only the code carries the answer.
    const auto ret = AndroidNativeCall::Call<nlohmann::json>("HasCalendarPermission");
    return ret && ret->code == 0;
}

void NativeWrapper::RequestCalendarPermission() {
    AndroidNativeCall::Send("RequestCalendarPermission");
}

void NativeWrapper::RequestRecordPermission() {
    AndroidNativeCall::Send("RequestRecordPermission");
}

bool NativeWrapper::HasRecordPermission() {
    return AndroidNativeCall::HasMicrophone();
}

PlatformInfo NativeWrapper::GetSystemInfo() {
    const auto ret = AndroidNativeCall::Call<PlatformInfo>("GetSystemInfo");
    // The code is not checked: whatever record came with the reply is returned, and an empty one
    // stands in when there is no reply.
    return ret ? ret->data : PlatformInfo{};
}

void NativeWrapper::Vibrate() {
    AndroidNativeCall::Send("Vibrate");
}

void NativeWrapper::RequestLWPSsetting() {
    AndroidNativeCall::Send("SsetLivePaper");
}

void NativeWrapper::RequestLWPclosing(bool is_dp) {
    AndroidNativeCall::Send("RemoveLivePaper", {is_dp});
}

bool NativeWrapper::StartsInBackground() {
    const auto ret = AndroidNativeCall::Call<std::string>("HasBackgroundStart");
    // A code of 0 only says the question was answered; the setting itself is the text "1", and any
    // other text reads as off.
    return ret && ret->code == 0 && ret->data == "1";
}

void NativeWrapper::SetStartInBackground(bool on) {
    AndroidNativeCall::Send("SetBackgroundStart", {on});
}

void NativeWrapper::set_to_quit(bool toquit) {
    AndroidNativeCall::Send("set_to_quit", {toquit});
}

void NativeWrapper::OpenInputPopupWindow(int32_t id, const std::string& Msg) {
    AndroidNativeCall::Send("OpenInputPopupWindow", {id, Msg});
}

void NativeWrapper::HideSplash() {
    AndroidNativeCall::Send("HideSplash");
}

void NativeWrapper::ExitApp() {
    AndroidNativeCall::Send("Exit");
}

}  // namespace KeltoProject::Commons
