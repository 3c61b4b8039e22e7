#pragma once

#include <cstddef>
#include <functional>

#include "engine/ui/SnapCell.h"
#include "src/views/schedule/TimePickerItem.h"

namespace engine::ui {
class Node;
class Text;
}  // namespace engine::ui

namespace KeltoProject::UiViews::Schedule {

// One visible cell of a wheel column. Its "scroll" look is posed by where the cell sits in the
// column, never played by time: centred it is full size and dark, towards the edges it shrinks
// and fades.
class TimePickerCell : public engine::ui::SnapCell {
  public:
    // The look of the "scroll" state at a normalised time (0 top edge, 0.5 centre, 1 bottom).
    struct Pose {
        float scale = 1;
        float alpha = 1;
    };
    // Stands in for the layout's animator: one state, posed by hand, speed 0.
    struct Animator {
        float speed = 0;
        size_t state = 0;
        float normalizedTime = 0;
        void Play(size_t stateHash, float time) {
            state = stateHash;
            normalizedTime = time;
        }
    };
    static const size_t ScrollHash;
    static Pose ScrollPose(float normalizedTime);

    // Builds the label inside node; `itemAt` hands out the column's item for an index.
    TimePickerCell(engine::ui::Node& node, std::function<const TimePickerItem*(int)> itemAt);

    void UpdateContent(const TimePickerItem& item);
    void UpdatePosition(float position) override;
    void UpdateContent(int index) override;

    engine::ui::Text* content = nullptr;
    Animator animator;
    float currentPosition = 0;

  private:
    void ApplyPose();
    std::function<const TimePickerItem*(int)> _itemAt;
};

}  // namespace KeltoProject::UiViews::Schedule
