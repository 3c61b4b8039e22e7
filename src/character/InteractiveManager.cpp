/*
 * Decides when the character speaks and moves by running rows of the interaction table. Start
 * sorts the loaded rows by condition into lists, members and callbacks, then leaves interactions
 * off until EnableInter(true). Touches, opening, silence, reminders, weather and festivals all end
 * in HandleInter, which plays one line with one motion and holds _lockInter for the line's time.
 * Rows arriving meanwhile are dropped, except a reminder, which waits in _mustInter. The weather
 * and festival checks can lead into each other and share _enter, which is up while the opening
 * remark is still due.
 */
#include "src/character/InteractiveManager.h"

#include <algorithm>
#include <climits>
#include <optional>

#include "engine/base/DateTime.h"
#include "engine/base/Log.h"
#include "engine/tween/Ease.h"
#include "engine/ui/UiSystem.h"
#include "src/character/CharacterController.h"
#include "src/character/InteractiveTables.h"
#include "src/character/TalkView.h"
#include "src/character/TimingMarks.h"
#include "src/character/Utf8Text.h"
#include "src/character/VoicePlayer.h"
#include "src/core/NativeWrapper.h"
#include "src/core/router/ViewRouter.h"
#include "src/net/CommonApi.h"
#include "src/net/HttpApi.h"
#include "src/schedule/KeltoFileSystem.h"
#include "src/schedule/LunarCalendar.h"
#include "src/views/pages/global/MessageView.h"

namespace KeltoProject::Controllers {

namespace {

using Character::CharacterController;
using UiViews::Home::TalkView;

// Each id must belong to a row of the matching condition, weather or festival; for a missing one
// RunById only logs a warning.
constexpr int32_t kRainId = 4027;
constexpr int32_t kWindId = 4028;
constexpr int32_t kHeatId = 4030;
constexpr int32_t kColdId = 4032;
constexpr int32_t kOctoberFirstId = 4023;
constexpr int32_t kNewYearId = 4025;
constexpr double kSilenceTick = 30;
constexpr int kRemindRange = 30;
// The reminder banner's drop, stay and rise (0.4 + 4.5 + 0.4 s).
constexpr double kAnnounceGap = 5.3;
constexpr double kQueuePoll = 0.1;

// Weather texts that get a remark of their own, by row id; compared whole.
const std::map<std::string, int32_t>& WeatherWords() {
    static const std::map<std::string, int32_t> words = [] {
        std::map<std::string, int32_t> m;
        auto add = [&m](int32_t id, std::initializer_list<const char*> texts) {
            for (const char* t : texts) m.emplace(t, id);
        };
        // Milder texts are left out on purpose of the lookup: "小雨" is in no list, so
        // RequestWeather goes on to temperature and wind.
        add(kRainId, {"阵雨", "中到大雨", "大雨", "大到暴雨", "暴雨", "暴雨到大暴雨", "大暴雨",
                      "大暴雨到特大暴雨", "特大暴雨"});
        add(4029, {"沙尘暴", "强沙尘暴"});
        add(4031, {"雷阵雨", "雷阵雨有冰雹"});
        add(4033, {"雾", "大雾", "强浓雾", "特强浓雾"});
        add(4034, {"霾", "中度霾", "重度霾", "严重霾"});
        add(4035, {"阵雪", "中雪到大雪", "大雪", "大雪到暴雪", "暴雪"});
        return m;
    }();
    return words;
}

const std::map<std::string, int32_t>& FestivalIds() {
    static const std::map<std::string, int32_t> ids = {
        {"春节", 4013},   {"元宵节", 4014}, {"龙抬头", 4015}, {"上巳节", 4016},
        {"清明节", 4017}, {"端午节", 4018}, {"七夕节", 4019}, {"中元节", 4020},
        {"中秋节", 4021}, {"重阳节", 4022}, {"冬至", 4024},   {"除夕", 4026}};
    return ids;
}

// A whole number as the weather service writes it: optional blanks around, optional sign.
std::optional<int32_t> ParseInt(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Catches both a blank text and a lone sign.
    if (text.empty()) return std::nullopt;
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // Checked after each digit, so value cannot overflow however long the text is. One more
        // than INT32_MAX is let through here because "-2147483648" needs it; the range check below
        // turns away the same number without the minus.
        if (value > int64_t(INT32_MAX) + 1) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > INT32_MAX || value < INT32_MIN) return std::nullopt;
    return int32_t(value);
}

// The strongest wind force a text names ("5-6级", "10-12级", "3-4级转5-6级"), or none when it
// names no number that fits.
std::optional<int32_t> StrongestForce(std::string_view text) {
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    std::optional<int32_t> strongest;
    // Walks bytes, which is fine for UTF-8: the bytes of a Chinese character are all above the
    // ASCII range and never look like digits.
    for (size_t at = 0; at < text.size();) {
        if (!digit(text[at])) {
            ++at;
            continue;
        }
        size_t end = at;
        while (end < text.size() && digit(text[end])) ++end;
        // Only digits are passed on, so the hyphen is never taken for a minus: "3-4级转5-6级" gives
        // 3, 4, 5, 6 and the result 6. A number too large for ParseInt is skipped.
        if (const auto force = ParseInt(text.substr(at, end - at))) {
            strongest = std::max(strongest.value_or(*force), *force);
        }
        at = end;
    }
    return strongest;
}

// Items are told apart by their key in the store; occurrences of a series share it, but never
// a deadline.
std::string ReminderKey(const Models::ActivityData& item) {
    return item.LocalId.value_or(item.Name.value_or(std::string()));
}

void ShowTalk(const std::string& content, float duration) {
    if (auto* talk = TalkView::GetInstance()) {
        talk->ShowTalk(content, duration, engine::tween::Ease::OutSine);
    }
}

}  // namespace

