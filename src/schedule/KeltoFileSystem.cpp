/*
 * Keeps the user's items in one encrypted file and answers day, month and reminder queries from
 * the copy in memory. One-off items sit in per-day maps keyed by day number; repeating items sit
 * in a single list, and their occurrences are worked out at query time. Awake takes the folder
 * lock first, then loads, creates or recovers the store, while OpenReadOnly just loads it. Adding,
 * removing and modifying change memory only, until Save turns the whole store into JSON, encrypts
 * it and replaces the file atomically.
 */
#include "src/schedule/KeltoFileSystem.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "engine/base/DataDirectory.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "src/core/AESCryptor.h"
#include "src/core/CommonUtils.h"
#include "src/core/GameInfo.h"
#include "src/core/QlLog.h"
#include "src/models/LocalTimeStamps.h"
#include "src/models/StoreJson.h"
#include "src/schedule/ActivityRecurrence.h"
#include "src/schedule/Guid.h"

namespace KeltoProject::Controllers {

using engine::DateTime;
using Models::ActivityData;
using Models::ActivityPtr;
using Models::LocalData;
using Models::RepeatStatus;

namespace {

constexpr size_t kReadChunk = 3 * 1024 * 1024;

// Reads of at most 3 MiB, each appended to the ones before, until a read gives nothing; the
// buffer is sized from the file's length up front so the common case copies nothing twice.
Commons::Bytes ReadWhole(const std::string& path) {
    const int fd = engine::OpenRegularFile(path);
    std::unique_ptr<FILE, decltype(&std::fclose)> file(::fdopen(fd, "rb"), std::fclose);
    // The stream owns the descriptor once fdopen succeeds; when it fails, fclose never runs and
    // the descriptor has to be closed by hand.
    if (!file) {
        ::close(fd);
        throw std::runtime_error("cannot open " + path);
    }
    std::error_code ec;
    const auto length = std::filesystem::file_size(path, ec);
    Commons::Bytes bytes;
    // The extra byte leaves room for the read that finds the end. With a length of 10, the first
    // read asks for 11 and gets 10, the second asks for 1 and gets 0; without the spare byte the
    // full buffer would double just to learn that nothing follows.
    bytes.reserve(ec ? kReadChunk : static_cast<size_t>(length) + 1);
    for (;;) {
        // Reached full when the file grew after its length was taken, or when the length was
        // unknown. The capacity is at least 1 here, even for an empty file, so doubling makes room
        // and `want` is never 0.
        if (bytes.size() == bytes.capacity()) bytes.reserve(bytes.capacity() * 2);
        const size_t had = bytes.size();
        const size_t want = std::min(kReadChunk, bytes.capacity() - had);
        bytes.resize(had + want);
        const size_t got = std::fread(bytes.data() + had, 1, want, file.get());
        bytes.resize(had + got);
        if (got == 0) break;
    }
    // A read of 0 bytes means either the end or an error; without this check a failed read would
    // pass for a shorter file.
    if (std::ferror(file.get())) throw std::runtime_error("cannot read " + path);
    return bytes;
}

uint32_t StampOf(const DateTime& deadline) {
    return static_cast<uint32_t>(Models::LocalTimeStamps::ToTimeStamp(deadline));
}

// Chooses the container: RRuleList for true, the map of the deadline's day for false. Put,
// RemoveActivity and FindStored all rely on it to look in the same place.
bool IsRepeating(const ActivityData& activity) {
    return activity.RRuleType != RepeatStatus::NoRepeat;
}

}  // namespace

void KeltoFileSystem::Awake() {
    // A second app on the same folder stops here, before it can reach the store.
    _lock = std::make_unique<DataDirectoryLock>(engine::DataDirectory::Path());
    BecomeInstance();
    // Saves killed before their rename leave temporaries; under the lock nobody else writes.
    engine::RemoveLeftTemporaries(engine::DataDirectory::Path());
    engine::RemoveLeftTemporaries(GameInfo::TEXT_PATH());
    StartUp();
}

// Takes no lock and writes nothing: a missing file gives an empty store in memory, and an
// unreadable one throws to the caller without a backup. The flag makes a later Save throw.
void KeltoFileSystem::OpenReadOnly() {
    _readOnly = true;
    AppLocalData = Load();
    if (!AppLocalData) AppLocalData = std::make_unique<LocalData>();
}

// A missing file is a first start and gets a new store; a file that fails to load goes to Recover.
// The logic_error handler has to stand first, because the general one would catch that type too.
void KeltoFileSystem::StartUp() {
    try {
        AppLocalData = Load();
        if (!AppLocalData) AppLocalData = Create();
    } catch (const std::logic_error&) {
        throw;  // a start-up mistake (no settings yet), not a bad file: nothing to back up
    } catch (const std::exception& e) {
        AppLocalData.reset();
        Recover(e.what());
        // Kept only when Recover produced no store, so that Save can report why instead of quietly
        // dropping the user's changes.
        if (!IsInit()) _openFailure = GameInfo::USER_DATA_PATH() + ": " + e.what();
    }
}

// The unreadable bytes are kept in a backup first; only then is the store started afresh, so
// the user's later changes are kept instead of vanishing into an unloaded store.
void KeltoFileSystem::Recover(const std::string& reason) {
    std::optional<std::filesystem::path> backup;
    try {
        backup = Backup();
    } catch (const std::exception& e) {
        // Without a backup the store stays unloaded, so the unreadable file is not overwritten.
        ReportLoadFailure("数据加载失败:" + reason + ", 备份失败:" + e.what());
        return;
    }
    ReportLoadFailure("数据加载失败:" + reason + ", 并备份.");
    // No backup and no exception means there is no file, as when creating the first store failed;
    // trying again here is pointless.
    if (!backup) return;
    _lastBackup = backup;
    try {
        Init();
        _backedUpNotice = true;
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("新建数据失败:") + e.what());
    }
}

