#pragma once

#include <string>

namespace engine::ui {
class Node;
}

namespace KeltoProject::UiViews {

inline constexpr float kTopBarHeight = 140;

// The frame the main pages share: a full-screen root of the page colour with a fade group, and
// a top bar with a back button and the page title. Returns the root; `top` gets the bar.
engine::ui::Node& BuildPageFrame(engine::ui::Node& canvas, const std::string& name,
                                 const std::string& title, engine::ui::Node*& top);
// The top bar alone, along the top edge of `parent`: the back button `backName` and the title.
engine::ui::Node& BuildTopBar(engine::ui::Node& parent, const std::string& title,
                              const std::string& backName);
// Puts the top bar below the status bar, plus `margin`.
void PlaceTopBar(engine::ui::Node& top, float margin);
// Shows or hides a page root at once; showing activates it.
void ShowPageNow(engine::ui::Node& root, bool isShow);
// Fades a page root in or out over `duration` seconds (at once for 0); input follows at once.
void FadePage(engine::ui::Node& root, bool isShow, float duration);

}  // namespace KeltoProject::UiViews