InteractiveManager::InteractiveManager() {
    WeatherRequest = [](WeatherSuccess onSuccess, WeatherError onError) {
        return Models::Net::CommonApi::RequestWeatherData(std::move(onSuccess), std::move(onError));
    };
    FestivalOf = [](const engine::DateTime& day) {
        return Commons::LunarCalendar::GetFestival(day);
    };
    LoadConfig();
}

// The callbacks set during registration capture this, so they are taken off the controller and the
// router, which may live on.
InteractiveManager::~InteractiveManager() {
    if (auto* character = CharacterController::GetInstance()) {
        character->OnTouch = nullptr;
        character->OnTouchInvaild = nullptr;
        character->LinePlaying = nullptr;
    }
    if (auto* router = ViewRouter::GetInstance()) {
        router->OnFirstOpenInter = nullptr;
        router->OnNonFirstOpenInter = nullptr;
    }
}

void InteractiveManager::LoadConfig() {
    LoadTables(InteractiveTables::LoadResources());
}

// Replaces the tables only. The lists by condition and the callbacks still hold the earlier rows
// until RegistInteractive runs.
void InteractiveManager::LoadTables(InteractiveTables tables) {
    _motionDict = std::move(tables.motionDict);
    _sentenceDict = std::move(tables.sentenceDict);
    _touchDict = std::move(tables.touchDict);
    _interactiveList = std::move(tables.interactiveList);
}

// Registration also starts the silence and reminder routines. They keep running while interactions
// are off, and HandleInter turns their rows away.
void InteractiveManager::Start() {
    RegistInteractive();
    EnableInter(false);
}

void InteractiveManager::Update() {
    auto* ui = engine::ui::UiSystem::GetInstance();
    if (ui && ui->GetCanvas().Events().GetKeyDown(engine::ui::Key::F1)) RequestFestival();
}

void InteractiveManager::OnApplicationPause(bool paused) {
    // The waits of the old timer were worked out before the pause. A restarted RemindTimer
    // measures them afresh and looks from the moment of return onward.
    if (!paused && _remindInter) StartRemind();
}

// --- registration ------------------------------------------------------------------------------

