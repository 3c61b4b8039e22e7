/*
 * Answers reminder questions from the preferences: whether notifications are on, which minutes of
 * the day are quiet, and whether closing the window keeps the app running. Nothing is cached, so a
 * getter reads the stored value at each call and a setter saves at once. Quiet hours exist only as
 * a pair of keys; removing both turns them off.
 */
#include "src/core/ReminderSettings.h"

#include "engine/base/Preferences.h"

namespace KeltoProject {

using engine::DateTime;
using engine::Preferences;

namespace {

constexpr const char* kNotifications = "ReminderNotifications";
constexpr const char* kQuietFrom = "ReminderQuietFrom";
constexpr const char* kQuietTo = "ReminderQuietTo";
constexpr const char* kKeepRunning = "KeepRunningOnClose";
constexpr int kMinutesADay = 24 * 60;

int MinuteOfDay(const DateTime& moment) {
    return moment.Hour() * 60 + moment.Minute();
}

bool Valid(int minute) {
    return minute >= 0 && minute < kMinutesADay;
}

}  // namespace

// The start is inside and the end outside. With 22:00 to 08:00 (1320 and 480), 23:30 is 1410 and
// quiet, 08:00 is 480 and not.
bool QuietHours::Contains(const DateTime& moment) const {
    const int m = MinuteOfDay(moment);
    if (from == to) return false;
    return from < to ? (m >= from && m < to) : (m >= from || m < to);
}

DateTime QuietHours::EndAfter(const DateTime& moment) const {
    if (!Contains(moment)) return moment;
    const DateTime end = moment.Date().AddMinutes(to);
    // At 23:30 the 08:00 of the same date has passed, so the next day's is taken; at 03:00 it
    // still lies ahead.
    return end > moment ? end : end.AddDays(1);
}

bool ReminderSettings::NotificationsOn() {
    return Preferences::GetInt(kNotifications, 1) != 0;
}

void ReminderSettings::SetNotificationsOn(bool on) {
    Preferences::SetInt(kNotifications, on ? 1 : 0);
    Preferences::Save();
}

std::optional<QuietHours> ReminderSettings::Quiet() {
    if (!Preferences::HasKey(kQuietFrom) || !Preferences::HasKey(kQuietTo)) return std::nullopt;
    const QuietHours quiet{Preferences::GetInt(kQuietFrom), Preferences::GetInt(kQuietTo)};
    // SetQuiet stores its values unchecked, so a pair out of range or of no length counts as no
    // quiet hours here.
    if (!Valid(quiet.from) || !Valid(quiet.to) || quiet.from == quiet.to) return std::nullopt;
    return quiet;
}

void ReminderSettings::SetQuiet(const std::optional<QuietHours>& quiet) {
    if (quiet) {
        Preferences::SetInt(kQuietFrom, quiet->from);
        Preferences::SetInt(kQuietTo, quiet->to);
    } else {
        Preferences::DeleteKey(kQuietFrom);
        Preferences::DeleteKey(kQuietTo);
    }
    Preferences::Save();
}

bool ReminderSettings::KeepRunningOnClose(bool trayExists) {
    return Preferences::GetInt(kKeepRunning, trayExists ? 1 : 0) != 0;
}

void ReminderSettings::SetKeepRunningOnClose(bool keep) {
    Preferences::SetInt(kKeepRunning, keep ? 1 : 0);
    Preferences::Save();
}

}  // namespace KeltoProject
