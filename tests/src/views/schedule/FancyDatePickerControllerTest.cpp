/*
 * Checks a date and time wheel made of day, hour and minute columns. Init turns a deadline into
 * column data and selected rows, and ResultVal and Result put the selected values back together.
 * The date column depends on the scene's clock as well as the deadline, so the fixture fixes the
 * time. The last test moves a column with a finger and follows the cells' scale and alpha until it
 * settles.
 */
#include "src/views/schedule/FancyDatePickerController.h"

#include <gtest/gtest.h>

#include "engine/ui/SnapScrollView.h"
#include "engine/ui/Text.h"
#include "src/views/schedule/TimePickerCell.h"
#include "tests/src/views/ViewsScene.h"

namespace KeltoProject::UiViews::Schedule {
namespace {

using engine::DateTime;

// The wheel laid out as the editor's time pop-up has it, 1080 wide and 500 tall, on
// Wednesday 5 March 2025 at 10:30.
class WheelTest : public ::testing::Test {
  protected:
    WheelTest() {
        auto& frame = app.Root().Add("Frame").Anchor({0.5f, 0.5f}).Size({1080, 500});
        wheel = std::make_unique<FancyDatePickerController>(frame);
        wheel->root->Stretch();
        app.Scene().Start();
    }
    std::vector<std::string> Values(const TimePickerScrollView& column, size_t count) const {
        std::vector<std::string> out;
        for (size_t i = 0; i < count && i < column.Data().size(); ++i) {
            out.push_back(column.Data()[i].value);
        }
        return out;
    }
    // The visible cell showing item `index`.
    TimePickerCell* CellOf(TimePickerScrollView& column, int index) const {
        // Only cells now in view are searched, so an index scrolled out of sight gives nullptr and
        // callers must check for it.
        for (auto* cell : column.scroller->VisibleCells()) {
            if (cell->Index() == index) return static_cast<TimePickerCell*>(cell);
        }
        return nullptr;
    }

