#pragma once

#include <functional>
#include <vector>

namespace engine::ui {
class Node;
}

namespace KeltoProject::UiViews::Schedule {

// The keyboard's place among a page's rows: Tab steps to the next row that shows, Shift+Tab to
// the one before, round at the ends; Enter does what a tap on the row does. A bar in the accent
// colour at the row's left edge marks it; with no row chosen there is none.
class RowFocus {
  public:
    struct Row {
        engine::ui::Node* node = nullptr;
        std::function<void()> action;
    };

    // The mark is made under `panel`, which holds the rows.
    RowFocus(engine::ui::Node& panel, std::vector<Row> rows);

    void Step(int by);
    void Activate() const;
    void Clear();
    // The chosen row's node, or none.
    engine::ui::Node* Current() const;

  private:
    void Mark();

    std::vector<Row> _rows;
    engine::ui::Node* _mark = nullptr;
    int _at = -1;
};

}  // namespace KeltoProject::UiViews::Schedule
