/*
 * Exercises the interaction manager inside BrainScene, where time passes only as the tests run
 * frames or move the clock. The tests fire touches, schedule events or due items, step the time,
 * and read back the bubble, motion, voice, lock, pop-up and vibrations. Many timings sit just
 * before and just after an expected moment, so changing a duration in the tables means changing
 * the steps as well. Fixture tests begin on the home page, while the others build their own scene
 * to vary tables, clock or page.
 */
#include "src/character/InteractiveManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/puppet/Animator.h"
#include "tests/src/character/BrainScene.h"

namespace KeltoProject::Controllers {
namespace {

using Testing::BrainScene;

// Searches by the row's id, not its position, and returns null when no row has it. Callers that
// use the result directly need an id the scene's table holds: here 2 is the head touch, 6 the
// reminder, 7 the added item and 8 the first-run line.
InteractiveItemPtr Row(const InteractiveManager& manager, int32_t id) {
    for (const auto& row : manager.InteractiveList()) {
        if (row->id == id) return row;
    }
    return nullptr;
}

// Each test gets a fresh fixture and so a fresh scene, already on the home page. Touch goes
// through the character's callback instead of calling the manager directly, so the registration is
// exercised too.
class InteractiveManagerTest : public ::testing::Test {
  protected:
    void SetUp() override { brain.StartOnHome(); }
    InteractiveManager& manager() { return *brain.manager; }
    void Touch(std::vector<std::string> names) { brain.character->OnTouch(names); }