void InteractiveManager::RegistInteractive() {
    _touchInterList.clear();
    _weatherInterList.clear();
    _festivalInterList.clear();
    // Rows of an unlisted condition are skipped. Where a single member or callback holds the row,
    // the last row of that condition wins; for weather and festival ids the first one does.
    for (const auto& row : _interactiveList) {
        const std::string& condition = row->condition;
        if (condition == "touch") {
            _touchInterList.push_back(row);
        } else if (condition == "weatherFedback") {
            _weatherInterList.push_back(row);
        } else if (condition == "festivalFedback") {
            _festivalInterList.push_back(row);
        } else if (condition == "open") {
            _openInter = row;
            RegistOpen(row);
        } else if (condition == "openFirst") {
            RegistOpenFirst(row);
        } else if (condition == "invalidTouch") {
            RegisteInvaildTouch(row);
        } else if (condition == "silence") {
            _silenceInter = row;
            StartRoutine(RegistSilenceLoop());
        } else if (condition == "deadline") {
            _remindInter = row;
            StartRemind();
        } else if (condition == "addSchedule") {
            _addScheduleInter = row;
        }
    }
    RegistTouch();
    // Both build their id lookups from the lists filled above, so they must come after the loop.
    TreatWeatherInter();
    TreatFestivalInter();
}

void InteractiveManager::RegistTouch() {
    // Without a controller at this moment the hooks stay unset until registration runs again.
    if (auto* character = CharacterController::GetInstance()) {
        character->OnTouch = [this](const std::vector<std::string>& names) { OnTouch(names); };
        // A row holds the lock for as long as its line is seen or heard.
        character->LinePlaying = [this] { return _lockInter; };
    }
}

void InteractiveManager::RegisteInvaildTouch(const InteractiveItemPtr& interactive) {
    if (auto* character = CharacterController::GetInstance()) {
        character->OnTouchInvaild = [this, interactive] { HandleInter(interactive, false); };
    }
}

void InteractiveManager::RegistOpen(const InteractiveItemPtr&) {
    if (auto* router = ViewRouter::GetInstance()) {
        // The row itself is not spoken here. The chain tries weather and festival first and comes
        // to _openInter only when neither has a remark.
        router->OnNonFirstOpenInter = [this] { StartRoutine(OpenInterChain()); };
    }
}

void InteractiveManager::RegistOpenFirst(const InteractiveItemPtr& interactive) {
    if (auto* router = ViewRouter::GetInstance()) {
        router->OnFirstOpenInter = [this, interactive] { HandleInter(interactive, false); };
    }
}

void InteractiveManager::TreatWeatherInter() {
    _weatherInterDict.clear();
    for (const auto& row : _weatherInterList) {
        if (!_weatherInterDict.emplace(row->id, row).second) {
            engine::Log::Warning("weather row " + std::to_string(row->id) + " twice; first kept");
        }
    }
}

void InteractiveManager::TreatFestivalInter() {
    _festivalInterDict.clear();
    for (const auto& row : _festivalInterList) {
        if (!_festivalInterDict.emplace(row->id, row).second) {
            engine::Log::Warning("festival row " + std::to_string(row->id) + " twice; first kept");
        }
    }
}

// --- running a row -------------------------------------------------------------------------------

void InteractiveManager::OnTouch(const std::vector<std::string>& names) {
    // Table order decides, not the order of the names: the first row sharing an area with the hit
    // wins. The search ends there even if HandleInter drops the row.
    for (const auto& row : _touchInterList) {
        for (const auto& area : row->touchItems) {
            if (std::find(names.begin(), names.end(), area.part) != names.end()) {
                HandleInter(row, false);
                return;
            }
        }
    }
}

int InteractiveManager::Draw(int count) {
    // An empty list gives 0 as well, so a caller must check for emptiness before using the result
    // as an index.
    if (count <= 1) return 0;
    if (RandomIndex) return std::clamp(RandomIndex(count), 0, count - 1);
    return std::uniform_int_distribution<int>(0, count - 1)(_random);
}

