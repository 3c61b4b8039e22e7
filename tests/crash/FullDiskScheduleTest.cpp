// The schedule page on a full disk: ticking an item off or deleting it cannot be saved. The app
// goes on, the user is told, the file keeps its last saved state, and the host's calendar keeps
// the event of an item the file still holds.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/base/Files.h"
#include "src/core/GameInfo.h"
#include "src/views/schedule/CardCellView.h"
#include "src/views/schedule/CardScroller.h"
#include "tests/crash/FileSizeLimit.h"
#include "tests/src/views/schedule/SchedulePageScene.h"

namespace KeltoProject::Crash {
namespace {

using Testing::Local;
using UiViews::Schedule::CardCellView;

class FullDiskScheduleTest : public ::testing::Test {
  protected:
    FullDiskScheduleTest() : app(Local(2025, 3, 5, 8, 0)) {
        for (int i = 0; i < 6; ++i) app.Add("事项 " + std::to_string(i), Local(2025, 3, 5, 10 + i));
        app.store->Save();
        app.Open();
        saved = engine::ReadFileBytes(GameInfo::USER_DATA_PATH());
    }
    CardCellView& FirstCard() {
        for (CardCellView* card : app.page->cardScroller->ActiveCards()) {
            if (card->DataIndex() == 0) return *card;
        }
        throw std::out_of_range("no first card");
    }
    size_t CalendarDeletes() const {
        std::ifstream log(app.dir / "host-log.jsonl");
        size_t n = 0;
        for (std::string line; std::getline(log, line);) {
            n += line.find("DeleteCalendarEvents") != std::string::npos;
        }
        return n;
    }

    Testing::SchedulePageScene app;
    std::string saved;
};

TEST_F(FullDiskScheduleTest, TickingOffIsKeptOnScreenAndTheUserIsTold) {
    {
        FileSizeLimit full(64);
        FirstCard().BtnChangeStatus();
    }
    EXPECT_EQ(app.ToastText(), "日程保存失败");
    EXPECT_EQ(engine::ReadFileBytes(GameInfo::USER_DATA_PATH()), saved);
    app.Run(0.5);  // the app runs on
}

TEST_F(FullDiskScheduleTest, ADeleteThatCannotBeSavedKeepsTheCalendarEvent) {
    const size_t deletesBefore = CalendarDeletes();
    {
        FileSizeLimit full(64);
        FirstCard().BtnDelete();
    }
    EXPECT_EQ(app.ToastText(), "日程保存失败");
    EXPECT_EQ(engine::ReadFileBytes(GameInfo::USER_DATA_PATH()), saved);
    EXPECT_EQ(CalendarDeletes(), deletesBefore);
    app.Run(0.5);
}

}  // namespace
}  // namespace KeltoProject::Crash