void KeltoFileSystem::ReportLoadFailure(const std::string& line) {
    std::fprintf(stderr, "kelto: %s\n", line.c_str());
    engine::Log::Error(line);
    try {
        Commons::QlLog::Error(line);
    } catch (const std::exception&) {
        // The lines above are the ones that must be written.
    }
}

// Reading the notice clears it, so one recovery is announced once.
bool KeltoFileSystem::TakeBackedUpNotice() {
    const bool notice = _backedUpNotice;
    _backedUpNotice = false;
    return notice;
}

// Needs a loaded store and, for a one-off item, a LocalId. The item is filed under the deadline it
// has now; changing Deadline or RRuleType in place afterwards would leave it where lookups no
// longer search.
void KeltoFileSystem::Put(const ActivityPtr& activity) {
    ++_changes;
    if (IsRepeating(*activity)) {
        AppLocalData->RRuleList.push_back(activity);
        return;
    }
    auto& day = AppLocalData->ActivitySortList[LocalData::DayNumber(activity->Deadline)];
    if (!day) day = std::make_shared<Models::ActivityDayMap>();
    day->Put(*activity->LocalId, activity);
}

// Assigns a fresh id even if the item had one, so an item that goes through ModifyActivity comes
// out with a new id.
void KeltoFileSystem::AddActiviy(const ActivityPtr& activity) {
    if (!activity || !IsInit()) return;
    activity->LocalId = Commons::Guid::NewGuid();
    Put(activity);
}

void KeltoFileSystem::RemoveActivity(const ActivityPtr& activity) {
    if (!activity || !IsInit() || !activity->LocalId || activity->LocalId->empty()) return;
    const std::string& id = *activity->LocalId;
    ++_changes;
    if (IsRepeating(*activity)) {
        auto& list = AppLocalData->RRuleList;
        // Matches by id and not by pointer, so passing an occurrence copy from GetOneDayActivity
        // removes the whole repeating item.
        const auto it = std::find_if(list.begin(), list.end(),
                                     [&](const ActivityPtr& a) { return a->LocalId == id; });
        if (it != list.end()) list.erase(it);
        return;
    }
    auto& days = AppLocalData->ActivitySortList;
    const auto day = days.find(LocalData::DayNumber(activity->Deadline));
    if (day == days.end()) return;
    day->second->Remove(id);
    // An empty day left behind would use up one of the days GetAllActivity counts towards its
    // limit.
    if (day->second->Empty()) days.erase(day);
}

void KeltoFileSystem::ModifyActivity(const ActivityPtr& activity, const std::string& title,
                                     const DateTime& newDate, RepeatStatus repeatStatus,
                                     int advanceTime) {
    if (!activity || !IsInit()) return;
    // Must come before the fields change, since removal searches by the current deadline and kind.
    // For an item moved from 3 May to 5 May, a later removal would search 5 May and leave the old
    // entry under 3 May.
    RemoveActivity(activity);
    activity->Deadline = newDate;
    activity->Name = title;
    activity->RRuleType = repeatStatus;
    activity->advanceTime = advanceTime;
    AddActiviy(activity);
}

// Returns the stored object even when given an occurrence copy, which shares its id. A one-off
// item is searched only on the day of the given deadline.
ActivityPtr KeltoFileSystem::FindStored(const ActivityData& activity) const {
    if (!activity.LocalId || !IsInit()) return nullptr;
    if (IsRepeating(activity)) {
        for (const auto& item : AppLocalData->RRuleList) {
            if (item->LocalId == activity.LocalId) return item;
        }
        return nullptr;
    }
    const auto& days = AppLocalData->ActivitySortList;
    const auto day = days.find(LocalData::DayNumber(activity.Deadline));
    return day == days.end() ? nullptr : day->second->Find(*activity.LocalId);
}

