/*
 * Update follows the clock and turns reminder moments into notifications. _checked divides the
 * time already looked at from the rest: Look asks for the moments between it and now, then moves
 * it on, and a file carries it over to the next run. What is due goes through Deliver, which shows
 * it, holds it back or sums it up; clicks come back to OnAction by notification id. Snoozed and
 * held reminders live only in memory and end with the run.
 */
#include "src/app/DesktopReminders.h"

#include <charconv>

#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/base/Resources.h"
#include "engine/host/DesktopNotifier.h"
#include "src/core/NativeWrapper.h"
#include "src/core/ReminderSettings.h"
#include "src/schedule/KeltoFileSystem.h"

namespace KeltoProject::App {

using Controllers::KeltoFileSystem;
using Controllers::ReminderMoments;
using engine::DateTime;
using engine::DesktopNotifier;
using engine::TimeSpan;

namespace {

constexpr const char* kDone = "done";
constexpr const char* kSnooze = "snooze";
// How far ahead the next moment is looked for; past that the store is asked again.
constexpr int kLookAheadDays = 2;
constexpr double kWriteEverySeconds = 60;
// A pause has an end of its own; it is looked at again this often.
constexpr double kPauseLookSeconds = 30;

// Null also stands for a store that is not initialised yet, so callers need just one test.
KeltoFileSystem* Store() {
    auto* store = KeltoFileSystem::GetInstance();
    return store && store->IsInit() ? store : nullptr;
}

// "10:50", or "3月6日 10:50" for another day than today's.
std::string TimeText(const DateTime& deadline, const DateTime& now) {
    if (deadline.Date() == now.Date()) return deadline.ToString("HH:mm");
    return std::to_string(deadline.Month()) + "月" + std::to_string(deadline.Day()) + "日 " +
           deadline.ToString("HH:mm");
}

std::string HerLine(int advanceMinutes) {
    if (advanceMinutes > 0) return "还有" + std::to_string(advanceMinutes) + "分钟，先准备一下吧～";
    return "时间到啦，别忘了哦～";
}

std::string NameOf(const Models::ActivityData& item) {
    return item.Name.value_or(std::string());
}

}  // namespace

DesktopReminders::DesktopReminders(std::unique_ptr<DesktopNotifier> notifier,
                                   std::filesystem::path checkedFile, Hooks hooks)
    : _notifier(std::move(notifier)), _checkedFile(std::move(checkedFile)), _hooks(std::move(hooks)) {
    if (const auto face = engine::Resources::Find("icons/face")) _icon = *face;
    _notifier->OnAction = [this](uint32_t id, const std::string& action) { OnAction(id, action); };
}

DesktopReminders::~DesktopReminders() = default;

void DesktopReminders::Start() {
    const DateTime now = DateTime::Now();
    _checked = now;
    KeltoFileSystem* store = Store();
    if (!store) return;
    // What fell due while the app was not running was not seen in time: all of it is late.
    if (const auto before = ReadChecked(); before && *before < now) {
        // The gap goes through the ordinary Look, so a moment no more than kLateSeconds old still
        // gets a notice of its own and only older ones are summed up.
        _checked = *before;
        Look(now);
    }
    _storeChanges = store->Changes();
    FindNext(now);
    WriteChecked();
}

void DesktopReminders::Update() {
    const DateTime now = DateTime::Now();
    KeltoFileSystem* store = Store();
    if (!store) return;
    // Moving _checked back means the repeated stretch is looked at again: with the clock set from
    // 11:00 to 10:00, a reminder shown at 10:30 comes a second time.
    if (now < _checked) {  // the clock was set back: from here on
        _checked = now;
        FindNext(now);
        return;
    }
    // Snoozes go first: one that ends in a quiet time joins _held and renews _heldUntil, so
    // ReleaseHeld then leaves it waiting.
    TakeSnoozes(now);
    ReleaseHeld(now);
    const bool changed = store->Changes() != _storeChanges;
    // The store is searched only when it changed, when the next moment has come, or when the
    // stretch searched ahead is used up. Other updates cost a few comparisons.
    if (changed || (_next && *_next <= now) || _lookedUntil <= now) {
        Look(now);
    } else {
        _checked = now;  // nothing falls due before _next
    }
    if ((now - _written).TotalSeconds() >= kWriteEverySeconds) WriteChecked();
}

void DesktopReminders::OnDestroy() {
    // Without a store nothing was looked at. Writing then would replace the older moment in the
    // file, and the next run could not catch up from it.
    if (Store()) WriteChecked();
}

std::optional<DateTime> DesktopReminders::NextWake() const {
    std::optional<DateTime> wake = _next;
    const auto sooner = [&wake](const DateTime& at) {
        if (!wake || at < *wake) wake = at;
    };
    // With nothing found ahead, the end of the searched stretch is itself a time to wake, since
    // the store has to be asked again then.
    if (!_next) sooner(_lookedUntil);
    for (const auto& snooze : _snoozed) sooner(snooze.at);
    if (!_held.empty()) sooner(_heldUntil);
    return wake;
}

// Needs an initialised store, which both callers have tested; the pointer is dereferenced
// unchecked.
void DesktopReminders::Look(const DateTime& now) {
    KeltoFileSystem& store = *Store();
    auto due = ReminderMoments::Between(store, _checked, now);
    // Moved on before delivery and whatever its outcome, so reminders that Deliver holds or drops
    // are not found again by the next Look.
    _checked = now;
    _storeChanges = store.Changes();
    const bool any = !due.empty();
    Deliver(std::move(due), now);
    FindNext(now);
    // Written at once rather than at the next minute, so a crash soon afterwards does not make the
    // next run show the same reminders again.
    if (any) WriteChecked();
}

void DesktopReminders::FindNext(const DateTime& now) {
    _lookedUntil = now.AddDays(kLookAheadDays);
    _next.reset();
    if (KeltoFileSystem* store = Store()) {
        const auto upcoming = ReminderMoments::Between(*store, now, _lookedUntil);
        // Takes the first entry as the earliest, which relies on Between returning the moments in
        // order of time.
        if (!upcoming.empty()) _next = upcoming.front().moment;
    }
}

void DesktopReminders::Deliver(std::vector<Reminder> due, const DateTime& now) {
    // With notifications off, due reminders are dropped, not held: switching them on later does
    // not bring these back.
    if (due.empty() || !ReminderSettings::NotificationsOn()) return;
    if (const auto until = HeldUntil(now)) {
        _held.insert(_held.end(), due.begin(), due.end());
        _heldUntil = *until;
        return;
    }
    std::vector<Reminder> late;
    for (const auto& reminder : due) {
        if ((now - reminder.moment).TotalSeconds() > kLateSeconds) {
            late.push_back(reminder);
        } else if (reminder.occurrence->advanceTime == 0 && _hooks.SheIsSeen && _hooks.SheIsSeen()) {
            continue;  // her own announcement at the deadline says it
        } else {
            ShowOne(reminder.occurrence);
        }
    }
    if (!late.empty()) ShowSummary("错过了 " + std::to_string(late.size()) + " 个提醒", late);
}

void DesktopReminders::ShowOne(const Models::ActivityPtr& occurrence) {
    const DateTime now = DateTime::Now();
    DesktopNotifier::Notice notice{
        .summary = NameOf(*occurrence),
        .body = TimeText(occurrence->Deadline, now) + "\n" + HerLine(occurrence->advanceTime),
        .icon = _icon,
        .actions = {{kDone, "完成"}, {kSnooze, std::to_string(kSnoozeMinutes) + "分钟后提醒"}},
        .clickable = true};
    // An id of 0 means that nothing was shown. Otherwise the id is the only link from a later
    // click back to this occurrence.
    if (const uint32_t id = _notifier->Show(notice)) _shown[id] = occurrence;
}

void DesktopReminders::ShowSummary(const std::string& title, const std::vector<Reminder>& reminders) {
    const DateTime now = DateTime::Now();
    std::string body;
    for (size_t i = 0; i < reminders.size() && i < kSummaryLines; ++i) {
        const auto& item = *reminders[i].occurrence;
        if (!body.empty()) body += "\n";
        body += TimeText(item.Deadline, now) + "  " + NameOf(item);
    }
    // The rest is only counted: with kSummaryLines + 2 reminders, the last line names 2 more.
    if (reminders.size() > kSummaryLines) {
        body += "\n还有 " + std::to_string(reminders.size() - kSummaryLines) + " 个";
    }
    DesktopNotifier::Notice notice{
        .summary = title, .body = body, .icon = _icon, .actions = {}, .clickable = true};
    // A click opens the day of the last of them, the one nearest to now.
    if (const uint32_t id = _notifier->Show(notice)) _shown[id] = reminders.back().occurrence;
}

void DesktopReminders::TakeSnoozes(const DateTime& now) {
    std::vector<Reminder> due;
    std::erase_if(_snoozed, [&](const Pending& snooze) {
        if (now < snooze.at) return false;
        // The end of the snooze becomes the reminder's moment, so Deliver measures lateness from
        // there and not from the original time. One finished or deleted meanwhile is dropped
        // silently.
        if (StillDue(*snooze.occurrence)) due.push_back({snooze.at, snooze.occurrence});
        return true;
    });
    Deliver(std::move(due), now);
}

std::optional<DateTime> DesktopReminders::HeldUntil(const DateTime& now) const {
    // Quiet hours come first because they know their end. A pause only says whether it is on, so
    // its end is set a little ahead and moved on by ReleaseHeld for as long as it lasts.
    if (const auto quiet = ReminderSettings::Quiet(); quiet && quiet->Contains(now)) {
        return quiet->EndAfter(now);
    }
    if (_hooks.Paused && _hooks.Paused()) return now.AddSeconds(kPauseLookSeconds);
    return std::nullopt;
}

void DesktopReminders::ReleaseHeld(const DateTime& now) {
    if (_held.empty() || now < _heldUntil) return;
    // Asked again at the supposed end, because quiet hours may run straight into a pause. Then
    // only the end moves and the reminders stay held.
    if (const auto until = HeldUntil(now)) {
        _heldUntil = *until;
        return;
    }
    std::vector<Reminder> held;
    std::swap(held, _held);
    std::erase_if(held, [this](const Reminder& r) { return !StillDue(*r.occurrence); });
    // A single survivor gets the full notice with its buttons; several share one summary, which
    // can only be clicked.
    if (held.size() == 1) {
        ShowOne(held.front().occurrence);
    } else if (!held.empty()) {
        ShowSummary("免打扰时有 " + std::to_string(held.size()) + " 个提醒", held);
    }
}

void DesktopReminders::OnAction(uint32_t id, const std::string& action) {
    const auto it = _shown.find(id);
    if (it == _shown.end()) return;
    // Copied first, because the erase destroys the entry that `it` points to. After it, a second
    // action with the same id finds nothing, so each notice is answered once.
    const Models::ActivityPtr occurrence = it->second;
    _shown.erase(it);
    if (action == kDone) {
        MarkDone(occurrence);
    } else if (action == kSnooze) {
        _snoozed.push_back({DateTime::Now().AddMinutes(kSnoozeMinutes), occurrence});
    } else if (action == DesktopNotifier::kClick && _hooks.ShowWindowOnDay) {
        _hooks.ShowWindowOnDay(occurrence->Deadline.Date());
    }
}

// As the card's button does it: the store marks that occurrence and saves.
void DesktopReminders::MarkDone(const Models::ActivityPtr& occurrence) {
    KeltoFileSystem* store = Store();
    // The item may have been finished or deleted elsewhere while the notice stood; then nothing is
    // changed or announced.
    if (!store || !StillDue(*occurrence)) return;
    try {
        store->ChangeStatus(occurrence, true);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("a reminder's 完成 could not be saved: ") + e.what());
    }
    // Reached after a failed save as well: the error is only logged, and the widget and the hook
    // are still told.
    Commons::NativeWrapper::RefreshWidgetData();
    if (_hooks.OnStoreChanged) _hooks.OnStoreChanged();
}

