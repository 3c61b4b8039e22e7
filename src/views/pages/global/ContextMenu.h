#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/SingleInstance.h"
#include "engine/ui/Geometry.h"

namespace engine::ui {
class Node;
}

namespace KeltoProject {

// A small menu at the pointer, as a right click opens it: one row per choice on a floating card.
// A choice closes the menu and then runs; a tap beside it or Esc closes it with no choice; the
// pages below hear neither Esc nor Enter while it is open.
class ContextMenu : public engine::Component, public engine::SingleInstance<ContextMenu> {
  public:
    struct Item {
        std::string label;
        std::function<void()> action;
        bool destructive = false;  // drawn in the alert colour
    };
    static constexpr float RowHeight = 120;
    static constexpr float Width = 400;

    // Builds the menu ("ContextMenu") under parent, hidden.
    explicit ContextMenu(engine::ui::Node& parent);

    // Opens at a canvas point (y down), kept inside the canvas; replaces an open menu.
    void Open(engine::ui::Vec2 at, std::vector<Item> items);
    void Choose(size_t index);
    void Close();
    bool IsOpen() const { return _open; }
    void Update() override;

    engine::ui::Node* root = nullptr;
    engine::ui::Node* Panel = nullptr;

  private:
    std::vector<Item> _items;
    bool _open = false;
};

}  // namespace KeltoProject
