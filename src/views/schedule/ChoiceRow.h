#pragma once

#include <string>

#include "engine/ui/Color.h"

namespace engine::ui {
class CanvasGroup;
class Node;
class Text;
class Toggle;
}  // namespace engine::ui

namespace KeltoProject::UiViews::Schedule {

// One option of a chooser pop-up: a toggle row with its label and a selection border.
struct ChoiceRow {
    engine::ui::Toggle* toggle = nullptr;
    engine::ui::Text* label = nullptr;
    engine::ui::CanvasGroup* border = nullptr;
};
// Row `index` (from the top, 132 apart) of a chooser; the node is named `name`, its label
// `name` + "Label" and its border `name` + "Border".
ChoiceRow BuildChoiceRow(engine::ui::Node& parent, const std::string& name, int index,
                         const std::string& text);
// The on/off look of a row.
void HighlightChoice(const ChoiceRow& row, bool on, engine::ui::Color colorOn,
                     engine::ui::Color colorOff);

}  // namespace KeltoProject::UiViews::Schedule
