/*
 * Exercises the page that creates and edits one schedule item, against a real store file, a
 * virtual clock and a log of the calls made to the host. A scene opens the editor blank, from a
 * template or from a stored item. The tests then change title, time, repeat or reminder, and
 * finish or leave. Results are compared in several places: the toast, the recorded callbacks, the
 * items in memory and, where saving matters, a fresh load of the file. Pop-ups and the page itself
 * are animated, so taps by position come only after the scene has run for a moment.
 */
#include "src/views/schedule/scheduleEditPageManager.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "src/core/GameInfo.h"
#include "src/schedule/KeltoFileSystem.h"
#include "src/views/pages/global/Look.h"
#include "src/views/pages/global/MessageView.h"
#include "src/views/schedule/FancyDatePickerController.h"
#include "src/views/schedule/RemindCtrl.h"
#include "src/views/schedule/RepeatInitor.h"
#include "tests/crash/FileSizeLimit.h"
#include "tests/src/schedule/StoreFixture.h"
#include "tests/src/views/ViewsScene.h"

namespace KeltoProject::UiViews::Schedule {
namespace {

using engine::DateTime;
using engine::DateTimeKind;
using Editor = scheduleEditPageManager;
using Models::ActivityPtr;
using Models::RepeatStatus;

DateTime Local(int month, int day, int hour, int minute, int second = 0) {
    // Fixes the year and the local kind. Tests that care about the kind of a stored deadline check
    // it separately.
    return DateTime(2025, month, day, hour, minute, second, DateTimeKind::Local);
}

// The editor over a store of its own, with the toast, on a virtual clock (5 March 2025, a
// Wednesday, unless a test says otherwise). It counts how it was left.
class EditorScene : public Testing::ViewsScene {
  public:
    explicit EditorScene(DateTime now = Local(3, 5, 10, 30)) : ViewsScene(now) {
        // The keys come first, so that they are in place before the store starts and works on its
        // file.
        Controllers::ConfigureTestKeys();
        store = &Scene().Add<Controllers::KeltoFileSystem>();
        editor = &Scene().Add<Editor>(Root());
        toast = &Scene().Add<MessageView>(Root());
        Scene().Start();
        // The callbacks only record. A test can thus tell an item that was saved from a page that
        // was left, and can count both.
        editor->OnFinish = [this](ActivityPtr a) { finished.push_back(std::move(a)); };
        editor->OnCancel = [this](ActivityPtr) { ++cancelled; };
    }
    ~EditorScene() {
        // The scene is destroyed first, while the global paths and settings that its components
        // may use are still set.
        scene.reset();
        GameInfo::Reset();
    }

    void Open(ActivityPtr activity = nullptr, bool needMsg = true) {
        // A null activity opens the page blank. With needMsg false a creation succeeds without its
        // toast.
        editor->Init(std::move(activity), needMsg);
        editor->Display(true, 0);
        Run(0.1);
    }
    ActivityPtr Stored(const std::string& name, DateTime due, RepeatStatus repeat, int advance = 0,
                       std::string eventId = "-1") {
        // Goes straight into the store, past the editor's checks, so that a test can have an item
        // that is already overdue. An event id of "-1" means that the host calendar holds no event
        // for it. Callers read LocalId from the returned item, which the store fills in when the
        // item is added.
        auto a = std::make_shared<Models::ActivityData>();
        a->Name = name;
        a->Deadline = due;
        a->RRuleType = repeat;
        a->advanceTime = advance;
        a->EventId = eventId;
        store->AddActiviy(a);
        store->Save();
        return a;
    }
    std::string Text(engine::ui::Text* t) const { return t->Value(); }
    std::string Heading() const { return editor->EditTitle->Get<engine::ui::Text>()->Value(); }
    std::string ToastText() const { return toast->Content->Value(); }
    bool ToastShown() const { return toast->Root().Visible(); }
    // Every item in the store.
    std::vector<ActivityPtr> All() const {
        std::vector<ActivityPtr> out = store->GetAllActivity(Local(1, 1, 0, 0), -1, true);
        // Repeating items are kept in a list apart from the dated ones. Joined, they give each
        // item once, and a series counts as one however many days it falls on.
        out.insert(out.end(), store->AppLocalData->RRuleList.begin(),
                   store->AppLocalData->RRuleList.end());
        return out;
    }
    std::string HostArgs(const std::string& method) const {
        std::ifstream log(dir / "host-log.jsonl");
        std::string all;
        for (std::string line; std::getline(log, line);) {
            // The log holds one JSON object on a line. Matching lines are joined, so an empty
            // result means that the method was not called, and that also holds when there is no
            // log at all.
            if (line.find("\"method\":\"" + method + "\"") != std::string::npos) all += line + "\n";
        }
        return all;
    }

