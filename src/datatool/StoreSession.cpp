#include "src/datatool/StoreSession.h"

#include <stdexcept>

#include "engine/base/DataDirectory.h"
#include "engine/host/DesktopHost.h"
#include "src/core/AndroidNativeCall.h"
#include "src/models/LocalData.h"

namespace KeltoProject::DataTool {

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
    Commons::AndroidNativeCall::SetTarActivity(_host.get());
}

StoreSession::~StoreSession() {
    Commons::AndroidNativeCall::SetTarActivity(nullptr);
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
