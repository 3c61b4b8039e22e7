#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/ui/Color.h"
#include "src/views/pages/global/Look.h"

namespace engine::ui {
class Node;
}

namespace KeltoProject::UiViews::Setting {

// One feedback type on the feedback form: a small card with a title and a line that says what
// the type is for. A chosen card shows a teal border and darker texts.
class FeedBackSelView {
  public:
    FeedBackSelView(engine::ui::Node& parent, int32_t value, const std::string& title,
                    const std::string& description);

    // Chosen or not: the border fades to 0.5 or 0 and the texts tween over `duration` (at once
    // for 0); the background switches at once.
    void SetSelected(bool selected, float duration);

    int32_t Value = 0;
    engine::ui::Color TitleSelectColor = Look::ChosenWash.ink;
    engine::ui::Color TitleUnSelectColor = Look::TextMain;
    engine::ui::Color DescSelectColor = Look::ChosenWash.ink;
    engine::ui::Color DescUnSelectColor = Look::TextSecondary;
    engine::ui::Color BgSelectColor = Look::ChosenWash.ground;
    engine::ui::Color BgUnSelectColor = Look::Card;

    engine::ui::Node* root = nullptr;
    engine::ui::Node* Border = nullptr;
    engine::ui::Node* Bg = nullptr;
    engine::ui::Node* Title = nullptr;
    engine::ui::Node* Desc = nullptr;
    // The card was tapped.
    std::function<void(int32_t value)> OnClick;
};

}  // namespace KeltoProject::UiViews::Setting