    // The scene owns these three; they are not valid after it has been reset.
    Controllers::KeltoFileSystem* store = nullptr;
    Editor* editor = nullptr;
    MessageView* toast = nullptr;
    std::vector<ActivityPtr> finished;
    int cancelled = 0;
};

// On the minute, so that it is announced when the clock shows it; and a plain wall-clock time,
// which keeps its hour when the zone changes.
TEST(EditorDefaultDeadline, IsTheNextHalfHourOnTheMinute) {
    struct Case {
        DateTime now, expected;
    };
    for (const Case& c : {Case{Local(3, 5, 10, 5, 17), Local(3, 5, 10, 30)},
                          Case{Local(3, 5, 13, 0, 25), Local(3, 5, 13, 30)},
                          Case{Local(3, 5, 10, 29, 59), Local(3, 5, 10, 30)},
                          Case{Local(3, 5, 10, 30), Local(3, 5, 11, 0)},
                          Case{Local(3, 5, 10, 59, 30), Local(3, 5, 11, 0)},
                          Case{Local(3, 5, 23, 45), Local(3, 6, 0, 0)},
                          Case{Local(12, 31, 23, 59), DateTime(2026, 1, 1, 0, 0, 0)}}) {
        // The extra 250 milliseconds show that fractions are dropped as well as seconds. They also
        // put 10:30 just past the half hour, and a time on the half hour is expected to move on to
        // 11:00, while 10:29:59 still gets 10:30.
        engine::VirtualClock clock(c.now.AddMilliseconds(250));
        // Puts this clock in force for the one case, as DefaultDeadline takes no time of its own.
        engine::ScopedClock use(clock);
        const DateTime proposed = Editor::DefaultDeadline();
        // Ticks and kind are checked apart: the clock gives a local time, but the proposal must
        // carry the unspecified kind of a plain wall-clock time.
        EXPECT_EQ(proposed.Ticks(), c.expected.Ticks()) << c.now.ToString();
        EXPECT_EQ(proposed.Kind(), DateTimeKind::Unspecified) << c.now.ToString();
    }
}

TEST(EditorOpening, BlankAtHalfPastTenProposesElevenToday) {
    EditorScene app(Local(3, 5, 10, 30));
    app.Open();
    EXPECT_EQ(app.Heading(), "添加日程");
    EXPECT_EQ(app.editor->SelectTargetDate(), Local(3, 5, 11, 0));
    EXPECT_EQ(app.Text(app.editor->TimeText), "3月5日  星期三  11:00");
    EXPECT_EQ(app.Text(app.editor->TimeText_Date), "3月5日");
    EXPECT_EQ(app.Text(app.editor->TimeText_Time), "11:00");
    EXPECT_EQ(app.editor->TodayImg->GetColor(), app.editor->BtnColorChosed);
    EXPECT_EQ(app.editor->TomorrowImg->GetColor(), app.editor->BtnColorNoChosed);
    EXPECT_EQ(app.Text(app.editor->RepeatText), "不重复");
    EXPECT_EQ(app.Text(app.editor->RemindText), "准时提醒");
    // The wheel has to stand at the same moment as the rows, or opening the time pop-up and
    // closing it again would change the deadline.
    EXPECT_EQ(app.editor->TimePicker->ResultVal(), "2025-03-05 11:00");
}

TEST(EditorOpening, BlankAtQuarterToMidnightProposesMidnightWithTheTomorrowChip) {
    EditorScene app(Local(3, 5, 23, 45));
    app.Open();
    EXPECT_EQ(app.editor->SelectTargetDate(), Local(3, 6, 0, 0));
    // The chips go by calendar date and not by distance: midnight is only a quarter of an hour
    // away, yet it belongs to tomorrow.
    EXPECT_EQ(app.editor->TomorrowImg->GetColor(), app.editor->BtnColorChosed);
    EXPECT_EQ(app.editor->TodayImg->GetColor(), app.editor->BtnColorNoChosed);
    // This third field is lit only for a date that is neither today nor tomorrow, as with 9 March
    // in the next test.
    EXPECT_EQ(app.editor->TimeTextNewBgImg->GetColor(), app.editor->BtnColorNoChosed);
    EXPECT_EQ(app.Text(app.editor->TimeText), "3月6日  星期四  00:00");
}

TEST(EditorOpening, ATemplateIsAddedAsNewAndAStoredItemIsModified) {
    EditorScene app;
    // A template carries a deadline but no id from the store, so finishing has to add a new item.
    auto preset = std::make_shared<Models::ActivityData>();
    preset->Deadline = Local(3, 9, 0, 0);
    app.Open(preset);
    EXPECT_EQ(app.Heading(), "添加日程");
    EXPECT_EQ(app.editor->SelectTargetDate(), Local(3, 9, 0, 0));
    EXPECT_EQ(app.editor->TimeTextNewBgImg->GetColor(), app.editor->BtnColorChosed);
    // No name: the placeholder in grey, and the microphone offered.
    EXPECT_FALSE(app.editor->IsTitleMsgActive());
    EXPECT_EQ(app.Text(app.editor->TitleInput), "请输入日程内容");
    EXPECT_EQ(app.editor->TitleInput->Style().color, Look::PlaceholderOnField.ink);
    EXPECT_EQ(app.editor->audioInputButton->Alpha(), 1);
    EXPECT_TRUE(app.editor->audioInputButton->BlocksRaycasts());

    app.editor->SetTitle("爬山");
    EXPECT_EQ(app.editor->audioInputButton->Alpha(), 0);
    EXPECT_FALSE(app.editor->audioInputButton->Interactable());
    app.editor->BtnFinish();
    ASSERT_EQ(app.finished.size(), 1u);
    EXPECT_NE(app.finished[0], preset);  // a new item, not the template
    EXPECT_FALSE(app.finished[0]->LocalId.value_or("").empty());
    EXPECT_EQ(app.finished[0]->Deadline, Local(3, 9, 0, 0));
    EXPECT_EQ(app.ToastText(), "创建成功");
    EXPECT_EQ(app.All().size(), 1u);

    // The same page again, now with an item that has an id, which turns the heading from adding to
    // modifying.
    app.Open(app.finished[0]);
    EXPECT_EQ(app.Heading(), "修改日程");
    EXPECT_EQ(app.Text(app.editor->TitleInput), "爬山");
    EXPECT_EQ(app.editor->TitleInput->Style().color, engine::ui::Color::Hex("#333333"));
}

TEST(EditorTitle, ATitleOfTwoLinesMovesTheRowsDownBy62) {
    EditorScene app;
    app.Open();
    ASSERT_GT(app.editor->BasicHight(), 0);
    // Anchored y counts upwards, so the sign is turned to read each row's distance from the top as
    // a positive number.
    const auto top = [](engine::ui::Node* row) { return -row->AnchoredPosition().y; };
    app.editor->SetTitle("开会");
    EXPECT_EQ(top(app.editor->timeR), 241);
    EXPECT_EQ(top(app.editor->repeatR), 397);
    EXPECT_EQ(top(app.editor->remindR), 553);
    EXPECT_EQ(app.editor->inputR->SizeDelta().y, 150);

    // Long enough for a second line. The field grows from 150 to 212, and each row below moves by
    // the same 62: 241 to 303, 397 to 459 and 553 to 615.
    app.editor->SetTitle("和设计组一起过下个季度的版本计划，顺便把上次遗留的问题整理成清单");
    EXPECT_EQ(top(app.editor->inputR), 55);
    EXPECT_EQ(app.editor->inputR->SizeDelta().y, 212);
    EXPECT_EQ(top(app.editor->timeR), 303);
    EXPECT_EQ(top(app.editor->repeatR), 459);
    EXPECT_EQ(top(app.editor->remindR), 615);

    // Going back to one line restores the first position, so the shift is worked out anew and does
    // not add up from title to title.
    app.editor->SetTitle("");
    EXPECT_EQ(top(app.editor->timeR), 241);
}

TEST(EditorFinish, RefusesWithoutTitleOrWithAPastDeadline) {
    EditorScene app;
    app.Open();
    // The proposed time is in the future here, so the missing title alone causes the refusal.
    app.editor->BtnFinish();
    EXPECT_EQ(app.ToastText(), "没有填写日程内容");

    // Two days past: the wheel starts at that day and has it chosen.
    auto old = app.Stored("交作业", Local(3, 3, 9, 0), RepeatStatus::NoRepeat);
    app.Open(old);
    EXPECT_EQ(app.editor->TimePicker->DateView->SelectIdx, 0);
    EXPECT_EQ(app.editor->TimePicker->DateView->GetResult(), "2025-03-03");
    app.editor->BtnFinish();
    EXPECT_EQ(app.ToastText(), "请添加未来的日程计划");
    EXPECT_TRUE(app.finished.empty());
    // The refusal comes before the host is asked, so no calendar event is left without an item.
    EXPECT_EQ(app.HostArgs("AddCalendarEvent"), "");
    EXPECT_TRUE(app.editor->root->Visible());

    // A deadline equal to now passes.
    app.editor->SelectTargetDate(DateTime::Now());
    app.editor->BtnFinish();
    EXPECT_EQ(app.finished.size(), 1u);
}

TEST(EditorFinish, RefusesABlankTitleAndOneOfTwoLines) {
    struct Case {
        std::string title, toast;
    };
    // Two titles each for four refusals: blank, a line break, broken UTF-8 and a control
    // character. The first broken one stops after two bytes of a three-byte character, and the
    // second holds a byte that never occurs in UTF-8. A wide space with a tab counts as blank just
    // like plain spaces.
    for (const Case& c :
         {Case{"   ", "没有填写日程内容"}, Case{"\xE3\x80\x80\t", "没有填写日程内容"},
          Case{"开会\n带电脑", "日程内容不能换行"}, Case{"开会\r", "日程内容不能换行"},
          Case{"开\xE4\xBC", "日程内容含有无法识别的文字"},
          Case{"\xFF会", "日程内容含有无法识别的文字"},
          Case{"\x1B[2J开会", "日程内容不能含有控制字符"}, Case{"开会\x07", "日程内容不能含有控制字符"}}) {
        // A new scene for each title, so the toast cannot be left over from the case before.
        EditorScene app;
        app.Open();
        app.editor->SetTitle(c.title);
        app.editor->BtnFinish();
        EXPECT_EQ(app.ToastText(), c.toast) << c.title;
        EXPECT_TRUE(app.finished.empty()) << c.title;
        EXPECT_TRUE(app.All().empty()) << c.title;
        EXPECT_TRUE(app.editor->root->Visible()) << c.title;
    }
}

TEST(EditorFinish, ALongTitleIsCutInTheFieldBeforeItIsSaved) {
    EditorScene app;
    app.Open();
    std::string typed;
    // Seven characters 2000 times make 14000, far beyond the limit of 200.
    for (int i = 0; i < 2000; ++i) typed += "很长的标题文字";
    app.editor->SetTitle(typed);
    // The first press only cuts the title and says so. Nothing is saved until the second press, so
    // the user gets to see what is left of the text.
    app.editor->BtnFinish();
    EXPECT_EQ(app.ToastText(), "日程内容过长，已保留前200个字");
    EXPECT_TRUE(app.All().empty());
    const std::string kept = app.editor->TitleInput->Value();
    EXPECT_TRUE(typed.starts_with(kept));
    // Each of these characters takes three bytes in UTF-8, so 200 of them are 600 bytes. Together
    // with the check above, this shows that the cut counts characters, falls between two of them
    // and keeps the beginning.
    EXPECT_EQ(kept.size(), 200u * 3);
    app.editor->BtnFinish();
    ASSERT_EQ(app.All().size(), 1u);
    EXPECT_EQ(app.All()[0]->Name, kept);
}

// However the time was chosen, the item is stored at a plain wall-clock time: after a move to
// Tokyo it is still due at that hour.
TEST(EditorFinish, EveryWayOfChoosingTheTimeStoresAPlainWallClockTime) {
    struct Case {
        const char* way;
        std::function<void(EditorScene&)> choose;
        const char* stored;
    };
    const auto preset = [](DateTime deadline) {
        auto a = std::make_shared<Models::ActivityData>();
        a->Deadline = deadline;
        return a;
    };
    const std::vector<Case> cases = {
        {"the default", [](EditorScene& app) { app.Open(); }, "2025-03-05T13:30:00"},
        {"the today chip",
         [](EditorScene& app) {
             app.Open();
             // Moves away first, so that the today chip has something to undo. The result is the
             // default 13:30 again and not the hour that tomorrow brought.
             app.editor->BtnTomorrow();
             app.editor->BtnToday();
         },
         "2025-03-05T13:30:00"},
        {"the tomorrow chip",
         [](EditorScene& app) {
             app.Open();
             // Tomorrow is proposed at 08:00; the default's half hour is not carried over to the
             // other day.
             app.editor->BtnTomorrow();
         },
         "2025-03-06T08:00:00"},
        // The speech page's answer and the schedule page's chosen day come as local times.
        {"a local template", [&](EditorScene& app) { app.Open(preset(Local(3, 6, 14, 30))); },
         "2025-03-06T14:30:00"},
        {"a UTC template",
         [&](EditorScene& app) {
             // Shanghai is eight hours ahead of UTC, so 06:30 becomes 14:30, the same wall-clock
             // time as the local template above.
             app.Open(preset(DateTime(2025, 3, 6, 6, 30, 0, DateTimeKind::Utc)));
         },
         "2025-03-06T14:30:00"},
    };
    for (const Case& c : cases) {
        // Comes before the scene, so that opening, choosing and saving all happen in this zone. At
        // 13:00:25 the default is 13:30.
        Testing::ScopedTimeZone zone("Asia/Shanghai");
        EditorScene app(Local(3, 5, 13, 0, 25));
        c.choose(app);
        app.editor->SetTitle("散步");
        app.editor->BtnFinish();
        app.Run(0.1);
        ASSERT_EQ(app.finished.size(), 1u) << c.way;
        EXPECT_EQ(app.finished[0]->Deadline.Kind(), DateTimeKind::Unspecified) << c.way;
        const std::string file =
            Controllers::OpenWithTestKey(engine::ReadFileBytes(GameInfo::USER_DATA_PATH()));
        // The search includes the closing quote and the key that follows, so a deadline written
        // with a zone offset or a trailing Z would not match.
        EXPECT_NE(file.find("\"deadline\":\"" + std::string(c.stored) + "\",\"status\""),
                  std::string::npos)
            << c.way << ": " << file;

        // Takes over for the rest of the case. Tokyo is an hour ahead of Shanghai, so a time
        // stored as a moment would load as 14:30 instead of 13:30.
        Testing::ScopedTimeZone moved("Asia/Tokyo");
        const auto reloaded = app.store->Load();
        ASSERT_EQ(reloaded->ActivitySortList.size(), 1u) << c.way;
        const auto& day = *reloaded->ActivitySortList.begin()->second;
        ASSERT_EQ(day.Size(), 1u) << c.way;
        EXPECT_EQ(day.begin()->second->Deadline.ToString("yyyy-MM-ddTHH:mm:ss"), c.stored) << c.way;
    }
}

TEST(EditorFinish, CreationStoresMirrorsAndToastsUnlessAskedNotTo) {
    EditorScene app;
    for (const bool needMsg : {true, false}) {
        app.Open(nullptr, needMsg);
        // Closes the toast of the round before, which would otherwise count as shown in the silent
        // second round.
        app.toast->Close(0);
        app.Run(0.1);
        app.editor->SetTitle(needMsg ? "周会" : "读书");
        app.editor->BtnEnterRepeate();
        app.Run(0.3);
        // The tap goes to a place on screen, so it has to wait for the pop-up to finish sliding
        // in.
        app.TapCentre(app.editor->RepeatInitor->EveryWeek.toggle->Owner());
        app.editor->RepeatBackToMain();
        app.editor->BtnFinish();
        app.Run(0.1);
        // Both the visibility and the text are needed: the label alone could still hold the
        // message of an earlier toast.
        EXPECT_EQ(app.ToastShown() && app.ToastText() == "创建成功", needMsg);
        EXPECT_FALSE(app.editor->root->Visible());
        EXPECT_EQ(app.Text(app.editor->TitleInput), "请输入日程内容");  // ready for the next
    }
    ASSERT_EQ(app.finished.size(), 2u);
    const auto& weekly = app.store->AppLocalData->RRuleList;
    ASSERT_EQ(weekly.size(), 2u);
    EXPECT_EQ(weekly[0]->Name, "周会");
    EXPECT_EQ(weekly[0]->RRuleType, RepeatStatus::EveryWeek);
    // The host numbers its events from 1 in each scene, so the two ids also show that one event
    // was made for each item, in order.
    EXPECT_EQ(weekly[0]->EventId, "1");  // what the host calendar answered
    EXPECT_EQ(weekly[1]->EventId, "2");
    // The deadline is on Wednesday 5 March, and the rule sent to the host names that weekday.
    EXPECT_NE(app.HostArgs("AddCalendarEvent").find("FREQ=WEEKLY;INTERVAL=1;BYDAY=WE"),
              std::string::npos);
    // Saved: a fresh load finds both.
    EXPECT_EQ(app.store->Load()->RRuleList.size(), 2u);
}

// A full disk: nothing half-made stays behind, the page keeps what was typed, and the same
// press saves once there is room.
TEST(EditorFinish, ACreationThatCannotBeSavedLeavesNothingAndStaysOpen) {
    EditorScene app;
    app.Open();
    app.editor->SetTitle("周会");
    {
        // Holds only for this block. While it lasts, the store file cannot grow to the size the
        // save needs; after the closing brace, writing works again.
        Crash::FileSizeLimit full(64);
        app.editor->BtnFinish();
        app.Run(0.1);
    }
    EXPECT_EQ(app.ToastText(), "日程保存失败");
    EXPECT_TRUE(app.editor->root->Visible());
    EXPECT_EQ(app.Text(app.editor->TitleInput), "周会");
    // The item must be gone from memory as well. Otherwise it would show as saved until the next
    // start, and a second press would add it twice.
    EXPECT_TRUE(app.All().empty());
    EXPECT_TRUE(app.finished.empty());

    // Nothing is typed again: the page has kept its title and only the button is pressed.
    app.editor->BtnFinish();
    app.Run(0.1);
    EXPECT_EQ(app.ToastText(), "创建成功");
    EXPECT_EQ(app.finished.size(), 1u);
    EXPECT_EQ(app.store->Load()->StorageActivitySortList.size(), 1u);
}

TEST(EditorFinish, ModificationDeletesTheOldEventOnlyWhenThereIsOne) {
    struct Case {
        std::string eventId;
        bool deletes;
    };
    for (const Case& c : {Case{"-1", false}, Case{"42", true}}) {
        EditorScene app;
        auto item = app.Stored("体检", Local(3, 7, 8, 0), RepeatStatus::NoRepeat, 0, c.eventId);
        // Copied before the edit, because moving to another day files the item under a new id.
        const std::string oldId = *item->LocalId;
        app.Open(item);
        app.editor->SetTitle("体检（空腹）");
        // Moves the item from the 7th to the 6th, so it has to leave one day's list and enter
        // another.
        app.editor->BtnTomorrow();
        app.editor->BtnFinish();
        ASSERT_EQ(app.finished.size(), 1u) << c.eventId;
        // The very object that was opened comes back, not a copy, in contrast to a template.
        EXPECT_EQ(app.finished[0], item);
        const std::string deletes = app.HostArgs("DeleteCalendarEvents");
        EXPECT_EQ(!deletes.empty(), c.deletes) << deletes;
        if (c.deletes) {
            EXPECT_NE(deletes.find("\"42\""), std::string::npos);
        }
        EXPECT_EQ(app.ToastText(), "修改成功");
        // Moved to its new day under a new id, holding the event the host just made.
        const auto all = app.All();
        ASSERT_EQ(all.size(), 1u);
        EXPECT_NE(all[0]->LocalId, oldId);
        EXPECT_EQ(all[0]->Deadline, Local(3, 6, 8, 0));
        EXPECT_EQ(all[0]->Name, "体检（空腹）");
        // Whatever id it had before, the item now holds the first event that this scene's host
        // handed out.
        EXPECT_EQ(all[0]->EventId, "1");
        // Days are keyed by year, month and day as one number: 6 March 2025 is 20250306.
        EXPECT_EQ(app.store->Load()->ActivitySortList.count(20250306), 1u);
    }
}

// One occurrence's card of a series opened and changed, at 06:00 on Wednesday 5 March. What each
// day of the week then shows of the item: nothing, or its occurrence open or done.
TEST(EditorFinish, AnOccurrenceEditedOnItsOwnDateChangesTheSeriesNotItsHistory) {
    const std::string None = "none", Open = "open", Done = "done";
    struct Case {
        const char* what;
        // The field first is the deadline that the series starts with, editedDeadline is what gets
        // chosen on the card of 5 March, and storedDeadline is what the item must hold afterwards.
        DateTime first;
        RepeatStatus repeat;
        std::vector<int> doneDays;  // of March
        DateTime editedDeadline;
        RepeatStatus editedRepeat;
        DateTime storedDeadline;
        std::vector<std::pair<int, std::string>> days;  // of March: what the day shows
    };
    const auto daily = RepeatStatus::EveryDay;
    const auto weekly = RepeatStatus::EveryWeek;
    // An edit that keeps the card's date changes only the time of the series: 11:30 chosen on 5
    // March is stored as 3 March 11:30, and the days marked done stay done. The series gets a new
    // start only if the date was moved, if it no longer repeats, or if its old start would leave
    // out the day being edited.
    const std::vector<Case> cases = {
        {"renamed",
         Local(3, 3, 10, 0),
         daily,
         {3, 4},
         Local(3, 5, 10, 0),
         daily,
         Local(3, 3, 10, 0),
         {{2, None}, {3, Done}, {4, Done}, {5, Open}}},
        {"later in the day",
         Local(3, 3, 10, 0),
         daily,
         {3, 5},
         Local(3, 5, 11, 30),
         daily,
         Local(3, 3, 11, 30),
         {{3, Done}, {4, Open}, {5, Done}, {6, Open}}},
        {"earlier in the day",
         Local(3, 3, 10, 0),
         daily,
         {4},
         Local(3, 5, 7, 15),
         daily,
         Local(3, 3, 7, 15),
         {{3, Open}, {4, Done}, {5, Open}}},
        // Daily from a Wednesday on: the first date still is an occurrence.
        {"weekly made daily",
         Local(2, 26, 10, 0),
         weekly,
         {},
         Local(3, 5, 10, 0),
         daily,
         Local(2, 26, 10, 0),
         {{2, Open}, {4, Open}, {5, Open}}},
        // Weekly from Monday the 3rd would leave this Wednesday out: the series starts here.
        {"daily made weekly",
         Local(3, 3, 10, 0),
         daily,
         {3},
         Local(3, 5, 10, 0),
         weekly,
         Local(3, 5, 10, 0),
         {{3, None}, {4, None}, {5, Open}, {12, Open}}},
        // A new date: the series starts again on it.
        {"moved to Friday",
         Local(3, 3, 10, 0),
         daily,
         {3},
         Local(3, 7, 10, 0),
         daily,
         Local(3, 7, 10, 0),
         {{3, None}, {5, None}, {7, Open}, {8, Open}}},
        // One time only, from the occurrence of the day, which was done.
        {"made one-time",
         Local(3, 3, 10, 0),
         daily,
         {5},
         Local(3, 5, 10, 30),
         RepeatStatus::NoRepeat,
         Local(3, 5, 10, 30),
         {{4, None}, {5, Done}, {6, None}}},
    };
    for (const Case& c : cases) {
        // Early enough that the earliest edited time, 07:15 on the same day, is still to come and
        // is not refused as past.
        EditorScene app(Local(3, 5, 6, 0));
        const std::string id = *app.Stored("晨跑", c.first, c.repeat)->LocalId;
        // Asks the store for a single day, which is how a series turns into a card for that date.
        // The name is a parameter because the item is renamed halfway, and null means that the day
        // does not show it.
        const auto occurrenceOn = [&](int day, const std::string& name) -> ActivityPtr {
            for (const ActivityPtr& a : app.store->GetOneDayActivity(Local(3, day, 0, 0))) {
                if (a->Name == name) return a;
            }
            return nullptr;
        };
        // Done marks are set for each occurrence through its own card, so every day listed must be
        // one that the series falls on.
        for (const int day : c.doneDays) app.store->ChangeStatus(occurrenceOn(day, "晨跑"), true);
        const ActivityPtr card = occurrenceOn(5, "晨跑");
        ASSERT_TRUE(card) << c.what;
        // The card carries the id of the series, so finishing the edit can find the stored item
        // behind it.
        ASSERT_EQ(card->LocalId, id);

        app.Open(card);
        app.editor->SetTitle("晨跑五公里");
        app.editor->SelectTargetDate(c.editedDeadline);
        app.editor->SelectRepeateStatus(c.editedRepeat);
        app.editor->BtnFinish();
        app.Run(0.1);
        ASSERT_EQ(app.ToastText(), "修改成功") << c.what;

        const auto all = app.All();
        // Still one item: the edit neither splits the series nor leaves its old form beside the
        // new one.
        ASSERT_EQ(all.size(), 1u) << c.what;
        EXPECT_EQ(all[0]->Deadline.ToString(), c.storedDeadline.ToString()) << c.what;
        for (const auto& [day, shown] : c.days) {
            const ActivityPtr a = occurrenceOn(day, "晨跑五公里");
            // Null is tested first, since a day without the item has no status to read.
            const std::string got = !a ? None : a->IsFinish() ? Done : Open;
            EXPECT_EQ(got, shown) << c.what << ", March " << day;
        }
        // The file holds what the cards show.
        const auto reloaded = app.store->Load();
        // An item that no longer repeats has left the series list and lies under its day, so it is
        // taken from whichever of the two holds it.
        const Models::ActivityData& saved =
            reloaded->RRuleList.empty()
                ? *reloaded->ActivitySortList.begin()->second->begin()->second
                : *reloaded->RRuleList[0];
        EXPECT_EQ(saved.Deadline.ToString(), c.storedDeadline.ToString()) << c.what;
        // The marks are compared whole, which also covers days that the table does not list.
        EXPECT_EQ(saved.FinishSet, all[0]->FinishSet) << c.what;
    }
}

TEST(EditorPopups, NoReminderIsStoredAsMinusTwoAndComesBackSelected) {
    EditorScene app;
    app.Open();
    app.editor->BtnEnterRemind();
    app.Run(0.3);
    EXPECT_EQ(app.editor->CurrentState(), Editor::EditSubState::Remind);
    // At 0 the pop-up is fully up; closed, it sits below by its own height, as checked further
    // down.
    EXPECT_EQ(app.editor->popupRemind->AnchoredPosition().y, 0);
    EXPECT_EQ(app.editor->Mask->Alpha(), 1);
    EXPECT_TRUE(app.editor->Mask->Interactable());
    app.TapCentre(app.editor->RemindCtrl->NoRemind.toggle->Owner());
    EXPECT_EQ(app.editor->RemindCtrl->NoRemind.border->Alpha(), 1);
    EXPECT_EQ(app.editor->RemindCtrl->Remind.border->Alpha(), 0);
    // Closing the pop-up hands its choice to the page, so the chosen minutes and the row's text
    // are read after this call.
    app.editor->RemindBackToMain();
    EXPECT_EQ(app.editor->SelectPreRemindMinute(), -2);
    EXPECT_EQ(app.Text(app.editor->RemindText), "不提醒");
    app.Run(0.3);
    EXPECT_EQ(app.editor->popupRemind->AnchoredPosition().y,
              -app.editor->popupRemind->SizeDelta().y);
    EXPECT_EQ(app.editor->popupRemind->Group().Alpha(), 0);

    app.editor->SetTitle("午睡");
    app.editor->BtnFinish();
    ASSERT_EQ(app.finished.size(), 1u);
    EXPECT_EQ(app.finished[0]->advanceTime, -2);
    // Opening the saved item has to turn the stored -2 back into the row's text and the selected
    // option, or a later save would bring the reminder back.
    app.Open(app.finished[0]);
    EXPECT_EQ(app.Text(app.editor->RemindText), "不提醒");
    EXPECT_TRUE(app.editor->RemindCtrl->NoRemind.toggle->IsOn());
    EXPECT_EQ(app.editor->RemindCtrl->GetResult(), -2);
}

TEST(EditorPopups, RepeatOptionsNameTheWheelsDayAndTheRowShowsTheChoice) {
    EditorScene app;
    app.Open();
    app.editor->BtnEnterTimeSet();
    app.Run(0.3);
    // The wheel starts at today, the 5th, so index 2 is the 7th. Only the date is changed, and
    // 11:00 stays from the default.
    app.editor->TimePicker->DateView->SelectCell(2, 0);  // Friday 7 March
    app.editor->BtEnterTitleInput();                     // nothing typed: the pop-up opens empty
    app.editor->TimeBackToMain();
    EXPECT_EQ(app.editor->SelectTargetDate(), DateTime(2025, 3, 7, 11, 0, 0));
    EXPECT_EQ(app.editor->TimeTextNewBgImg->GetColor(), app.editor->BtnColorChosed);
    app.Run(0.3);
    app.editor->BtnEnterRepeate();
    app.Run(0.3);
    // The labels follow the date taken over from the wheel and not today's, which would give
    // Wednesday and the 5th.
    EXPECT_EQ(app.Text(app.editor->RepeatInitor->EveryWeekLabel), "每周（五）");
    EXPECT_EQ(app.Text(app.editor->RepeatInitor->EveryMonthLabel), "每月（7日）");
    EXPECT_TRUE(app.editor->RepeatInitor->NoRepeat.toggle->IsOn());
    app.TapCentre(app.editor->RepeatInitor->EveryMonth.toggle->Owner());
    // A tap on the dimmed layer takes over the choice just as the way back does; it does not
    // discard it.
    app.editor->BtMask();
    EXPECT_EQ(app.editor->SelectRepeateStatus(), RepeatStatus::EveryMonth);
    EXPECT_EQ(app.Text(app.editor->RepeatText), "每月");
    EXPECT_NE(app.HostArgs("OpenInputPopupWindow").find(R"("args":[1,""])"), std::string::npos)
        << app.HostArgs("OpenInputPopupWindow");
}

TEST(EditorLeaving, TheBackKeyClosesThePopupFirstThenLeaves) {
    EditorScene app;
    app.Open();
    app.editor->BtnEnterRepeate();
    app.Run(0.3);
    // With a pop-up open, the first press only returns to the main state. Neither callback runs
    // and the page stays.
    app.editor->HandleEscape();
    EXPECT_EQ(app.editor->CurrentState(), Editor::EditSubState::Main);
    EXPECT_EQ(app.cancelled, 0);
    EXPECT_FALSE(app.editor->Mask->BlocksRaycasts());
    app.Run(0.3);

    // Closed by a tap on the dimmed layer: the next back press leaves at once.
    app.editor->BtnEnterTimeSet();
    app.Run(0.3);
    // A point high on the screen, above the pop-up, so the tap lands on the dimmed layer.
    app.Tap({540, 300});
    EXPECT_EQ(app.editor->CurrentState(), Editor::EditSubState::Main);
    app.editor->HandleEscape();
    EXPECT_EQ(app.cancelled, 1);
    EXPECT_TRUE(app.finished.empty());
    EXPECT_FALSE(app.editor->root->Visible());
}

TEST(EditorLeaving, ASwipeRightOfMoreThanFiveUnitsLeavesWithoutSaving) {
    struct Case {
        float dx, dy;
        bool leaves;
    };
    // Only the way to the right counts: 6 is enough and 5 is not, 80 to the left and 300 straight
    // down do nothing, and 300 with a slant of 20 still leaves.
    for (const Case& c : {Case{6, 0, true}, Case{5, 0, false}, Case{-80, 0, false},
                          Case{0, 300, false}, Case{300, 20, true}}) {
        EditorScene app;
        app.Open();
        app.editor->SetTitle("不会保存");
        // EndDrag is given only the end point, so the start has to be recorded by the pointer
        // going down first.
        app.editor->OnPointerDown({400, 1500});
        app.editor->StartDrag();
        app.editor->EndDrag({400 + c.dx, 1500 + c.dy});
        EXPECT_EQ(app.cancelled, c.leaves ? 1 : 0) << c.dx << "," << c.dy;
        EXPECT_TRUE(app.finished.empty());
        EXPECT_TRUE(app.All().empty());
    }
    // A finger swipe on the page goes the same way.
    EditorScene app;
    app.Open();
    // Goes through the scene's pointer input, which shows that the page really receives the drag
    // and not only that its handlers work.
    app.Swipe({300, 1900}, {700, 1910});
    EXPECT_EQ(app.cancelled, 1);
}

TEST(EditorMicrophone, SpeaksWhenItCanAndOtherwiseAsksForThePermission) {
    for (const bool microphone : {true, false}) {
        EditorScene app;
        std::vector<Commons::EventSet> emitted;
        for (auto e : {Commons::EventSet::OpenSpeehReg, Commons::EventSet::OpenSafeTips}) {
            Commons::EventBus::Register(e, [&emitted, e] { emitted.push_back(e); });
        }
        app.Open();
        // Without a host there is no microphone to record with.
        if (!microphone) Commons::AndroidNativeCall::SetTarActivity(nullptr);
        app.editor->BtnMic();
        app.Run(0.1);
        if (microphone) {
            // Going on to speech input closes the editor as cancelled. Without a microphone the
            // page stays open beneath the hint, so what was entered is not lost.
            EXPECT_EQ(emitted, std::vector{Commons::EventSet::OpenSpeehReg});
            EXPECT_EQ(app.cancelled, 1);
        } else {
            EXPECT_EQ(emitted, std::vector{Commons::EventSet::OpenSafeTips});
            EXPECT_EQ(app.ToastText(), "请开启录音权限");
            EXPECT_EQ(app.cancelled, 0);
            EXPECT_TRUE(app.editor->root->Visible());
        }
    }
}

TEST(EditorHeader, ThePictureFollowsTheHourAndKeepsItsProportions) {
    EditorScene app;
    struct Case {
        int hour;
        // A pointer to one of the editor's sprite members, so the table can name the expected
        // picture before an editor exists.
        Editor::Sprite Editor::*sprite;
    };
    // The hours sit on both sides of each change: morning runs from 6 to 11, noon from 12 to 17,
    // and night from 18 through midnight to 5.
    for (const Case& c :
         {Case{5, &Editor::night}, Case{6, &Editor::morning}, Case{11, &Editor::morning},
          Case{12, &Editor::noon}, Case{17, &Editor::noon}, Case{18, &Editor::night},
          Case{0, &Editor::night}}) {
        app.editor->SelectTargetDate(Local(3, 8, c.hour, 15));
        const Editor::Sprite& sprite = app.editor->*c.sprite;
        // Without this check, a picture that failed to load would equal an image without a texture
        // and the comparison would pass.
        ASSERT_TRUE(sprite.texture) << c.hour;
        EXPECT_EQ(app.editor->backGround->Get<engine::ui::Image>()->GetTexture(), sprite.texture)
            << c.hour;
        const auto size = app.editor->backGround->RectSize();
        // The height follows from the width and the sprite's own proportions, so pictures of
        // different shapes are not stretched. Half a unit is left for rounding.
        EXPECT_NEAR(size.y, size.x * sprite.height / sprite.width, 0.5f) << c.hour;
    }
    // If both were the same texture, the cases above could not tell morning from noon.
    EXPECT_NE(app.editor->morning.texture, app.editor->noon.texture);
}

}  // namespace
}  // namespace KeltoProject::UiViews::Schedule