    BrainScene brain;
};

TEST(InteractiveManagerStart, StartsRegisteredButSwitchedOff) {
    BrainScene fresh;
    fresh.scene->Start();
    EXPECT_FALSE(fresh.manager->IsEnabled());
    EXPECT_TRUE(fresh.manager->Entered());
    EXPECT_TRUE(fresh.character->animator->GetBool("forceBack"));
    EXPECT_TRUE(fresh.router.OnFirstOpenInter);
    EXPECT_TRUE(fresh.router.OnNonFirstOpenInter);
    EXPECT_TRUE(fresh.character->OnTouch);
    EXPECT_TRUE(fresh.character->OnTouchInvaild);
    // Off, even a reminder is not spoken.
    fresh.manager->HandleInter(Row(*fresh.manager, 6), true);
    // Behind a lock, the same call would keep the row pending. Switched off, the manager drops it,
    // so nothing is left to come out after a later switch-on.
    EXPECT_FALSE(fresh.manager->MustInter());
    EXPECT_EQ(fresh.Bubble(), "");
}

TEST_F(InteractiveManagerTest, ARunPlaysMotionVoiceAndSubtitleAndHoldsTheLock) {
    // The clip is shorter than the 2.5 s in the table, so the lock has to end by the table's
    // figure. The checks at 2.4 s and 2.6 s bracket it.
    brain.WriteClip("201", 1.0);
    Touch({"Head"});
    EXPECT_EQ(brain.Bubble(), "摸头");
    EXPECT_EQ(brain.Motion(), "Nod");
    EXPECT_TRUE(brain.voice->audioSource.IsPlaying());
    EXPECT_TRUE(manager().IsLocked());
    // The row is reset for its next run; the duration stays.
    const auto row = Row(manager(), 2);
    EXPECT_EQ(row->sentenceIdx, -1);
    EXPECT_FALSE(row->resultSentence);
    EXPECT_EQ(row->duration, 2.5f);

    brain.Run(2.4);
    EXPECT_TRUE(manager().IsLocked());
    brain.Run(0.2);
    EXPECT_FALSE(manager().IsLocked());
}

// The hold is the longer of the table's duration and the clip, but the clip counts only while the
// voice is on. A 3.56 s clip holds the lock for 3.56 s when heard and for 2.5 s when muted.
TEST(InteractiveManagerVoice, TheLockAndTheBubbleLastAsLongAsHerVoiceIsHeard) {
    struct Case {
        const char* what;
        double clip;  // seconds; 0: the line has no clip
        bool voiceOn;
        double held;  // the table says 2.5
    };
    const Case cases[] = {
        {"a clip longer than the line, heard", 3.56, true, 3.56},
        {"a clip shorter than the line", 1.0, true, 2.5},
        {"a longer clip, muted", 3.56, false, 2.5},
        {"no clip", 0, true, 2.5},
    };
    for (const auto& c : cases) {
        BrainScene brain;
        brain.StartOnHome();
        if (c.clip > 0) brain.WriteClip("201", c.clip);
        brain.voice->MuteVoice(!c.voiceOn);
        brain.character->OnTouch({"Head"});
        brain.Run(c.held - 0.1);
        // Muting does not stop the source: in the muted case the 3.56 s clip is still playing at
        // 2.4 s, although the lock is about to end at 2.5 s.
        EXPECT_EQ(brain.voice->audioSource.IsPlaying(), c.clip > c.held - 0.1) << c.what;
        EXPECT_TRUE(brain.manager->IsLocked()) << c.what;
        brain.character->OnTouch({"Face"});  // does not cut her off
        EXPECT_EQ(brain.Bubble(), "摸头") << c.what;
        brain.Run(0.2);
        EXPECT_FALSE(brain.manager->IsLocked()) << c.what;
        EXPECT_EQ(brain.Bubble(), "") << c.what;
    }
}

TEST_F(InteractiveManagerTest, TouchesWhileALineRunsAreDroppedNotQueued) {
    Touch({"Head"});
    Touch({"Face"});
    brain.character->OnTouchInvaild();
    EXPECT_EQ(brain.Bubble(), "摸头");
    // Neither kind of touch becomes the pending row, unlike a row handed to HandleInter with true,
    // so no line follows when the lock ends.
    EXPECT_FALSE(manager().MustInter());
    brain.Run(3.5);  // the lock is over and the bubble has closed
    EXPECT_FALSE(manager().IsLocked());
    EXPECT_EQ(brain.Bubble(), "");
}

TEST_F(InteractiveManagerTest, TheFirstTouchRowOfAnyHitAreaWins) {
    struct Case {
        std::vector<std::string> hits;
        const char* line;
    };
    // The order of the table's rows decides, not the order of the hits: Face comes first in the
    // third case, yet the head's row still runs.
    const Case cases[] = {
        {{"Head"}, "摸头"},
        {{"Face"}, "摸脸"},          // only the second row has the face
        {{"Face", "Head"}, "摸头"},  // both rows match; the earlier one runs
        {{"Hand"}, ""},              // an area no row has
        {{}, ""},
    };
    for (const auto& c : cases) {
        Touch(c.hits);
        EXPECT_EQ(brain.Bubble(), c.line) << (c.hits.empty() ? "-" : c.hits[0]);
        // Lets the line and its lock run out. Otherwise the next touch would be dropped and the
        // bubble would still show the previous case's text.
        brain.Run(3.0);
    }
}

TEST_F(InteractiveManagerTest, AMustRowWaitsForTheLockAndALaterOneReplacesIt) {
    Touch({"Head"});  // 2.5 s
    const auto remind = Row(manager(), 6);
    const auto added = Row(manager(), 7);
    // False means the row did not start now; MustInter shows that it was kept. There is a single
    // pending slot, so the added-item row takes the reminder's place and is the one spoken at 2.6
    // s.
    EXPECT_FALSE(manager().HandleInter(remind, true));
    EXPECT_EQ(manager().MustInter(), remind);
    EXPECT_FALSE(manager().HandleInter(added, true));
    EXPECT_EQ(manager().MustInter(), added);
    brain.Run(2.4);
    EXPECT_EQ(brain.Bubble(), "摸头");
    brain.Run(0.2);
    EXPECT_EQ(brain.Bubble(), "记下啦");
    EXPECT_FALSE(manager().MustInter());
    EXPECT_TRUE(manager().IsLocked());
}

TEST_F(InteractiveManagerTest, SwitchingOffStopsVoiceAndBubbleAtOnceAndNothingResumes) {
    brain.WriteClip("201", 2.0);
    Touch({"Head"});
    brain.Run(0.5);
    ASSERT_TRUE(brain.voice->audioSource.IsPlaying());
    const auto remind = Row(manager(), 6);
    // The head's line still holds the lock, so this row goes pending. It is what would speak if
    // switching on resumed anything.
    manager().HandleInter(remind, true);

    manager().EnableInter(false);
    EXPECT_FALSE(brain.voice->audioSource.IsPlaying());
    EXPECT_FALSE(brain.talk->IsShow());
    // No frame has run since the switch, so an alpha of zero already here means the bubble does
    // not fade out.
    EXPECT_EQ(brain.talk->SelfCanvas->Alpha(), 0.0f);
    EXPECT_TRUE(brain.character->animator->GetBool("forceBack"));
    EXPECT_TRUE(manager().IsLocked());  // kept until switched on again

    brain.Run(1.0);
    manager().EnableInter(true);
    EXPECT_FALSE(manager().IsLocked());
    EXPECT_FALSE(brain.character->animator->GetBool("forceBack"));
    brain.Run(3.0);
    EXPECT_EQ(brain.Bubble(), "");
    EXPECT_FALSE(brain.voice->audioSource.IsPlaying());
    // The pending row stays pending until a lock ends.
    EXPECT_EQ(manager().MustInter(), remind);
    Touch({"Head"});
    brain.Run(2.6);
    // The row was handed over directly, with no schedule item behind it, so only the fixed part of
    // the reminder text is compared.
    EXPECT_NE(brain.Bubble().find("的时间到啦"), std::string::npos);
}

TEST_F(InteractiveManagerTest, AddScheduleLine) {
    manager().TriggerAddSchedule();
    EXPECT_EQ(brain.Bubble(), "记下啦");
}

TEST_F(InteractiveManagerTest, FirstRunLineIsShownPieceByPiece) {
    ASSERT_TRUE(brain.router.OnFirstOpenInter);
    brain.router.OnFirstOpenInter();
    EXPECT_EQ(brain.Bubble(), "第一段");
    brain.Run(1.4);
    EXPECT_EQ(brain.Bubble(), "第一段");
    brain.Run(0.2);
    EXPECT_EQ(brain.Bubble(), "第二段");
    EXPECT_TRUE(Row(manager(), 8)->resultSentence);  // still running
    brain.Run(1.8);
    EXPECT_EQ(brain.Bubble(), "第二段");
    brain.Run(0.2);
    EXPECT_EQ(brain.Bubble(), "");
    const auto row = Row(manager(), 8);
    EXPECT_FALSE(row->resultSentence);
    EXPECT_EQ(row->sentenceIdx, -1);
}

TEST_F(InteractiveManagerTest, SilenceEveryThirtySecondsAndEveryFourthTickDraws) {
    std::vector<int> draws;
    manager().RandomIndex = [&draws](int count) {
        draws.push_back(count);
        return 0;  // the silence row again
    };
    brain.Run(29.9);
    EXPECT_EQ(brain.Bubble(), "");
    brain.Run(0.2);
    EXPECT_EQ(brain.Bubble(), "安静");
    EXPECT_TRUE(draws.empty());
    // This reaches about 120 s, past the ticks at 60, 90 and 120. Only the fourth tick asks
    // RandomIndex, which is offered three choices, and index 0 is the silence row again.
    brain.Run(90);
    EXPECT_EQ(draws, std::vector<int>{3});
    EXPECT_EQ(brain.Bubble(), "安静");

    // A tick that cannot speak is lost, but counts: off from 125 s to 235 s swallows ticks 5-7,
    // so the next draw still comes on tick 8.
    brain.Run(5);
    manager().EnableInter(false);
    brain.Run(110);
    manager().EnableInter(true);
    EXPECT_EQ(draws, std::vector<int>{3});
    // Passes 240 s, the eighth tick. If the swallowed ticks did not count, this would be only the
    // fifth and would draw nothing.
    brain.Run(10);
    EXPECT_EQ(draws, (std::vector<int>{3, 3}));
}

// Both limits count characters, not bytes, so Chinese and Latin names are cut at the same length.
// The spoken name keeps 11 characters and adds "..." from the twelfth on. The pop-up keeps 8, and
// from the ninth on it switches to the quoted form with ".." and loses the closing "~". An empty
// name leaves just the fixed words.
TEST(InteractiveManagerNames, ReminderLineQuotesUpToElevenCharacters) {
    struct Case {
        const char* name;
        const char* line;
        const char* popup;
    };
    const Case cases[] = {
        {"", "", "时间到啦~"},
        {"开会", "开会", "开会时间到啦~"},
        {"一二三四五六七八", "一二三四五六七八", "一二三四五六七八时间到啦~"},
        {"一二三四五六七八九", "一二三四五六七八九", "\"一二三四五六七八..\"时间到啦"},
        {"一二三四五六七八九十壹", "一二三四五六七八九十壹", "\"一二三四五六七八..\"时间到啦"},
        {"一二三四五六七八九十壹贰", "一二三四五六七八九十壹...", "\"一二三四五六七八..\"时间到啦"},
        {"abcdefgh", "abcdefgh", "abcdefgh时间到啦~"},
        {"abcdefghi", "abcdefghi", "\"abcdefgh..\"时间到啦"},
        {"abcdefghijk", "abcdefghijk", "\"abcdefgh..\"时间到啦"},
        {"abcdefghijkl", "abcdefghijk...", "\"abcdefgh..\"时间到啦"},
        {"周会meeting9", "周会meeting9", "\"周会meetin..\"时间到啦"},
        {"周会meeting99", "周会meeting99", "\"周会meetin..\"时间到啦"},
        {"周会meeting999", "周会meeting99...", "\"周会meetin..\"时间到啦"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(InteractiveManager::ReminderName(c.name), c.line) << c.name;
        EXPECT_EQ(InteractiveManager::ReminderPopup(c.name), c.popup) << c.name;
    }
}

// The reminder loop against the real store, with the clock moving with the frames.
class DeadlineTest : public InteractiveManagerTest {};

TEST_F(DeadlineTest, OnTheHomePageSheSpeaksItAndThePhoneVibrates) {
    // At twelve characters the name is one over the limit, so the expected bubble also shows that
    // the spoken line uses the shortened name.
    brain.AddItem("一二三四五六七八九十壹贰", 10);
    manager().StartRemind();  // picks the new item up at once
    brain.Run(9.9);
    EXPECT_EQ(brain.Bubble(), "");
    brain.Run(0.2);
    EXPECT_EQ(brain.Bubble(), "“一二三四五六七八九十壹...”的时间到啦");
    EXPECT_EQ(brain.HostCalls("Vibrate"), 1);
    EXPECT_EQ(brain.PopUp(), "");  // the home page shows her, not the pop-up
    const auto row = Row(manager(), 6);
    // The bubble is still showing, but a one-piece row is cleared once its line has started, ready
    // for the next reminder.
    EXPECT_FALSE(row->resultSentence);
}

TEST(DeadlinePlaces, WhatEachPlaceGets) {
    struct Case {
        const char* name;
        bool interactions;
        ViewPageEnum page;
        int advanceTime;
        bool line;
        bool popup;
        int vibrations;
        bool listOpen = false;
    };
    // The three outcomes vary separately. Her line needs interactions switched on, and the pop-up
    // needs another page or the open list. The vibration depends on advanceTime alone: one for 0,
    // none for -2, on whatever page.
    const Case cases[] = {
        {"home", true, ViewPageEnum::Home, 0, true, false, 1},
        {"home, no reminder set", true, ViewPageEnum::Home, -2, true, false, 0},
        // Under an overlay the current page is still home: only the vibration.
        {"home under an overlay", false, ViewPageEnum::Home, 0, false, false, 1},
        {"schedule page", false, ViewPageEnum::Schedule, 0, false, true, 1},
        {"settings, no reminder set", false, ViewPageEnum::Setting, -2, false, true, 0},
        // The list's panel covers her and her bubble: the banner comes down over it.
        {"home, notification list open", true, ViewPageEnum::Home, 0, true, true, 1, true},
    };
    for (const auto& c : cases) {
        BrainScene scene;
        scene.StartOnHome();
        scene.manager->EnableInter(c.interactions);
        // The switch and the page are set by hand, without navigating, which allows pairs such as
        // the home page with interactions off.
        scene.router.CurrentPageName = c.page;
        scene.router.is_popupMSG = c.listOpen;
        scene.AddItem("写周报", 5, c.advanceTime);
        scene.manager->StartRemind();
        scene.Run(5.1);
        EXPECT_EQ(scene.Bubble() == "“写周报”的时间到啦", c.line) << c.name;
        EXPECT_EQ(scene.PopUp() == "写周报时间到啦~", c.popup) << c.name << ": " << scene.PopUp();
        EXPECT_EQ(scene.HostCalls("Vibrate"), c.vibrations) << c.name;
        // Checked for the silent cases as well: a reminder that cannot be spoken because
        // interactions are off must not stay behind and come out later.
        EXPECT_FALSE(scene.manager->MustInter()) << c.name;
    }
}

TEST_F(DeadlineTest, AReminderDuringAnotherLineIsSpokenWhenItEnds) {
    brain.AddItem("开会", 1);
    manager().StartRemind();
    Touch({"Head"});  // 2.5 s
    brain.Run(1.1);
    EXPECT_EQ(brain.Bubble(), "摸头");
    // The item falls due at 1 s, inside the 2.5 s lock of the head's line, so the reminder row
    // waits. At 2.6 s it speaks, and the text must still carry the item's name after the wait.
    EXPECT_EQ(manager().MustInter(), Row(manager(), 6));
    EXPECT_EQ(brain.HostCalls("Vibrate"), 1);  // the phone does not wait
    brain.Run(1.5);
    EXPECT_EQ(brain.Bubble(), "“开会”的时间到啦");
}

// What the user is shown, in order, with the time each text came up.
struct Shown {
    std::vector<std::string> texts;
    std::vector<double> at;
    // Called every frame but records only changes. Empty text is skipped without being remembered,
    // so the same text closing and opening again counts once; items under test therefore need
    // different names.
    void Note(const std::string& text, double now) {
        if (text.empty() || (!texts.empty() && texts.back() == text)) return;
        texts.push_back(text);
        at.push_back(now);
    }
};

TEST(DeadlineTogether, TwoItemsDueAtOnceAreAnnouncedOneAfterTheOther) {
    struct Case {
        const char* name;
        bool interactions;
        ViewPageEnum page;
        std::vector<std::string> lines;
        std::vector<std::string> popups;
    };
    const Case cases[] = {
        {"home", true, ViewPageEnum::Home, {"“甲”的时间到啦", "“乙”的时间到啦"}, {}},
        {"schedule page", false, ViewPageEnum::Schedule, {}, {"甲时间到啦~", "乙时间到啦~"}},
    };
    for (const auto& c : cases) {
        BrainScene scene;
        scene.StartOnHome();
        scene.manager->EnableInter(c.interactions);
        scene.router.CurrentPageName = c.page;
        scene.AddItem("甲", 3);
        scene.AddItem("乙", 3);
        scene.manager->StartRemind();
        Shown lines;
        Shown popups;
        // Twenty seconds leave room for both turns. The items are due at 3 s, so two lines of 4 s
        // end near 11 s and two banners of 4.9 s near 13 s.
        for (double t = 0; t < 20; t += BrainScene::kFrame) {
            scene.Frame();
            lines.Note(scene.Bubble(), t);
            popups.Note(scene.PopUp(), t);
        }
        // Either may come first; each gets its own turn in full.
        const auto sorted = [](std::vector<std::string> texts) {
            std::sort(texts.begin(), texts.end());
            return texts;
        };
        EXPECT_EQ(sorted(lines.texts), sorted(c.lines)) << c.name;
        EXPECT_EQ(sorted(popups.texts), sorted(c.popups)) << c.name;
        // Neither cuts the first off: her line lasts 4 s, the banner 4.5 s after its 0.4 s drop.
        if (lines.at.size() == 2) {
            EXPECT_GE(lines.at[1] - lines.at[0], 4.0) << c.name;
        }
        // The size checks only protect the indexing, since one of the two lists is empty in each
        // case. A wrong count has already failed in the comparisons above.
        if (popups.at.size() == 2) {
            EXPECT_GE(popups.at[1] - popups.at[0], 4.9) << c.name;
        }
        // One vibration for each item, even though the two announcements take turns.
        EXPECT_EQ(scene.HostCalls("Vibrate"), 2) << c.name;
    }
}

// Both items fall due while the touch line holds the lock, and MustInter has room for one row
// only. Both names must still be spoken, each after the other, once the 8 s are over.
TEST(DeadlineTogether, BehindALongLineNeitherTakesTheOthersPlaceInTheQueue) {
    BrainScene scene;
    scene.StartOnHome();
    scene.WriteClip("201", 8.0);  // heard: she holds the touch line for 8 s
    scene.voice->MuteVoice(false);
    scene.AddItem("甲", 1);
    scene.AddItem("乙", 1);
    scene.manager->StartRemind();
    scene.character->OnTouch({"Head"});
    Shown lines;
    // The touch line ends at about 8 s and the two reminders take 4 s each, so everything is said
    // by about 16 s.
    for (double t = 0; t < 25; t += BrainScene::kFrame) {
        scene.Frame();
        lines.Note(scene.Bubble(), t);
    }
    // Stops the test here on a wrong count, because the lines below index the first text and take
    // the rest as the reminders. Sorting those leaves their order open.
    ASSERT_EQ(lines.texts.size(), 3u);
    EXPECT_EQ(lines.texts[0], "摸头");
    std::vector<std::string> reminders(lines.texts.begin() + 1, lines.texts.end());
    std::sort(reminders.begin(), reminders.end());
    EXPECT_EQ(reminders, (std::vector<std::string>{"“乙”的时间到啦", "“甲”的时间到啦"}));
}

TEST(DeadlineAcrossMidnight, AnItemDueAtMidnightIsAnnouncedByTheLoopOfTheDayBefore) {
    BrainScene brain(BrainScene::Setup::On({2025, 3, 5, 23, 58, 50, engine::DateTimeKind::Local}));
    brain.StartOnHome();
    brain.AddItem("守岁", 70);  // 00:00:00 of the next day; the loop runs from the start
    // By the wall clock: over a minute of frames it runs a little ahead of the frame time.
    const auto runUntil = [&brain](engine::DateTime when) {
        while (engine::DateTime::Now() < when) brain.Frame();
    };
    // StartRemind is not called here: the loop already running on the 5th has to notice the item
    // and carry it over into the 6th. One second before midnight nothing may be said, and half a
    // second after it the line must be up.
    runUntil({2025, 3, 5, 23, 59, 59, engine::DateTimeKind::Local});
    EXPECT_EQ(brain.Bubble(), "");
    runUntil({2025, 3, 6, 0, 0, 0, 500, engine::DateTimeKind::Local});
    EXPECT_EQ(brain.Bubble(), "“守岁”的时间到啦");
    EXPECT_EQ(brain.HostCalls("Vibrate"), 1);
}

TEST(DeadlineDone, AnOccurrenceMarkedDoneIsNotAnnounced) {
    struct Case {
        const char* name;
        Models::RepeatStatus repeat;
        int doneDaysAgo;  // the occurrence marked done: 0 today's, 1 yesterday's, -1 none
        bool announced;
    };
    const Case cases[] = {
        {"done", Models::RepeatStatus::NoRepeat, 0, false},
        {"not done", Models::RepeatStatus::NoRepeat, -1, true},
        {"daily, today's done", Models::RepeatStatus::EveryDay, 0, false},
        {"daily, yesterday's done", Models::RepeatStatus::EveryDay, 1, true},
    };
    for (const auto& c : cases) {
        BrainScene scene;
        scene.StartOnHome();
        scene.router.CurrentPageName = ViewPageEnum::Schedule;
        auto item = std::make_shared<Models::ActivityData>();
        item->Name = "吃药";
        item->RRuleType = c.repeat;
        // A series that began three days ago, or a one-time item, due in 5 s today.
        const int firstDay = c.repeat == Models::RepeatStatus::NoRepeat ? 0 : -3;
        // For the daily item this puts the first occurrence three days back at the same time of
        // day. Today's occurrence is then due in 5 s, and yesterday has one that can be marked
        // done.
        item->Deadline = engine::DateTime::Now().AddSeconds(5).AddDays(firstDay);
        scene.store->AddActiviy(item);
        if (c.doneDaysAgo >= 0) {
            const auto day = engine::DateTime::Now().AddDays(-c.doneDaysAgo);
            // Done is marked on the occurrences of a single day, not on the series. Marking
            // yesterday's leaves today's reminder standing, while marking today's silences it.
            for (const auto& occurrence : scene.store->GetOneDayActivity(day)) {
                scene.store->ChangeStatus(occurrence, true);
            }
        }
        // Started after the marking, so the loop's first look at the store already sees what is
        // done.
        scene.manager->StartRemind();
        scene.Run(10);
        EXPECT_EQ(scene.PopUp() == "吃药时间到啦~", c.announced) << c.name;
        EXPECT_EQ(scene.HostCalls("Vibrate"), c.announced ? 1 : 0) << c.name;
    }
}

TEST_F(DeadlineTest, AfterTheBackgroundTheLoopStartsOverAndMissesWhatFellDueMeanwhile) {
    brain.AddItem("开会", 20);
    manager().StartRemind();
    brain.Run(5);
    brain.scene->Pause(true);
    // The item was due at 20 s. The scene pauses at 5 s and the clock jumps to 65 s, so it is 45 s
    // overdue on return, and a minute of frames must not announce it late.
    brain.clock.Advance(engine::TimeSpan::FromSeconds(60));  // away: no frames
    brain.scene->Pause(false);
    brain.Run(60);
    EXPECT_EQ(brain.HostCalls("Vibrate"), 0);
    EXPECT_EQ(brain.Bubble(), "");
    // A new item after the return is found again.
    brain.AddItem("回电话", 45);
    // The item is due 45 s in, within this minute, and the loop finds it without another
    // StartRemind.
    brain.Run(60);
    EXPECT_EQ(brain.HostCalls("Vibrate"), 1);
}

}  // namespace
}  // namespace KeltoProject::Controllers

namespace KeltoProject::Controllers {
namespace {

TEST(InteractiveManagerLines, TheMotionFollowsTheLineDrawn) {
    Testing::BrainSetup setup;
    // Line 201 goes with a wave, 202 with a nod; 301 names none and takes one of its row's.
    setup.tables.sentence = R"({
      "201": {"id": 201, "text": "摸头", "duration": 1, "motion": [1]},
      "202": {"id": 202, "text": "摸脸", "duration": 1, "motion": [2]},
      "301": {"id": 301, "text": "点空啦", "duration": 1}})";
    // Row 1 lists both motions, so drawing a motion separately from the line could pair them
    // wrongly. Row 2's line has no motion of its own and falls back to the row's only one, the
    // nod.
    setup.tables.interactive = R"([
      {"id": 1, "condition": "touch", "touch": [1], "motion": [1, 2], "sentence": [201, 202]},
      {"id": 2, "condition": "invalidTouch", "motion": [2], "sentence": [301]}])";
    BrainScene brain(setup);
    brain.StartOnHome();
    std::set<std::string> said;
    for (int run = 0; run < 12; ++run) {
        brain.character->OnTouch({"Head"});
        said.insert(brain.Bubble());
        EXPECT_EQ(brain.Motion(), brain.Bubble() == "摸头" ? "Wave" : "Nod") << brain.Bubble();
        // Longer than the 1 s lines, so the next touch is not dropped. Twelve runs give the draw
        // room to bring up both lines, which the set checks afterwards.
        brain.Run(1.5);
    }
    EXPECT_EQ(said, (std::set<std::string>{"摸头", "摸脸"}));
    brain.character->OnTouchInvaild();
    EXPECT_EQ(brain.Motion(), "Nod");
}

