/*
 * Exercises the two handler registries of EventBus, one for handlers without arguments and one for
 * handlers that take an EventData list. Handlers run synchronously inside the emit call and append
 * to trace, so comparing trace with a literal list checks both which handlers ran and in what
 * order. Registrations are static and would leak from one test to the next, so the fixture resets
 * the bus before and after each test.
 */
#include "src/core/EventBus.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace KeltoProject::Commons {
namespace {

class EventBusTest : public ::testing::Test {
protected:
    void SetUp() override { EventBus::Reset(); }
    // Handlers registered by the tests capture the fixture or locals of the test body. Dropping
    // them here keeps the bus from holding dangling captures after the test.
    void TearDown() override { EventBus::Reset(); }

    std::function<void()> Record(std::string name) {
        // The name is captured by value because the handler outlives this call.
        return [this, name] { trace.push_back(name); };
    }

    std::vector<std::string> trace;
};

TEST_F(EventBusTest, HandlersRunInRegistrationOrder) {
    EventBus::Register(EventSet::RecycleLayer, Record("a"));
    EventBus::Register(EventSet::RecycleLayer, Record("b"));
    EventBus::Register(EventSet::RecycleLayer, Record("c"));
    EventBus::Emit(EventSet::RecycleLayer);
    EXPECT_EQ(trace, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(EventBusTest, SameHandlerRegisteredTwiceRunsTwice) {
    // One handler object is registered twice on purpose: the bus does not merge duplicates, so
    // each registration counts as a call of its own.
    const auto handler = Record("h");
    EventBus::Register(EventSet::OpenPlanPage, handler);
    EventBus::Register(EventSet::OpenPlanPage, handler);
    EventBus::Emit(EventSet::OpenPlanPage);
    EXPECT_EQ(trace.size(), 2u);
}

TEST_F(EventBusTest, NestedEmitsFinishInsideTheOuterEmit) {
    // The editor's finish: release a layer, then restart the reminder, then go on.
    EventBus::Register(EventSet::RecycleLayer, Record("recycle"));
    EventBus::Register(EventSet::RestartRemind, Record("remind"));
    EventBus::RegisterWithData(EventSet::OpenAddSchedule, [this](const EventData&) {
        trace.push_back("finish-begin");
        // An emit from inside a handler runs at once and is not queued, so "recycle" and "remind"
        // land between the begin and end marks.
        EventBus::Emit(EventSet::RecycleLayer);
        EventBus::Emit(EventSet::RestartRemind);
        trace.push_back("finish-end");
    });
    // The second handler of the outer event has to wait until the first one has returned, nested
    // emits included.
    EventBus::RegisterWithData(EventSet::OpenAddSchedule,
                               [this](const EventData&) { trace.push_back("second"); });
    // An empty list is a valid payload: the data handlers are still called.
    EventBus::EmitWithData(EventSet::OpenAddSchedule, {});
    trace.push_back("after");
    EXPECT_EQ(trace, (std::vector<std::string>{"finish-begin", "recycle", "remind", "finish-end",
                                               "second", "after"}));
}

TEST_F(EventBusTest, ThrowingHandlerStopsTheLaterOnesAndReachesTheEmitter) {
    EventBus::Register(EventSet::OpenSpeehReg, Record("first"));
    // The bus lets the exception pass through Emit to the caller. The handler before it has
    // already run, and the one after it is skipped.
    EventBus::Register(EventSet::OpenSpeehReg, [] { throw std::runtime_error("no microphone"); });
    EventBus::Register(EventSet::OpenSpeehReg, Record("never"));
    EXPECT_THROW(EventBus::Emit(EventSet::OpenSpeehReg), std::runtime_error);
    EXPECT_EQ(trace, std::vector<std::string>{"first"});

    // The handlers stay registered: a later emit runs them again.
    EXPECT_THROW(EventBus::Emit(EventSet::OpenSpeehReg), std::runtime_error);
    // The second emit adds one more "first" and stops at the same place, so the count goes from 1
    // to 2.
    EXPECT_EQ(trace.size(), 2u);
}

TEST_F(EventBusTest, ThrowingDataHandlerStopsTheLaterOnes) {
    // An int is thrown to show that exceptions not derived from std::exception pass through as
    // well.
    EventBus::RegisterWithData(EventSet::EveryDayNote, [](const EventData&) { throw 42; });
    EventBus::RegisterWithData(EventSet::EveryDayNote, [this](const EventData&) { trace.push_back("x"); });
    EXPECT_THROW(EventBus::EmitWithData(EventSet::EveryDayNote, {true}), int);
    EXPECT_TRUE(trace.empty());
}

TEST_F(EventBusTest, EmittingAnUnregisteredEventDoesNothing) {
    EventBus::Register(EventSet::Tutorial, Record("tutorial"));
    EXPECT_NO_THROW(EventBus::Emit(EventSet::RefreshSchedule));
    // The payload is simply dropped when nobody listens. The handler on Tutorial must not be
    // reached by either emit.
    EXPECT_NO_THROW(EventBus::EmitWithData(EventSet::OpenUpdatePage, {std::string("1.2.0")}));
    EXPECT_TRUE(trace.empty());
}

TEST_F(EventBusTest, WithDataAndWithoutDataRegistriesAreIndependent) {
    EventBus::Register(EventSet::EveryDayNote, Record("plain"));
    EventBus::EmitWithData(EventSet::EveryDayNote, {true});
    EXPECT_TRUE(trace.empty());

    // This clears the plain handler from the first half, so that only a data handler is left for
    // the plain emit below to miss.
    EventBus::Remove(EventSet::EveryDayNote);
    EventBus::RegisterWithData(EventSet::EveryDayNote, [this](const EventData&) { trace.push_back("data"); });
    EventBus::Emit(EventSet::EveryDayNote);
    EXPECT_TRUE(trace.empty());

    // Both kinds on one event: each emit reaches only its own.
    EventBus::Register(EventSet::EveryDayNote, Record("plain"));
    // The data emit comes first here, so the trace shows which registry answered which call.
    EventBus::EmitWithData(EventSet::EveryDayNote, {false});
    EventBus::Emit(EventSet::EveryDayNote);
    EXPECT_EQ(trace, (std::vector<std::string>{"data", "plain"}));
}

TEST_F(EventBusTest, EveryDataHandlerGetsTheSameList) {
    std::vector<int> seen;
    for (int i = 0; i < 2; ++i) {
        // seen is captured by reference. The handler stays registered after the body ends, but
        // TearDown removes it without calling it.
        EventBus::RegisterWithData(EventSet::OpenAddSchedule, [&seen](const EventData& data) {
            // ASSERT_EQ returns from the lambda only, not from the test. It keeps data[2] from
            // being read when the list is too short.
            ASSERT_EQ(data.size(), 3u);
            seen.push_back(std::any_cast<int>(data[2]));
            EXPECT_EQ(std::any_cast<std::string>(data[1]), "item");
        });
    }
    // The strings are wrapped explicitly because std::any keeps the exact type: a bare literal
    // would be stored as const char* and the any_cast to std::string would throw.
    EventBus::EmitWithData(EventSet::OpenAddSchedule, {std::string("cb"), std::string("item"), 1});
    EXPECT_EQ(seen, (std::vector<int>{1, 1}));
}

TEST_F(EventBusTest, RemoveDropsOnlyItsKindAndEvent) {
    EventBus::Register(EventSet::OpenSafeTips, Record("tips"));
    EventBus::Register(EventSet::ProtocolTips, Record("protocol"));
    EventBus::RegisterWithData(EventSet::OpenSafeTips, [this](const EventData&) { trace.push_back("tips-data"); });
    // Remove clears the plain handlers of this one event. The plain handler of the other event and
    // the data handler of the same event both survive.
    EventBus::Remove(EventSet::OpenSafeTips);
    EventBus::Emit(EventSet::OpenSafeTips);
    EventBus::Emit(EventSet::ProtocolTips);
    EventBus::EmitWithData(EventSet::OpenSafeTips, {});
    EXPECT_EQ(trace, (std::vector<std::string>{"protocol", "tips-data"}));
}

TEST_F(EventBusTest, RemoveWithDataThenEmitOpensNothing) {
    EventBus::RegisterWithData(EventSet::OpenAddSchedule, [this](const EventData&) { trace.push_back("editor"); });
    EventBus::Register(EventSet::OpenAddSchedule, Record("plain"));
    EventBus::RemoveWithData(EventSet::OpenAddSchedule);
    EventBus::EmitWithData(EventSet::OpenAddSchedule, {std::string("cb")});
    EXPECT_TRUE(trace.empty());
    // The plain handler shares the event with the removed data handler and must still answer.
    EventBus::Emit(EventSet::OpenAddSchedule);
    EXPECT_EQ(trace, std::vector<std::string>{"plain"});

    // Registering again after a remove works as at first.
    EventBus::RegisterWithData(EventSet::OpenAddSchedule, [this](const EventData&) { trace.push_back("again"); });
    EventBus::EmitWithData(EventSet::OpenAddSchedule, {});
    EXPECT_EQ(trace.back(), "again");
}

TEST_F(EventBusTest, HandlerRemovingItsOwnEventFinishesTheCurrentEmit) {
    EventBus::Register(EventSet::FeedbackSuccess, [this] {
        trace.push_back("a");
        // The handler list changes while it is being run. The current emit still goes on to "b",
        // and the second emit finds nothing, so the trace is "a", "b" and not the pair twice.
        EventBus::Remove(EventSet::FeedbackSuccess);
    });
    EventBus::Register(EventSet::FeedbackSuccess, Record("b"));
    EventBus::Emit(EventSet::FeedbackSuccess);
    EventBus::Emit(EventSet::FeedbackSuccess);
    EXPECT_EQ(trace, (std::vector<std::string>{"a", "b"}));
}

}  // namespace
}  // namespace KeltoProject::Commons
