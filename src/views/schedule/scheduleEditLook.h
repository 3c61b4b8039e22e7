#pragma once

#include <string>

#include "engine/ui/Color.h"

namespace engine::ui {
class CanvasGroup;
class Node;
class Text;
class Toggle;
}  // namespace engine::ui

namespace KeltoProject::UiViews::Schedule::EditLook {

inline const engine::ui::Color Accent = engine::ui::Color::Hex("#3FB8AF");
inline const engine::ui::Color AccentSoft = engine::ui::Color::Hex("#D9F2EF");
inline const engine::ui::Color TextMain = engine::ui::Color::Hex("#333333");
inline const engine::ui::Color TextSecondary = engine::ui::Color::Hex("#888888");
inline const engine::ui::Color Field = engine::ui::Color::Hex("#F3F6F7");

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
void Highlight(const ChoiceRow& row, bool on, engine::ui::Color colorOn,
               engine::ui::Color colorOff);

}  // namespace KeltoProject::UiViews::Schedule::EditLook
