#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/SingleInstance.h"
#include "engine/base/DateTime.h"
#include "src/core/Bytes.h"
#include "src/models/ActivityData.h"
#include "src/models/LocalData.h"
#include "src/schedule/DataDirectoryLock.h"

namespace KeltoProject::Controllers {

// The single owner of every schedule item: the encrypted store file GameInfo::USER_DATA_PATH(),
// loaded when the component is created and kept in memory; pages change items through it and
// save after each change. Main thread only.
//
// Start-up (Awake): takes the data folder's lock (a second running app gets
// DataDirectoryInUseError out of scene.Add), then loads the file or creates an empty one. A
// file that cannot be read is copied to a backup, logged, and replaced by a fresh empty store;
// TakeBackedUpNotice() then says so once.
class KeltoFileSystem : public engine::Component, public engine::SingleInstance<KeltoFileSystem> {
  public:
    // The instance once it holds the folder's lock, so a refused one never stands in.
    KeltoFileSystem() : SingleInstance(Later{}) {}

    void Awake() override;
    // For tools: loads the file without the lock and without ever writing (a missing file is
    // an empty store in memory). Failures are raised; every save raises std::logic_error.
    void OpenReadOnly();

    // Null while nothing is loaded.
    std::unique_ptr<Models::LocalData> AppLocalData;

    void AddActiviy(const Models::ActivityPtr& activity);
    void RemoveActivity(const Models::ActivityPtr& activity);
    void ModifyActivity(const Models::ActivityPtr& activity, const std::string& title,
                        const engine::DateTime& newDate, Models::RepeatStatus repeatStatus,
                        int advanceTime);
    // The stored item that `activity` is, or is an occurrence of; null when there is none.
    Models::ActivityPtr FindStored(const Models::ActivityData& activity) const;
    // Marks the given occurrence done (or not) in the stored item, then saves.
    void ChangeStatus(const Models::ActivityPtr& activity, bool isSetFinish);
    // Write failures are raised; the previous file stays whole. Without a store (the start could
    // not open one) every save is refused, so nothing is reported saved that was not.
    void Save();
    void Save(Models::LocalData* data);
    // Null when there is no file; throws when it cannot be read, decrypted or parsed.
    std::unique_ptr<Models::LocalData> Load();
    std::unique_ptr<Models::LocalData> Create();
    // Copies the store file to "yyyyMMddhhmm_GUID" beside it (12-hour clock); the path, or
    // nothing when there is no file.
    std::optional<std::filesystem::path> Backup();
    bool IsInit() const { return AppLocalData != nullptr; }
    // Grows with every change made through the store and every save, so a reader that keeps
    // something worked out from the items knows when to work it out again.
    uint64_t Changes() const { return _changes; }
    void Init();

    // The day's one-time items (the stored objects) and repeating occurrences (copies), by
    // deadline.
    std::vector<Models::ActivityPtr> GetOneDayActivity(const engine::DateTime& date) const;
    // One-time items from the date's day on, day by day; `limitDay` >= 1 caps the days taken.
    std::vector<Models::ActivityPtr> GetAllActivity(const engine::DateTime& date, int limitDay,
                                                    bool needSort) const;
    // One flag a day of the date's month: some repeating item occurs that day.
    std::vector<bool> GetRRMonthData(const engine::DateTime& date) const;
    // The item of date's day due soonest after `date`, at most `rangSec` seconds later.
    Models::ActivityPtr GetRecentlyActivity(const engine::DateTime& date, int rangSec) const;
    // Every item due from `from` to `to`, both included, over as many days as that spans
    // (repeating occurrences as copies), by deadline.
    std::vector<Models::ActivityPtr> GetActivitiesDue(const engine::DateTime& from,
                                                      const engine::DateTime& to) const;

    // True once after a start that backed up an unreadable file; the app tells the user.
    bool TakeBackedUpNotice();
    // Why the start left no store (it could neither be read nor made); empty while it has one.
    const std::string& OpenFailure() const { return _openFailure; }
    const std::optional<std::filesystem::path>& LastBackup() const { return _lastBackup; }
    // Benchmarks only: skip the fsync of saves.
    void SetDurableSaves(bool durable) { _durableSaves = durable; }

    // The file format our encrypted files share (the store and the check-in file): the whole
    // file read in 3 MiB reads and decrypted under USER_DATA_KEY; throws when it cannot be.
    static Commons::Bytes ReadSealedFile(const std::string& path);
    // Encrypts `plain` under USER_DATA_KEY and replaces `path` atomically, readable by us only.
    static void WriteSealedFile(const std::string& path, std::string_view plain, bool durable);
    // Copies `file` to "yyyyMMddhhmm_GUID" in the text folder (12-hour clock); the path, or
    // nothing when there is no such file.
    // Throws, touching nothing, for anything but a regular file (a FIFO, a device).
    static std::optional<std::filesystem::path> BackupFile(const std::filesystem::path& file);
    // Says why a data file could not be loaded: on stderr (the app's engine log is off), in
    // the engine log and in the daily log, whichever can take it.
    static void ReportLoadFailure(const std::string& line);

  private:
    void StartUp();
    void Recover(const std::string& reason);
    void Put(const Models::ActivityPtr& activity);

    std::unique_ptr<DataDirectoryLock> _lock;
    std::optional<std::filesystem::path> _lastBackup;
    bool _backedUpNotice = false;
    std::string _openFailure;
    bool _readOnly = false;
    bool _durableSaves = true;
    uint64_t _changes = 0;
};

}  // namespace KeltoProject::Controllers
