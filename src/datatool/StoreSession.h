#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "src/core/Settings.h"
#include "src/models/ActivityData.h"
#include "src/schedule/DataDirectoryLock.h"
#include "src/schedule/KeltoFileSystem.h"
#include "src/schedule/ScheduleWriter.h"

namespace engine {
class DesktopHost;
}

namespace KeltoProject::DataTool {

// The app is running on the data folder (the tool does not wait for it), or another tool
// kept it past the wait.
class AppRunningError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The data folder's lock, taken as a tool: waits briefly for another tool, throws AppRunningError
// while the app holds it.
std::unique_ptr<Controllers::DataDirectoryLock> LockDataFolder();

// The running app's own store and desktop host (null with another host), while it runs a
// command that a kelto-data on the same data folder handed it. Sessions opened meanwhile work on
// them: no lock, no second load, and the app's settings stay as they are.
class InApp {
  public:
    // `callerFolder`: the working folder of the kelto-data that handed the command over.
    InApp(Controllers::KeltoFileSystem& store, engine::DesktopHost* host, std::filesystem::path callerFolder);
    ~InApp();
    InApp(const InApp&) = delete;
    InApp& operator=(const InApp&) = delete;

    static InApp* Current() { return _current; }
    Controllers::KeltoFileSystem& AppStore() { return _appStore; }
    engine::DesktopHost* AppHost() { return _appHost; }
    const std::filesystem::path& CallerFolder() const { return _callerFolder; }

  private:
    Controllers::KeltoFileSystem& _appStore;
    engine::DesktopHost* _appHost;
    std::filesystem::path _callerFolder;
    static inline InApp* _current = nullptr;
};

// GameInfo takes the command's settings, except inside the running app (see InApp).
void UseSettings(const Settings& settings);
// A path the command was given: inside the running app a relative one is the caller's.
std::filesystem::path FromCaller(const std::filesystem::path& path);

// A command that changes the schedule, as the app would: it holds the data folder's lock,
// loads the store through the app's own store code (an unreadable store is an error, never
// replaced), and mirrors items into the calendar through the desktop host the app uses; the
// calendar file is written once a save, however many items changed. GameInfo must be
// configured first.
class StoreSession {
  public:
    // Throws AppRunningError when the app (or another tool) holds the folder.
    StoreSession();
    ~StoreSession();
    StoreSession(const StoreSession&) = delete;
    StoreSession& operator=(const StoreSession&) = delete;

    Controllers::KeltoFileSystem& Store() { return *_store; }
    // Adds the item with its mirror event; the caller saves. An item that carries an event id
    // (the UID of the calendar it came from) keeps it, and so does its mirror event.
    void Add(const Models::ActivityPtr& activity);
    // The stored item with this LocalId, one-time or repeating; throws std::runtime_error
    // naming the id when there is none.
    Models::ActivityPtr Item(std::string_view localId) const;
    // Deletes the stored item as the card's delete does: out of the store, saved, then its
    // mirror event out of the calendar. False when the host could not remove the event (the
    // item stays deleted).
    bool Delete(const Models::ActivityPtr& stored);
    // Writes the calendar, then the store. A failed save takes the items added since the last
    // one out again, events too.
    void Save();

  private:
    void FlushCalendar();
    std::unique_ptr<Controllers::DataDirectoryLock> _lock;
    std::unique_ptr<Controllers::KeltoFileSystem> _ownStore;
    std::unique_ptr<engine::DesktopHost> _ownHost;
    // The tool's own, or the running app's (whose host may be no desktop host).
    Controllers::KeltoFileSystem* _store = nullptr;
    engine::DesktopHost* _host = nullptr;
    std::unique_ptr<Controllers::ScheduleWriter> _writer;
};

}  // namespace KeltoProject::DataTool