void KeltoFileSystem::ChangeStatus(const ActivityPtr& activity, bool isSetFinish) {
    if (activity && IsInit()) {
        if (const ActivityPtr stored = FindStored(*activity)) {
            if (isSetFinish) {
                // The stamp comes from the occurrence passed in, not from the stored item's first
                // deadline: finishing the 4 May copy of a daily item that began on 1 May marks 4
                // May. The copy's own FinishSet is left unchanged.
                stored->FinishSet.insert(StampOf(activity->Deadline));
            } else {
                // Also a mark made in another zone, and every mark standing for the occurrence.
                while (const auto mark = ActivityData::FinishMarkOf(
                           stored->FinishSet, activity->Deadline, activity->RRuleType)) {
                    stored->FinishSet.erase(*mark);
                }
            }
        }
    }
    Save();
}

void KeltoFileSystem::Save() {
    if (!IsInit() && !_openFailure.empty()) {
        throw std::runtime_error("the store could not be opened: " + _openFailure);
    }
    Save(AppLocalData.get());
}

void KeltoFileSystem::Save(LocalData* data) {
    if (!data) return;
    ++_changes;  // callers change items in place before they save
    if (_readOnly) throw std::logic_error("the store was opened read-only");
    std::filesystem::create_directories(GameInfo::TEXT_PATH());
    // Has to run before the JSON is written; Load does the reverse with ConvertToUse after
    // reading.
    data->ConvertToStorage();
    WriteSealedFile(GameInfo::USER_DATA_PATH(), Models::StoreJson::Write(*data), _durableSaves);
}

