#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/base/DateTime.h"
#include "src/checkin/SignDataModel.h"

namespace KeltoProject::Controllers {

// The check-in counters for the whole app, kept in "sd.data" (the store's file format). Every
// change is saved by the page right after it is made. Main thread only.
//
// An unreadable file is copied to a backup first, then the counters start afresh from a new
// file; TakeBackedUpNotice() says so once. Were the backup to fail, nothing is saved over the
// unreadable file for the rest of the run.
class SignData {
  public:
    SignData() = delete;

    static inline int32_t SignCountToday = 0;
    static inline engine::DateTime ThisDate{2020, 1, 1};
    static inline int32_t SignCount = 0;
    static inline int32_t SignDays = 0;
    static inline Models::HabitMap<int32_t> SignDataSingle;
    static inline Models::HabitMap<bool> SignStatus;
    static inline Models::HabitMap<bool> SignSettingItemStatus;
    // What is read from and written to the file.
    static inline Models::SignDataModel SignDataMD;

    // Loads the file (or starts and writes the first-start values), then moves to today.
    static void InitData();
    // False when there is no file; throws when it cannot be read, decrypted or parsed.
    static bool LoadData();
    // Write failures are raised; the previous file stays whole. So is every save after an
    // unreadable file that could not be backed up.
    static void SaveData();
    static std::optional<std::filesystem::path> BackupData();
    static void DellData();

    static void ConvertToUse();
    static void ConvertToStorage();

    // One more (or one fewer) habit done today; the first of a day counts the day.
    static void AddSign(bool is_add);
    // Moves the counters to today when the last check-in was on an earlier day (every habit not
    // done yet today); a clock set back leaves them on the later day, so no day counts twice.
    // A page left open over midnight calls it on each tap.
    static void ApplyDayChange();

    static void SetDaycount(const std::string& key, int32_t count);
    static void SetStatus(const std::string& key, bool status);
    static void SetChoice(const std::string& key, bool status);
    static void ResetDaycount(const std::string& key) { SetDaycount(key, 0); }
    static void ResetStatus(const std::string& key) { SetStatus(key, false); }
    static void ResetChoice(const std::string& key) { SetChoice(key, true); }
    static void DellDaycount(const std::string& key) { SignDataSingle.erase(key); }
    static void DellStatus(const std::string& key) { SignStatus.erase(key); }
    static void DellChoice(const std::string& key) { SignSettingItemStatus.erase(key); }

    // True once after an unreadable file was backed up; the page tells the user.
    static bool TakeBackedUpNotice();
    static const std::optional<std::filesystem::path>& LastBackup() { return _lastBackup; }
    // The first-start values in memory, every flag cleared (a fresh run, for tests and tools).
    static void Reset();

  private:
    static void Recover(const std::string& reason);

    static inline bool _backedUpNotice = false;
    static inline bool _saveBlocked = false;
    static inline std::optional<std::filesystem::path> _lastBackup;
};

}  // namespace KeltoProject::Controllers
