#include "src/views/schedule/TimePickerScrollView.h"

#include <fmt/format.h>

#include <memory>

#include "engine/ui/Node.h"
#include "engine/ui/SnapScrollView.h"
#include "src/views/schedule/TimePickerCell.h"

namespace KeltoProject::UiViews::Schedule {

namespace ui = engine::ui;

namespace {
constexpr int kRows = 5;
}

TimePickerScrollView::TimePickerScrollView(ui::Node& parent, const std::string& name) {
    root = &parent.Add(name);
    scroller = &root->Ensure<ui::SnapScrollView>();
    scroller->cellInterval = 1.0f / kRows;
    scroller->scrollOffset = 0.5f;
    scroller->SetCellTemplate([this](ui::Node& content) {
        auto& node = content.Add("Cell");
        return std::make_unique<TimePickerCell>(node, [this](int i) { return ItemAt(i); });
    });
    // Cells are re-placed and re-posed by the view itself on every move, and what they show
    // does not depend on the selection: selections only come back here.
    scroller->OnSelectionChanged = [this](int index) { UpdateSelection(index); };
}

std::vector<TimePickerItem> TimePickerScrollView::Numbers(int count) {
    std::vector<TimePickerItem> items;
    for (int i = 0; i < count; ++i) {
        const std::string two = fmt::format("{:02}", i);
        items.push_back({two, two});
    }
    return items;
}

const TimePickerItem* TimePickerScrollView::ItemAt(int index) const {
    if (index < 0 || index >= static_cast<int>(_data.size())) return nullptr;
    return &_data[static_cast<size_t>(index)];
}

void TimePickerScrollView::UpdateData(std::vector<TimePickerItem> items) {
    _data = std::move(items);
    // The new count sends every cell back and fills the visible ones from the new list.
    scroller->SetTotalCount(static_cast<int>(_data.size()));
}

void TimePickerScrollView::UpdateSelection(int index) {
    if (index == Context.SelectIndex) return;
    Context.SelectIndex = index;
    SelectIdx = index;
}

void TimePickerScrollView::SelectCell(int index, float duration) {
    if (index < 0 || index >= scroller->TotalCount() || index == Context.SelectIndex) return;
    UpdateSelection(index);
    scroller->ScrollTo(index, duration);
}

std::string TimePickerScrollView::GetResult() const {
    const TimePickerItem* item = ItemAt(SelectIdx);
    return item ? item->value : "";
}

}  // namespace KeltoProject::UiViews::Schedule
