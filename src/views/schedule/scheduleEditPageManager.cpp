/*
 * Holds one draft of a schedule item (title, deadline, repeat, reminder) and moves it between the
 * page's labels, the pop-ups and the store. Init loads the draft from an item or from defaults and
 * resets the pop-ups and the sub-state. Choices made in a pop-up reach the draft when ClosePopup
 * reads the result, while the chips and a parsed sentence write it directly through SetDeadline
 * and FillChoices. BtnFinish checks the draft and starts a routine that saves it through
 * ScheduleWriter; when the save fails the title is put back and the page stays open.
 */
#include "src/views/schedule/scheduleEditPageManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Resources.h"
#include "engine/base/Screen.h"
#include "engine/base/Texture.h"
#include "engine/render/SvgRaster.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Icon.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"
#include "src/core/DeviceWords.h"
#include "src/core/CommonUtils.h"
#include "src/core/DateText.h"
#include "src/core/EventBus.h"
#include "src/core/Main.h"
#include "src/core/NativeWrapper.h"
#include "src/schedule/KeltoFileSystem.h"
#include "src/schedule/ScheduleTitle.h"
#include "src/schedule/ScheduleWriter.h"
#include "src/sentence/RecognizedWords.h"
#include "src/sentence/SentenceParser.h"
#include "src/core/router/ViewRouter.h"
#include "src/views/pages/global/ConfirmDialog.h"
#include "src/views/pages/global/Look.h"
#include "src/views/pages/global/MessageView.h"
#include "src/views/pages/global/PageFrame.h"
#include "src/views/schedule/FancyDatePickerController.h"
#include "src/views/schedule/QuickAddChip.h"
#include "src/views/schedule/RemindCtrl.h"
#include "src/views/schedule/RepeatInitor.h"
#include "src/views/schedule/RowFocus.h"
#include "src/views/schedule/ScheduleSave.h"