// Returns true only when the line has actually started. False covers interactions off, another
// line running and a row with nothing to play.
bool InteractiveManager::HandleInter(const InteractiveItemPtr& inter, bool must) {
    if (!inter || !_enable) return false;
    if (_lockInter) {
        // The queue has one place: a newer row replaces the one waiting. OnLockEnd runs it.
        if (must) _mustInter = inter;
        return false;
    }
    // Resolved when the tables loaded; only a row of a condition that never runs has none.
    const std::vector<SentenceItem>& sentences = inter->sentenceItems;
    const std::vector<MotionItem>& motions = inter->motionItems;
    if (sentences.empty() || motions.empty()) {
        engine::Log::Warning("interaction " + std::to_string(inter->id) + ": nothing to play");
        return false;
    }
    // SpeakReminder sets the index and the text beforehand; both are kept here. For other rows the
    // line is drawn and its own text used.
    if (inter->sentenceIdx == -1) inter->sentenceIdx = Draw(int(sentences.size()));
    const SentenceItem& line = sentences[size_t(inter->sentenceIdx)];
    if (!inter->resultSentence) inter->resultSentence = line.text;

    // The line's own motions fit its words; a line without any takes one of its row's.
    const std::vector<MotionItem>& fitting = line.motionItems.empty() ? motions : line.motionItems;
    const MotionItem& motion = fitting[size_t(Draw(int(fitting.size())))];
    if (auto* character = CharacterController::GetInstance()) character->PlayMotion(motion.trigger);

    // Many clips outlast their line's time in the table: while she is heard, the lock and the
    // bubble wait for her, so that a tap does not cut her off.
    inter->duration = line.duration;
    if (auto* voice = VoicePlayer::GetInstance()) {
        // The clip is named by the sentence id, and sentenceItems runs parallel to the id list:
        // with ids {101, 102} and index 1 it plays "102".
        voice->Play(std::to_string(inter->sentence[size_t(inter->sentenceIdx)]));
        // With 3 s in the table and 4.2 s still to be heard, lock and bubble last 4.2 s; a shorter
        // clip leaves the 3 s.
        inter->duration = std::max(inter->duration, float(voice->AudibleFor()));
    }

    _lockInter = true;
    // An earlier timer can still be running, since EnableInter(true) opens the lock without
    // stopping it. Left alone, it would end this row's lock too soon.
    StopRoutine(_lockDurationFunc);
    _lockDurationFunc = StartRoutine(Delay([this] { OnLockEnd(); }, inter->duration));

    // TalkByTemplate still needs the text after this call, so it clears the row's run state
    // itself.
    if (inter->condition == "openFirst") {
        StopRoutine(_talkByTemplateFunc);
        _talkByTemplateFunc = StartRoutine(TalkByTemplate(inter));
        return true;
    }
    ShowTalk(*inter->resultSentence, inter->duration);
    // Clears the preset so that the next run draws a fresh line.
    inter->sentenceIdx = -1;
    inter->resultSentence.reset();
    return true;
}

void InteractiveManager::OnLockEnd() {
    // The lock must open before the waiting row runs, or HandleInter would turn it away again.
    _lockInter = false;
    if (_mustInter) {
        // The place is emptied first; AfterAnnouncement watches it to see whether the reminder is
        // still waiting.
        InteractiveItemPtr row = std::move(_mustInter);
        _mustInter = nullptr;
        HandleInter(row, false);
    }
}

// The action is taken by value so that it lives in the coroutine's frame; a reference could dangle
// once the wait is over.
engine::Routine InteractiveManager::Delay(std::function<void()> action, float duration) {
    co_await engine::Wait(duration);
    action();
}

// Shows a marked text piece by piece, each for the seconds its mark names. The lock does not
// follow these times: it runs on inter->duration, set in HandleInter.
engine::Routine InteractiveManager::TalkByTemplate(InteractiveItemPtr inter) {
    const std::string text = inter->resultSentence.value_or(std::string());
    const std::vector<std::string> marks = TimingMarks::Find(text);
    if (marks.empty()) {
        ShowTalk(text, inter->duration);
        inter->resultSentence.reset();
        inter->sentenceIdx = -1;
        co_return;
    }
    const std::vector<std::string> pieces = TimingMarks::Split(text, marks);
    for (size_t i = 0; i < marks.size(); ++i) {
        const std::optional<float> seconds = TimingMarks::Seconds(marks[i]);
        if (!seconds || i >= pieces.size()) {
            // The table test keeps shipped lines from getting here.
            engine::Log::Warning("interaction " + std::to_string(inter->id) + ": bad mark " +
                                 marks[i]);
            // Leaves the loop rather than the routine, so the run state below is still cleared.
            break;
        }
        ShowTalk(pieces[i], *seconds);
        co_await engine::Wait(*seconds);
    }
    inter->resultSentence.reset();
    inter->sentenceIdx = -1;
}

