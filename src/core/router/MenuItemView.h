#pragma once

#include <functional>
#include <string>

#include "engine/ui/Color.h"
#include "src/views/pages/global/Look.h"

namespace engine::ui {
class Node;
}

namespace KeltoProject {

// One tab of the menu bar: a selected and an unselected icon over a label.
class MenuItemView {
public:
    // Builds the item's node `name` under `parent`; a tap on it calls onTap.
    engine::ui::Node& Build(engine::ui::Node& parent, const std::string& name, const std::string& label,
                            const std::string& icon, std::function<void()> onTap);
    void Set(bool isSelect);

    engine::ui::Node* SelIcon = nullptr;
    engine::ui::Node* NonSelIcon = nullptr;
    engine::ui::Node* Text = nullptr;
    engine::ui::Color DefaultColor = Look::TextSecondary;
    engine::ui::Color FocusColor = Look::AccentOnCard.ink;
};

}  // namespace KeltoProject