TEST(InteractiveManagerTables, OfTwoRowsForAOneRowConditionTheLaterWins) {
    Testing::BrainSetup setup;
    setup.tables.interactive = R"([
      {"id": 1, "condition": "addSchedule", "motion": [1], "sentence": [101]},
      {"id": 2, "condition": "addSchedule", "motion": [1], "sentence": [601]},
      {"id": 3, "condition": "invalidTouch", "motion": [1], "sentence": [401]},
      {"id": 4, "condition": "invalidTouch", "motion": [1], "sentence": [301]},
      {"id": 5, "condition": "someday", "motion": [1], "sentence": [201]}])";
    BrainScene brain(setup);
    brain.StartOnHome();
    brain.manager->TriggerAddSchedule();
    EXPECT_EQ(brain.Bubble(), "记下啦");
    brain.Run(3);
    brain.character->OnTouchInvaild();
    EXPECT_EQ(brain.Bubble(), "点空啦");
    brain.Run(3);
    // A row of a condition nobody knows is loaded and never runs, not even as a touch.
    EXPECT_EQ(brain.manager->InteractiveList().size(), 5u);
    // This table has no touch row, so a head touch finds nothing to run, and the row with the
    // unknown condition must not step in.
    brain.character->OnTouch({"Head"});
    EXPECT_EQ(brain.Bubble(), "");
}