// --- switches, silence, reminders ----------------------------------------------------------------

void InteractiveManager::EnableInter(bool enable) {
    _enable = enable;
    auto* character = CharacterController::GetInstance();
    if (enable) {
        // Switching off stops the lock timer without running OnLockEnd, so a lock held then is
        // still set and has to be opened here.
        _lockInter = false;
        if (character) character->PlayMotion("forceBack", false);
        return;
    }
    if (character) character->PlayMotion("forceBack", true);
    if (auto* talk = TalkView::GetInstance()) talk->Display(false);
    // Without this the next piece of a marked text would bring the bubble back after it was
    // hidden.
    StopRoutine(_talkByTemplateFunc);
    _talkByTemplateFunc = {};
    StopRoutine(_lockDurationFunc);
    _lockDurationFunc = {};
    if (auto* voice = VoicePlayer::GetInstance()) voice->Stop();
}

void InteractiveManager::Run(const InteractiveItemPtr& inter) {
    HandleInter(inter, false);
}

void InteractiveManager::HandleSilence() {
    HandleInter(_silenceInter, false);
}

void InteractiveManager::TriggerAddSchedule() {
    if (_addScheduleInter) HandleInter(_addScheduleInter, false);
}

void InteractiveManager::StartRemind() {
    // One timer at a time: two would each announce the same item.
    StopRoutine(_remindTimeFunc);
    _remindTimeFunc = StartRoutine(RemindTimer());
}

engine::Routine InteractiveManager::RegistSilenceLoop() {
    int counter = 0;
    for (;;) {
        co_await engine::Wait(kSilenceTick);
        // Ticks come every 30 s. The first three break the silence directly; the fourth, after 120
        // s, draws evenly between silence, weather and festival.
        if (++counter >= 4) {
            counter = 0;
            switch (Draw(3)) {
                case 0:
                    HandleInter(_silenceInter, false);
                    break;
                case 1:
                    EnterRequestWeather();
                    break;
                default:
                    RequestFestival();
                    break;
            }
        } else {
            HandleInter(_silenceInter, false);
        }
    }
}

std::string InteractiveManager::ReminderName(const std::string& name) {
    // A name of 11 stays whole; one of 12 becomes its first 11 and three dots.
    if (Utf8Text::Length(name) >= 12) return Utf8Text::Prefix(name, 11) + "...";
    return name;
}

std::string InteractiveManager::ReminderPopup(const std::string& name) {
    // Tighter than the spoken form: 8 stay whole, 9 become 8 and two dots, with quotes around.
    if (Utf8Text::Length(name) >= 9) return "\"" + Utf8Text::Prefix(name, 8) + "..\"时间到啦";
    return name + "时间到啦~";
}

// Looks for the next unfinished item within 30 s, sleeps until it is due, announces it and looks
// again. An item due in 12 s is found, waited for 12 s, then found again and announced.
engine::Routine InteractiveManager::RemindTimer() {
    // Every item due before `handled` has had its turn, and so have those of `handledKeys` due
    // at it: a second item of the same moment still gets its own, and midnight is no border.
    engine::DateTime handled = engine::DateTime::Now();
    std::set<std::string> handledKeys;
    for (;;) {
        const engine::DateTime now = engine::DateTime::Now();
        const Models::ActivityPtr item =
            NextReminder(handled, handledKeys, now.AddSeconds(kRemindRange));
        if (!item) {
            // Nothing was left up to now + 30 s, so the mark can move to now. The next look starts
            // from this point, so an item added during the wait is still seen.
            handled = now;
            handledKeys.clear();
            co_await engine::Wait(kRemindRange);
        } else if (item->Deadline > now) {
            // Looked up again when due: it may have been done, moved or removed meanwhile.
            co_await engine::Wait((item->Deadline - now).TotalSeconds());
        } else {
            // With A and B both due at 09:00, A moves the mark to 09:00 and its key is stored; the
            // next look starts at 09:00, skips A and finds B. The mark then stays and both keys
            // are kept.
            if (item->Deadline > handled) {
                handled = item->Deadline;
                handledKeys.clear();
            }
            handledKeys.insert(ReminderKey(*item));
            Announce(*item);
            co_await AfterAnnouncement();
        }
    }
}

