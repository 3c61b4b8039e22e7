#pragma once

#include <functional>
#include <string>

namespace engine::ui {
class Node;
class Text;
}  // namespace engine::ui

namespace KeltoProject::UiViews::Schedule {

// The small chip under the editor's title that says what a typed sentence filled in
// ("已识别：明天 15:00 · 撤销"); a tap on it puts the words back. Hidden until a sentence is read.
class QuickAddChip {
  public:
    static constexpr float Height = 68;

    explicit QuickAddChip(engine::ui::Node& panel);

    void Show(const std::string& words);
    void Hide();
    bool Shown() const;
    // Sits `top` units below the panel's top edge.
    void PlaceAt(float top);

    engine::ui::Node* root = nullptr;
    engine::ui::Text* Label = nullptr;
    std::function<void()> OnUndo;
};

}  // namespace KeltoProject::UiViews::Schedule
