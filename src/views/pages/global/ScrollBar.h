#pragma once

#include <functional>
#include <string>

#include "engine/ui/NodeRef.h"

namespace engine::ui {
class Node;
}

namespace KeltoProject {

// A thin vertical scroll bar: a track with a handle. Value 1 puts the handle at the top end, 0 at
// the bottom; the handle's size is the fraction of the content in view. The page that scrolls
// sets the value.
class ScrollBar {
  public:
    explicit ScrollBar(engine::ui::Node& parent, std::string name = "Scrollbar");
    ScrollBar(const ScrollBar&) = delete;
    ScrollBar& operator=(const ScrollBar&) = delete;
    ~ScrollBar();

    float Value() const { return _value; }
    // Clamped to 0..1; OnValueChanged when it changed.
    void SetValue(float value);
    float HandleSize() const { return _handleSize; }
    void SetHandleSize(float fraction);
    std::function<void(float)> OnValueChanged;

    engine::ui::Node& Root() const;
    engine::ui::Node& Handle() const;

  private:
    void Place();

    float _value = 1;
    float _handleSize = 0.2f;
    engine::ui::NodeRef _root;
    engine::ui::NodeRef _handle;
};

}  // namespace KeltoProject