Models::ActivityPtr InteractiveManager::NextReminder(const engine::DateTime& handled,
                                                     const std::set<std::string>& handledKeys,
                                                     const engine::DateTime& until) const {
    auto* store = KeltoFileSystem::GetInstance();
    // A store that is not ready counts as nothing due, so the timer simply tries again after its
    // usual wait.
    if (!store || !store->IsInit()) return nullptr;
    // The first fitting item is taken, so the store has to list them by deadline: a later one
    // announced first would move the mark past the earlier.
    for (const auto& item : store->GetActivitiesDue(handled, until)) {
        if (item->IsFinish()) continue;
        if (item->Deadline == handled && handledKeys.contains(ReminderKey(*item))) continue;
        return item;
    }
    return nullptr;
}

void InteractiveManager::Announce(const Models::ActivityData& item) {
    const std::string name = item.Name.value_or(std::string());
    SpeakReminder(name);
    // Away from the home page, or with the notification list's panel over her, she is not seen:
    // the banner comes down (above the panel) and says it.
    auto* router = ViewRouter::GetInstance();
    const bool hidden =
        router && (router->CurrentPageName != ViewPageEnum::Home || router->is_popupMSG);
    if (hidden && router->remindMsg) router->remindMsg->ShowMsg(ReminderPopup(name));
    // Called whether she is in sight or not; only the banner depends on that.
    if (OnDeadline) OnDeadline(ReminderPopup(name));
    if (item.advanceTime != -2) Commons::NativeWrapper::Vibrate();
}

void InteractiveManager::SpeakReminder(const std::string& name) {
    InteractiveItemPtr row = _remindInter;
    if (!row) return;
    const std::vector<SentenceItem>& sentences = row->sentenceItems;
    // Drawn here and not left to HandleInter, because the name has to go into the chosen line's
    // text before it is spoken.
    row->sentenceIdx = Draw(int(sentences.size()));
    std::string text = sentences[size_t(row->sentenceIdx)].text;
    const std::string quoted = "“" + ReminderName(name) + "”";
    // The search goes on behind the inserted name, so a name that itself contains "{schedule}" is
    // not filled in again and the loop ends.
    for (size_t at = text.find("{schedule}"); at != std::string::npos;
         at = text.find("{schedule}", at + quoted.size())) {
        text.replace(at, std::string("{schedule}").size(), quoted);
    }
    row->resultSentence = std::move(text);
    // Asks for the queue: behind a running line the reminder waits instead of being dropped.
    HandleInter(row, true);
}

engine::Routine InteractiveManager::AfterAnnouncement() {
    // The next one waits for this one's turn: the banner's whole stay, and her line while it
    // still waits behind another (a newer reminder would take its place in the queue).
    co_await engine::Wait(kAnnounceGap);
    // Polls every 0.1 s for at most about 30 s more. With interactions off it stops at once, as
    // the queue does not move then.
    for (double waited = 0; _enable && _mustInter && _mustInter == _remindInter &&
                            waited < kRemindRange;
         waited += kQueuePoll) {
        co_await engine::Wait(kQueuePoll);
    }
}

// --- weather and festival ------------------------------------------------------------------------

engine::Routine InteractiveManager::OpenInterChain() {
    co_await engine::Wait(2.5);
    // Raised before the request, as the end of the weather check reads it to choose between
    // greeting and silence.
    _enter = true;
    EnterRequestWeather();
}

