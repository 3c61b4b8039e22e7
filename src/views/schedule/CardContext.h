#pragma once

#include <functional>

#include "engine/ui/Geometry.h"

namespace engine::ui {
struct PointerEvent;
}

namespace KeltoProject::UiViews::Schedule {

// How the cards talk to their list: one object for the whole run, made on first use.
class CardContext {
  public:
    static CardContext& GetInstance();

    // By the card's data index.
    std::function<void(int)> ClickDetail;
    std::function<void(int)> ClickChangeStatus;
    std::function<void(int)> ClickDelete;
    std::function<void(int)> NotifyCloseOtherBlock;
    // A tap or a right click chooses a card; a right click opens its menu at a canvas point.
    std::function<void(int)> Select;
    std::function<void(int, engine::ui::Vec2)> OpenMenu;
    // The list's own drag handling, so that a vertical drag that starts on a card scrolls.
    std::function<void(engine::ui::PointerEvent&)> OnBeginDrag;
    std::function<void(engine::ui::PointerEvent&)> OnDrag;
    std::function<void(engine::ui::PointerEvent&)> OnEndDrag;

    // Drops every callback (the list that set them is going).
    void Clear();

  private:
    CardContext() = default;
};

}  // namespace KeltoProject::UiViews::Schedule
