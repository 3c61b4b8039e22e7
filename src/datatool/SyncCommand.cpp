/*
 * Connects the schedule with a CalDAV calendar; RunSync picks one of three ways to run. Setup
 * finds or makes the calendar on the server and keeps the account in the settings file. Status and
 * SyncNow read that account back through AccountOf, which throws until an address and a calendar
 * are there. Status prints what the state file recorded, while SyncNow opens a StoreSession, lets
 * CalendarSync exchange the changes and records the outcome for the next run.
 */
#include <ctime>
#include <istream>
#include <ostream>
#include <string>

#include "engine/base/DataDirectory.h"
#include "engine/base/DateTime.h"
#include "src/datatool/CalendarSync.h"
#include "src/datatool/Commands.h"
#include "src/datatool/StoreSession.h"
#include "src/datatool/SyncState.h"
#include "src/sync/CalDavClient.h"

namespace KeltoProject::DataTool {
namespace {

constexpr const char* kDefaultCalendar = "青岚";

// The account as the settings file keeps it.
struct Account {
    std::string url, user, password, calendar, calendarName, pin;
};

// A missing key and a value that is not a string both read as "", so callers test for empty only.
std::string Text(const Settings& s, const char* key) {
    const auto it = s.other.find(key);
    return it != s.other.end() && it->is_string() ? it->get<std::string>() : "";
}

Account AccountOf(const Settings& s) {
    Account a{Text(s, "CALDAV_URL"), Text(s, "CALDAV_USER"), Text(s, "CALDAV_PASSWORD"),
              Text(s, "CALDAV_CALENDAR"), Text(s, "CALDAV_CALENDAR_NAME"), Text(s, "CALDAV_PIN")};
    // Only the address and the calendar are required; user, password, name and pin may be empty.
    if (a.url.empty() || a.calendar.empty()) {
        throw std::runtime_error(
            "no calendar sync is set up: kelto-data sync --setup URL --user NAME first");
    }
    return a;
}

std::filesystem::path StateFile() {
    return engine::DataDirectory::Path() / "sync.json";
}

int Setup(const std::string& url, Args& args, Io& io, Settings settings,
          const std::filesystem::path& file) {
    const auto user = args.TakeOption("--user");
    const std::string name = args.TakeOption("--calendar").value_or(kDefaultCalendar);
    const std::string pin = args.TakeOption("--trust").value_or("");
    args.Positionals(0, 0);
    if (!user) throw UsageError("--setup takes --user NAME");
    if (!url.starts_with("http://") && !url.starts_with("https://")) {
        throw UsageError("the server address must start with http:// or https://: " + url);
    }
    std::string password;
    std::getline(io.in, password);
    // getline stops at the line feed, so a line ending in CR LF leaves a carriage return: "abc\r"
    // becomes "abc". Without any input the password is empty.
    if (!password.empty() && password.back() == '\r') password.pop_back();
    Sync::CalDavClient client(url, *user, password, pin);
    std::string calendar;
    // The loop runs to the end, so of several calendars with this name the last one listed is
    // taken. None found leaves the address empty, which is the sign to make one.
    for (const auto& found : client.Calendars()) {
        if (found.displayName == name) calendar = client.Absolute(found.href);
    }
    const bool made = calendar.empty();
    if (made) calendar = client.MakeCalendar(name);
    // The settings change only after the server calls: if one of them throws, the settings file
    // and the sync state stay as they were.
    settings.other["CALDAV_URL"] = url;
    settings.other["CALDAV_USER"] = *user;
    settings.other["CALDAV_PASSWORD"] = password;
    settings.other["CALDAV_CALENDAR"] = calendar;
    settings.other["CALDAV_CALENDAR_NAME"] = name;
    settings.other["CALDAV_PIN"] = pin;
    settings.Save(file);
    // A new calendar starts a new history: every item goes up on the next sync.
    std::error_code ec;
    // With an error code this does not throw, and on a first setup there is no file to remove.
    std::filesystem::remove(StateFile(), ec);
    io.out << (made ? "made\t" : "found\t") << name << '\t' << calendar << '\n';
    return 0;
}

// Opens no StoreSession, so it takes no lock on the data folder. Before the first sync there is no
// state file and the output says "never", "-" and 0 items.
int Status(const Settings& settings, Io& io) {
    const Account a = AccountOf(settings);
    SyncState state(StateFile());
    state.Load();
    io.out << "server\t" << a.url << "\nuser\t" << a.user << "\ncalendar\t" << a.calendarName
           << '\t' << a.calendar << "\nlast sync\t"
           << (state.lastSync.empty() ? "never" : state.lastSync) << "\nresult\t"
           << (state.result.empty() ? "-" : state.result) << "\nitems on the server\t"
           << state.events.size() << '\n';
    return 0;
}

void PrintCounts(Io& io, const char* way, const CalendarSync::Counts& c) {
    io.out << way << '\t' << c.added << " added\t" << c.changed << " changed\t" << c.deleted
           << " deleted\n";
}

int SyncNow(const Settings& settings, Io& io) {
    // Read before the session opens, so a missing setup is reported without locking the folder or
    // loading the store.
    const Account a = AccountOf(settings);
    StoreSession session;
    SyncState state(StateFile());
    state.Load();
    Sync::CalDavClient client(a.url, a.user, a.password, a.pin);
    CalendarSync sync(client, a.calendar, session, state);
    // Set before the run, so that a failed sync is recorded with its time as well.
    state.lastSync = engine::DateTime::Now().ToString("yyyy-MM-dd HH:mm:ss");
    try {
        sync.Run(io.out);
    } catch (const std::exception& e) {
        // What went through before the failure is kept, on both sides.
        session.Save();
        // Recorded after the store is saved: if that save throws, the state file keeps its earlier
        // content and does not describe items the store never got.
        state.result = e.what();
        state.Save();
        throw;
    }
    state.result = "ok";
    state.Save();
    PrintCounts(io, "sent", sync.sent);
    PrintCounts(io, "received", sync.received);
    return 0;
}

int RunSync(Args& args, Io& io) {
    const auto file = args.TakeOption("--settings");
    const std::filesystem::path path = file ? FromCaller(*file) : Settings::DefaultPath();
    const auto setup = args.TakeOption("--setup");
    const bool status = args.TakeFlag("--status");
    Settings::RequirePresent(path, engine::DataDirectory::Path());
    const Settings settings = Settings::Load(path);
    UseSettings(settings);
    // Tested first, so --setup wins when --status is given too. Setup has more options to take and
    // checks for leftover words itself, after taking them.
    if (setup) return Setup(*setup, args, io, settings, path);
    args.Positionals(0, 0);
    return status ? Status(settings, io) : SyncNow(settings, io);
}

}  // namespace

Command SyncCommand() {
    return {"sync",
            "[--settings F] [--setup URL --user NAME [--calendar NAME] [--trust KEY] | --status]",
            "sync the schedule with a CalDAV calendar both ways; --setup finds or makes the "
            "calendar (default 青岚) with the password read from standard input, --trust pins "
            "the key of a server no authority vouches for; --status says how the last sync "
            "went; refused while the app runs",
            RunSync};
}

}  // namespace KeltoProject::DataTool
