#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Geometry.h"
#include "engine/ui/ListCell.h"
#include "engine/ui/TextStyle.h"

namespace engine {
class Texture;
}
namespace engine::ui {
class Node;
}

namespace KeltoProject::UiViews::Sign {

// One row of the check-in grid: up to three habit tiles side by side. Each tile is named after
// its habit while it shows one, so scripts tap "@SignList/运动".
class SignItemView : public engine::ui::ListCell {
  public:
    static constexpr int Columns = 3;
    // A habit's name as a card shows it: one line ending in "…", and only its first characters
    // laid out, so a name of any length keeps to its card and lays out fast.
    static std::string ShownName(const std::string& habit);
    static engine::ui::TextStyle NameStyle(engine::ui::TextStyle base);

    struct Tile {
        std::string name;
        bool done = false;
        int days = 0;
        std::shared_ptr<const engine::Texture> picture;
        std::shared_ptr<const engine::Texture> badge;  // none when null
        float badgeOffset = 0;
        engine::ui::Vec2 badgeSize{0, 0};
    };

    explicit SignItemView(engine::ui::Node& content);

    // Lays out the tiles for a row `width` wide; a slot beyond tiles.size() stays empty.
    void Show(const std::vector<Tile>& tiles, float width, float height);
    std::function<void(const std::string& name)> OnClickTile;

  private:
    struct Slot {
        engine::ui::Node* root = nullptr;
        engine::ui::Node* card = nullptr;
        engine::ui::Node* pic = nullptr;
        engine::ui::Node* name = nullptr;
        engine::ui::Node* state = nullptr;
        engine::ui::Node* badge = nullptr;
        engine::ui::Node* mark = nullptr;
        std::string habit;
    };
    std::array<Slot, Columns> _slots;
};

}  // namespace KeltoProject::UiViews::Sign