namespace KeltoProject::UiViews::Schedule {

namespace ui = engine::ui;
namespace tw = engine::tween;
using Commons::CommonUtils;
using Commons::DateText;
using Commons::EventBus;
using Commons::EventSet;
using Commons::NativeWrapper;
using engine::DateTime;
using Models::ActivityData;
using Models::RepeatStatus;

namespace {

// Shared by the mask's fade and the pop-up's slide, so that both end together.
constexpr float kPopupSlide = 0.2f;

void Toast(const std::string& text) {
    if (auto* toast = MessageView::GetInstance()) toast->ShowMsg(text, 3);
}

// The toast that refuses the title, or null for a title that may be saved.
const char* TitleRefusal(const std::string& title) {
    // There is no default case, so a compiler that warns about unhandled enum values can point out
    // a newly added Fault.
    switch (Controllers::ScheduleTitle::Check(title)) {
        case Controllers::ScheduleTitle::Fault::Blank:
            return "没有填写日程内容";
        case Controllers::ScheduleTitle::Fault::LineBreak:
            return "日程内容不能换行";
        case Controllers::ScheduleTitle::Fault::NotUtf8:
            return "日程内容含有无法识别的文字";
        case Controllers::ScheduleTitle::Fault::Control:
            return "日程内容不能含有控制字符";
        case Controllers::ScheduleTitle::Fault::None:
            break;
    }
    return nullptr;
}

}  // namespace

scheduleEditPageManager::scheduleEditPageManager(ui::Node& parent) {
    Build(parent);
}

scheduleEditPageManager::~scheduleEditPageManager() = default;

void scheduleEditPageManager::Start() {
    // How tall one line of title is; a taller title gets the two-line rows.
    const std::string shown = is_titleMsgActive ? TitleInput->Value() : "";
    // Overwrites the label only to measure it, which is why the title was read first.
    TitleInput->SetText("请输入日程");
    basichight = TitleInput->PreferredHeight();
    // Goes through SetTitleA so that the rows are laid out again with the height just measured; an
    // empty string brings the placeholder back.
    SetTitleA(shown);
}

// A null activity opens an empty draft with default choices. One with an empty LocalId counts as
// new as well, but its values still fill the page.
void scheduleEditPageManager::Init(Models::ActivityPtr activity, bool needMsg) {
    AndroidTxt->SetActive(true);
    _rowFocus->Clear();
    _currentState = EditSubState::Main;
    root->SetActive(true);
    _needMessage = needMsg;
    _activityData = std::move(activity);
    HandleNotch();
    // Each opening starts with every pop-up put away.
    tw::Kill(Mask);
    Mask->SetAlpha(0);
    Mask->SetInteractable(false);
    Mask->SetBlocksRaycasts(false);
    for (ui::Node* popup : {popupTimeSet, popupRepeat, popupRemind}) {
        // A slide still running from the last visit would go on moving the pop-up after it has
        // been put below the edge.
        tw::Kill(popup);
        popup->SetAnchoredPosition({0, -popup->SizeDelta().y});
        popup->Group().SetAlpha(0);
    }

    // An undo left over from the previous item would write that item's choices into this one.
    DropQuickAdd();
    if (_activityData) {
        const ActivityData& a = *_activityData;
        SetTitleA(Controllers::ScheduleTitle::Capped(a.Name.value_or("")));
        // Saved as a plain wall-clock time whatever it came as (a server's stamp, a phone's
        // offset), so that it keeps its hour when the zone changes.
        FillChoices(a.Deadline.ToWallClock(), a.RRuleType, a.advanceTime);
    } else {
        SetTitleA("");
        FillChoices(DefaultDeadline(), RepeatStatus::NoRepeat, 0);
    }
    // A filled LocalId marks a stored item. BtnFinish and BtnDeleteItem use the same test, so the
    // heading, the delete row and the kind of save agree.
    const bool isNew = !_activityData || _activityData->LocalId.value_or("").empty();
    EditTitle->Get<ui::Text>()->SetText(isNew ? "添加日程" : "修改日程");
    DeleteItemR->SetActive(!isNew);
}

void scheduleEditPageManager::Display(bool isShow, float duration) {
    FadePage(*root, isShow, duration);
}

// Keys count only while the page is shown and interactive, no pop-up is open and no confirm dialog
// lies over it. Otherwise an Enter meant for the dialog would also open a row behind it.
void scheduleEditPageManager::LateUpdate() {
    if (!root->ActiveInHierarchy() || !root->Group().Interactable()) return;
    if (_currentState != EditSubState::Main) return;
    if (const auto* dialog = ConfirmDialog::GetInstance(); dialog && dialog->IsOpen()) return;
    ui::Canvas* canvas = root->GetCanvas();
    if (!canvas) return;
    const auto& events = canvas->Events();
    if (events.GetKeyDown(ui::Key::Tab, {})) _rowFocus->Step(1);
    if (events.GetKeyDown(ui::Key::Tab, {.shift = true})) _rowFocus->Step(-1);
    if (events.GetKeyDown(ui::Key::Enter)) _rowFocus->Activate();
}

void scheduleEditPageManager::HandleEscape() {
    // One step back at a time: an open pop-up closes and its choice is kept, and only from the
    // main state does the page itself leave.
    if (_currentState == EditSubState::Main) return BtnBackToMain();
    ClosePopup();
}

void scheduleEditPageManager::HandleNotch() {
    topNotch->SetAnchoredPosition({0, -(Main::StatusBarInset() + 20)});
    topNotch->SetSizeDelta({0, 150});
}

DateTime scheduleEditPageManager::DefaultDeadline() {
    // On the minute: an item is announced when its second comes.
    const DateTime clock = DateTime::Now();
    const DateTime now(clock.Year(), clock.Month(), clock.Day(), clock.Hour(), clock.Minute(), 0);
    if (now.Minute() < 30) return now.AddMinutes(30 - now.Minute());
    // From minute 30 on, 23:45 goes back to 23:00 and then an hour forward, to 0:00 of the next
    // day.
    return now.AddMinutes(-now.Minute()).AddHours(1);
}

// --- chosen values and their labels --------------------------------------------------------------

void scheduleEditPageManager::SelectTargetDate(const DateTime& value) {
    // Changes the draft and its labels only. The chips and the wheel stay as they are, so
    // ClosePopup repaints the chips itself, while SetDeadline updates everything.
    _targetDate = value.ToWallClock();
    SetTimeLabels(_targetDate);
}

void scheduleEditPageManager::SelectRepeateStatus(RepeatStatus value) {
    _repeatStatus = value;
    SetRepeatLabel(value);
}

void scheduleEditPageManager::SelectPreRemindMinute(int value) {
    _preRemindMinute = value;
    SetPreRemindLabel(value);
}

void scheduleEditPageManager::SetTimeLabels(const DateTime& t) {
    TimeText->SetText(DateText::MonthDay(t) + "  " + DateText::Weekday(t) + "  " +
                      DateText::Clock(t));
    TimeText_Date->SetText(DateText::MonthDay(t));
    TimeText_Time->SetText(DateText::Clock(t));
    SetHeader(t);
}

void scheduleEditPageManager::SetHeader(const DateTime& t) {
    const int hour = t.Hour();
    // Hours 6 to 11 are morning, 12 to 17 noon and the rest night, so 5:59 and 18:00 both get the
    // night picture.
    const bool isMorning = hour >= 6 && hour <= 11;
    const bool isNoon = hour >= 12 && hour <= 17;
    Sprite& sprite = isMorning ? morning : isNoon ? noon : night;
    // Loaded on first use and then kept. A failed load leaves the texture null, so it is tried
    // again the next time the header is set.
    if (!sprite.texture) sprite = LoadSprite(isMorning ? "morning" : isNoon ? "noon" : "night");
    auto* image = backGround->Get<ui::Image>();
    image->SetTexture(sprite.texture);
    // White leaves the picture's own colours unchanged; without a picture the soft accent serves
    // as a plain ground.
    image->SetColor(sprite.texture ? ui::Color::White() : Look::AccentSoft);
    // The heading sits on the picture: light on the night sky, dark on the day ones.
    EditTitle->Get<ui::Text>()->SetColor(isMorning || isNoon ? Look::TextMain : Look::OnNight);
    const float width = backGround->RectSize().x;
    backGround->SetAnchoredPosition({0, 0});
    // The height follows the drawing's proportions: a 1080 by 720 picture across a width of 540
    // becomes 360 tall. The lower bound of 1 keeps a zero width out of the division.
    backGround->SetSizeDelta({0, width * sprite.height / std::max(sprite.width, 1.0f)});
}

// An exception while measuring or drawing is logged and goes no further. The caller then gets a
// sprite without a texture, which still has the default 1080 by 720 if the size could not be read.
scheduleEditPageManager::Sprite scheduleEditPageManager::LoadSprite(const std::string& name) const {
    Sprite sprite;
    const auto file = engine::Resources::Root() / "schedule" / (name + ".svg");
    try {
        const auto size = engine::SvgRaster::IntrinsicSize(file);
        sprite.width = static_cast<float>(size.width);
        sprite.height = static_cast<float>(size.height);
        // Drawn once at the pixels it covers across the screen.
        const int w = std::max(1, engine::Screen::Width());
        // A 1080 by 720 drawing on a screen 1440 pixels wide is drawn at 1440 by 960. A very flat
        // one still gets a height of at least one pixel.
        const int h = std::max(1, static_cast<int>(std::lround(w * size.height / size.width)));
        sprite.texture = engine::SvgRaster::Rasterise(file, w, h);
    } catch (const std::exception& e) {
        engine::Log::Warning(fmt::format("editor picture {}: {}", name, e.what()));
    }
    return sprite;
}

void scheduleEditPageManager::SetRepeatLabel(RepeatStatus status) {
    switch (status) {
        case RepeatStatus::NoRepeat:
            return RepeatText->SetText("不重复");
        case RepeatStatus::EveryDay:
            return RepeatText->SetText("每天");
        case RepeatStatus::EveryWeek:
            return RepeatText->SetText("每周");
        case RepeatStatus::EveryMonth:
            return RepeatText->SetText("每月");
    }
}

// A value that meets none of the three tests leaves the previous label in place.
void scheduleEditPageManager::SetPreRemindLabel(int minutes) {
    if (minutes == RemindCtrl::RemindValue) RemindText->SetText("准时提醒");
    if (minutes == RemindCtrl::NoRemindValue) RemindText->SetText("不提醒");
    // Earlier reminders come from a typed sentence or the file tool; the row says what is kept.
    if (minutes > 0) RemindText->SetText(fmt::format("提前{}分钟", minutes));
}

// Compares days without their time, so exactly one of the three chips is lit. A day other than
// today and tomorrow, a past one included, lights the date-time chip.
void scheduleEditPageManager::HighlightChips() {
    const DateTime day = _targetDate.Date();
    const DateTime today = DateTime::Today();
    const bool isToday = day == today;
    const bool isTomorrow = day == today.AddDays(1);
    const bool isOther = !isToday && !isTomorrow;
    const auto paint = [this](ui::Image* bg, std::initializer_list<ui::Text*> texts, bool on) {
        bg->SetColor(on ? BtnColorChosed : BtnColorNoChosed);
        for (ui::Text* t : texts) t->SetColor(on ? TextColorChosed : TextColorNoChosed);
    };
    paint(TodayImg, {Today}, isToday);
    paint(TomorrowImg, {Tomorrow}, isTomorrow);
    paint(TimeTextNewBgImg, {TimeText_Date, TimeText_Time}, isOther);
    // The chosen and the plain picture of the chip's icon.
    TimeTextNewIconImg->SetColor(isOther ? TextColorChosed : Look::TextSecondary);
}

// --- title -------------------------------------------------------------------------------------

void scheduleEditPageManager::SetTitleA(const std::string& Msg) {
    // The title and the placeholder share one label, and only is_titleMsgActive tells them apart,
    // so code that reads the title has to check it first. The microphone is offered only while
    // there is no title.
    auto& mic = *audioInputButton;
    if (!Msg.empty()) {
        is_titleMsgActive = true;
        TitleInput->SetText(Msg);
        TitleInput->SetColor(Look::TextMain);
        mic.SetAlpha(0);
        mic.SetInteractable(false);
        mic.SetBlocksRaycasts(false);
    } else {
        is_titleMsgActive = false;
        TitleInput->SetText("请输入日程内容");
        TitleInput->SetColor(Look::Placeholder);
        mic.SetAlpha(1);
        mic.SetInteractable(true);
        mic.SetBlocksRaycasts(true);
    }
    // Has to follow SetText, since it measures the new text. Until Start has run basichight is 0
    // and the rows keep their short form.
    LayoutRows(basichight > 0 && TitleInput->PreferredHeight() > basichight);
}

void scheduleEditPageManager::SetTitle(const std::string& Msg) {
    // One reading of the clock serves both the parser and the chip, so they describe the sentence
    // relative to the same moment.
    const DateTime now = DateTime::Now().ToWallClock();
    const auto parsed = Sentence::SentenceParser::Parse(Msg, now);
    // Words that do not parse as a complete sentence become the title as they are. The chosen
    // values stay, and an earlier undo is dropped because its words are no longer the ones shown.
    if (parsed.State != Sentence::SentenceState::Ready) {
        DropQuickAdd();
        SetTitleA(Msg);
        return;
    }
    // Taken before FillChoices overwrites these values. Another sentence replaces the snapshot, so
    // the undo goes back one sentence and not further.
    _quickAddUndo = QuickAddUndo{Msg, _targetDate, _repeatStatus, _preRemindMinute};
    FillChoices(*parsed.When, parsed.Repeat, parsed.AdvanceMinutes);
    QuickAdd->Show(Sentence::RecognizedWords::Of(parsed, now));
    SetTitleA(parsed.Title);
}

void scheduleEditPageManager::BtnUndoQuickAdd() {
    if (!_quickAddUndo) return;
    // A copy, because DropQuickAdd empties the optional before the values are used.
    const QuickAddUndo undo = *_quickAddUndo;
    DropQuickAdd();
    FillChoices(undo.targetDate, undo.repeat, undo.remind);
    SetTitleA(undo.words);
}

void scheduleEditPageManager::DropQuickAdd() {
    _quickAddUndo.reset();
    QuickAdd->Hide();
}

void scheduleEditPageManager::BtEnterTitleInput() {
    // The placeholder is not a title, so the pop-up starts empty while it is showing.
    NativeWrapper::OpenInputPopupWindow(1, is_titleMsgActive ? TitleInput->Value() : "");
}

void scheduleEditPageManager::BtnMic() {
    if (NativeWrapper::HasRecordPermission()) {
        // Leaves as a cancel: OnCancel runs before the speech event goes out, and the draft is not
        // saved. Without the permission the page stays open.
        BtnBackToMain();
        EventBus::Emit(EventSet::OpenSpeehReg);
        return;
    }
    EventBus::Emit(EventSet::OpenSafeTips);
    Toast(Commons::DeviceWords::MicMissingToast());
}

// --- deadline ----------------------------------------------------------------------------------

void scheduleEditPageManager::SetDeadline(const DateTime& t) {
    SetTimeLabels(t);
    TimePicker->Init(t);
    // HighlightChips reads _targetDate, so the new value has to be stored before the repaint.
    _targetDate = t;
    HighlightChips();
}

void scheduleEditPageManager::FillChoices(const DateTime& due, RepeatStatus repeat, int remind) {
    // Each choice goes to its pop-up as well as to the draft, so both start from the same values.
    // The repeat pop-up needs the deadline too.
    SetDeadline(due);
    RepeatInitor->Init(repeat, due);
    SelectRepeateStatus(repeat);
    RemindCtrl->Init(remind);
    SelectPreRemindMinute(remind);
}

void scheduleEditPageManager::BtnToday() {
    SetDeadline(DefaultDeadline());
}

void scheduleEditPageManager::BtnTomorrow() {
    // Tomorrow at 8:00, whatever the time is now: midnight today plus one day and eight hours.
    SetDeadline(DateTime::Today().ToWallClock().AddDays(1).AddHours(8));
}

// --- pop-ups -----------------------------------------------------------------------------------

void scheduleEditPageManager::OpenPopup(EditSubState state, ui::Node& popup) {
    _currentState = state;
    popup.Group().SetAlpha(1);
    tw::Kill(Mask);
    Mask->SetBlocksRaycasts(true);
    // The mask shields the page at once but becomes interactive only when the fade is done, so a
    // quick second tap does not close the pop-up while it is still opening.
    Mask->SetInteractable(false);
    tw::Fade(*Mask, 1, kPopupSlide)->OnComplete([this] { Mask->SetInteractable(true); });
    tw::Kill(&popup);
    tw::MoveY(popup, 0, kPopupSlide);
    // The repeat pop-up is set up for a date, so it is refreshed on each opening: from the wheel's
    // result if there is one, else from the draft's deadline.
    if (auto result = TimePicker->Result()) {
        RepeatInitor->Init(_repeatStatus, *result);
    } else {
        RepeatInitor->Init(_repeatStatus, _targetDate);
    }
    if (state == EditSubState::Remind) RemindCtrl->Init(_preRemindMinute);
}

void scheduleEditPageManager::BtnEnterTimeSet() {
    OpenPopup(EditSubState::Timeset, *popupTimeSet);
}

void scheduleEditPageManager::BtnEnterRepeate() {
    OpenPopup(EditSubState::Repeatset, *popupRepeat);
}

void scheduleEditPageManager::BtnEnterRemind() {
    OpenPopup(EditSubState::Remind, *popupRemind);
}

void scheduleEditPageManager::ClosePopup() {
    // The common way out for the mask, the three back handlers and Escape. There is no cancel:
    // closing adopts what the pop-up holds. In the main state there is nothing to close, and the
    // call returns without effect.
    ui::Node* popup = _currentState == EditSubState::Timeset     ? popupTimeSet
                      : _currentState == EditSubState::Repeatset ? popupRepeat
                      : _currentState == EditSubState::Remind    ? popupRemind
                                                                 : nullptr;
    if (!popup) return;
    Mask->SetInteractable(false);
    Mask->SetBlocksRaycasts(false);
    tw::Kill(Mask);
    tw::Fade(*Mask, 0, kPopupSlide);
    tw::Kill(popup);
    // The pop-up stays visible while it slides down and turns transparent at the end; OpenPopup
    // makes it opaque again.
    tw::MoveY(*popup, -popup->SizeDelta().y, kPopupSlide)->OnComplete([popup] {
        popup->Group().SetAlpha(0);
    });
    switch (_currentState) {
        case EditSubState::Remind:
            SelectPreRemindMinute(RemindCtrl->GetResult());
            break;
        case EditSubState::Repeatset:
            SelectRepeateStatus(RepeatInitor->GetResult());
            break;
        case EditSubState::Timeset:
            // Without a result from the wheel the earlier deadline stays in force.
            if (auto chosen = TimePicker->Result()) SelectTargetDate(*chosen);
            HighlightChips();
            break;
        case EditSubState::Main:
            break;
    }
    // Reset last, because both the pop-up to close and the result to read are picked by the old
    // state.
    _currentState = EditSubState::Main;
}

void scheduleEditPageManager::BtMask() {
    ClosePopup();
}
void scheduleEditPageManager::TimeBackToMain() {
    ClosePopup();
}
void scheduleEditPageManager::RepeatBackToMain() {
    ClosePopup();
}
void scheduleEditPageManager::RemindBackToMain() {
    ClosePopup();
}

// --- leaving -----------------------------------------------------------------------------------

void scheduleEditPageManager::BtnBackToMain() {
    Display(false, 0);
    // Hands back the activity the page was opened with, null for an empty draft. The chosen values
    // are not written to it here.
    if (OnCancel) OnCancel(_activityData);
}

void scheduleEditPageManager::BtnDeleteItem() {
    if (!_activityData || _activityData->LocalId.value_or("").empty()) return;
    AskAndDelete(_activityData, [this] {
        BtnBackToMain();
        if (auto* router = ViewRouter::GetInstance()) router->NotifyGlobalUpdateSchedule();
    });
}

void scheduleEditPageManager::OnPointerDown(ui::Vec2 position) {
    _pointerVect = position;
}

void scheduleEditPageManager::StartDrag() {
    // Measures from where the pointer went down, not from where the drag was recognised, so the
    // movement before that counts too.
    _lastDragVect = _pointerVect;
}

void scheduleEditPageManager::EndDrag(ui::Vec2 position) {
    // Inside a pop-up a sideways drag belongs to the pop-up, not to the page.
    if (_currentState != EditSubState::Main) return;
    // Only movement to the right counts: from x 100 a release at 106 leaves the page, one at 105
    // does not, and a drag to the left never does.
    if (position.x - _lastDragVect.x > 5) BtnBackToMain();
}

void scheduleEditPageManager::BtnFinish() {
    // The checks run in the order title, length, deadline, store, and the first that fails ends
    // the call with the page still open.
    const std::string title = is_titleMsgActive ? TitleInput->Value() : "";
    if (const char* refusal = TitleRefusal(title)) return Toast(refusal);
    // Cut in the field, not behind the user's back: they see what is kept and save again.
    if (std::string capped = Controllers::ScheduleTitle::Capped(title); capped != title) {
        SetTitleA(capped);
        return Toast("日程内容过长，已保留前" +
                     std::to_string(Controllers::ScheduleTitle::kMaxLength) + "个字");
    }
    // Checked at saving time, since a deadline that lay ahead when it was chosen may have passed
    // while the page was open.
    if (DateTime::Now() > _targetDate) return Toast("请添加未来的日程计划");
    // The app always has its store; without one there is nowhere to save.
    auto* store = Controllers::KeltoFileSystem::GetInstance();
    if (!store) return;
    const bool isNew = !_activityData || _activityData->LocalId.value_or("").empty();
    // The title is already copied, so the field can be cleared; a failed save puts the copy back.
    SetTitleA("");
    // The handle holds one routine, so an earlier save is stopped before its handle is replaced.
    StopRoutine(_saveFunc);
    _saveFunc = StartRoutine(isNew ? Creation(*store, title) : Modification(*store, title));
}

// The title comes by value because the coroutine may outlive the local string in BtnFinish. The
// store is only referenced and has to outlive the routine.
engine::Routine scheduleEditPageManager::Creation(Controllers::KeltoFileSystem& store,
                                                  std::string title) {
    auto activity = std::make_shared<ActivityData>();
    activity->Name = title;
    activity->Deadline = _targetDate;
    activity->RRuleType = _repeatStatus;
    activity->advanceTime = _preRemindMinute;
    Controllers::ScheduleWriter writer(store);
    writer.Add(activity);
    // A failed save leaves nothing half-made; the page stays open for another try.
    if (!SavedOrTold([&writer] { writer.Save(); })) {
        SetTitleA(title);
        co_return;
    }
    NativeWrapper::RefreshWidgetData();
    if (_needMessage) Toast("创建成功");
    SetTitleA("");
    Display(false, 0);
    // The opener hears of the new item only after it is saved and the page is hidden.
    if (OnFinish) OnFinish(activity);
    co_await engine::NextFrame();
}

engine::Routine scheduleEditPageManager::Modification(Controllers::KeltoFileSystem& store,
                                                      std::string title) {
    // Holds its own share of the item, so the routine keeps working on the same one even if
    // _activityData is replaced meanwhile.
    const Models::ActivityPtr a = _activityData;
    const Controllers::ScheduleWriter::Edit edit{title, _targetDate, _repeatStatus,
                                                 _preRemindMinute};
    Controllers::ScheduleWriter writer(store);
    // The edit and the save share one outcome, so a failure in either takes the same path below.
    const bool saved = SavedOrTold([&] {
        writer.Modify(a, edit);
        writer.Save();
    });
    // The change is held and goes with the next save that succeeds; no "修改成功" for it.
    if (!saved) {
        SetTitleA(title);
        co_return;
    }
    NativeWrapper::RefreshWidgetData();
    // Shown whatever _needMessage says; that flag silences only the message for a new item.
    Toast("修改成功");
    SetTitleA("");
    Display(false, 0);
    if (OnFinish) OnFinish(a);
    co_await engine::NextFrame();
}

}  // namespace KeltoProject::UiViews::Schedule
