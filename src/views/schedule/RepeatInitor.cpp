/*
 * Offers four exclusive repeat rules and shows which weekday and day of the month the last two
 * would fall on. The toggles hold the selection, and their position in _toggles is the numeric
 * value of RepeatStatus. Init must run before GetResult, as it fills that list.
 */
#include "src/views/schedule/RepeatInitor.h"

#include <fmt/format.h>

#include "engine/ui/Node.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "src/core/CommonUtils.h"

namespace KeltoProject::UiViews::Schedule {

namespace ui = engine::ui;
using Models::RepeatStatus;

RepeatInitor::RepeatInitor(ui::Node& parent) {
    root = &parent.Add("RepeatInitor");
    auto& group = root->Ensure<ui::ToggleGroup>();
    NoRepeat = BuildChoiceRow(*root, "NoRepeat", 0, "不重复");
    EveryDay = BuildChoiceRow(*root, "EveryDay", 1, "每天");
    EveryWeek = BuildChoiceRow(*root, "EveryWeek", 2, "每周");
    EveryMonth = BuildChoiceRow(*root, "EveryMonth", 3, "每月");
    NoRepeatLabel = NoRepeat.label;
    EveryDayLabel = EveryDay.label;
    EveryWeekLabel = EveryWeek.label;
    EveryMonthLabel = EveryMonth.label;
    NoRepeat.toggle->OnValueChanged = [this](bool on) { OnNoRepeatChange(on); };
    EveryDay.toggle->OnValueChanged = [this](bool on) { OnEveryDayChange(on); };
    EveryWeek.toggle->OnValueChanged = [this](bool on) { OnEveryWeekChange(on); };
    EveryMonth.toggle->OnValueChanged = [this](bool on) { OnEveryMonthChange(on); };
    // All four rows join one group, which keeps the choices exclusive. Their handlers are already
    // set at this point.
    for (const auto* row : {&NoRepeat, &EveryDay, &EveryWeek, &EveryMonth}) {
        row->toggle->SetGroup(&group);
    }
}

void RepeatInitor::Init(RepeatStatus defaultStatus, const engine::DateTime& dateTime) {
    // The list is filled once, so Init can be called again for another item.
    if (_toggles.empty()) {
        _toggles = {NoRepeat.toggle, EveryDay.toggle, EveryWeek.toggle, EveryMonth.toggle};
    }
    _status = defaultStatus;
    const auto index = static_cast<size_t>(defaultStatus);
    // The enum value serves as the index, so rows and enum must keep the same order. A value
    // outside 0 to 3 leaves the selection as it was.
    if (index < _toggles.size()) _toggles[index]->SetIsOn(true);
    _dateTime = dateTime;
    EveryWeekLabel->SetText("每周（" + Commons::CommonUtils::DayOfWeekCN(dateTime.DayOfWeek()) +
                            "）");
    // A date on the 5th gives "每月（5日）". The labels are set only here, so a changed date needs
    // another Init.
    EveryMonthLabel->SetText(fmt::format("每月（{}日）", dateTime.Day()));
}

RepeatStatus RepeatInitor::GetResult() const {
    // The answer is read from the toggles and not from _status, which keeps the value passed to
    // Init. Before Init the list is empty and the result is NoRepeat.
    for (size_t i = 0; i < _toggles.size(); ++i) {
        if (_toggles[i]->IsOn()) return static_cast<RepeatStatus>(i);
    }
    return RepeatStatus::NoRepeat;
}

// Each handler also runs with false when its row is switched off, which returns that row to
// colorOff.
void RepeatInitor::OnNoRepeatChange(bool on) {
    HighlightChoice(NoRepeat, on, colorOn, colorOff);
}
void RepeatInitor::OnEveryDayChange(bool on) {
    HighlightChoice(EveryDay, on, colorOn, colorOff);
}
void RepeatInitor::OnEveryWeekChange(bool on) {
    HighlightChoice(EveryWeek, on, colorOn, colorOff);
}
void RepeatInitor::OnEveryMonthChange(bool on) {
    HighlightChoice(EveryMonth, on, colorOn, colorOff);
}

}  // namespace KeltoProject::UiViews::Schedule
