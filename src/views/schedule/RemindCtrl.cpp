/*
 * Offers two exclusive choices through a toggle group and translates them to and from the stored
 * advance time. Each toggle's change handler recolours its own row, so the highlight follows the
 * selection.
 */
#include "src/views/schedule/RemindCtrl.h"

#include "engine/ui/Node.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace KeltoProject::UiViews::Schedule {

namespace ui = engine::ui;

RemindCtrl::RemindCtrl(ui::Node& parent) {
    root = &parent.Add("RemindCtrl");
    auto& group = root->Ensure<ui::ToggleGroup>();
    Remind = BuildChoiceRow(*root, "Remind", 0, "准时提醒");
    NoRemind = BuildChoiceRow(*root, "NoRemind", 1, "不提醒");
    RemindLabel = Remind.label;
    NoRemindLabel = NoRemind.label;
    // The handlers are attached before the toggles join the group, so a change made on joining
    // would already reach the highlight.
    Remind.toggle->OnValueChanged = [this](bool on) { OnRemindChange(on); };
    NoRemind.toggle->OnValueChanged = [this](bool on) { OnNoRemindChange(on); };
    Remind.toggle->SetGroup(&group);
    NoRemind.toggle->SetGroup(&group);
}

void RemindCtrl::Init(int advanceTime) {
    if (advanceTime == NoRemindValue) NoRemind.toggle->SetIsOn(true);
    if (advanceTime == RemindValue) Remind.toggle->SetIsOn(true);
}

int RemindCtrl::GetResult() const {
    // Only the first toggle is asked, so with neither switched on the result is -2.
    return Remind.toggle->IsOn() ? RemindValue : NoRemindValue;
}

void RemindCtrl::OnNoRemindChange(bool on) {
    HighlightChoice(NoRemind, on, colorOn, colorOff);
}

void RemindCtrl::OnRemindChange(bool on) {
    HighlightChoice(Remind, on, colorOn, colorOff);
}

}  // namespace KeltoProject::UiViews::Schedule
