/*
 * Gives a command a store, a calendar host and a writer that work together. Inside the running app
 * a session borrows the app's store and host through InApp::Current(); otherwise it locks the data
 * folder, loads a store of its own and registers its own host. Changes go through the
 * ScheduleWriter, and the calendar is flushed separately, so a caller that adds items must call
 * Save at the end.
 */
#include "src/datatool/StoreSession.h"

#include <stdexcept>

#include "engine/base/DataDirectory.h"
#include "engine/base/Log.h"
#include "engine/host/DesktopHost.h"
#include "src/core/AndroidNativeCall.h"
#include "src/core/GameInfo.h"
#include "src/models/LocalData.h"

namespace KeltoProject::DataTool {
namespace {

// Stands for "no calendar event", the same value ActivityData::EventId starts with.
constexpr const char* kNoEvent = "-1";

}  // namespace

std::unique_ptr<Controllers::DataDirectoryLock> LockDataFolder() {
    const auto folder = engine::DataDirectory::Path();
    try {
        return std::make_unique<Controllers::DataDirectoryLock>(
            folder, Controllers::DataDirectoryLock::Holder::Tool);
    } catch (const Controllers::DataDirectoryInUseError& e) {
        if (!e.ByApp()) throw AppRunningError(e.what());
        throw AppRunningError("the app kelto is running on " + folder.string() +
                              "; close it first (changes made now would be lost on its next save)");
    }
}

// Makes itself the current one, and the destructor sets that back to null, not to an earlier
// object, so two must not be alive at once.
InApp::InApp(Controllers::KeltoFileSystem& store, engine::DesktopHost* host, std::filesystem::path callerFolder)
    : _appStore(store), _appHost(host), _callerFolder(std::move(callerFolder)) {
    _current = this;
}

InApp::~InApp() { _current = nullptr; }

void UseSettings(const Settings& settings) {
    if (!InApp::Current()) GameInfo::Configure(settings);
}

std::filesystem::path FromCaller(const std::filesystem::path& path) {
    const InApp* app = InApp::Current();
    return app && path.is_relative() ? app->CallerFolder() / path : path;
}

StoreSession::StoreSession() {
    if (InApp* app = InApp::Current()) {
        // The app's calendar writes as it always does; only a tool's own host holds it back.
        _store = &app->AppStore();
        _host = app->AppHost();
        _writer = std::make_unique<Controllers::ScheduleWriter>(*_store);
        return;
    }
    // Locked before loading, so that the files read are still the ones a later save replaces. As
    // the first member declared, the lock is also released last, after the writer, host and store
    // are gone.
    _lock = LockDataFolder();
    _ownStore = std::make_unique<Controllers::KeltoFileSystem>();
    _store = _ownStore.get();
    _store->AppLocalData = _store->Load();
    // Item dereferences AppLocalData, so a null from Load becomes an empty store.
    if (!_store->AppLocalData) _store->AppLocalData = std::make_unique<Models::LocalData>();
    _ownHost = std::make_unique<engine::DesktopHost>(engine::DataDirectory::Path());
    _host = _ownHost.get();
    _host->Calendar().Hold();
    Commons::AndroidNativeCall::SetTarActivity(_host);
    _writer = std::make_unique<Controllers::ScheduleWriter>(*_store);
}

StoreSession::~StoreSession() {
    // Only a session that registered its own host clears it; one inside the app registered
    // nothing.
    if (_ownHost) Commons::AndroidNativeCall::SetTarActivity(nullptr);
}

void StoreSession::Add(const Models::ActivityPtr& activity) {
    const std::string uid = activity->EventId.value_or(kNoEvent);
    _writer->Add(activity);
    // The writer may have given the item a new event id. If it came with "abc" and now has "7",
    // the event is renamed to "abc" and the item gets that id back. With no event made ("-1") the
    // id is simply restored. If the rename fails, the item keeps "7", which still names its event.
    if (uid == kNoEvent || activity->EventId == uid) return;
    const std::string made = activity->EventId.value_or(kNoEvent);
    if (made == kNoEvent || (_host && _host->Calendar().Rename(made, uid))) activity->EventId = uid;
}

bool StoreSession::Delete(const Models::ActivityPtr& stored) {
    const bool removed = _writer->Delete(stored);
    try {
        FlushCalendar();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("calendar: ") + e.what());
        return false;
    }
    return removed;
}

void StoreSession::FlushCalendar() {
    if (_host) _host->Calendar().Flush();
}

void StoreSession::Save() {
    FlushCalendar();
    try {
        _writer->Save();
    } catch (...) {
        // The events of the items taken back leave the file too, if it can be written.
        try {
            FlushCalendar();
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("calendar: ") + e.what());
        }
        // The caller gets the error of the store's save; a calendar failure during the clean-up is
        // just logged.
        throw;
    }
}

Models::ActivityPtr StoreSession::Item(std::string_view localId) const {
    const Models::LocalData& data = *_store->AppLocalData;
    for (const auto& item : data.RRuleList) {
        if (item->LocalId == localId) return item;
    }
    // The id does not tell the day, so the days are searched in turn.
    for (const auto& [day, items] : data.ActivitySortList) {
        if (!items) continue;
        if (auto item = items->Find(localId)) return item;
    }
    throw std::runtime_error("no schedule item has the id \"" + std::string(localId) +
                             "\" (kelto-data agenda --ids lists them)");
}

}  // namespace KeltoProject::DataTool