// Not done since it was shown, and still in the store.
bool DesktopReminders::StillDue(const Models::ActivityData& occurrence) const {
    KeltoFileSystem* store = Store();
    // Asks the store's own copy, since the occurrence kept with a notice may carry old finish
    // marks. The mark is looked up by this occurrence's deadline.
    const Models::ActivityPtr stored = store ? store->FindStored(occurrence) : nullptr;
    return stored && !Models::ActivityData::FinishMarkOf(stored->FinishSet, occurrence.Deadline,
                                                         occurrence.RRuleType);
}

std::optional<DateTime> DesktopReminders::ReadChecked() const {
    std::string text;
    try {
        text = engine::ReadFileBytes(_checkedFile);
    } catch (const std::exception&) {
        return std::nullopt;  // the first start, or a file we cannot read: nothing was missed
    }
    int64_t ticks = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), ticks);
    // The range is tested before a DateTime is built from the number. Zero, negative, oversized or
    // unreadable text counts like a missing file, so Start begins from now.
    if (error != std::errc() || ticks <= 0 || ticks > DateTime::MaxTicks) return std::nullopt;
    return DateTime(ticks, engine::DateTimeKind::Utc).ToLocalTime();
}

// The moment as UTC ticks: a change of the time zone between two runs misses nothing.
void DesktopReminders::WriteChecked() {
    // Set before the attempt, so a failed write is tried again after kWriteEverySeconds and not on
    // every Update.
    _written = _checked;
    try {
        engine::WriteFileAtomically(
            _checkedFile, std::to_string(_checked.ToUniversalTime().Ticks()) + "\n", true);
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("the reminders' last moment was not kept: ") + e.what());
    }
}

}  // namespace KeltoProject::App
