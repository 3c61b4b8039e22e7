#include "src/datatool/StoreSession.h"

#include <stdexcept>

#include "engine/base/DataDirectory.h"
#include "engine/base/Log.h"
#include "engine/host/DesktopHost.h"
#include "src/core/AndroidNativeCall.h"
#include "src/models/LocalData.h"

namespace KeltoProject::DataTool {
namespace {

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

StoreSession::StoreSession() : _lock(LockDataFolder()) {
    const auto folder = engine::DataDirectory::Path();
    _store.AppLocalData = _store.Load();
    if (!_store.AppLocalData) _store.AppLocalData = std::make_unique<Models::LocalData>();
    _host = std::make_unique<engine::DesktopHost>(folder);
    _host->Calendar().Hold();
    Commons::AndroidNativeCall::SetTarActivity(_host.get());
}

StoreSession::~StoreSession() {
    Commons::AndroidNativeCall::SetTarActivity(nullptr);
}

void StoreSession::Add(const Models::ActivityPtr& activity) {
    const std::string uid = activity->EventId.value_or(kNoEvent);
    _writer.Add(activity);
    if (uid == kNoEvent || activity->EventId == uid) return;
    const std::string made = activity->EventId.value_or(kNoEvent);
    if (made == kNoEvent || _host->Calendar().Rename(made, uid)) activity->EventId = uid;
}

bool StoreSession::Delete(const Models::ActivityPtr& stored) {
    const bool removed = _writer.Delete(stored);
    try {
        _host->Calendar().Flush();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("calendar: ") + e.what());
        return false;
    }
    return removed;
}

void StoreSession::Save() {
    _host->Calendar().Flush();
    try {
        _writer.Save();
    } catch (...) {
        // The events of the items taken back leave the file too, if it can be written.
        try {
            _host->Calendar().Flush();
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("calendar: ") + e.what());
        }
        throw;
    }
}

Models::ActivityPtr StoreSession::Item(std::string_view localId) const {
    const Models::LocalData& data = *_store.AppLocalData;
    for (const auto& item : data.RRuleList) {
        if (item->LocalId == localId) return item;
    }
    for (const auto& [day, items] : data.ActivitySortList) {
        if (!items) continue;
        if (auto item = items->Find(localId)) return item;
    }
    throw std::runtime_error("no schedule item has the id \"" + std::string(localId) +
                             "\" (kelto-data agenda --ids lists them)");
}

}  // namespace KeltoProject::DataTool
