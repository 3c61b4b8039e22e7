#include "src/checkin/SignData.h"

#include <memory>
#include <stdexcept>

#include "engine/base/DataDirectory.h"
#include "engine/base/Log.h"
#include "src/core/GameInfo.h"
#include "src/schedule/DataDirectoryLock.h"
#include "src/schedule/KeltoFileSystem.h"

namespace KeltoProject::Controllers {

using engine::DateTime;
using Models::SignDataModel;

void SignData::InitData() {
    try {
        if (!LoadData()) {
            SignDataMD = SignDataModel::Defaults();
            ConvertToUse();
            SaveData();
        }
    } catch (const std::logic_error&) {
        // This handler has to stand before the one for std::exception, its base class, or Recover
        // would treat the mistake as a damaged file.
        throw;  // no settings yet: a start-up mistake, not a bad file
    } catch (const std::exception& e) {
        Recover(e.what());
    }
    // Runs after a recovery too. The change is in memory only until the next save.
    ApplyDayChange();
}

// The unreadable bytes are kept in a backup before anything replaces them; only then do the
// counters start over, so what the user checks in from now on is kept.
void SignData::Recover(const std::string& reason) {
    SignDataMD = SignDataModel::Defaults();
    ConvertToUse();
    try {
        _lastBackup = BackupData();
    } catch (const std::exception& e) {
        _saveBlocked = true;
        KeltoFileSystem::ReportLoadFailure("打卡数据加载失败:" + reason + ", 备份失败:" + e.what());
        return;
    }
    KeltoFileSystem::ReportLoadFailure("打卡数据加载失败:" + reason + ", 并备份.");
    try {
        SaveData();
        _backedUpNotice = true;
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("新建打卡数据失败:") + e.what());
    }
}

void SignData::ApplyDayChange() {
    const DateTime now = DateTime::Now();
    const DateTime last =
        ThisDate.Kind() == engine::DateTimeKind::Utc ? ThisDate.ToLocalTime() : ThisDate;
    // A clock moved back keeps the counters on the later day: the file names one day only, so
    // an earlier one may have been counted already.
    if (now.Date() <= last.Date()) return;
    SignCountToday = 0;
    ThisDate = now;
    SignStatus = {};
    for (const auto& habit : SignDataModel::Habits()) SignStatus[habit] = false;
}

bool SignData::LoadData() {
    const std::string path = GameInfo::SIGN_DATA_PATH();
    if (!std::filesystem::exists(path)) return false;
    const Commons::Bytes plain = KeltoFileSystem::ReadSealedFile(path);
    // FromJson builds a whole model before the assignment, so a parse error leaves the previous
    // values in place.
    SignDataMD = SignDataModel::FromJson(
        std::string_view(reinterpret_cast<const char*>(plain.data()), plain.size()));
    ConvertToUse();
    return true;
}

void SignData::SaveData() {
    // Raised, not skipped: the page must not tell a check-in as done when nothing was saved.
    if (_saveBlocked) throw std::runtime_error("the unreadable check-in file has no backup");
    // In the app the store holds the data folder's lock for the whole run; without it (a tool),
    // the save takes the lock itself, so it never writes under another running app.
    std::unique_ptr<DataDirectoryLock> lock;
    if (!KeltoFileSystem::GetInstance()) {
        lock = std::make_unique<DataDirectoryLock>(engine::DataDirectory::Path(),
                                                   DataDirectoryLock::Holder::Tool);
    }
    std::filesystem::create_directories(GameInfo::TEXT_PATH());
    ConvertToStorage();
    KeltoFileSystem::WriteSealedFile(GameInfo::SIGN_DATA_PATH(), SignDataMD.ToJson(), true);
}

std::optional<std::filesystem::path> SignData::BackupData() {
    return KeltoFileSystem::BackupFile(GameInfo::SIGN_DATA_PATH());
}

void SignData::DellData() {
    // With an error code, a missing file or a failed removal does not throw. The counters in
    // memory stay as they are.
    std::error_code ec;
    std::filesystem::remove(GameInfo::SIGN_DATA_PATH(), ec);
}

void SignData::ConvertToUse() {
    SignCountToday = SignDataMD.SignCountToday;
    ThisDate = SignDataMD.ThisDate;
    SignCount = SignDataMD.SignCount;
    SignDays = SignDataMD.SignDays;
    SignDataSingle = SignDataMD.SignDataSingle;
    SignStatus = SignDataMD.SignStatus;
    SignSettingItemStatus = SignDataMD.SignSettingItemStatus;
}

void SignData::ConvertToStorage() {
    SignDataMD.SignCountToday = SignCountToday;
    SignDataMD.ThisDate = ThisDate;
    SignDataMD.SignCount = SignCount;
    SignDataMD.SignDays = SignDays;
    SignDataMD.SignDataSingle = SignDataSingle;
    SignDataMD.SignStatus = SignStatus;
    SignDataMD.SignSettingItemStatus = SignSettingItemStatus;
}

// SignDays moves only when today's count goes from 0 to 1 or back: two adds from 0 give a count of
// 2 and one more day, and two removals undo both. Each removal must match an earlier add of the
// same day.
void SignData::AddSign(bool is_add) {
    if (is_add) {
        if (++SignCountToday == 1) ++SignDays;
    } else {
        if (--SignCountToday == 0) --SignDays;
    }
}

void SignData::SetDaycount(const std::string& key, int32_t count) {
    SignDataSingle[key] = count;
}
void SignData::SetStatus(const std::string& key, bool status) {
    SignStatus[key] = status;
}
void SignData::SetChoice(const std::string& key, bool status) {
    SignSettingItemStatus[key] = status;
}

bool SignData::TakeBackedUpNotice() {
    const bool notice = _backedUpNotice;
    _backedUpNotice = false;
    return notice;
}

// Touches memory only; the file on disk stays until the next save replaces it.
void SignData::Reset() {
    SignDataMD = SignDataModel::Defaults();
    ConvertToUse();
    _backedUpNotice = false;
    _saveBlocked = false;
    _lastBackup.reset();
}

}  // namespace KeltoProject::Controllers
