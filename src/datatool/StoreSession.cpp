#include "src/datatool/StoreSession.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/base/DataDirectory.h"
#include "engine/host/DesktopHost.h"
#include "src/core/AndroidNativeCall.h"
#include "src/core/NativeWrapper.h"
#include "src/models/LocalData.h"

namespace KeltoProject::DataTool {

std::unique_ptr<Controllers::DataDirectoryLock> LockDataFolder() {
    const auto folder = engine::DataDirectory::Path();
    try {
        return std::make_unique<Controllers::DataDirectoryLock>(folder);
    } catch (const Controllers::DataDirectoryInUseError&) {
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

std::string StoreSession::Mirror(const Models::ActivityData& a) {
    return Commons::NativeWrapper::AddCalendarEvent(a.Name.value_or(""), a.Description.value_or(""),
                                                    a.Deadline, static_cast<int>(a.RRuleType),
                                                    a.advanceTime);
}

void StoreSession::Add(const Models::ActivityPtr& activity) {
    activity->EventId = Mirror(*activity);
    _store.AddActiviy(activity);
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

bool StoreSession::Delete(const Models::ActivityPtr& stored) {
    // Sent as stored, "-1" too, as the card does: the host ignores ids that name no event.
    const std::string eventId = stored->EventId.value_or("-1");
    _store.RemoveActivity(stored);
    _store.Save();  // a failed save throws before the calendar is touched
    const auto reply =
        Commons::AndroidNativeCall::Call<nlohmann::json>("DeleteCalendarEvents", {eventId});
    return reply && reply->code == 0;
}

}  // namespace KeltoProject::DataTool
