#pragma once

#include <string>
#include <vector>

#include "src/views/schedule/TimePickerItem.h"

namespace engine::ui {
class Node;
class SnapScrollView;
}  // namespace engine::ui

namespace KeltoProject::UiViews::Schedule {

// One column of the date-time wheel: a snapping scroll view whose centred item is the chosen one.
class TimePickerScrollView {
  public:
    struct ScrollContext {
        int SelectIndex = -1;
    };

    // Builds the column ("name", five rows tall) under parent.
    TimePickerScrollView(engine::ui::Node& parent, const std::string& name);

    // 00, 01, … up to count - 1: the hour and minute columns.
    static std::vector<TimePickerItem> Numbers(int count);

    void UpdateData(std::vector<TimePickerItem> items);
    void UpdateSelection(int index);
    // Ignored for an index outside the list or the one already chosen.
    void SelectCell(int index, float duration);
    // The chosen item's value; "" without a list or outside it.
    std::string GetResult() const;

    const std::vector<TimePickerItem>& Data() const { return _data; }
    const TimePickerItem* ItemAt(int index) const;

    engine::ui::Node* root = nullptr;
    engine::ui::SnapScrollView* scroller = nullptr;
    int SelectIdx = 0;
    ScrollContext Context;

  private:
    std::vector<TimePickerItem> _data;
};

}  // namespace KeltoProject::UiViews::Schedule