void InteractiveManager::RunChainRow(const InteractiveItemPtr& inter) {
    // Nothing in the chain ever lowers the entry flag; we do it once the opening remark has
    // actually been spoken, so later checks from the silence loop break the silence instead of
    // greeting again. A remark dropped (interactions off, another line running) keeps it up.
    if (HandleInter(inter, false) && _enter) _enter = false;
}

void InteractiveManager::RunById(const std::map<int32_t, InteractiveItemPtr>& dict, int32_t id,
                                 const char* kind) {
    auto it = dict.find(id);
    if (it == dict.end()) {
        engine::Log::Warning(std::string("no ") + kind + " row " + std::to_string(id));
        return;
    }
    RunChainRow(it->second);
}

void InteractiveManager::HandleWeather(int32_t id) {
    RunById(_weatherInterDict, id, "weather");
}

void InteractiveManager::HandleFestival(int32_t id) {
    RunById(_festivalInterDict, id, "festival");
}

// True means the text has a row id of its own, even if the remark was then dropped, so the caller
// looks no further.
bool InteractiveManager::TreatWeather(const std::string& weather) {
    auto it = WeatherWords().find(weather);
    if (it == WeatherWords().end()) return false;
    HandleWeather(it->second);
    return true;
}

void InteractiveManager::EnterRequestWeather() {
    StartRoutine(RequestWeather());
}

engine::Routine InteractiveManager::RequestWeather() {
    std::optional<Models::Net::WeatherData> answer;
    std::optional<std::string> error;
    // The callbacks write to locals of this coroutine by reference. That holds because the frame
    // stays alive during the await, and they must have run by the time it ends.
    co_await WeatherRequest([&answer](const Models::Net::WeatherData& data) { answer = data; },
                            [&error](const std::string& message) { error = message; });
    if (!answer) {
        if (auto* toast = MessageView::GetInstance()) {
            toast->ShowMsg(Models::Net::HttpApi::RetErrMsg(error.value_or(std::string())), 3);
        }
        // Ends the chain without a remark, so _enter stays as it was.
        co_return;
    }
    if (TreatWeather(answer->Weather)) co_return;
    // A high of "N/A" or a wind of "微风" tells nothing of cold, heat or wind: the checks after
    // it still run, down to the greeting.
    const std::optional<int32_t> high = ParseInt(answer->HighTemp);
    // The first match wins, in the order own text, cold, heat, wind. A high of 5 is cold and 35 is
    // heat; 6 to 34 go on to the wind.
    if (high && *high <= 5) {
        HandleWeather(kColdId);
        co_return;
    }
    if (high && *high >= 35) {
        HandleWeather(kHeatId);
        co_return;
    }
    const std::optional<int32_t> wind = StrongestForce(answer->WindPower);
    // "5-6级" counts as 6 and gets the remark; "3-4级" gives 4 and does not.
    if (wind && *wind >= 6) {
        HandleWeather(kWindId);
        co_return;
    }
    // With _enter down the check ends in silence and does not go on to RequestFestival, which may
    // itself have started it; this keeps the two from calling each other in a circle.
    if (_enter) {
        RequestFestival();
    } else {
        HandleSilence();
    }
}

void InteractiveManager::EnterRequestFestival() {
    RequestFestival();
}

void InteractiveManager::RequestFestival() {
    const engine::DateTime today = engine::DateTime::Now();
    // A festival found by name goes before the fixed dates: if FestivalOf gives "中秋节" on 1
    // October, its row runs and the October one does not.
    auto it = FestivalIds().find(FestivalOf(today));
    if (it != FestivalIds().end()) {
        HandleFestival(it->second);
    } else if (today.Month() == 1 && today.Day() == 1) {
        HandleFestival(kNewYearId);
    } else if (today.Month() == 10 && today.Day() == 1) {
        HandleFestival(kOctoberFirstId);
    } else if (_enter) {
        // The end of the opening chain: neither weather nor festival had a remark, so the plain
        // greeting is due.
        RunChainRow(_openInter);
    } else if (Draw(2) == 0) {
        HandleSilence();
    } else {
        EnterRequestWeather();
    }
}

}  // namespace KeltoProject::Controllers
