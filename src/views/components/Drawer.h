#pragma once

#include <string>

#include "engine/base/Component.h"
#include "engine/ui/NodeRef.h"
#include "engine/ui/PointerEvent.h"

namespace engine::ui {
class Image;
class Node;
}  // namespace engine::ui

namespace KeltoProject::UiComponent {

// The screen edge the drawer slides out of.
enum class DrawerDirection { Left = 0, Right = 1 };

// A side drawer: a panel sliding in from one edge over a dimming mask. The drawer's own node
// stretches over its parent and is active exactly while open; pages put their content into
// Content. A tap on the mask beside the panel closes it.
class Drawer : public engine::Component {
  public:
    Drawer(engine::ui::Node& parent, DrawerDirection direction, float contentWidth,
           std::string name = "Drawer");
    ~Drawer() override;

    void Init();
    // At once.
    void Set(bool isOpen);
    // Animated over MoveDuration.
    void Move(bool isOpen);
    void OnPointerClick(engine::ui::PointerEvent& eventData);

    engine::ui::Node& Root() const;
    bool IsOpen() const { return _open; }

    DrawerDirection Direction = DrawerDirection::Left;
    engine::ui::Node* Content = nullptr;
    engine::ui::Image* Mask = nullptr;
    float MoveDuration = 0.25f;
    float MaskAlpha = 0.5f;

  private:
    float OpenX(bool isOpen) const;
    void KillMoves();

    float _contentWidth = 0;
    float _totalWidth = 0;
    bool _open = false;
    engine::ui::NodeRef _root;
};

}  // namespace KeltoProject::UiComponent
