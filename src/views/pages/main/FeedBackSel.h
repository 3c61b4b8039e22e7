#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "src/views/pages/main/FeedBackSelView.h"

namespace engine::ui {
class Node;
}

namespace KeltoProject::UiViews::Setting {

// The feedback type chooser: our three types side by side, one of them chosen.
class FeedBackSel {
  public:
    // Builds "FeedBackSel" under `parent` with the first type chosen.
    explicit FeedBackSel(engine::ui::Node& parent);

    // Chooses the type whose value is `val`; an unknown value changes nothing.
    void BtnSelect(int32_t val);
    // Chooses the first type at once.
    void SetDefault();
    int32_t GetResult() const { return _result; }

    engine::ui::Node* root = nullptr;
    std::vector<std::unique_ptr<FeedBackSelView>> views;

  private:
    int32_t _result = 0;
};

}  // namespace KeltoProject::UiViews::Setting