TEST(InteractiveManagerTables, RowsNamingMissingIdsAreLeftOutAndTheRestRun) {
    Testing::BrainSetup setup;
    // Each broken row stands where it would win: the first touch row for the head, the last
    // deadline row.
    setup.tables.interactive = R"([
      {"id": 1, "condition": "touch", "touch": [1], "motion": [2], "sentence": [999]},
      {"id": 2, "condition": "touch", "touch": [1], "motion": [99], "sentence": [201]},
      {"id": 3, "condition": "touch", "touch": [7, 1], "motion": [1], "sentence": [201]},
      {"id": 4, "condition": "touch", "touch": [1, 2], "motion": [1], "sentence": [202]},
      {"id": 5, "condition": "deadline", "motion": [1], "sentence": [501]},
      {"id": 6, "condition": "deadline", "motion": [1], "sentence": [501, 998]}])";
    BrainScene brain(setup);
    std::vector<int32_t> ids;
    // The tables are loaded while the scene is built, so the surviving rows can be read before
    // StartOnHome.
    for (const auto& row : brain.manager->InteractiveList()) ids.push_back(row->id);
    // One missing id costs the whole row, even beside good ones: row 3 falls for touch 7 although
    // touch 1 exists, and row 6 for sentence 998 although 501 exists.
    EXPECT_EQ(ids, (std::vector<int32_t>{4, 5}));
    for (const char* missing : {"sentence 999", "motion 99", "touch 7", "sentence 998"}) {
        EXPECT_TRUE(std::any_of(brain.logged.begin(), brain.logged.end(), [&](const auto& line) {
            return line.find(missing) != std::string::npos;
        })) << missing;
    }

    brain.StartOnHome();
    EXPECT_NO_THROW(brain.character->OnTouch({"Head"}));
    // Rows 1 to 3 also name the head and stand earlier, so hearing row 4's line shows that none of
    // them is still matched.
    EXPECT_EQ(brain.Bubble(), "摸脸");
    brain.Run(3);
    brain.AddItem("开会", 1);
    brain.manager->StartRemind();
    brain.Run(1.1);
    // Row 6 would have replaced row 5 as the later deadline row. Since it was left out, row 5
    // still serves the reminder.
    EXPECT_EQ(brain.Bubble(), "“开会”的时间到啦");
}

}  // namespace
}  // namespace KeltoProject::Controllers