void KeltoFileSystem::WriteSealedFile(const std::string& path, std::string_view plain,
                                      bool durable) {
    // ReadSealedFile must build its cipher with the same arguments, or existing files can no
    // longer be decrypted.
    Commons::AESCryptor cipher(GameInfo::USER_DATA_KEY(), "");
    const Commons::Bytes sealed = cipher.Encrypt(Commons::ToBytes(plain));
    engine::WriteFileAtomically(
        path, std::string_view(reinterpret_cast<const char*>(sealed.data()), sealed.size()),
        durable, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

Commons::Bytes KeltoFileSystem::ReadSealedFile(const std::string& path) {
    const Commons::Bytes bytes = ReadWhole(path);
    Commons::AESCryptor cipher(GameInfo::USER_DATA_KEY(), "");
    return cipher.Decrypt(bytes);
}

// Null means no file exists, while an unreadable file throws; StartUp depends on the difference to
// choose between creating and recovering.
std::unique_ptr<LocalData> KeltoFileSystem::Load() {
    const std::string path = GameInfo::USER_DATA_PATH();
    if (!std::filesystem::exists(path)) return nullptr;
    const Commons::Bytes plain = ReadSealedFile(path);
    auto data = std::make_unique<LocalData>(Models::StoreJson::ReadStore(
        std::string_view(reinterpret_cast<const char*>(plain.data()), plain.size())));
    data->ConvertToUse();
    return data;
}

// Returns the store only after its first save succeeded, so Init leaves AppLocalData as it was
// when writing fails.
std::unique_ptr<LocalData> KeltoFileSystem::Create() {
    auto data = std::make_unique<LocalData>();
    Save(data.get());
    return data;
}

std::optional<std::filesystem::path> KeltoFileSystem::Backup() {
    return BackupFile(GameInfo::USER_DATA_PATH());
}

std::optional<std::filesystem::path> KeltoFileSystem::BackupFile(
    const std::filesystem::path& file) {
    if (!std::filesystem::exists(file)) return std::nullopt;
    // A FIFO or device is no corrupt file: copying it would block, and it is not the user's data.
    if (!engine::IsRegularFile(file)) {
        throw std::runtime_error(file.string() + " is not a regular file; left as it is");
    }
    std::filesystem::create_directories(GameInfo::TEXT_PATH());
    // The GUID keeps apart two backups whose time text is the same.
    const std::filesystem::path backup =
        std::filesystem::path(GameInfo::TEXT_PATH()) /
        (DateTime::Now().ToString("yyyyMMddhhmm") + "_" + Commons::Guid::NewGuid());
    // Durable before anything may replace the file, and no more readable than the file was.
    const auto mode = std::filesystem::status(file).permissions() & std::filesystem::perms::all;
    engine::WriteFileAtomically(backup, engine::ReadFileBytes(file), true, mode);
    return backup;
}

void KeltoFileSystem::Init() {
    ++_changes;
    AppLocalData = Create();
}

// --- queries -------------------------------------------------------------------------------

std::vector<ActivityPtr> KeltoFileSystem::GetOneDayActivity(const DateTime& date) const {
    // One-off items are returned as the stored objects, repeating ones as copies dated to this
    // day, so editing a copy does not reach the store.
    std::vector<ActivityPtr> list;
    if (!IsInit()) return list;
    const auto& days = AppLocalData->ActivitySortList;
    if (const auto stored = days.find(LocalData::DayNumber(date)); stored != days.end()) {
        for (const auto& [id, item] : *stored->second) list.push_back(item);
    }
    list.reserve(list.size() + AppLocalData->RRuleList.size());
    const ActivityRecurrence::Day day(date);
    for (const auto& item : AppLocalData->RRuleList) {
        if (ActivityRecurrence::OccursOn(*item, day)) {
            list.push_back(ActivityRecurrence::OccurrenceCopy(*item, day));
        }
    }
    // Being stable, the sort puts one-off items before repeating ones with the same deadline.
    std::stable_sort(list.begin(), list.end(), [](const ActivityPtr& a, const ActivityPtr& b) {
        return a->Deadline < b->Deadline;
    });
    return list;
}

std::vector<ActivityPtr> KeltoFileSystem::GetAllActivity(const DateTime& date, int limitDay,
                                                         bool needSort) const {
    std::vector<ActivityPtr> list;
    if (!IsInit()) return list;
    int taken = 0;
    const auto& days = AppLocalData->ActivitySortList;
    // The limit counts days that have an entry, not calendar days, and a limit below 1 means none.
    // With items on the 3rd, 7th and 20th, asking from the 2nd with limit 2 gives the 3rd and 7th.
    // Repeating items are not included.
    for (auto day = days.lower_bound(LocalData::DayNumber(date)); day != days.end(); ++day) {
        if (limitDay >= 1 && taken == limitDay) break;
        const size_t first = list.size();
        for (const auto& [id, item] : *day->second) list.push_back(item);
        if (needSort) {
            // Sorts only this day's part; the days come in ascending order, so the whole list ends
            // up sorted.
            std::stable_sort(list.begin() + static_cast<std::ptrdiff_t>(first), list.end(),
                             [](const ActivityPtr& a, const ActivityPtr& b) {
                                 return a->Deadline < b->Deadline;
                             });
        }
        ++taken;
    }
    return list;
}

std::vector<bool> KeltoFileSystem::GetRRMonthData(const DateTime& date) const {
    // One flag per day, index 0 for the 1st, for repeating items only. A daily item first due on
    // 10 April sets indices 9 to 29.
    std::vector<bool> days(static_cast<size_t>(DateTime::DaysInMonth(date.Year(), date.Month())));
    if (!IsInit()) return days;
    const ActivityRecurrence::Month month(date.Year(), date.Month());
    for (const auto& item : AppLocalData->RRuleList) {
        ActivityRecurrence::MarkMonth(*item, month, days);
        // One daily item from before the month marks it all; no other item can add a day.
        if (item->RRuleType == RepeatStatus::EveryDay &&
            std::find(days.begin(), days.end(), false) == days.end()) {
            break;
        }
    }
    return days;
}

ActivityPtr KeltoFileSystem::GetRecentlyActivity(const DateTime& date, int rangSec) const {
    if (!IsInit()) return nullptr;
    const int64_t range = static_cast<int64_t>(rangSec) * engine::TimeSpan::TicksPerSecond;
    ActivityPtr best;
    int64_t bestGap = 0;
    // Searches only the calendar day of `date`: at 23:50 with a range of 1800 seconds, an item due
    // at 00:05 is not found. An item due exactly at `date` is skipped, one exactly at the end of
    // the range counts.
    for (const auto& item : GetOneDayActivity(date)) {
        const int64_t gap = (item->Deadline - date).Ticks();
        if (gap <= 0 || gap > range) continue;
        if (!best || gap < bestGap) {
            best = item;
            bestGap = gap;
        }
    }
    return best;
}

std::vector<ActivityPtr> KeltoFileSystem::GetActivitiesDue(const DateTime& from,
                                                           const DateTime& to) const {
    std::vector<ActivityPtr> due;
    // Starts from midnight so that each day touched is visited. From 30 May 23:59:30 to 31 May
    // 00:00:30, stepping from the time itself would land on 31 May 23:59:30 and miss that day.
    for (DateTime day = from.Date(); day <= to; day = day.AddDays(1)) {
        for (const auto& item : GetOneDayActivity(day)) {
            // Both ends are included, so an item due on the boundary of two adjoining ranges is
            // returned for both.
            if (item->Deadline >= from && item->Deadline <= to) due.push_back(item);
        }
    }
    return due;
}

}  // namespace KeltoProject::Controllers