    // Declared before the wheel so that it is destroyed after it: the wheel is built on a node of
    // this scene.
    Testing::ViewsScene app{DateTime(2025, 3, 5, 10, 30, 0, engine::DateTimeKind::Local)};
    std::unique_ptr<FancyDatePickerController> wheel;
};

TEST_F(WheelTest, ADeadlineInThePastStartsTheDateColumnAtItsOwnDay) {
    wheel->Init(DateTime(2025, 3, 3, 9, 15, 0));
    const auto& days = *wheel->DateView;
    // The list is 730 days long counting the deadline's own day, so the last entry is 729 days on.
    EXPECT_EQ(days.Data().size(), 730u);
    EXPECT_EQ(Values(days, 2), (std::vector<std::string>{"2025-03-03", "2025-03-04"}));
    EXPECT_EQ(days.Data().back().value, "2027-03-02");  // the day + 729
    EXPECT_EQ(days.SelectIdx, 0);
    EXPECT_EQ(wheel->ResultVal(), "2025-03-03 09:15");
}

TEST_F(WheelTest, ADeadlineAheadPutsTheDaysUntilThenFirst) {
    wheel->Init(DateTime(2025, 3, 8, 18, 5, 0));
    const auto& days = *wheel->DateView;
    // From 5 March 10:30 to 8 March 18:05 is three whole days, so three entries come before the
    // usual 730 and the deadline sits at index 3.
    EXPECT_EQ(days.Data().size(), 733u);
    EXPECT_EQ(Values(days, 4),
              (std::vector<std::string>{"2025-03-05", "2025-03-06", "2025-03-07", "2025-03-08"}));
    EXPECT_EQ(days.SelectIdx, 3);
    EXPECT_EQ(days.Data()[0].Text, "周三  3月5日");
    EXPECT_EQ(days.Data()[3].Text, "周六  3月8日");
    EXPECT_EQ(wheel->ResultVal(), "2025-03-08 18:05");
    // Later today is less than a whole day ahead: the column starts at today.
    wheel->Init(DateTime(2025, 3, 5, 23, 0, 0));
    EXPECT_EQ(wheel->DateView->Data().size(), 730u);
    EXPECT_EQ(wheel->DateView->SelectIdx, 0);
}

TEST_F(WheelTest, ResultReadsBackAsWallClockTimeWithoutSeconds) {
    // The 42 seconds are lost, since no column holds them; Result therefore gives 09:30:00.
    wheel->Init(DateTime(2025, 3, 5, 9, 30, 42));
    EXPECT_EQ(wheel->ResultVal(), "2025-03-05 09:30");
    EXPECT_EQ(wheel->Result(), DateTime(2025, 3, 5, 9, 30, 0));
    EXPECT_EQ(wheel->HourView->Data().front().Text, "00");
    EXPECT_EQ(wheel->MinView->Data().size(), 60u);
    // Values are padded to two digits, which keeps the joined result in a fixed format.
    EXPECT_EQ(wheel->MinView->Data()[7].value, "07");
}

TEST_F(WheelTest, AColumnIgnoresIndicesItCannotOrNeedNotMoveTo) {
    // A column without data selects nothing: its result is empty and its selected index stays at
    // -1, even when row 0 is asked for.
    TimePickerScrollView bare(app.Root(), "Bare");
    EXPECT_EQ(bare.GetResult(), "");
    bare.SelectCell(0, 0);
    EXPECT_EQ(bare.Context.SelectIndex, -1);

    auto& hours = *wheel->HourView;
    hours.SelectCell(14, 0);
    // -1 and 24 lie just outside the hours 0 to 23, and 14 is already selected; none of them may
    // start a scroll.
    for (int index : {-1, 24, 14}) {
        hours.SelectCell(index, 0.3f);
        EXPECT_EQ(hours.SelectIdx, 14) << index;
        EXPECT_FLOAT_EQ(hours.scroller->Position(), 14) << index;
    }
    EXPECT_EQ(hours.GetResult(), "14");
}

TEST_F(WheelTest, CellsShrinkAndFadeWithTheirDistanceFromTheCentreAsTheColumnMoves) {
    wheel->Init(DateTime(2025, 3, 5, 12, 0, 0));
    auto& hours = *wheel->HourView;
    TimePickerCell* centre = CellOf(hours, 12);
    TimePickerCell* next = CellOf(hours, 13);
    TimePickerCell* twoAway = CellOf(hours, 14);
    // The pointers are used below without further checks, so the test stops here if one of the
    // rows is not in view.
    ASSERT_TRUE(centre && next && twoAway);
    EXPECT_FLOAT_EQ(centre->GetNode().LocalScale().x, 1);
    EXPECT_FLOAT_EQ(centre->content->Style().color.a, 1);
    EXPECT_LT(next->GetNode().LocalScale().x, 1);
    EXPECT_LT(twoAway->GetNode().LocalScale().x, next->GetNode().LocalScale().x);
    EXPECT_LT(twoAway->content->Style().color.a, next->content->Style().color.a);
    EXPECT_FLOAT_EQ(next->currentPosition, 0.7f);
    EXPECT_EQ(next->animator.state, TimePickerCell::ScrollHash);
    // With speed 0 the animation does not play by itself; the cell's distance from the centre sets
    // the pose.
    EXPECT_EQ(next->animator.speed, 0);

    // A finger pushes the column up by a row and a half: the poses follow the position, and
    // the column settles on the row nearest the centre.
    const auto rect = hours.root->WorldRect();
    // Starts 100 units below the centre, so the 150-unit swipe upwards begins and ends inside the
    // 500-unit-tall wheel.
    const engine::ui::Vec2 from{rect.Center().x, rect.Center().y + 100};
    app.Swipe(from, {from.x, from.y - 150}, 12);
    EXPECT_GT(next->GetNode().LocalScale().x, 0.9f);
    app.Run(1.5);
    EXPECT_NEAR(hours.scroller->Position(), std::round(hours.scroller->Position()), 1e-3);
    // A row and a half from 12 lies between 13 and 14, so the test accepts either, or a later row,
    // but requires a whole one.
    EXPECT_GE(hours.SelectIdx, 13);
    EXPECT_EQ(wheel->ResultVal(), "2025-03-05 " + hours.GetResult() + ":00");
    EXPECT_FLOAT_EQ(CellOf(hours, hours.SelectIdx)->GetNode().LocalScale().x, 1);
}

}  // namespace
}  // namespace KeltoProject::UiViews::Schedule
