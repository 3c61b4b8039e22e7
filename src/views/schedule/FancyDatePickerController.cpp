/*
 * Combines three scrolling columns into one date and time choice. Init fills the columns and then
 * scrolls each to the given time; reading goes the other way, joining the columns' chosen texts
 * into one string and parsing that back into a DateTime. The constructor runs Init with the
 * current time, so the columns are filled from the start.
 */
#include "src/views/schedule/FancyDatePickerController.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "src/core/DateText.h"
#include "src/views/pages/global/Look.h"

namespace KeltoProject::UiViews::Schedule {

namespace ui = engine::ui;
using engine::DateTime;

namespace {

// The first string keeps the form that Result parses; the second is the weekday and date text.
TimePickerItem DayItem(const DateTime& day) {
    return {day.ToString("yyyy-MM-dd"),
            Commons::DateText::ShortWeekday(day) + "  " + Commons::DateText::MonthDay(day)};
}

}  // namespace

FancyDatePickerController::FancyDatePickerController(ui::Node& parent) {
    root = &parent.Add("TimePicker");
    // The band behind the centre row marks the chosen line across all three columns.
    root->Add("Focus")
        .Anchor({0, 0.5f}, {1, 0.5f})
        .Size({-48, 100})
        .Image(Look::AccentSoft)
        .Radius(Look::ButtonRadius)
        .Raycast(false);
    DateView = std::make_unique<TimePickerScrollView>(*root, "DateView");
    DateView->root->Anchor({0, 0}, {0.5f, 1}).Offsets({24, 0}, {0, 0});
    HourView = std::make_unique<TimePickerScrollView>(*root, "HourView");
    HourView->root->Anchor({0.5f, 0}, {0.75f, 1}).Offsets({0, 0}, {0, 0});
    MinView = std::make_unique<TimePickerScrollView>(*root, "MinView");
    MinView->root->Anchor({0.75f, 0}, {1, 1}).Offsets({0, 0}, {-24, 0});
    Init(DateTime::Now());
}

void FancyDatePickerController::Init(const DateTime& defaultTime) {
    const DateTime today = DateTime::Today();
    // Whole days, truncated toward zero, as a span's Days reads.
    const auto d = static_cast<int>((defaultTime - today).Ticks() / engine::TimeSpan::TicksPerDay);
    std::vector<TimePickerItem> days;
    days.reserve(static_cast<size_t>(DaysAhead + std::max(d, 0)));
    // Days from today up to the default day come first. With today the 10th and a default on the
    // 13th, d is 3: the 10th to 12th go in here, the next loop starts at the 13th, and row 3 is
    // the default. For a past default d is zero or negative, this loop adds nothing and row 0 is
    // the default.
    for (int i = 0; i < d; ++i) days.push_back(DayItem(today.AddDays(i)));
    const DateTime first = defaultTime.Date();
    for (int i = 0; i < DaysAhead; ++i) days.push_back(DayItem(first.AddDays(i)));

    DateView->UpdateData(std::move(days));
    HourView->UpdateData(TimePickerScrollView::Numbers(24));
    MinView->UpdateData(TimePickerScrollView::Numbers(60));
    // Rows are chosen after the columns are filled, as the indexes refer to the new lists. Hour
    // and minute serve directly as row indexes, which relies on those columns counting up from 0.
    DateView->SelectCell(d >= 1 ? d : 0, 0);
    HourView->SelectCell(defaultTime.Hour(), 0);
    MinView->SelectCell(defaultTime.Minute(), 0);
}

std::string FancyDatePickerController::ResultVal() const {
    return DateView->GetResult() + " " + HourView->GetResult() + ":" + MinView->GetResult();
}

std::optional<DateTime> FancyDatePickerController::Result() const {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0;
    const std::string text = ResultVal();
    // Fewer than five numbers means an incomplete choice: "2025-03-04 :30" stops after three.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d", &y, &mo, &d, &h, &mi) != 5) {
        return std::nullopt;
    }
    // The month is checked before DaysInMonth is asked, so that call gets a month from 1 to 12.
    if (mo < 1 || mo > 12 || d < 1 || d > DateTime::DaysInMonth(y, mo) || h > 23 || mi > 59) {
        return std::nullopt;
    }
    return DateTime(y, mo, d, h, mi, 0);
}

}  // namespace KeltoProject::UiViews::Schedule
