#include "src/views/schedule/TimePickerCell.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/ui/Node.h"
#include "engine/ui/Text.h"
#include "src/views/pages/global/Look.h"

namespace KeltoProject::UiViews::Schedule {

namespace ui = engine::ui;

const size_t TimePickerCell::ScrollHash = std::hash<std::string_view>{}("scroll");

TimePickerCell::Pose TimePickerCell::ScrollPose(float normalizedTime) {
    // Two rows away from the centre (0.4 of a five-row column) is as small and faint as it gets.
    const float distance = std::min(std::abs(normalizedTime - 0.5f) / 0.4f, 1.0f);
    const float eased = distance * distance * (3 - 2 * distance);
    return {1.0f - 0.28f * eased, 1.0f - 0.75f * eased};
}

TimePickerCell::TimePickerCell(ui::Node& node, std::function<const TimePickerItem*(int)> itemAt)
    : SnapCell(node), _itemAt(std::move(itemAt)) {
    const auto style = Look::Body()
                           .Size(44)
                           .Align(ui::HAlign::Center, ui::VAlign::Middle)
                           .Wrap(ui::TextWrap::None);
    content = node.Add("content").Stretch().Text("", style).Get<ui::Text>();
}

void TimePickerCell::UpdateContent(const TimePickerItem& item) {
    content->SetText(item.Text);
}

void TimePickerCell::UpdateContent(int index) {
    if (const TimePickerItem* item = _itemAt ? _itemAt(index) : nullptr) UpdateContent(*item);
}

// The view places a pooled cell before it shows it again, so the pose is never stale.
void TimePickerCell::UpdatePosition(float position) {
    currentPosition = position;
    ApplyPose();
}

void TimePickerCell::ApplyPose() {
    animator.speed = 0;
    animator.Play(ScrollHash, currentPosition);
    const Pose pose = ScrollPose(animator.normalizedTime);
    GetNode().Scale(pose.scale);
    ui::Color colour = content->Style().color;
    colour.a = pose.alpha;
    content->SetColor(colour);
}

}  // namespace KeltoProject::UiViews::Schedule
